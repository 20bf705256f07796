#pragma once

// The program entry: the single-instance check, the windows, the main initialisation,
// the file named on the command line, then the message loop. Returns the exit code.
int runProgram(int argc, char** argv);
