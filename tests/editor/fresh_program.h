// Every editor test starts as the program does: a profile of its own, the editors' records, librarians, file dialogs and machine as at program start.
#pragma once

// Puts the module state of the program back as a start of the program finds
// it: the three librarians, the file dialogs' globals, the editors' records,
// no link object, no home directory kept, no result line in the main
// window's status, no window, no queued input, answer or box, a fresh
// machine on the ports 0x330/0x331 and no trouble with the interface
// remembered.
void FreshProgramState();
