/*
 * Joins the global INI, which names the active profile, with that profile's INI and the settings
 * store. The constructor opens both INI files; LoadSettings then fills the store, ApplySettings
 * turns it into values for the window, and SaveSettings takes the window's state back. The store
 * and ProfileIni share one file on disk, so the order of their writes matters. Toolbar layouts
 * stay in ProfileIni's memory until it is written, for example by WriteIniFiles.
 */
#include "config/TavelinSettings.h"

#include "config/DataFolders.h"

namespace tavelin {

namespace fs = std::filesystem;

namespace {

bool fileExists(const fs::path& path) {
    // With the error code a failed check does not throw but counts as a missing file.
    std::error_code error;
    return fs::exists(path, error);
}

void ensureProfileFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        // Creates one level only, so the parent folder must already exist; a failure is ignored
        // here and shows up when a file is written.
        fs::create_directory(folder, error);
    }
}

} // namespace

// Each step needs the one before: the data folder gives the global INI, which gives the profile
// name, then the profile folder and its INI. The store is held by reference, so it must outlive
// this object.
TavelinSettings::TavelinSettings(TKonfiguracja& store, fs::path dataFolder)
    : SettingsStore(store), dataFolder_(std::move(dataFolder)) {
    GlobalIni = std::make_unique<IniFile>(GlobalIniPath());
    profileName_ = DataFolders::SafeProfileName(
        GlobalIni->ReadString("Quendivora", "Profil", DataFolders::DefaultProfileName));
    profileFolder_ = DataFolders::ProfileFolder(dataFolder_, profileName_);
    ensureProfileFolder(profileFolder_);
    ProfileIni = std::make_unique<IniFile>(ConfigIniPath());
}

fs::path TavelinSettings::GlobalIniPath() const {
    return DataFolders::GlobalIniPath(dataFolder_);
}

fs::path TavelinSettings::ConfigIniPath() const {
    return DataFolders::ConfigIniPath(profileFolder_);
}

// Drops every entry in the store, not just those set below. "Tavelin_HistoriaOtwartych" gets no
// value here, so ApplySettings falls back to 8 for it.
void TavelinSettings::SetDefaultSettings(const WindowPlacement& current) {
    TKonfiguracja& s = SettingsStore;
    s.Clear();
    s.SetBool("Tavelin_AutoMinimalizacja", false);
    s.SetBool("Tavelin_ZawszeNaSrodku", true);
    s.SetBool("Tavelin_ZawszeNaWierzchu", false);
    s.SetBool("Tavelin_Status", true);
    s.SetBool("Tavelin_Maksymalizuj", true);
    s.SetBool("Tavelin_JednoUruchomienie", true);
    s.SetInt("Tavelin_Lewa", current.left);
    s.SetInt("Tavelin_Gora", current.top);
    s.SetInt("Tavelin_Szerokosc", current.width);
    s.SetInt("Tavelin_Wysokosc", current.height);
    s.SetBool("Tavelin_DropFiles", true);
    s.SetBool("Tavelin_Przyciaganie", true);
    s.SetBool("Tavelin_Wizytowka", true);
    s.SetBool("Tavelin_WizytowkaPostep", false);
    s.SetBool("Tavelin_WizytowkaZanik", true);
    s.SetBool("Tavelin_TematyObsluga", true);
    s.SetString("Tavelin_TematyNazwa", "Quendivora");
}

// The callback is there to create missing files, and the global INI is checked again after it. If
// that file still does not exist, for example in a folder that cannot be written, the store keeps
// its present values and nothing is loaded.
void TavelinSettings::LoadSettings(const std::function<void()>& saveSettings) {
    if (!fileExists(GlobalIniPath())) {
        saveSettings();
    }
    if (!fileExists(GlobalIniPath())) {
        return;
    }
    if (!fileExists(ConfigIniPath())) {
        saveSettings();
    }
    // Without clearing, settings that the file does not mention keep the values already in the
    // store.
    SettingsStore.LoadFromFile(ConfigIniPath(), false);
}

AppliedSettings TavelinSettings::ApplySettings() {
    const TKonfiguracja& s = SettingsStore;
    // The list is read while its maximum is still the design value.
    MRULista.Load(*GlobalIni, RecentSection);
    AppliedSettings a;
    a.snapping = s.GetBool("Tavelin_Przyciaganie", true);
    a.dropFiles = s.GetBool("Tavelin_DropFiles", true);
    a.stayOnTop = s.GetBool("Tavelin_ZawszeNaWierzchu", false);
    a.maximize = s.GetBool("Tavelin_Maksymalizuj", true);
    a.placement.maximized = a.maximize;
    a.placement.top = s.GetInt("Tavelin_Gora", 0);
    a.placement.left = s.GetInt("Tavelin_Lewa", 0);
    a.placement.width = s.GetInt("Tavelin_Szerokosc", 600);
    a.placement.height = s.GetInt("Tavelin_Wysokosc", 500);
    a.centre = s.GetBool("Tavelin_ZawszeNaSrodku", true);
    a.themesOn = s.GetBool("Tavelin_TematyObsluga", true);
    // Switching themes off only overrides the name handed out; the stored name stays for when they
    // are switched on again.
    a.themeName = a.themesOn ? s.GetString("Tavelin_TematyNazwa", "Default") : "Default";
    a.historyMaximum = s.GetInt("Tavelin_HistoriaOtwartych", 8);
    // With 20 stored paths and a maximum of 8, the entries 9 to 20 are dropped here. The list
    // limits the value itself, while historyMaximum keeps the number as read, even a negative one.
    MRULista.SetMaximum(a.historyMaximum);
    return a;
}

