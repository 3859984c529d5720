// Entry point of the Orvant program.
#include "foundation/StartUp.h"

int main(int argc, char *argv[])
{
    return runProgram(argc, argv);
}
