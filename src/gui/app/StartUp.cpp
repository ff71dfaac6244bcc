/*
 * Takes the program from its command line to a ready main window. The early steps, admitted(),
 * showSplash() and interfaceLanguage(), read the global settings file directly through
 * entryGlobalIni() and catch a failure to read it, so that it does not stop the start.
 * FormCreate() then creates WindowSettings, loads and applies the settings, and finally starts a
 * slideshow or opens the file named on the command line, with progress shown on the splash if
 * there is one.
 */
#include "gui/app/StartUp.h"

#include "gui/config/ProgramFolders.h"
#include "gui/config/TavelinApplication.h"
#include "gui/online/TfWizytowka.h"
#include "gui/browser/BrowserWorkspace.h"
#include "config/DataFolders.h"
#include "config/IniFile.h"
#include "config/InstanceMarker.h"
#include "gui/config/MessageHelpers.h"
#include "config/ProgramVersion.h"
#include "gui/config/WindowSettings.h"
#include "gui/window/TfGlowny.h"
#include "util/Random.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QStackedWidget>
#include <QTimer>

#include <clocale>
#include <memory>

namespace tavelin {

namespace {

IniFile entryGlobalIni() {
    return IniFile(DataFolders::EntryGlobalIni(ProgramFolders::programFolder(),
                                               ProgramFolders::documentsLookup(),
                                               DataFolders::UserDataHome()));
}

// Without a splash, as in a slideshow, the text is dropped, so callers need no check.
void showProgress(const QString& text) {
    if (TfWizytowka* splash = TfWizytowka::current()) {
        splash->setProgressText(text);
    }
}

void reportStartUpProblem(const QString& text) {
    ShowMessageBox(text, StartUp::tr("Uwaga"), MbOk | MbIconError,
                   StartUp::tr("Nieokreślone błędy"));
}

} // namespace

CommandLine StartUp::commandLine(const QStringList& arguments) {
    std::vector<std::string> list;
    for (const QString& argument : arguments) {
        list.push_back(argument.toStdString());
    }
    return CommandLine(std::move(list));
}

// Refuses only when another instance exists and "Uruchamianie" is true in the global settings; a
// missing key, or settings that cannot be read, let the program run beside the other one.
bool StartUp::admitted() {
    // Kept until the process ends; the lock goes with it.
    static InstanceMarker marker;
    if (!marker.OtherExists()) {
        return true;
    }
    try {
        return !entryGlobalIni().ReadBool("Tavelin", "Uruchamianie", false);
    } catch (...) {
        return true;
    }
}

void StartUp::showSplash(const CommandLine& line) {
    if (line.IsSlideshow()) {
        return;
    }
    try {
        const IniFile global = entryGlobalIni();
        auto* splash = new TfWizytowka;
        splash->setFading(global.ReadBool("Tavelin", "AlphaBlend", true));
        splash->setProgressVisible(global.ReadBool("Tavelin", "WizytowkaPostep", false));
        splash->show();
        splash->repaint();
        // Lets the splash be drawn now, while user input stays queued for a later processing of
        // events.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        // A splash that failed midway is removed and the start goes on without it; deleteLater()
        // leaves the deletion to the event loop.
        if (TfWizytowka* splash = TfWizytowka::current()) {
            splash->deleteLater();
        }
    }
}

Language StartUp::interfaceLanguage() {
    QString setting;
    try {
        // A failed read leaves setting as empty as a missing key does, so choose() gets the same
        // input in both cases.
        setting = QString::fromStdString(entryGlobalIni().ReadString(
            InterfaceLanguage::IniSection, InterfaceLanguage::IniKey, ""));
    } catch (...) {
    }
    return InterfaceLanguage::choose(setting);
}

// Returns false only for a slideshow whose picture list has fewer than two entries; a failure
// while applying the settings still returns true.
bool StartUp::FormCreate(TfGlowny& window, const CommandLine& line) {
    // Numbers are written with "." whatever the user's regional settings; Qt takes the
    // user's locale into the C library at start, so it is put back for numbers.
    window.setShowOnlyMode(false);
    // In a Polish locale the C library would print 1.5 as 1,5 and stop reading "1.5" at the dot.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    Random::global().seedFromClock();
    QFont font = window.font();
    UseIconTitleFont(font);
    window.setFont(font);

    showProgress(tr("Wczytywanie..."));
    auto* settings = new WindowSettings(window.settingsParts());
    QObject::connect(&window, &TfGlowny::pictureOpened, settings, &WindowSettings::addRecentFile);
    settings->chooseFolders();
    if (!settings->DataWritable) {
        // Said once, at start: the settings files are written on close and would fail
        // without a word.
        QString folder = settings->DataFolder;
        folder.chop(1); // the separator
        ShowMessageBox(tr("Nie można zapisywać w folderze danych %1. "
                          "Ustawienia programu nie zostaną zachowane.")
                           .arg(folder),
                       tr("Uwaga"), MbOk | MbIconWarning, QString());
    }

    const QString title = QString::fromStdString(ProgramVersion::TitleText());
    if (window.panelStart()) {
        window.panelStart()->setText(title);
    }
    window.setWindowTitle(title);
    if (window.PC2() && window.tsStart()) {
        window.PC2()->setCurrentWidget(window.tsStart());
    }

    settings->openStores();

    // The 500 ms timer of the splash's fade and the update check (UpdateCheck).
    if (QTimer* tTimerM = window.findChild<QTimer*>("tTimerM")) {
        tTimerM->start();
    }

    // A failure here is reported and the start goes on to ApplySettings(); a failure there ends
    // FormCreate() early, so no slideshow starts and no file is opened.
    try {
        settings->SetDefaultSettings();
        settings->LoadSettings();
    } catch (...) {
        reportStartUpProblem(tr("Wystąpiły problemy podczas wczytywania konfiguracji."));
    }

    try {
        showProgress(tr("Stosowanie konfiguracji..."));
        settings->ApplySettings(true);
        showProgress(tr("Finalizacja..."));
    } catch (...) {
        reportStartUpProblem(tr("Wystąpiły problemy przy uruchamianiu programu."));
        if (TfWizytowka* splash = TfWizytowka::current()) {
            splash->close();
        }
        return true;
    }

    const std::filesystem::path current = QDir::currentPath().toStdString();
    if (line.IsSlideshow()) {
        QString folder = QString::fromStdString(line.SlideshowFolder(current).string());
        // "/home/a" becomes "/home/a/" and "/" stays; an empty folder is left empty, since a
        // separator added to it would name the root.
        if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
            folder += QDir::separator();
        QGuiApplication::setApplicationDisplayName(QString());
        window.setShowOnlyMode(true);
        window.browser()->ListFolderPictures(folder);
        if (window.ListaRysunkow()->count() <= 1) {
            return false;
        }
        TavelinApplication::runGuarded([&window] { window.acPokazSlajdowExecute(); });
        // The main window stays hidden: a slideshow that shows nothing would leave an
        // invisible program that no one can end.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            // This waits for the event loop, because quit() has no effect before the loop runs;
            // one visible top-level widget is enough to keep the program going.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible()) {
                    return;
                }
            }
            QCoreApplication::quit();
        });
    }

    const std::filesystem::path file = line.FileToOpen(current);
    // A missing file or a folder is passed over without a message, and FormCreate() still returns
    // true.
    if (!file.empty() && QFileInfo(QString::fromStdString(file.string())).isFile()) {
        const QString name = QString::fromStdString(file.string());
        TavelinApplication::runGuarded([&window, name] { window.OtworzPlik(name, true, true); });
    }
    return true;
}

} // namespace tavelin
