#include "SliceCommand.h"

namespace tavelin {

int SliceCommand::run(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    (void)arguments;
    (void)out;
    err << "tavelin-slice: not ready yet\n";
    return 1;
}

} // namespace tavelin
