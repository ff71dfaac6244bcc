#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "app/TavelinApplication.h"
#include "document/TfGlowny.h"

int main(int argc, char** argv) {
    tavelin::TavelinApplication app(argc, argv);
    tavelin::TavelinApplication::installPolishTranslations();

    tavelin::TfGlowny window;
    window.show();

    // A file named on the command line: the parameters joined with spaces, so that a
    // path with spaces passed without quotes is put back together.
    const QStringList arguments = app.arguments().mid(1);
    const QString joined = arguments.join(' ').trimmed();
    if (!joined.isEmpty()) {
        const QString name =
            QFileInfo(joined).isRelative() ? QDir::current().filePath(joined) : joined;
        if (QFileInfo(name).isFile())
            tavelin::TavelinApplication::runGuarded(
                [&window, &name] { window.OtworzPlik(name, true, true); });
    }
    return app.exec();
}
