// What the backends need to know of the GDI objects: the pictures of icons.
#pragma once
#include "resources.h"
#include "win16.h"

// The picture of an icon loaded with LoadIcon; nullptr for a stock icon or none.
const Image* IconImage(HICON icon);
