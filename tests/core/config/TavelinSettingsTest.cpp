/*
 * Plays whole program runs against a temporary data folder and checks what the settings layer
 * reads, applies and writes. A test first puts text into global.ini and the profile's config.ini,
 * because building a ProgramRun already loads them; it may then change the fake window and close
 * the run. Results are read from the applied settings, or from the files through a new IniFile or
 * as raw text. The window object carries state in both directions: loading changes its toolbars,
 * and saving reads its placement and toolbars.
 */
#include "config/TavelinSettings.h"

#include "TempFolder.h"

using tavelin::AppliedSettings;
using tavelin::IniFile;
using tavelin::NamedToolbar;
using tavelin::TavelinSettings;
using tavelin::ToolbarLayout;
using tavelin::WindowPlacement;

namespace {

// The main window as far as the settings see it: its placement and two toolbars.
struct FakeWindow {
    // These values double as expected results: a width of 835 and a height of 686 come back
    // wherever config.ini does not set them.
    WindowPlacement placement{false, 0, 0, 835, 686};
    ToolbarLayout menu{"tbGlownyPanel", true, false, 0, 0, 0, 0, 835, 24, 0, 0, 0, true};
    ToolbarLayout tools{"tbGlownyPanel", true, false, 0, 1, 0, 24, 400, 30, 0, 0, 0, true};

    // Builds the list from the current members at each call, so a save sees changes made after
    // start-up. The names become key prefixes in the file, as in "tbMenu_Panel".
    std::vector<NamedToolbar> toolbars() const {
        return {{"tbMenu", menu}, {"tbToolNarzedzia", tools}};
    }
};

// One run of the program: start-up, then a normal close.
struct ProgramRun {
    // The order matters: defaults go in first so that the files can override them, and settings
    // are applied once loaded. Each toolbar is read last, with the window's own layout passed in
    // as the starting value.
    ProgramRun(const std::filesystem::path& dataFolder, FakeWindow& window)
        : window(window), settings(store, dataFolder) {
        settings.SetDefaultSettings(window.placement);
        // The callback lets loading record the window's state when it has to write the files
        // itself, as on a first start. It reads the window through this object.
        settings.LoadSettings([this] { save(); });
        applied = settings.ApplySettings();
        window.menu = TavelinSettings::LoadToolbar(*settings.ProfileIni, "tbMenu", window.menu);
        window.tools =
            TavelinSettings::LoadToolbar(*settings.ProfileIni, "tbToolNarzedzia", window.tools);
    }
    // Hands over the state only. close() adds WriteIniFiles, so a test that checks the closing
    // state on disk has to call close(); ProgramRun has no destructor that would do it.
    void save() { settings.SaveSettings(window.placement, window.toolbars()); }
    void close() {
        save();
        settings.WriteIniFiles();
    }

    FakeWindow& window;
    // Must stay above settings: members are built in declaration order, and settings is
    // constructed with this store.
    tavelin::TKonfiguracja store;
    TavelinSettings settings;
    AppliedSettings applied;
};

} // namespace

class TavelinSettingsTest : public TempFolder {
protected:
    std::filesystem::path globalIni() const { return folder_ / "data/profile/global.ini"; }
    std::filesystem::path configIni() const {
        return folder_ / "data/profile/Quendivora/config.ini";
    }
    void SetUp() override {
        TempFolder::SetUp();
        // Makes the outer folder only. On a first start the profile's own subfolder has to come
        // from the run, or config.ini could not exist afterwards.
        std::filesystem::create_directories(folder_ / "data/profile");
    }
};

