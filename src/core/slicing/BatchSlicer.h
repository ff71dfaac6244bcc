#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "picture/PictureReader.h"
#include "slicing/PageGenerator.h"
#include "slicing/PageSettings.h"
#include "slicing/TTabela.h"

namespace tavelin {

// One picture of a batch and the folder its page and slices go to.
struct BatchPicture {
    std::filesystem::path picture;
    std::filesystem::path folder; // empty when refused
    std::string refusal;          // why it is not sliced at all
};

// What became of one picture; error is empty when its page was written.
struct BatchOutcome {
    const BatchPicture* picture = nullptr;
    PageResult result;
    std::string error;
};

// One project's grid and page options applied to many pictures of the grid's size. Each
// picture gets its own folder with the page and the slices; the pictures are spread over
// the threads, and the threads left over slice within a picture. The files written do not
// depend on the number of threads.
class BatchSlicer {
public:
    // Called once per picture, one call at a time, with the pictures finished so far.
    using Report = std::function<void(const BatchOutcome& outcome, int done, int total)>;

    // grid must hold the project's picture size; pageName is a bare file name.
    BatchSlicer(const TTabela& grid, PageSettings settings, std::string pageName,
                std::string caption, PictureLimits limits);

    // The pictures of the arguments in their order, a folder giving its readable pictures
    // in name order (not recursive). Other arguments, and folders that cannot be listed,
    // are kept as they are, so that a missing picture is reported with the others.
    static std::vector<std::filesystem::path>
    ListPictures(const std::vector<std::filesystem::path>& arguments);
    // outFolder/<picture name without extension> for each picture. A picture whose name
    // would leave outFolder, or whose folder an earlier picture already has, is refused.
    static std::vector<BatchPicture> Plan(const std::vector<std::filesystem::path>& pictures,
                                          const std::filesystem::path& outFolder);

    // Slices one picture into folder, which is made when missing. Throws TavelinError,
    // writing no page, when the picture cannot be read or its size is not the grid's.
    // The slices are flushed to disk together, before the page, so that a page found
    // after a power cut has all its slices; the folder's page of an earlier run is
    // removed before any slice is written.
    PageResult SliceOne(const std::filesystem::path& picture, const std::filesystem::path& folder,
                        int threads) const;

    // Slices every planned picture on threads threads (0: one more than the cores, as each
    // picture ends waiting for the disk) and returns how many failed or were refused. Once
    // stop is set no further picture is begun.
    int Run(const std::vector<BatchPicture>& pictures, int threads, const Report& report,
            const std::atomic<bool>* stop = nullptr) const;

private:
    const TTabela& grid_;
    PageSettings settings_;
    std::string pageName_;
    std::string caption_;
    PictureLimits limits_;
    bool onlyJpeg_ = false; // every slice is a JPEG file, which leaves out the fourth byte
};

} // namespace tavelin
