#include "SliceCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tavelin::SliceCommand::run(arguments, std::cout, std::cerr);
}