TEST_F(TavelinSettingsTest, AFirstStartWritesBothFilesWithTheDefaults) {
    FakeWindow window;
    ProgramRun run(folder_, window);
    ASSERT_TRUE(std::filesystem::exists(globalIni()));
    ASSERT_TRUE(std::filesystem::exists(configIni()));
    // Writing the files recorded the window as it was: not maximised, designed size.
    EXPECT_FALSE(run.applied.maximize);
    EXPECT_TRUE(run.applied.centre);
    EXPECT_EQ(run.applied.placement.width, 835);
    EXPECT_EQ(run.applied.placement.height, 686);
    EXPECT_EQ(run.applied.themeName, "Quendivora");
    EXPECT_EQ(run.applied.historyMaximum, 8);

    const IniFile global(globalIni());
    EXPECT_EQ(global.ReadString("Quendivora", "Profil", ""), "Quendivora");
    EXPECT_EQ(global.ReadString("Tavelin", "Wizytowka", ""), "1");
    EXPECT_EQ(global.ReadString("Tavelin", "WizytowkaPostep", ""), "0");
    EXPECT_EQ(global.ReadString("Tavelin", "AlphaBlend", ""), "1");
    EXPECT_FALSE(global.ValueExists("Tavelin", "Uruchamianie"));

    const std::string config = readAll(configIni());
    // rfind with start position 0 can match only at the very beginning, so this tests that the
    // file starts with these two lines.
    EXPECT_EQ(config.rfind("[Tavelin]\r\nAutoMinimalizacja=0\r\n", 0), 0u) << config;
    for (const char* line : {"Maksymalizuj=0\r\n", "Szerokosc=835\r\n",
                             "TematyNazwa=Quendivora\r\n", "DropFiles=1\r\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line;
    }
    // A setting can have its default without being written: historyMaximum was 8 above although
    // the file has no HistoriaOtwartych.
    for (const char* absent : {"HistoriaOtwartych", "JPEGJakosc", "SprawdzajPoprawki"}) {
        EXPECT_EQ(config.find(absent), std::string::npos) << absent;
    }
    run.close();
    EXPECT_EQ(IniFile(configIni()).ReadString("TavelinToolbars", "tbMenu_Panel", "?"),
              "tbGlownyPanel");
}

TEST_F(TavelinSettingsTest, ForeignSectionsAndKeysSurviveARun) {
    writeAll(globalIni(), "[Quendivora]\r\nProfil=Quendivora\r\nJezyk=pl\r\n"
                          "[Edytor_Okno]\r\nLewa=5\r\n; uwaga\r\n");
    writeAll(configIni(), "[Edytor]\r\nKolor=12\r\n[Edytor_Panele]\r\nLewy=1\r\n"
                          "[Tavelin]\r\nMaksymalizuj=1\r\nObcyKlucz=x\r\n");
    FakeWindow window;
    {
        ProgramRun run(folder_, window);
        EXPECT_TRUE(run.applied.maximize);
        run.close();
    }
    const std::string global = readAll(globalIni());
    // One unbroken stretch including the comment line: global.ini is changed key by key, not
    // rebuilt from known entries, which would lose "; uwaga".
    EXPECT_NE(global.find("Jezyk=pl\r\n[Edytor_Okno]\r\nLewa=5\r\n; uwaga\r\n"), std::string::npos)
        << global;
    const IniFile config(configIni());
    EXPECT_EQ(config.ReadString("Edytor", "Kolor", ""), "12");
    EXPECT_EQ(config.ReadString("Edytor_Panele", "Lewy", ""), "1");
    EXPECT_EQ(config.ReadString("Tavelin", "ObcyKlucz", ""), "x");
    // In a flat store the name would be "Edytor_Panele_Lewy", which could also be read as section
    // Edytor with key Panele_Lewy. The key must go back to the section it came from.
    EXPECT_FALSE(config.ValueExists("Edytor", "Panele_Lewy"));
}

TEST_F(TavelinSettingsTest, AShorterHistoryLeavesOlderKeysUntouched) {
    std::string mru = "[MRU_Tavelin]\r\n";
    for (int i = 1; i <= 7; ++i) {
        mru += "MRU" + std::to_string(i) + "=/p" + std::to_string(i) + ".png\r\n";
    }
    writeAll(globalIni(), mru);
    // A limit of 3 against seven stored entries: the list takes the first three, and the other
    // four exist only in the file.
    writeAll(configIni(), "[Tavelin]\r\nHistoriaOtwartych=3\r\n");
    FakeWindow window;
    ProgramRun run(folder_, window);
    EXPECT_EQ(run.settings.MRULista.Items(),
              (std::vector<std::string>{"/p1.png", "/p2.png", "/p3.png"}));
    // Adding a path already in the list moves it to the front, giving p3, p1, p2. Just MRU1 to
    // MRU3 are rewritten, so MRU4 to MRU7 keep p4 to p7.
    run.settings.MRULista.Add("/p3.png");
    run.close();
    const IniFile global(globalIni());
    const char* expected[] = {"/p3.png", "/p1.png", "/p2.png", "/p4.png",
                              "/p5.png", "/p6.png", "/p7.png"};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(global.ReadString("MRU_Tavelin", "MRU" + std::to_string(i), ""), expected[i - 1]);
    }
    EXPECT_NE(readAll(configIni()).find("HistoriaOtwartych=3"), std::string::npos);
}

