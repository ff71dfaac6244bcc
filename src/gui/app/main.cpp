#include <QStringList>

#include "app/InterfaceLanguage.h"
#include "app/StartUp.h"
#include "app/TavelinApplication.h"
#include "document/TfGlowny.h"
#include "online/WebPageView.h"

int main(int argc, char** argv) {
    // "/none" ends the program before anything is shown or written, even before the
    // connection to the display.
    QStringList early;
    for (int i = 1; i < argc; ++i)
        early << QString::fromLocal8Bit(argv[i]);
    if (tavelin::StartUp::commandLine(early).EndsAtOnce())
        return 0;

    tavelin::WebPageView::prepareProcess();
    tavelin::TavelinApplication app(argc, argv);
    tavelin::WebPageView::install();
    if (!tavelin::StartUp::admitted())
        return 0;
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
