/*
 * Tables of page paths are put to PagePath::Of, which answers Usable, NotHtml or Outside for a
 * page seen from its project file. The first test uses absolute paths below a temporary folder,
 * the second relative ones after moving the current folder. SCOPED_TRACE names the case in a
 * failure message.
 */
#include "slicing/PagePath.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using tavelin::PagePath;

TEST(PagePath, OnlyHtmlPagesInsideTheProjectFolderAreUsedWithoutAQuestion) {
    TempDir dir;
    std::filesystem::create_directories(dir / "job/www");
    // The link leads from inside job to the folder above it, so job/link/index.htm begins with the
    // project folder by its text but resolves to index.htm outside it.
    std::filesystem::create_directory_symlink(dir.path(), dir / "job/link");
    const std::filesystem::path project = dir / "job/a.cbc";
    struct Case {
        const char* behaviour;
        std::filesystem::path page;
        PagePath::Check expected;
    };
    // .bashrc lies outside the project folder too, yet NotHtml is expected, so the extension is
    // judged before the place. For job/.htm the standard library sees a name that begins with a
    // dot and has no extension.
    const Case cases[] = {
        {"beside the project", dir / "job/index.htm", PagePath::Check::Usable},
        {"in a sub-folder, capital extension", dir / "job/www/index.HTML", PagePath::Check::Usable},
        {"a sub-folder that does not exist yet", dir / "job/new/index.html",
         PagePath::Check::Usable},
        {"not a page", dir / "job/notes.txt", PagePath::Check::NotHtml},
        {"a settings file", dir / ".bashrc", PagePath::Check::NotHtml},
        {"empty", "", PagePath::Check::NotHtml},
        {"only an extension", dir / "job/.htm", PagePath::Check::NotHtml},
        {"the folder above", dir / "index.htm", PagePath::Check::Outside},
        {"climbing out with ..", dir / "job/www/../../index.htm", PagePath::Check::Outside},
        {"a folder whose name begins alike", dir / "job2/index.htm", PagePath::Check::Outside},
        {"through a link out of the folder", dir / "job/link/index.htm", PagePath::Check::Outside},
        {"the root", "/index.htm", PagePath::Check::Outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        EXPECT_EQ(PagePath::Of(project, c.page), c.expected);
    }
}

// Relative paths count from the current folder, whether or not the page exists yet.
TEST(PagePath, RelativePathsCountFromTheCurrentFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "job/www");
    TempDir::Write(dir / "job/a.cbc", "");
    TempDir::Write(dir / "job/old.htm", "");
    // The current folder belongs to the whole process, so it is put back at the end; the loop uses
    // EXPECT, which carries on after a failure and lets that line run.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir / "job");
    struct Case {
        const char* behaviour;
        std::filesystem::path project;
        std::filesystem::path page;
        PagePath::Check expected;
    };
    const Case cases[] = {
        {"a page that exists", "a.cbc", "old.htm", PagePath::Check::Usable},
        {"a page not written yet", "a.cbc", "index.htm", PagePath::Check::Usable},
        {"a new page in a sub-folder", "a.cbc", "www/index.html", PagePath::Check::Usable},
        {"a new page in the folder above", "a.cbc", "../index.htm", PagePath::Check::Outside},
        {"a project not saved yet, a page above", "new.cbc", "../index.htm",
         PagePath::Check::Outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        EXPECT_EQ(PagePath::Of(c.project, c.page), c.expected);
    }
    std::filesystem::current_path(before);
}