TEST_F(TavelinSettingsTest, ToolbarLayoutRoundTripsAndTheVisibilityFlagWins) {
    FakeWindow window;
    {
        ProgramRun run(folder_, window);
        window.tools = {"mdLewyPanel", true, false, 2, 1, 0, 40, 30, 300, 10, 20, 250, true};
        window.menu.visible = false; // closed by the user
        run.close();
    }
    {
        // A new window with the designed layout, so the equality below can hold only if the values
        // came from the file.
        FakeWindow fresh;
        ProgramRun run(folder_, fresh);
        EXPECT_EQ(fresh.tools, window.tools);
        EXPECT_FALSE(fresh.menu.visible);
        // Closing a toolbar changes visible alone; widocznosc is a separate flag and must come
        // back unchanged.
        EXPECT_TRUE(fresh.menu.widocznosc);
    }
    // "_VisibleClick" 0 hides the toolbar whatever "_Visible" says, and is written back.
    IniFile config(configIni());
    config.WriteString("TavelinToolbars", "tbToolNarzedzia_VisibleClick", "0");
    // The change has to reach the disk before the next run is built, since that run reads the file
    // in its constructor.
    config.UpdateFile();
    FakeWindow third;
    ProgramRun run(folder_, third);
    EXPECT_FALSE(third.tools.visible);
    run.close();
    EXPECT_EQ(
        IniFile(configIni()).ReadString("TavelinToolbars", "tbToolNarzedzia_VisibleClick", ""),
        "0");
}

TEST_F(TavelinSettingsTest, ReadsThePlacementAndThemeSettings) {
    struct Case {
        const char* config;
        bool maximize;
        int left;
        int width;
        bool centre;
        const char* theme;
    };
    // Without Maksymalizuj the window is maximised. TematyObsluga=0 gives the theme "Default"
    // whatever TematyNazwa says. A missing width keeps 835, but one that is not a number becomes
    // 600, so a missing and an unreadable value have different fallbacks.
    const Case cases[] = {
        {"[Tavelin]\r\nMaksymalizuj=0\r\nLewa=30\r\nSzerokosc=700\r\nZawszeNaSrodku=0\r\n", false,
         30, 700, false, "Quendivora"},
        {"[Tavelin]\r\nMaksymalizuj=1\r\nTematyNazwa=Stripes\r\n", true, 0, 835, true, "Stripes"},
        {"[Tavelin]\r\nTematyObsluga=0\r\nTematyNazwa=Stripes\r\n", true, 0, 835, true, "Default"},
        {"[Tavelin]\r\nSzerokosc=szeroko\r\n", true, 0, 600, true, "Quendivora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // An empty global.ini is enough for config.ini to be read. Both files are rewritten for
        // each row, so nothing carries over from the row before.
        writeAll(globalIni(), "");
        writeAll(configIni(), c.config);
        FakeWindow window;
        ProgramRun run(folder_, window);
        EXPECT_EQ(run.applied.maximize, c.maximize);
        EXPECT_EQ(run.applied.placement.left, c.left);
        EXPECT_EQ(run.applied.placement.width, c.width);
        EXPECT_EQ(run.applied.centre, c.centre);
        EXPECT_EQ(run.applied.themeName, c.theme);
    }
}

TEST_F(TavelinSettingsTest, WithoutGlobalIniTheProgramRunsOnDefaults) {
    // A folder where global.ini should be written: it can be neither read nor written.
    std::filesystem::create_directories(globalIni());
    writeAll(configIni(), "[Tavelin]\r\nMaksymalizuj=1\r\n");
    FakeWindow window;
    // Start-up must get through although global.ini cannot be created.
    ProgramRun run(folder_, window);
    EXPECT_TRUE(run.applied.maximize); // the default, config.ini is not read
    EXPECT_EQ(run.applied.placement.width, 835);
}

TEST_F(TavelinSettingsTest, AProfileNameFromGlobalIniStaysInsideTheProfileFolder) {
    writeAll(globalIni(), "[Quendivora]\r\nProfil=../../poza\r\n");
    tavelin::TKonfiguracja store;
    TavelinSettings settings(store, folder_);
    // A name that would climb out of the profile folder is replaced by the default profile name,
    // not shortened to its last part.
    EXPECT_EQ(settings.ProfileFolder(), folder_ / "data/profile/Quendivora");
    // Section and key are found whatever their case. The second object reads the changed file
    // afresh, and the profile's folder exists without any call to LoadSettings.
    writeAll(globalIni(), "[quendivora]\r\nprofil=Drugi\r\n");
    TavelinSettings second(store, folder_);
    EXPECT_EQ(second.ProfileName(), "Drugi");
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "data/profile/Drugi"));
}
