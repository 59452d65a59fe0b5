// The program as the executables start it: the entry function with this instance's data.
#pragma once

// Runs the program to its end on the backend in use and returns its exit code.
int WexoProgramEntry();
