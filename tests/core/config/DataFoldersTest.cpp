/*
 * Checks where the program keeps its data, which global.ini it reads at start, and the small
 * helpers beside that choice. ChooseDataFolder tries the program folder, then the documents
 * folder, then the desktop's data folder, and reports whether the result can be written; an
 * installed copy goes straight to the last. EntryGlobalIni makes the matching choice for reading.
 * The documents folder comes in as a callable, so a test can make the lookup fail. The tests with
 * the fixture work under its folder_.
 */
#include "config/DataFolders.h"
#include "config/InstanceMarker.h"
#include "config/ProgramVersion.h"
#include "util/TavelinError.h"

#include "TempFolder.h"

using tavelin::DataFolders;
using tavelin::InstanceMarker;

using DataFoldersTest = TempFolder;

namespace {

// Captures the path by value, so the lookup stays valid after the argument is gone.
DataFolders::DocumentsLookup documentsAt(const std::filesystem::path& folder) {
    return [folder] { return folder; };
}

DataFolders::DocumentsLookup unknownDocuments() {
    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not fit DocumentsLookup.
    return []() -> std::filesystem::path {
        throw tavelin::TavelinError("Could not determine My Documents path");
    };
}

} // namespace

TEST_F(DataFoldersTest, AWritableProgramFolderHoldsTheData) {
    const auto program = folder_ / "program";
    std::filesystem::create_directories(program);
    // The documents lookup throws here, yet the choice succeeds, since a writable program folder
    // needs no fallback.
    const auto chosen = DataFolders::ChooseDataFolder(program, unknownDocuments(), folder_ / "xdg");
    EXPECT_EQ(chosen.folder, program);
    EXPECT_TRUE(chosen.writable);
    // A fallback that was not needed must not be created.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "xdg"));
    EXPECT_TRUE(std::filesystem::is_directory(program / "data" / "profile"));
    // The empty file is the probe for write access, and it stays behind after the choice.
    EXPECT_TRUE(std::filesystem::is_regular_file(program / "data" / "temp.dat"));
    EXPECT_EQ(std::filesystem::file_size(program / "data" / "temp.dat"), 0u);
}