void TavelinSettings::SaveSettings(const WindowPlacement& now,
                                   const std::vector<NamedToolbar>& toolbars) {
    TKonfiguracja& s = SettingsStore;
    GlobalIni->WriteString("Quendivora", "Profil", profileName_);
    // Copies of store values, the third under another key name. ApplySettings does not read them
    // back; it uses the store.
    GlobalIni->WriteBool("Tavelin", "Wizytowka", s.GetBool("Tavelin_Wizytowka", true));
    GlobalIni->WriteBool("Tavelin", "WizytowkaPostep", s.GetBool("Tavelin_WizytowkaPostep", false));
    GlobalIni->WriteBool("Tavelin", "AlphaBlend", s.GetBool("Tavelin_WizytowkaZanik", true));
    MRULista.Save(*GlobalIni, RecentSection);
    try {
        GlobalIni->UpdateFile();
    } catch (...) {
        // A settings file that cannot be written keeps its old content.
    }
    ensureProfileFolder(profileFolder_);

    // The window's state must be in the store before SaveToFile below writes it out.
    s.SetBool("Tavelin_Maksymalizuj", now.maximized);
    s.SetInt("Tavelin_Lewa", now.left);
    s.SetInt("Tavelin_Gora", now.top);
    s.SetInt("Tavelin_Szerokosc", now.width);
    s.SetInt("Tavelin_Wysokosc", now.height);

    try {
        ProfileIni->UpdateFile();
    } catch (...) {
    }
    // SaveToFile replaces the whole file with the store's entries, so the INI object is dropped
    // and read anew. One kept across that write would hold older values and put them back at its
    // next UpdateFile. Pointers to the former ProfileIni are invalid from here on.
    ProfileIni.reset();
    s.SaveToFile(ConfigIniPath());
    ProfileIni = std::make_unique<IniFile>(ConfigIniPath());
    // Layouts go into the newly read INI; set any earlier, they would be lost with the former
    // object. This loop changes memory only.
    for (const auto& [name, layout] : toolbars) {
        SaveToolbar(*ProfileIni, name, layout);
    }
}

void TavelinSettings::WriteIniFiles() {
    for (IniFile* ini : {GlobalIni.get(), ProfileIni.get()}) {
        // Each file has its own try, so a failure on the global INI does not keep the profile's
        // INI from being written.
        try {
            if (ini) {
                ini->UpdateFile();
            }
        } catch (...) {
        }
    }
}

// Keys are the toolbar's name plus a suffix, such as "Bar_Visible" for a toolbar "Bar".
// LoadToolbar reads the same suffixes, so a change here needs the same change there.
void TavelinSettings::SaveToolbar(IniFile& ini, const std::string& name,
                                  const ToolbarLayout& layout) {
    const char* section = ToolbarSection;
    ini.WriteString(section, name + "_Panel", layout.panel);
    ini.WriteBool(section, name + "_Visible", layout.visible);
    ini.WriteBool(section, name + "_Floating", layout.floating);
    ini.WriteInteger(section, name + "_Pos", layout.pos);
    ini.WriteInteger(section, name + "_Row", layout.row);
    ini.WriteInteger(section, name + "_Left", layout.left);
    ini.WriteInteger(section, name + "_Top", layout.top);
    ini.WriteInteger(section, name + "_Width", layout.width);
    ini.WriteInteger(section, name + "_Height", layout.height);
    ini.WriteInteger(section, name + "_FLeft", layout.floatingLeft);
    ini.WriteInteger(section, name + "_FTop", layout.floatingTop);
    ini.WriteInteger(section, name + "_FWidth", layout.floatingWidth);
    ini.WriteBool(section, name + "_VisibleClick", layout.widocznosc);
}

ToolbarLayout TavelinSettings::LoadToolbar(const IniFile& ini, const std::string& name,
                                           const ToolbarLayout& current) {
    const char* section = ToolbarSection;
    ToolbarLayout l;
    l.panel = ini.ReadString(section, name + "_Panel", current.panel);
    // Read first because the next line needs it; when missing it counts as true, whatever current
    // holds.
    l.widocznosc = ini.ReadBool(section, name + "_VisibleClick", true);
    // Both flags must be set: "_Visible" of 1 with "_VisibleClick" of 0 gives a hidden toolbar.
    l.visible = ini.ReadBool(section, name + "_Visible", current.visible) && l.widocznosc;
    l.floating = ini.ReadBool(section, name + "_Floating", current.floating);
    l.pos = ini.ReadInteger(section, name + "_Pos", current.pos);
    l.row = ini.ReadInteger(section, name + "_Row", current.row);
    l.left = ini.ReadInteger(section, name + "_Left", current.left);
    l.top = ini.ReadInteger(section, name + "_Top", current.top);
    l.width = ini.ReadInteger(section, name + "_Width", current.width);
    l.height = ini.ReadInteger(section, name + "_Height", current.height);
    l.floatingLeft = ini.ReadInteger(section, name + "_FLeft", current.floatingLeft);
    l.floatingTop = ini.ReadInteger(section, name + "_FTop", current.floatingTop);
    l.floatingWidth = ini.ReadInteger(section, name + "_FWidth", current.floatingWidth);
    return l;
}

} // namespace tavelin
