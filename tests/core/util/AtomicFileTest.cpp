#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "util/AtomicFile.h"
#include "util/SystemErrorText.h"
#include "util/TavelinError.h"

using tavelin::AtomicFile;
using tavelin::SystemErrorText;
using tavelin::TavelinError;

namespace {

mode_t modeOf(const std::filesystem::path& path) {
    struct stat s {};
    ::stat(path.c_str(), &s);
    return s.st_mode & 07777;
}

// Restores the test process's umask however the test ends.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

// The process's umask as the system reports it, read without setting it.
std::string umaskLine() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return line;
        }
    }
    return {};
}

} // namespace

// Pages are written by several threads while others make folders: a writer must never
// change the process's umask, even for a moment, or files and folders made meanwhile
// come out writable by everyone.
TEST(AtomicFileTest, WritersOnManyThreadsLeaveTheUmaskAlone) {
    TempDir dir;
    const UmaskScope scope(022);
    const std::string before = umaskLine();
    std::atomic<bool> writing{true};
    std::atomic<int> changes{0};
    std::thread watcher([&] {
        while (writing) {
            if (umaskLine() != before) {
                ++changes;
            }
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&dir, t] {
            for (int i = 0; i < 100; ++i) {
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                if (t < 6) {
                    AtomicFile::writeAll(dir / (name + ".jpg"), "x");
                } else {
                    std::filesystem::create_directory(dir / name);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    writing = false;
    watcher.join();
    EXPECT_EQ(changes, 0);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const mode_t expected = entry.is_directory() ? 0755 : 0644;
        ASSERT_EQ(modeOf(entry.path()), expected) << entry.path();
        ++checked;
    }
    EXPECT_EQ(checked, 8 * 100); // and no temporary file is left
    EXPECT_EQ(::umask(022), 022u);
}

TEST(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    TempDir dir;
    const UmaskScope scope(027);
    const std::filesystem::path kept = dir / "kept.htm";
    TempDir::Write(kept, "old");
    ::chmod(kept.c_str(), 0604);
    AtomicFile::writeAll(kept, "new");
    EXPECT_EQ(TempDir::Read(kept), "new");
    EXPECT_EQ(modeOf(kept), 0604u);

    AtomicFile::writeAll(dir / "fresh.htm", "new");
    EXPECT_EQ(modeOf(dir / "fresh.htm"), 0640u);
}

// The temporary file beside the target is named after it; a name the system takes must
// not fail because the temporary's longer name would not fit.
TEST(AtomicFileTest, NamesUpToTheSystemsLongestAreWritten) {
    TempDir dir;
    const std::string wide = "\xC5\xBC"; // two bytes in UTF-8
    struct Case {
        const char* behaviour;
        std::string name;
    };
    const Case cases[] = {
        {"the longest name", std::string(251, 'a') + ".jpg"},
        {"one byte shorter", std::string(250, 'b') + ".jpg"},
        {"ending in two-byte letters", std::string(1, 'c') +
                                           [&] {
                                               std::string letters;
                                               for (int i = 0; i < 125; ++i) {
                                                   letters += wide;
                                               }
                                               return letters;
                                           }() +
                                           ".jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        ASSERT_LE(c.name.size(), 255u);
        AtomicFile::writeAll(dir / c.name, "slice");
        EXPECT_EQ(TempDir::Read(dir / c.name), "slice");
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, std::size(cases)); // and no temporary file is left
}

// The reason a file cannot be written is told in the program's language, not in the C
// library's English; a reason without words of its own keeps its number.
TEST(AtomicFileTest, TheReasonOfAFailedWriteIsPolish) {
    TempDir dir;
    try {
        AtomicFile::writeAll(dir / "missing" / "page.htm", "x");
        FAIL() << "written into a missing folder";
    } catch (const TavelinError& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można zapisać pliku " +
                                             (dir / "missing" / "page.htm").string() +
                                             ": nie ma takiego pliku ani folderu");
    }
    const struct {
        int error;
        const char* text;
    } reasons[] = {{EACCES, "brak uprawnień"},
                   {ENOSPC, "brak miejsca na dysku"},
                   {EROFS, "system plików tylko do odczytu"},
                   {EISDIR, "to jest folder"}};
    for (const auto& r : reasons) {
        EXPECT_EQ(SystemErrorText(r.error), r.text);
    }
    EXPECT_TRUE(SystemErrorText(EPROTO).starts_with("błąd systemu " + std::to_string(EPROTO)));
}
