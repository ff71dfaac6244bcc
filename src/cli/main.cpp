#include "SliceCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const int status = tavelin::SliceCommand::run(arguments, std::cout, std::cerr);
    // The summary on stdout is what scripts read: when it cannot be written (a full disk,
    // a closed pipe) the run has not succeeded.
    if (!std::cout.flush()) {
        std::cerr << "tavelin-slice: cannot write to standard output\n";
        return status == 0 ? 1 : status;
    }
    return status;
}
