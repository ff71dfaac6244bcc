#include "config/DataFolders.h"
#include "config/InstanceMarker.h"
#include "config/ProgramVersion.h"
#include "util/TavelinError.h"

#include "TempFolder.h"

using tavelin::DataFolders;
using tavelin::InstanceMarker;

using DataFoldersTest = TempFolder;

namespace {

DataFolders::DocumentsLookup documentsAt(const std::filesystem::path& folder) {
    return [folder] { return folder; };
}

DataFolders::DocumentsLookup unknownDocuments() {
    return []() -> std::filesystem::path {
        throw tavelin::TavelinError("Could not determine My Documents path");
    };
}

} // namespace

TEST_F(DataFoldersTest, AWritableProgramFolderHoldsTheData) {
    const auto program = folder_ / "program";
    std::filesystem::create_directories(program);
    EXPECT_EQ(DataFolders::ChooseDataFolder(program, unknownDocuments()), program);
    EXPECT_TRUE(std::filesystem::is_directory(program / "data" / "profile"));
    EXPECT_TRUE(std::filesystem::is_regular_file(program / "data" / "temp.dat"));
    EXPECT_EQ(std::filesystem::file_size(program / "data" / "temp.dat"), 0u);
}

TEST_F(DataFoldersTest, AnUnwritableProgramFolderMovesTheDataToTheDocumentsFolder) {
    struct Case {
        const char* name;
        bool perUserExists;
        bool documentsKnown;
        bool expectPerUser;
    };
    const Case cases[] = {
        {"per-user folder made", false, true, true},
        {"per-user folder already there", true, true, true},
        {"documents folder unknown", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = folder_ / c.name;
        const auto program = root / "program";
        const auto documents = root / "documents";
        // The probe cannot be created where a folder of its name stands, not even by root.
        std::filesystem::create_directories(program / "data" / "temp.dat");
        std::filesystem::create_directories(documents);
        if (c.perUserExists) {
            std::filesystem::create_directories(documents / "QuendivoraData");
        }
        const auto chosen = DataFolders::ChooseDataFolder(
            program, c.documentsKnown ? documentsAt(documents) : unknownDocuments());
        if (c.expectPerUser) {
            EXPECT_EQ(chosen, documents / "QuendivoraData");
            EXPECT_TRUE(std::filesystem::is_directory(chosen / "data" / "profile"));
        } else {
            EXPECT_EQ(chosen, program);
        }
    }
}

TEST_F(DataFoldersTest, AProgramFolderWithoutRoomForDataCountsAsUnwritable) {
    const auto program = folder_ / "program";
    writeAll(program / "data", "a file where the folder should be");
    std::filesystem::create_directories(folder_ / "docs");
    EXPECT_EQ(DataFolders::ChooseDataFolder(program, documentsAt(folder_ / "docs")),
              folder_ / "docs" / "QuendivoraData");
}

TEST_F(DataFoldersTest, TheEntryReadsThePerUserGlobalIniOnlyWhenItExists) {
    const auto program = folder_ / "program";
    const auto documents = folder_ / "documents";
    EXPECT_EQ(DataFolders::EntryGlobalIni(program, documentsAt(documents)),
              program / "data" / "profile" / "global.ini");
    EXPECT_EQ(DataFolders::EntryGlobalIni(program, unknownDocuments()),
              program / "data" / "profile" / "global.ini");
    writeAll(documents / "QuendivoraData" / "data" / "profile" / "global.ini", "");
    EXPECT_EQ(DataFolders::EntryGlobalIni(program, documentsAt(documents)),
              documents / "QuendivoraData" / "data" / "profile" / "global.ini");
}

TEST(DataFolders, AProfileNameIsOneFolderName) {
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
    EXPECT_EQ(ProgramVersion::GetFileVersionNumbers(), (ProgramVersion::Numbers{1, 9, 5, 60}));
    EXPECT_EQ(ProgramVersion::TitleText(), "Tavelin v1.9.5");
    EXPECT_EQ(ProgramVersion::FullText(), "1.9.5.60");
    EXPECT_EQ(ProgramVersion::ShortText(), "v1.9");
}

TEST_F(DataFoldersTest, TheInstanceMarkerTellsWhetherAnotherCopyHoldsIt) {
    const auto path = folder_ / "Tavelin:Rusmok:.lock";
    auto first = std::make_unique<InstanceMarker>(path);
    EXPECT_FALSE(first->OtherExists());
    auto second = std::make_unique<InstanceMarker>(path);
    EXPECT_TRUE(second->OtherExists());
    first.reset();
    EXPECT_TRUE(InstanceMarker(path).OtherExists()); // the second copy still runs
    second.reset();
    EXPECT_FALSE(InstanceMarker(path).OtherExists());
}
