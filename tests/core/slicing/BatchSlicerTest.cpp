#include "slicing/BatchSlicer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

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

} // namespace
