#include "slicing/BatchSlicer.h"

#include "picture/PictureWriter.h"
#include "support/TempDir.h"
#include "util/AtomicFile.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tavelin;

namespace {

struct PlanCase {
    const char* name;
    std::vector<const char*> pictures;
    std::vector<const char*> folders; // "" where the picture is refused
};

class BatchPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(BatchPlan, GivesEachPictureItsOwnFolderInsideOutFolder) {
    const PlanCase& c = GetParam();
    std::vector<std::filesystem::path> pictures(c.pictures.begin(), c.pictures.end());
    const std::vector<BatchPicture> plan = BatchSlicer::Plan(pictures, "out");
    ASSERT_EQ(plan.size(), c.folders.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(c.pictures[i]);
        const std::string expected = c.folders[i];
        EXPECT_EQ(plan[i].picture, pictures[i]);
        EXPECT_EQ(plan[i].folder, expected.empty() ? std::filesystem::path()
                                                   : std::filesystem::path("out") / expected);
        EXPECT_EQ(plan[i].refusal.empty(), !expected.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchPlan,
    testing::Values(PlanCase{"NameWithoutTheExtension",
                             {"x/a.jpg", "x/a.b.png", "noext"},
                             {"a", "a.b", "noext"}},
                    PlanCase{"SameNameFromAnotherFolderIsRefused",
                             {"x/a.jpg", "y/a.png", "z/a.gif"},
                             {"a", "", ""}},
                    PlanCase{"SameNameInAnotherCaseIsItsOwn", {"x/a.jpg", "x/A.jpg"}, {"a", "A"}},
                    PlanCase{"DotNamesThatWouldLeaveOutFolderAreRefused",
                             {"x/..jpg", "x/...jpg", "x/b.jpg"},
                             {"", "", "b"}},
                    PlanCase{"NamesIllegalForAFolderAreRefused",
                             {"x/a:b.jpg", "x/a\\b.png", "x/a|b.png"},
                             {"", "", ""}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

TEST(BatchPictures, FolderGivesItsReadablePicturesInNameOrderAndFilesStayAsGiven) {
    TempDir dir;
    for (const char* name : {"b.png", "A.JPG", "c.tif", "notes.txt", "a.gif", "raw"}) {
        TempDir::Write(dir / ("in/" + std::string(name)), "x");
    }
    std::filesystem::create_directories(dir / "in/folder.png");
    const std::vector<std::filesystem::path> listed =
        BatchSlicer::ListPictures({dir / "first.bmp", dir / "in", dir / "in/raw"});
    const std::vector<std::filesystem::path> expected = {dir / "first.bmp", dir / "in/a.gif",
                                                         dir / "in/A.JPG",  dir / "in/b.png",
                                                         dir / "in/c.tif",  dir / "in/raw"};
    EXPECT_EQ(listed, expected);
}

// A folder that cannot be listed (no permission, no descriptor left) is kept as given, so
// that the batch reports it as a failure instead of leaving it out unseen.
TEST(BatchPictures, AFolderThatCannotBeListedIsKeptToBeReported) {
    TempDir dir;
    TempDir::Write(dir / "in/a.png", "x");
    std::vector<std::filesystem::path> listed;
    {
        // No descriptor left for the folder: the lowest free one is over the limit.
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lowest, 0);
        ::close(lowest);
        rlimit saved{};
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit none = saved;
        none.rlim_cur = static_cast<rlim_t>(lowest);
        ::setrlimit(RLIMIT_NOFILE, &none);
        listed = BatchSlicer::ListPictures({dir / "in"});
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    EXPECT_EQ(listed, std::vector<std::filesystem::path>{dir / "in"});
    EXPECT_EQ(BatchSlicer::ListPictures({dir / "in"}),
              std::vector<std::filesystem::path>{dir / "in/a.png"});
}

// While it lives, new threads cannot start: their stacks would not fit in memory.
class NoThreadsStart {
public:
    NoThreadsStart() {
        ::pthread_getattr_default_np(&saved_);
        pthread_attr_t huge;
        ::pthread_attr_init(&huge);
        ::pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
        ::pthread_setattr_default_np(&huge);
        ::pthread_attr_destroy(&huge);
    }
    ~NoThreadsStart() {
        ::pthread_setattr_default_np(&saved_);
        ::pthread_attr_destroy(&saved_);
    }
    NoThreadsStart(const NoThreadsStart&) = delete;
    NoThreadsStart& operator=(const NoThreadsStart&) = delete;

private:
    pthread_attr_t saved_{};
};

// The pictures, and the slices within each, are shared among the threads that could be
// started, the calling one at least.
TEST(BatchRun, WithNoThreadToSpareEveryPictureIsStillSliced) {
    TempDir dir;
    Bitmap picture(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            picture.setPixel(x, y, static_cast<std::uint32_t>(x * 6 << 8 | y * 8));
        }
    }
    std::filesystem::create_directories(dir / "in");
    PictureWriter::writePng(picture.view(), dir / "in/streamed.png"); // sliced while decoded
    PictureWriter::writeBmp(picture.view(), dir / "in/whole.bmp");    // read whole first
    TTabela grid;
    grid.PictureWidth = 40;
    grid.PictureHeight = 30;
    grid.AddCut(20, 15);
    const BatchSlicer slicer(grid, PageSettings{}, "index.htm", "T", PictureLimits{});
    const std::vector<BatchPicture> plan =
        BatchSlicer::Plan({dir / "in/streamed.png", dir / "in/whole.bmp"}, dir / "out");

    std::vector<std::string> errors;
    int failed = -1;
    {
        const NoThreadsStart noThreads;
        EXPECT_THROW(std::thread([] {}).join(), std::system_error);
        failed = slicer.Run(plan, 8, [&](const BatchOutcome& outcome, int, int) {
            errors.push_back(outcome.error);
        });
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(errors, std::vector<std::string>(2));
    for (const char* name : {"streamed", "whole"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / name / "index.htm"));
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / name / "2-2.jpg"));
    }
}

// A page of an earlier run is gone before this run writes a slice: left there it would
// name slices of both runs, and after a power cut slices of this run that never reached
// the disk. A picture found damaged halfway so leaves no page at all.
TEST(BatchRun, AnEarlierPageGoesBeforeAnySliceIsWritten) {
    TempDir dir;
    Bitmap picture(200, 150);
    std::uint32_t noise = 1;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            noise = noise * 1103515245u + 12345u;
            picture.setPixel(x, y, noise >> 8);
        }
    }
    std::filesystem::create_directories(dir / "in");
    PictureWriter::writePng(picture.view(), dir / "in/p.png");
    TTabela grid;
    grid.PictureWidth = 200;
    grid.PictureHeight = 150;
    grid.AddCut(100, 75);
    const BatchSlicer slicer(grid, PageSettings{}, "index.htm", "T", PictureLimits{});
    slicer.SliceOne(dir / "in/p.png", dir / "out", 1);
    ASSERT_TRUE(std::filesystem::exists(dir / "out/index.htm"));

    const std::string whole = TempDir::Read(dir / "in/p.png");
    TempDir::Write(dir / "in/p.png", whole.substr(0, whole.size() * 3 / 4));
    EXPECT_THROW(slicer.SliceOne(dir / "in/p.png", dir / "out", 1), TavelinError);
    EXPECT_FALSE(std::filesystem::exists(dir / "out/index.htm"));
    EXPECT_EQ(AtomicFile::FlushLater::Active(), AtomicFile::Deferred::None); // scope ended
}

} // namespace
