// The entry of a program built on the class library.
#include "classlib/module.h"

int main(int argc, char** argv)
{
    return internal::RunProgram(AfxGetModuleAnchor(), argc, argv);
}