TEST_F(DataFoldersTest, AnUnwritableProgramFolderMovesTheDataToThePerUserFolders) {
    // The place each case should end in. Nowhere means that all three attempts fail.
    enum class Expect { Documents, DataHome, Nowhere };
    struct Case {
        const char* name;
        bool perUserExists;
        bool documentsKnown;
        bool dataHomeWritable;
        Expect expect;
    };
    // Each row takes away one more possibility, so the rows together walk down the order of
    // fallbacks. The second row checks that a per-user folder left by an earlier run is used
    // again.
    const Case cases[] = {
        {"per-user folder made", false, true, true, Expect::Documents},
        {"per-user folder already there", true, true, true, Expect::Documents},
        {"documents folder unknown", false, false, true, Expect::DataHome},
        {"nothing can be written", false, false, false, Expect::Nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case keeps what one case creates from deciding the next.
        const auto root = folder_ / c.name;
        const auto program = root / "program";
        const auto documents = root / "documents";
        // The probe cannot be created where a folder of its name stands, not even by root,
        // and no folder can be made under a plain file.
        std::filesystem::create_directories(program / "data" / "temp.dat");
        std::filesystem::create_directories(documents);
        if (c.perUserExists) {
            std::filesystem::create_directories(documents / "QuendivoraData");
        }
        // This plain file becomes the parent of dataHome in the last case, which makes that path
        // impossible to create.
        writeAll(root / "file", "");
        const auto dataHome =
            c.dataHomeWritable ? root / "home" / ".local" / "share" : root / "file" / "share";
        const auto chosen = DataFolders::ChooseDataFolder(
            program, c.documentsKnown ? documentsAt(documents) : unknownDocuments(), dataHome);
        switch (c.expect) {
        case Expect::Documents:
            EXPECT_EQ(chosen.folder, documents / "QuendivoraData");
            break;
        case Expect::DataHome:
            EXPECT_EQ(chosen.folder, dataHome / "QuendivoraData");
            break;
        case Expect::Nowhere:
            // With no place to write, the program folder is still named, so the caller has a path
            // to read from, and writable is false.
            EXPECT_EQ(chosen.folder, program);
            break;
        }
        EXPECT_EQ(chosen.writable, c.expect != Expect::Nowhere);
        // A writable answer also promises that the profile folder has already been made.
        if (chosen.writable) {
            EXPECT_TRUE(std::filesystem::is_directory(chosen.folder / "data" / "profile"));
        }
    }
}

// <prefix>/bin beside <prefix>/share/tavelin: the data goes to the desktop's data folder,
// even when the prefix could be written, and nothing is made under the prefix.
TEST_F(DataFoldersTest, AnInstalledCopyKeepsItsDataInTheDesktopDataFolder) {
    const auto prefix = folder_ / "prefix";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "tavelin");
    const auto dataHome = folder_ / "home" / ".local" / "share";
    // The second form ends in a slash, whose parent_path is bin itself and not the prefix, so both
    // spellings have to be recognised. Its round also finds the data folder already made by the
    // first.
    for (const auto& bin : {prefix / "bin", prefix / "bin" / ""}) {
        EXPECT_TRUE(DataFolders::IsInstalled(bin));
        const auto chosen = DataFolders::ChooseDataFolder(bin, documentsAt(folder_), dataHome);
        EXPECT_EQ(chosen.folder, dataHome / "QuendivoraData");
        EXPECT_TRUE(chosen.writable);
        // For an installed copy this path is named although no global.ini has been written there.
        EXPECT_EQ(DataFolders::EntryGlobalIni(bin, documentsAt(folder_), dataHome),
                  dataHome / "QuendivoraData" / "data" / "profile" / "global.ini");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dataHome / "QuendivoraData" / "data" / "profile"));
    EXPECT_FALSE(std::filesystem::exists(prefix / "bin" / "data"));
    // documentsAt(folder_) offers a writable documents folder; an installed copy must pass it
    // over.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "QuendivoraData"));

    // The data folder cannot be made: named all the same, and the prefix stays untouched.
    writeAll(folder_ / "file", "");
    const auto blocked = DataFolders::ChooseDataFolder(prefix / "bin", documentsAt(folder_),
                                                       folder_ / "file" / "share");
    EXPECT_EQ(blocked.folder, folder_ / "file" / "share" / "QuendivoraData");
    EXPECT_FALSE(blocked.writable);
    EXPECT_FALSE(std::filesystem::exists(prefix / "bin" / "data"));

    // A build or unpacked folder is not an installation.
    EXPECT_FALSE(DataFolders::IsInstalled(folder_ / "build"));
    // A folder called bin is not enough: without share/tavelin beside it the copy counts as
    // unpacked.
    std::filesystem::create_directories(folder_ / "unpacked" / "bin");
    EXPECT_FALSE(DataFolders::IsInstalled(folder_ / "unpacked" / "bin"));
}

TEST(DataFolders, TheDesktopDataFolderFollowsXdgDataHome) {
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under the home folder.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/u", "/x/data"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"", "/home/u", "/home/u/.local/share"},
        {"relative/data", "/home/u", "/home/u/.local/share"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFolders::UserDataHome(c.xdg, c.home), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)");
    }
    // Without HOME the system's record of the user gives the home folder.
    EXPECT_TRUE(DataFolders::UserDataHome(nullptr, nullptr).is_absolute());
}

