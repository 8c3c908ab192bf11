// qxdesign: the form designer of the component packages.
#include "designprogram.h"

int main(int argc, char** argv) { return RunDesignProgram(argc, argv); }
