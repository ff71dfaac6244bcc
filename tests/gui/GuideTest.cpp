/*
 * Compares the HTML user guide with the program itself. One test installs a language, gathers the
 * captions that language gives the menu commands and looks for each of them, in quotation marks,
 * in the guide's text. The other reads the img elements of the same text and tries to load each
 * file they name. Both collect their faults in a list and report them together, so one run shows
 * all there is to mend. cleanup() puts Polish back after each row.
 */
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include "gui/config/InterfaceLanguage.h"
#include "gui/window/ActionTable.h"

using namespace tavelin;

namespace {

struct Guide {
    QString path;
    QString text; // entities of < > & undone, white space simplified
};

// A file that cannot be opened leaves the text empty, which both tests check for first. The
// ampersand is undone last, so that "&amp;lt;" ends as "&lt;" and is not decoded twice.
// Simplifying joins a caption broken over two lines of the HTML back into one.
Guide readGuide(const QString& language) {
    Guide guide;
    guide.path = QStringLiteral(TAVELIN_SOURCE_DIR "/docs/guide/%1/index.html").arg(language);
    QFile file(guide.path);
    if (file.open(QIODevice::ReadOnly))
        guide.text = QString::fromUtf8(file.readAll())
                         .replace("&lt;", "<")
                         .replace("&gt;", ">")
                         .replace("&amp;", "&")
                         .simplified();
    return guide;
}

// Every command of the menus with its caption in the language: the action table, the
// items of "Efekty" and the menus' own titles.
QList<std::pair<QString, QString>> commands() {
    // The captions come in the language installed at the moment of the call, so install() has to
    // run before.
    const auto translated = [](const char* caption) {
        return QCoreApplication::translate("tavelin::ActionTable", caption);
    };
    QList<std::pair<QString, QString>> list;
    for (const ActionDefinition& def : ActionTable::actions())
        list.append({QString::fromUtf8(def.name), translated(def.caption)});
    for (const EffectItemDefinition& effect : ActionTable::effectItems())
        list.append({QStringLiteral("mnEfekt%1").arg(effect.tag), translated(effect.caption)});
    for (const MenuDefinition& menu : ActionTable::menus())
        list.append({QString::fromUtf8(menu.objectName), translated(menu.title)});
    return list;
}

} // namespace

// The user guide in both languages: every command of the window is described in it by
// its caption as the window shows it, and every picture it shows is there.
class GuideTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { InterfaceLanguage::install(Language::Polish); }

    void everyCommandIsDescribed_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("pl") << "pl" << QString::fromUtf8("„") << QString::fromUtf8("”");
        QTest::newRow("en") << "en" << QString::fromUtf8("“") << QString::fromUtf8("”");
    }
    void everyCommandIsDescribed() {
        QFETCH(QString, language);
        QFETCH(QString, open);
        QFETCH(QString, close);
        InterfaceLanguage::install(language == "en" ? Language::English : Language::Polish);
        const Guide guide = readGuide(language);
        QVERIFY2(!guide.text.isEmpty(), qPrintable("no guide at " + guide.path));
        QStringList missing;
        // The quotation marks are part of the search: a guide that only quotes "Zapisz jako" does
        // not count as describing "Zapisz".
        for (const auto& [name, caption] : commands())
            if (!guide.text.contains(open + caption + close))
                missing << QStringLiteral("%1%2%3 (%4)").arg(open, caption, close, name);
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("%1 does not describe these commands of the menus; "
                                           "add a step that quotes each caption as the "
                                           "window shows it:\n  %2")
                                .arg(guide.path, missing.join("\n  "))));
    }

    void everyPictureIsThere_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("pl") << "pl";
        QTest::newRow("en") << "en";
    }
    void everyPictureIsThere() {
        QFETCH(QString, language);
        const Guide guide = readGuide(language);
        QVERIFY2(!guide.text.isEmpty(), qPrintable("no guide at " + guide.path));
        const QString folder = QFileInfo(guide.path).absolutePath();
        static const QRegularExpression image(QStringLiteral("<img\\b([^>]*)>"));
        static const QRegularExpression source(QStringLiteral("\\bsrc=\"([^\"]+)\""));
        // An empty alt counts as missing, since at least one character must stand between the
        // quotes.
        static const QRegularExpression alt(QStringLiteral("\\balt=\"([^\"]+)\""));
        QStringList faults;
        int pictures = 0;
        for (const QRegularExpressionMatch& m : image.globalMatch(guide.text)) {
            ++pictures;
            const QString attributes = m.captured(1);
            const QString file = source.match(attributes).captured(1);
            // Without a match captured(1) is empty; there is no file to look for, so the other
            // checks are left out.
            if (file.isEmpty()) {
                faults << "a picture without src: " + m.captured(0);
                continue;
            }
            if (!alt.match(attributes).hasMatch())
                faults << file + ": no alternative text";
            // The src is taken as relative to the folder of index.html.
            const QImage picture(folder + '/' + file);
            if (picture.isNull())
                faults << file + ": missing or not a picture";
        }
        QVERIFY2(faults.isEmpty(), qPrintable(guide.path + ":\n  " + faults.join("\n  ")));
        // Guards against passing on nothing: if the pattern found no pictures, the fault list
        // would be empty too.
        QVERIFY2(pictures >= 15, qPrintable(QStringLiteral("%1 pictures only").arg(pictures)));
    }
};

QTEST_MAIN(GuideTest)
#include "GuideTest.moc"