TEST_F(DataFoldersTest, AProgramFolderWithoutRoomForDataCountsAsUnwritable) {
    const auto program = folder_ / "program";
    // A plain file named data blocks the folder of that name, so the choice moves on to the
    // documents folder even though the program folder itself may be writable.
    writeAll(program / "data", "a file where the folder should be");
    std::filesystem::create_directories(folder_ / "docs");
    EXPECT_EQ(DataFolders::ChooseDataFolder(program, documentsAt(folder_ / "docs"), folder_ / "xdg")
                  .folder,
              folder_ / "docs" / "QuendivoraData");
}

TEST_F(DataFoldersTest, TheEntryReadsThePerUserGlobalIniOnlyWhenItExists) {
    const auto program = folder_ / "program";
    const auto documents = folder_ / "documents";
    const auto dataHome = folder_ / "xdg";
    // With no per-user file in either place, the answer is the one beside the program, although
    // that file does not exist either.
    EXPECT_EQ(DataFolders::EntryGlobalIni(program, documentsAt(documents), dataHome),
              program / "data" / "profile" / "global.ini");
    // A lookup that throws must not escape from here; it counts as no documents folder.
    EXPECT_EQ(DataFolders::EntryGlobalIni(program, unknownDocuments(), dataHome),
              program / "data" / "profile" / "global.ini");
    writeAll(dataHome / "QuendivoraData" / "data" / "profile" / "global.ini", "");
    EXPECT_EQ(DataFolders::EntryGlobalIni(program, unknownDocuments(), dataHome),
              dataHome / "QuendivoraData" / "data" / "profile" / "global.ini");
    writeAll(documents / "QuendivoraData" / "data" / "profile" / "global.ini", "");
    // Both per-user files exist by now, and the documents folder wins, in the same order as
    // ChooseDataFolder.
    EXPECT_EQ(DataFolders::EntryGlobalIni(program, documentsAt(documents), dataHome),
              documents / "QuendivoraData" / "data" / "profile" / "global.ini");
}

TEST(DataFolders, AProfileNameIsOneFolderName) {
    // The name becomes one step of a path, so an empty name, a parent step or either kind of slash
    // gives the default name. Spaces and Polish letters are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"Quendivora", "Quendivora"}, {"Mój profil", "Mój profil"}, {"", "Quendivora"},
        {"..", "Quendivora"},         {"../../etc", "Quendivora"},  {"a\\b", "Quendivora"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(DataFolders::SafeProfileName(name), expected) << name;
    }
    EXPECT_EQ(DataFolders::ProfileFolder("/d", "P"), std::filesystem::path("/d/data/profile/P"));
}

TEST(ProgramVersion, TitleShowsThreeNumbersAndTheAboutWindowFour) {
    using tavelin::ProgramVersion;
    // The other three texts are cut from these numbers: three of them in the title, four in the
    // full text, two in the short one. A new version has to change all four expectations.
    EXPECT_EQ(ProgramVersion::GetFileVersionNumbers(), (ProgramVersion::Numbers{1, 9, 5, 60}));
    EXPECT_EQ(ProgramVersion::TitleText(), "Tavelin v1.9.5");
    EXPECT_EQ(ProgramVersion::FullText(), "1.9.5.60");
    EXPECT_EQ(ProgramVersion::ShortText(), "v1.9");
}

TEST_F(DataFoldersTest, TheInstanceMarkerTellsWhetherAnotherCopyHoldsIt) {
    const auto path = folder_ / "Tavelin:Rusmok:.lock";
    // Held by pointers so that the test can end each copy's life at a chosen moment.
    auto first = std::make_unique<InstanceMarker>(path);
    EXPECT_FALSE(first->OtherExists());
    auto second = std::make_unique<InstanceMarker>(path);
    EXPECT_TRUE(second->OtherExists());
    first.reset();
    // This marker is a temporary that ends with the statement, so it does not count as a holder in
    // the checks below.
    EXPECT_TRUE(InstanceMarker(path).OtherExists()); // the second copy still runs
    second.reset();
    // Once both holders are gone the marker is free again, even if its file is still there.
    EXPECT_FALSE(InstanceMarker(path).OtherExists());
}
