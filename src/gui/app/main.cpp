/*
 * Takes the program from its arguments to the event loop. Arguments are parsed twice: raw from
 * argv, so that the early exits need no application object, and again from Qt's own list once that
 * object exists. After that the instance check, the language, the splash and the window follow in
 * turn.
 */
#include <QStringList>

#include <cstdio>

#include "gui/config/InterfaceLanguage.h"
#include "gui/app/ProgramHelp.h"
#include "gui/app/StartUp.h"
#include "gui/config/TavelinApplication.h"
#include "gui/window/TfGlowny.h"
#include "gui/app/WebPageView.h"

int main(int argc, char** argv) {
    // "/none" ends the program before anything is shown or written, even before the
    // connection to the display; "--help" and "--version" print and end there too.
    QStringList early;
    for (int i = 1; i < argc; ++i)
        early << QString::fromLocal8Bit(argv[i]);
    const tavelin::CommandLine earlyLine = tavelin::StartUp::commandLine(early);
    if (earlyLine.EndsAtOnce())
        return 0;
    if (earlyLine.AsksForHelp() || earlyLine.AsksForVersion()) {
        const std::string text =
            earlyLine.AsksForHelp()
                ? tavelin::ProgramHelp::Usage(tavelin::InterfaceLanguage::choose(QString()))
                : tavelin::ProgramHelp::Version();
        // The flush brings out errors that buffering would hide, such as a full disk; either
        // failure gives exit code 1.
        return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
    }

    tavelin::WebPageView::prepareProcess();
    tavelin::TavelinApplication app(argc, argv);
    tavelin::WebPageView::install();
    if (!tavelin::StartUp::admitted())
        return 0;
    // Precedes the splash and the window because tr() looks a text up at the moment it is called.
    tavelin::InterfaceLanguage::install(tavelin::StartUp::interfaceLanguage());

    const tavelin::CommandLine line = tavelin::StartUp::commandLine(app.arguments().mid(1));
    tavelin::StartUp::showSplash(line);

    tavelin::TfGlowny window;
    if (!tavelin::StartUp::FormCreate(window, line))
        return 0;
    if (!window.showOnlyMode())
        window.show();
    return app.exec();
}
