#include "SliceCommand.h"
#include "i18n/Language.h"
#include "i18n/Translate.h"

#include <iostream>

int main(int argc, char** argv) {
    tavelin::SetLanguage(tavelin::LanguageFromEnvironment());
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const int status = tavelin::SliceCommand::run(arguments, std::cout, std::cerr);
    // The summary on stdout is what scripts read: when it cannot be written (a full disk,
    // a closed pipe) the run has not succeeded. Its words are the same in every language.
    if (!std::cout.flush()) {
        std::cerr << "tavelin-slice: " << tavelin::Tr("cannot write to standard output") << "\n";
        return status == 0 ? 1 : status;
    }
    return status;
}
