// Entry point of the Orvant program.
#include "StartUp.h"

int main(int argc, char *argv[])
{
    return runProgram(argc, argv);
}
