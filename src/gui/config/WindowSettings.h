#pragma once

#include "config/TavelinSettings.h"
#include "gui/config/ThemeSwitcher.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace tavelin {

class TKonfiguracja;
class WindowSnapping;

// The parts of the main window whose state the settings keep.
struct WindowParts {
    QMainWindow* window = nullptr;
    TKonfiguracja* store = nullptr;     // the program's settings
    QToolBar* menuBar = nullptr;        // tbMenu
    QToolBar* tools = nullptr;          // tbToolNarzedzia
    QMenu* recentMenu = nullptr;        // "Ostatnio otwarte": recent files, separator, clear
    QAction* recentSeparator = nullptr; // recent entries go before it
    QMenu* openDropDown = nullptr;      // the drop-down of the toolbar's "Otwórz"
    std::function<void(bool)> setDropFilesEnabled;
    std::function<void(const QString&)> openPicture;
};

// The main window's settings: the folders, the settings files, window placement,
// toolbar layout, theme, snapping, dropped files and the recent-files list. It reads
// and writes the window's state through the parts it is given; the files and keys
// themselves are the core's TavelinSettings.
class WindowSettings : public QObject {
    Q_OBJECT

public:
    explicit WindowSettings(WindowParts parts);
    // Writes both INI files once more (the window's teardown).
    ~WindowSettings() override;

    // The settings object of a window, when it has one.
    static WindowSettings* of(const QObject& window);

    // Folders, each ending with a separator.
    QString ProgramFolder;
    QString DataFolder;
    QString ProfileName;
    QString ProfileFolder;
    // False when no data folder could be written: settings will not be kept.
    bool DataWritable = true;

    // Chooses ProgramFolder and DataFolder (creating "data" and "data/profile").
    void chooseFolders();
    // Opens GlobalIni and ProfileIni and reads the profile name.
    void openStores();

    void SetDefaultSettings();
    void LoadSettings();
    void ApplySettings(bool layout);
    void SaveSettings();
    // Stops the timer, writes GlobalIni and ProfileIni; errors are ignored.
    void FormDestroy();

    ToolbarLayout toolbarLayout(QToolBar* toolbar) const;
    void SaveToolbar(IniFile& ini, QToolBar* toolbar);
    void LoadToolbar(const IniFile& ini, QToolBar* toolbar);
    // Puts a toolbar where a layout says: dock, row and position, floating, visibility.
    void applyToolbarLayout(QToolBar* toolbar, const ToolbarLayout& layout);

    RecentFiles& MRULista();
    // Adds an opened file (as a full path) and shows the list again.
    void addRecentFile(const QString& name);
    void acWyczyscListeExecute();
    // The "Język" setting of global.ini: "pl", "en" or "" (follow the system). Written at
    // once, since the language is chosen at the next start, before any window.
    QString interfaceLanguage() const;
    void setInterfaceLanguage(const QString& code);
    // Moves the entry first and opens it; a file that is gone is not opened.
    void MRUListaClick(const QString& fileName);
    // Shows the list in "Ostatnio otwarte" and the drop-down of "Otwórz".
    void refreshRecentMenus();

    ThemeSwitcher& TBXSwitcher() { return themes_; }
    WindowSnapping* snapping() const { return snapping_; }
    TavelinSettings* settings() const { return settings_.get(); }

    // The window's four toolbar docks by their names (tbGlownyPanel, mdLewyPanel,
    // mdPrawyPanel, mdDolnyPanel2).
    static QString dockName(Qt::ToolBarArea area);
    static Qt::ToolBarArea dockArea(const QString& name);

    // A toolbar's own visibility flag (true in the window's design).
    static bool Widocznosc(const QToolBar* toolbar);
    static void setWidocznosc(QToolBar* toolbar, bool value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPlacement placement() const;
    std::vector<NamedToolbar> toolbars() const;
    void placeWindow(const AppliedSettings& applied);

    WindowParts parts_;
    QMainWindow& window_;
    std::unique_ptr<TavelinSettings> settings_;
    ThemeSwitcher themes_;
    WindowSnapping* snapping_ = nullptr;
    QList<QAction*> recentActions_;
    bool written_ = false;
};

} // namespace tavelin
