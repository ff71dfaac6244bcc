#include "slicing/BatchSlicer.h"

#include "browser/FolderPictures.h"
#include "i18n/Translate.h"
#include "slicing/PagePicture.h"
#include "util/AtomicFile.h"
#include "util/CoreCount.h"
#include "util/ParallelJobs.h"
#include "util/SystemErrorText.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace tavelin {

namespace {

std::string SizeText(int width, int height) {
    return Format(Tr("%1 × %2 px"), width, height);
}

} // namespace

BatchSlicer::BatchSlicer(const TTabela& grid, PageSettings settings, std::string pageName,
                         std::string caption, PictureLimits limits)
    : grid_(grid), settings_(std::move(settings)), pageName_(std::move(pageName)),
      caption_(std::move(caption)), limits_(limits) {
    try {
        const std::vector<PageArea> areas =
            PageGenerator::PlanAreas(grid_, settings_, grid_.PictureWidth, grid_.PictureHeight);
        onlyJpeg_ = std::all_of(areas.begin(), areas.end(), [](const PageArea& area) {
            return area.format == PictureFormat::Jpeg && !area.automatic;
        });
    } catch (const std::exception&) {
        // A grid that makes no page: each picture is refused when sliced.
    }
}

std::vector<std::filesystem::path>
BatchSlicer::ListPictures(const std::vector<std::filesystem::path>& arguments) {
    std::vector<std::filesystem::path> pictures;
    for (const std::filesystem::path& argument : arguments) {
        std::error_code error;
        // A path that does not exist, or cannot be examined, gives false here and is kept like a
        // plain file.
        if (!std::filesystem::is_directory(argument, error)) {
            pictures.push_back(argument);
            continue;
        }
        std::filesystem::directory_iterator entries(argument, error);
        if (error) {
            // Kept as given, so that the folder is reported with the failures rather than
            // left out without a word.
            pictures.push_back(argument);
            continue;
        }
        std::vector<std::string> names;
        for (const auto& entry : entries) {
            std::error_code ignored;
            const std::filesystem::path& path = entry.path();
            // An entry whose type cannot be read counts as not regular and is left out. Only the
            // extension is tested here; the contents are first read when the picture is sliced.
            if (entry.is_regular_file(ignored) &&
                PictureReader::isSupportedExtension(path.extension().string())) {
                names.push_back(path.filename().string());
            }
        }
        // A directory is listed in no particular order, so without the sort the batch order could
        // differ between runs.
        std::sort(names.begin(), names.end(), FolderPictures::before);
        for (const std::string& name : names) {
            pictures.push_back(argument / name);
        }
    }
    return pictures;
}

std::vector<BatchPicture> BatchSlicer::Plan(const std::vector<std::filesystem::path>& pictures,
                                            const std::filesystem::path& outFolder) {
    std::vector<BatchPicture> plan;
    std::map<std::string, std::filesystem::path> taken; // folder name -> its picture
    for (const std::filesystem::path& picture : pictures) {
        BatchPicture item;
        item.picture = picture;
        const std::string name = picture.stem().string();
        if (!PageGenerator::IsSafeFileName(name)) {
            item.refusal = Format(
                Tr("Z nazwy rysunku nie da się utworzyć nazwy folderu „%1”: rysunek pominięto."),
                name);
        } else if (const auto earlier = taken.find(name); earlier != taken.end()) {
            item.refusal =
                Format(Tr("Folder %1 jest już przeznaczony dla rysunku %2: rysunek o tej "
                          "samej nazwie pominięto."),
                       (outFolder / name).string(), earlier->second.string());
        } else {
            taken.emplace(name, picture);
            item.folder = outFolder / name;
        }
        plan.push_back(std::move(item));
    }
    return plan;
}

PageResult BatchSlicer::SliceOne(const std::filesystem::path& picture,
                                 const std::filesystem::path& folder, int threads) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(picture, error)) {
        throw TavelinError(Tr("Nie znaleziono pliku rysunku."));
    }
    PagePicture pixels = PagePicture::Open(picture, limits_);
    const int width = pixels.width();
    const int height = pixels.height();
    if (width != grid_.PictureWidth || height != grid_.PictureHeight) {
        throw TavelinError(
            Format(Tr("Rysunek ma %1, a rysunek projektu %2: siatka do niego nie pasuje."),
                   SizeText(width, height), SizeText(grid_.PictureWidth, grid_.PictureHeight)));
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw TavelinError(Format(Tr("Nie można utworzyć folderu %1: %2"), folder.string(),
                                  SystemErrorText(error.value())));
    }
    const std::filesystem::path page = folder / pageName_;
    // The slices are flushed together, once, before the page that names them is written.
    // A page of an earlier run goes first, for good: after a power cut it could
    // otherwise name slices of this run that never reached the disk.
    if (std::filesystem::exists(std::filesystem::symlink_status(page, error))) {
        if (!std::filesystem::remove(page, error) || error) {
            throw TavelinError(Format(Tr("Nie można usunąć pliku %1: %2"), page.string(),
                                      SystemErrorText(error.value())));
        }
        AtomicFile::SyncFileSystem(folder);
    }
    if (onlyJpeg_) {
        pixels.leaveFourthByte();
    }
    const AtomicFile::FlushLater later(AtomicFile::Deferred::All);
    return pixels.GeneratePage(grid_, page, settings_, caption_, threads);
}

int BatchSlicer::Run(const std::vector<BatchPicture>& pictures, int threads, const Report& report,
                     const std::atomic<bool>* stop) const {
    const int total = static_cast<int>(pictures.size());
    const int cores = UsableCores();
    // One picture per thread while there are enough of them; the threads left over slice
    // within the pictures. A picture holds at most its decoded rows at a time. By default
    // one picture more is under way than there are cores: every picture ends waiting for
    // the disk (its slices flushed, then its page), and meanwhile the extra one keeps the
    // core busy.
    const int count = threads > 0 ? threads : cores + 1;
    const int pictureThreads = std::clamp(total, 1, count);
    const int sliceThreads = std::max(1, (threads > 0 ? count : cores) / pictureThreads);

    std::mutex lock;
    std::size_t next = 0;
    int done = 0;
    int failed = 0;
    auto worker = [&] {
        for (;;) {
            const BatchPicture* item = nullptr;
            {
                std::lock_guard held(lock);
                if (next == pictures.size() || (stop && stop->load())) {
                    return;
                }
                item = &pictures[next++];
            }
            BatchOutcome outcome;
            outcome.picture = item;
            if (!item->refusal.empty()) {
                outcome.error = item->refusal;
            } else {
                try {
                    outcome.result = SliceOne(item->picture, item->folder, sliceThreads);
                } catch (const std::exception& e) {
                    outcome.error = e.what();
                }
            }
            std::lock_guard held(lock);
            ++done;
            if (!outcome.error.empty()) {
                ++failed;
            }
            if (report) {
                report(outcome, done, total);
            }
        }
    };
    RunOnThreads(pictureThreads, worker);
    return failed;
}

} // namespace tavelin
