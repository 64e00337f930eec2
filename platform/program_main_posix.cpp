#include "platform/program_main.h"

// Arguments and terminals are UTF-8 already.
int main(int argc, char** argv) { return quillon::ProgramMain(std::vector<std::string>(argv + 1, argv + argc)); }
