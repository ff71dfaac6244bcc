#pragma once

#include <QCoreApplication>
#include "gui/config/InterfaceLanguage.h"
#include "config/CommandLine.h"

#include <QStringList>

namespace tavelin {

class TfGlowny;

// The program entry and the main window's creation sequence, between the start of the
// process and the running window.
class StartUp {
    Q_DECLARE_TR_FUNCTIONS(tavelin::StartUp)

public:
    static CommandLine commandLine(const QStringList& arguments);

    // The single-instance rule: every copy holds the marker for the life of the process.
    // False when another copy runs and the entry's global.ini says "Uruchamianie" = 1.
    static bool admitted();
    // Shows the splash (unless "/3d") with its fading and progress-line options from
    // the entry's global.ini. Any failure just leaves the program without a splash.
    static void showSplash(const CommandLine& line);
    // The window's language: the "Język" setting of the entry's global.ini under the
    // rule of InterfaceLanguage::choose.
    static Language interfaceLanguage();

    // The window's creation sequence after the window has assembled its parts: formats,
    // random seed, font, folders, version and title, settings, timer, defaults, load,
    // apply, the page mode, "/3d" and the file named on the command line. Returns false
    // when the program is to end at once (a slideshow folder with fewer than two
    // pictures).
    static bool FormCreate(TfGlowny& window, const CommandLine& line);
};

} // namespace tavelin
