// The program on the screen: Wexo's own code running on the Qt backend.
#include "qt_backend.h"
#include "wexo_entry.h"

int main(int argc, char** argv) { return RunOnQt(argc, argv, WexoProgramEntry); }
