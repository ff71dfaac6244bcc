#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tavelin {

// The command line of tavelin-slice: loads a project and its picture and writes the
// page and the slices. Returns the process exit status.
class SliceCommand {
public:
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

} // namespace tavelin
