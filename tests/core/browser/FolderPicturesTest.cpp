/*
 * Checks how the pictures of a folder are listed, ordered, found, stepped through and brought up
 * to date. The listing tests work on real files in a temporary folder, while the others pass plain
 * names and indexes. Positions are zero-based, and -1 means that there is no such picture.
 */
#include "browser/FolderPictures.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

using tavelin::FolderPictures;

// Only the last extension counts, so j.jpg.txt is left out, and d.tiff is too, although c.tif is
// listed. D.Png falling between c.tif and f.PCX shows that case does not affect the order.
TEST(FolderPictures, ListsTheEightExtensionsByNameWithoutRegardToCase) {
    TempDir folder;
    for (const char* name : {"c.tif", "e.txt", "b.jpeg", "a.JPG", "d.tiff", "D.Png", "f.PCX",
                             "g.psd", "h.bmp", "i.gif", "j.jpg.txt", "noextension"})
        TempDir::Write(folder / name, "");
    // A sub-folder whose name matches is listed; what is inside it is not.
    std::filesystem::create_directories(folder / "x.jpg");
    TempDir::Write(folder / "x.jpg" / "inner.jpg", "");

    const std::vector<std::string> expected = {"a.JPG", "b.jpeg", "c.tif", "D.Png", "f.PCX",
                                               "g.psd", "h.bmp",  "i.gif", "x.jpg"};
    EXPECT_EQ(FolderPictures::list(folder.path()), expected);
}

// Both a missing path and a plain file give an empty list rather than an exception, even when the
// file itself is named like a picture.
TEST(FolderPictures, AFolderThatCannotBeReadListsNothing) {
    TempDir folder;
    EXPECT_TRUE(FolderPictures::list(folder / "missing").empty());
    TempDir::Write(folder / "plain.jpg", "");
    EXPECT_TRUE(FolderPictures::list(folder / "plain.jpg").empty());
}

// Letters are compared without case first, so a comes before B; a tie is broken by the exact name,
// where A sorts before a. Without that tie-break neither name would come first.
TEST(FolderPictures, NamesThatDifferOnlyInCaseKeepOneOrder) {
    EXPECT_TRUE(FolderPictures::before("a.jpg", "B.jpg"));
    EXPECT_TRUE(FolderPictures::before("A.jpg", "a.jpg"));
    EXPECT_FALSE(FolderPictures::before("a.jpg", "A.jpg"));
    // The literals are split because a and b are hex digits and would otherwise be read as part of
    // the \x escape.
    EXPECT_TRUE(FolderPictures::before("\xc5\x81"
                                       "a.jpg",
                                       "\xc5\x82"
                                       "b.jpg")); // Ł, ł
}

// A.jpg gives 1 although entry 0 already matches without case; a.jpg has no exact match, so the
// first caseless one, 0, is taken.
TEST(FolderPictures, FindsTheOpenPictureExactlyFirstThenWithoutCase) {
    const std::vector<std::string> names = {"a.JPG", "A.jpg", "b.png"};
    const struct {
        const char* name;
        int expected;
    } cases[] = {{"A.jpg", 1}, {"a.jpg", 0}, {"B.PNG", 2}, {"c.png", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FolderPictures::find(names, c.name), c.expected) << c.name;
}

// With three pictures, next from 2 gives 0 and previous from 0 gives 2. An index outside the list,
// such as -1 or 7, enters it at the first picture going forward and at the last going back.
TEST(FolderPictures, StepsWrapAtBothEnds) {
    const struct {
        int index;
        bool forward;
        int expected;
    } cases[] = {{0, true, 1},  {2, true, 0},   {-1, true, 0}, {1, false, 0},
                 {0, false, 2}, {-1, false, 2}, {7, true, 0},  {7, false, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FolderPictures::step(c.index, 3, c.forward), c.expected)
            << c.index << (c.forward ? " next" : " previous");
    EXPECT_EQ(FolderPictures::step(0, 0, true), -1);
}

// The edits of a listed folder, applied in order, give the folder as it is now; entries
// that stayed are neither removed nor inserted again.
TEST(FolderPictures, ChangesTurnTheListIntoTheFolderKeepingWhatStayed) {
    using Names = std::vector<std::string>;
    const struct {
        Names listed, now;
    } cases[] = {
        {{}, {"a.jpg", "b.jpg"}},
        {{"a.jpg", "b.jpg"}, {}},
        {{"a.jpg", "c.jpg"}, {"a.jpg", "b.jpg", "c.jpg"}},
        {{"a.jpg", "b.jpg", "c.jpg"}, {"b.jpg"}},
        {{"A.jpg", "b.jpg", "d.jpg"}, {"A.jpg", "a.jpg", "c.jpg", "d.jpg", "e.jpg"}},
        {{"x.gif"}, {"y.gif"}},
    };
    for (const auto& c : cases) {
        Names list = c.listed;
        std::size_t insertions = 0;
        // Each row refers to the list as the earlier edits left it, so the edits must be applied
        // one by one in the order given.
        for (const FolderPictures::Edit& edit : FolderPictures::changes(c.listed, c.now)) {
            if (edit.insert) {
                list.insert(list.begin() + edit.row, edit.name);
                ++insertions;
            } else {
                list.erase(list.begin() + edit.row);
            }
        }
        EXPECT_EQ(list, c.now);
        // Counts names present in both lists, by exact spelling. For the A.jpg, b.jpg, d.jpg case
        // two stay, so five names now need exactly three insertions; a full rebuild would insert
        // five and fail.
        std::size_t stayed = 0;
        for (const std::string& name : c.now) {
            stayed += std::find(c.listed.begin(), c.listed.end(), name) != c.listed.end();
        }
        EXPECT_EQ(insertions, c.now.size() - stayed);
    }
}
