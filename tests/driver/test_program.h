// A small program for the driver's tests: a main window with a menu, a dialog of every control kind, a nested dialog.
#pragma once

// Its resources, for UseResources: the menu TESTMENU and the dialogs PARAMS and ABOUT.
const char* TestProgramResources();

// The program's entry: registers its class, opens the main window and runs
// the message loop; returns the quit message's code.
int TestProgram();

// Makes the main window ignore its close box (a program that never ends).
void SetTestProgramStubborn(bool stubborn);
