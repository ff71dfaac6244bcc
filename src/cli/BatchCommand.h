#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "PageChoices.h"
#include "picture/PictureReader.h"
#include "slicing/PageSettings.h"

namespace tavelin {

struct BatchOptions {
    std::filesystem::path project;
    std::filesystem::path outFolder;
    std::vector<std::filesystem::path> pictures; // files and folders, as given
    std::filesystem::path page;                  // only its file name is used
    PageChoices choices;
    PictureLimits limits;
    int threads = 0; // 0: one more than the cores
};

// tavelin-slice --batch: the project's grid over many pictures of its picture's size, each
// into its own folder. Reports progress on err (one updating line on a terminal, else one
// line per picture) and a summary on out. Returns the exit status: 1 when any picture
// failed, 130 when interrupted.
class BatchCommand {
public:
    static int run(const BatchOptions& options, std::ostream& out, std::ostream& err,
                   bool terminal);
};

} // namespace tavelin
