// The viewer's launch benchmark's floor: a program that does nothing, linked
// to the libraries LUMIRA.EXE loads on its way to its main window. Besides
// the marks every launch program takes (launchmarks.h), it notes when its
// main begins.
#include "launchmarks.h"

int main()
{
    launchmarks::Report(" main=" + std::to_string(launchmarks::Now()));
    return 0;
}
