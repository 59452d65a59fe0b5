// The window class library: the message loop, windows owned by objects, modal dialogs and the value controls.
#pragma once
#include "controls.h"
#include "frame.h"
#include "lists.h"
#include "modal_dialog.h"
