#pragma once

#include "config/IniFile.h"
#include "config/RecentFiles.h"
#include "config/TKonfiguracja.h"
#include "config/ToolbarLayout.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavelin {

// The main window's place on the screen as the settings record it.
struct WindowPlacement {
    bool maximized = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What the window does with the settings at start-up, read from the store.
struct AppliedSettings {
    bool snapping = true;
    bool dropFiles = true;
    bool stayOnTop = false;
    bool maximize = true;
    WindowPlacement placement; // used when not maximised
    bool centre = true;
    bool themesOn = true;
    std::string themeName = "Default";
    int historyMaximum = 8;
};

using NamedToolbar = std::pair<std::string, ToolbarLayout>;

// The settings of the main window and their three stores: SettingsStore over
// config.ini in the store's own format, GlobalIni over global.ini (shared with the
// sibling program) and ProfileIni over config.ini for the toolbar layout. The window
// supplies its placement and toolbars; everything about files and keys happens here.
class TavelinSettings {
public:
    static constexpr const char* ToolbarSection = "TavelinToolbars";
    static constexpr const char* RecentSection = "MRU_Tavelin";

    // Works on the window's store. Opens GlobalIni, reads the profile name, creates the
    // profile folder when it is missing (one level; a failure is ignored) and opens
    // ProfileIni.
    TavelinSettings(TKonfiguracja& store, std::filesystem::path dataFolder);

    // Clears the store and sets the defaults; the window's placement gives the four
    // position values.
    void SetDefaultSettings(const WindowPlacement& current);
    // Makes sure global.ini and config.ini exist (saveSettings writes them), then loads
    // config.ini over the defaults. Without global.ini config.ini is not read.
    void LoadSettings(const std::function<void()>& saveSettings);
    // Loads the recent files, reads what the window applies and sets the list's maximum.
    AppliedSettings ApplySettings();
    // Writes global.ini, then config.ini from the store, then reopens ProfileIni and
    // puts the toolbars into it (in memory until the next write).
    void SaveSettings(const WindowPlacement& now, const std::vector<NamedToolbar>& toolbars);
    // The teardown's last writes of both INI files; errors are ignored.
    void WriteIniFiles();

    static void SaveToolbar(IniFile& ini, const std::string& name, const ToolbarLayout& layout);
    // Each value falls back to the toolbar's current one; "_VisibleClick" to true. The
    // result's visible is already "_Visible" and the flag together.
    static ToolbarLayout LoadToolbar(const IniFile& ini, const std::string& name,
                                     const ToolbarLayout& current);

    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    const std::filesystem::path& ProfileFolder() const { return profileFolder_; }
    const std::string& ProfileName() const { return profileName_; }
    std::filesystem::path GlobalIniPath() const;
    std::filesystem::path ConfigIniPath() const;

    TKonfiguracja& SettingsStore;
    std::unique_ptr<IniFile> GlobalIni;
    std::unique_ptr<IniFile> ProfileIni;
    RecentFiles MRULista;

private:
    std::filesystem::path dataFolder_;
    std::filesystem::path profileFolder_;
    std::string profileName_;
};

} // namespace tavelin
