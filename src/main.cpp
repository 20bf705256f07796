// Program entry: single-instance check, windows, initialisation, command-line file.
#include "ui/ProgramUi.h"

int main(int argc, char** argv)
{
    return runProgram(argc, argv);
}
