#pragma once

#include "util/TavelinError.h"

#include <ostream>
#include <string>
#include <vector>

namespace tavelin {

// The command line of tavelin-slice: loads a project and its picture and writes the
// page and the slices. Returns the process exit status.
class SliceCommand {
public:
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

    // The refusals of a page the project does not name, or names as something other than
    // an HTML file; the batch gives the same ones.
    static TavelinError NoPage();
    static TavelinError StoredPageNotHtml(const std::string& page);
};

} // namespace tavelin
