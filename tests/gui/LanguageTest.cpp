/*
 * Tests the interface language from three sides: which language is chosen from the setting and the
 * environment, whether the English translation file covers the sources, and whether windows built
 * in English still show Polish. tsEntries reads the translation file for the last two, and textsOf
 * collects the texts of a widget tree for the window walk. That walk depends on its order: choose
 * and install English, build the windows, gather their texts, put Polish back, then look up the
 * guide's quoted captions among the texts gathered.
 */
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>
#include <set>

#include "gui/config/InterfaceLanguage.h"
#include "gui/crop/TfWielkosc.h"
#include "gui/online/HelpWindow.h"
#include "gui/online/TfAbout.h"
#include "gui/slicing/EvenDivisionDialog.h"
#include "gui/slicing/TfPodglad.h"
#include "gui/window/TfGlowny.h"
#include "gui/window/TfZapiszJPEGJakosc.h"
#include "support/TestPictures.h"

using namespace tavelin;

namespace {

const QString tsFile = QStringLiteral(TAVELIN_SOURCE_DIR "/translations/tavelin_en.ts");

// Every source of a .ts file with its state: "" (finished), "unfinished", "vanished",
// "obsolete".
std::map<QString, QString> tsEntries(const QString& path, std::set<QString>* translated = nullptr) {
    // Stays empty when the file cannot be opened, so a caller has to rule that out itself; the
    // window test does so by asking for more than 100 translated sources.
    std::map<QString, QString> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    // Carried from one element to the next: a context's name comes before its messages and a
    // source before its translation, so the last values read belong to the translation at hand.
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // Read before the text, because readElementText moves on to the end tag, where the
            // attributes are gone.
            const QString type = xml.attributes().value("type").toString();
            // Plural translations keep their forms in child elements, which the default mode would
            // report as an error, ending the loop early.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // The context in the key keeps equal sources of different classes apart. The set below
            // takes finished entries only, and leaves out sources that read the same in both
            // languages, since seeing those on screen proves nothing.
            entries[context + " | " + source] = type;
            if (translated && type.isEmpty() && text != source)
                translated->insert(source);
        }
    }
    return entries;
}

// One such letter anywhere is enough. Polish words spelled without them pass, which is why the
// window test also compares texts with the translated sources.
bool hasPolishLetters(const QString& text) {
    static const QRegularExpression polish(QString::fromUtf8("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    return text.contains(polish);
}

// Every text a user sees or hears in a widget tree: captions, tooltips, accessible names
// and descriptions, window titles, tabs and list items.
QStringList textsOf(QWidget& root) {
    QStringList texts;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren returns descendants only, so the root is added by hand.
    widgets << &root;
    for (QWidget* w : widgets) {
        texts << w->windowTitle() << w->toolTip() << w->accessibleName()
              << w->accessibleDescription();
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << g->title();
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        if (auto* m = qobject_cast<QMenu*>(w))
            texts << m->title();
        // The text a spin box shows in place of its minimum value.
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            texts << s->specialValueText();
    }
    for (QAction* a : root.findChildren<QAction*>())
        texts << a->text() << a->toolTip() << a->statusTip();
    // A null QString equals an empty one, so this drops every text left unset.
    texts.removeAll(QString());
    return texts;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Together the rows fix the precedence: TAVELIN_LANG, the setting, LC_ALL, LC_MESSAGES, LANG.
    // Polish comes from pl, from C or POSIX, and from nothing set at all; another system language
    // gives English.
    void languageFollowsTheRule_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("environment"); // NAME=value pairs
        QTest::addColumn<bool>("english");
        QTest::newRow("nothing set") << "" << QStringList{} << false;
        QTest::newRow("LANG=C") << "" << QStringList{"LANG=C"} << false;
        QTest::newRow("LANG=POSIX") << "" << QStringList{"LANG=POSIX"} << false;
        QTest::newRow("LANG=C.UTF-8") << "" << QStringList{"LANG=C.UTF-8"} << false;
        QTest::newRow("LANG=pl_PL.UTF-8") << "" << QStringList{"LANG=pl_PL.UTF-8"} << false;
        QTest::newRow("LANG=en_US.UTF-8") << "" << QStringList{"LANG=en_US.UTF-8"} << true;
        QTest::newRow("LANG=de_DE") << "" << QStringList{"LANG=de_DE"} << true;
        QTest::newRow("LC_ALL before LANG")
            << "" << QStringList{"LC_ALL=pl_PL", "LANG=en_US"} << false;
        QTest::newRow("LC_MESSAGES before LANG")
            << "" << QStringList{"LC_MESSAGES=fr_FR", "LANG=pl_PL"} << true;
        QTest::newRow("an empty LC_ALL is skipped")
            << "" << QStringList{"LC_ALL=", "LANG=en_GB"} << true;
        QTest::newRow("the setting before the system")
            << "pl" << QStringList{"LANG=en_US.UTF-8"} << false;
        QTest::newRow("the setting en") << "en" << QStringList{"LANG=pl_PL"} << true;
        QTest::newRow("TAVELIN_LANG before the setting")
            << "pl" << QStringList{"TAVELIN_LANG=en"} << true;
        QTest::newRow("TAVELIN_LANG=pl")
            << "" << QStringList{"TAVELIN_LANG=pl", "LANG=en_US"} << false;
        QTest::newRow("an unknown TAVELIN_LANG is ignored")
            << "" << QStringList{"TAVELIN_LANG=xx", "LANG=en_US"} << true;
    }
    void languageFollowsTheRule() {
        QFETCH(QString, setting);
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        // Stands in for the real environment, so the machine running the test cannot change a
        // row's result. "LC_ALL=" yields an empty value, and a name not listed yields an empty
        // array.
        const auto lookup = [&](const char* name) {
            for (const QString& pair : environment)
                if (pair.section('=', 0, 0) == QLatin1String(name))
                    return pair.section('=', 1).toUtf8();
            return QByteArray();
        };
        QCOMPARE(InterfaceLanguage::choose(setting, lookup) == Language::English, english);
    }

    // lupdate over the sources into a copy of the translation: every entry is finished
    // and none has lost its source.
    void everyTranslationIsFinished() {
        // lupdate rewrites the file it is given, so it works on a copy and the source tree stays
        // as it was.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath("tavelin_en.ts");
        QVERIFY(QFile::copy(tsFile, copy));
        QProcess lupdate;
        // lupdate adds texts new in the sources as unfinished and marks entries whose source is
        // gone, so both kinds come back from tsEntries with a state that is not empty.
        lupdate.start(QStringLiteral(TAVELIN_LUPDATE),
                      {"-locations", "none", "-source-language", "pl_PL", "-silent", "-I",
                       QStringLiteral(TAVELIN_SOURCE_DIR "/src"),
                       QStringLiteral(TAVELIN_SOURCE_DIR "/src/gui"), "-ts", copy});
        // Also false when the program could not be started, so the exit code below belongs to a
        // run that ended.
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        QStringList faults;
        for (const auto& [source, state] : tsEntries(copy))
            if (!state.isEmpty())
                faults << state + ": " + source;
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }

    // The program started in English walks its windows: no Polish left where there is a
    // translation, and no Polish letter anywhere.
    void englishWindowShowsNoPolish() {
        // These would outrank LANG, so they are cleared before it is set.
        qunsetenv("TAVELIN_LANG");
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "en_US.UTF-8");
        const Language language = InterfaceLanguage::choose(QString());
        // Set only after the choice: a moment earlier, pl would have outranked LANG and the
        // comparison below would fail.
        qputenv("TAVELIN_LANG", "pl");
        QCOMPARE(language, Language::English);
        // Installed before any window is built, because widgets take their translated captions as
        // they are constructed.
        InterfaceLanguage::install(language);

        std::set<QString> translated;
        tsEntries(tsFile, &translated);
        // With an empty set the comparison with Polish sources would match nothing and the walk
        // would prove little.
        QVERIFY(translated.size() > 100);
        QStringList faults;
        QStringList shown;
        const auto check = [&](QWidget& root, const QString& where) {
            for (const QString& text : textsOf(root)) {
                shown << QString(text).remove('&').trimmed();
                const QString bare = QString(text).remove('&');
                // Letters catch Polish that has no translation; the set catches translated sources
                // without such letters. Both spellings are tried because a caption such as "&Plik"
                // may have its source with or without the mnemonic mark.
                if (hasPolishLetters(text) || translated.count(text) || translated.count(bare))
                    faults << where + ": " + text;
            }
        };

        QTemporaryDir dir;
        TfGlowny window;
        window.show();
        const QString picture = writePng(dir.filePath("picture.png"), 200, 100);
        QVERIFY(window.OtworzPlik(picture, true, true));
        for (const char* tool :
             {"acNarzedzieCiecie", "acNarzedzieKadrowanie", "acNarzedziePrzegladarka"}) {
            // textsOf reads the texts as they are at that moment, so the window is checked anew
            // after each tool is chosen.
            window.action(tool)->trigger();
            check(window, tool);
        }
        // The dialogs need not be shown to be read. Declared after the window, they are destroyed
        // before it, so their parent never deletes these stack objects.
        EvenDivisionDialog division(&window);
        check(division, "EvenDivisionDialog");
        TfWielkosc size(200, 100, &window);
        check(size, "TfWielkosc");
        TfZapiszJPEGJakosc jpeg(90, &window);
        check(jpeg, "TfZapiszJPEGJakosc");
        TfAbout about(window.programFolder(), Qt::white, &window);
        check(about, "TfAbout");
        TfPodglad preview(&window);
        check(preview, "TfPodglad");
        HelpWindow help(&window);
        check(help, "HelpWindow");
        // Comes before the verdict, since a failing QVERIFY2 returns at once and would leave
        // English installed.
        InterfaceLanguage::install(Language::Polish);
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));

        // The English guide quotes the English window's captions, as the Polish one does.
        QFile page(TAVELIN_SOURCE_DIR "/docs/guide/en/index.html");
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Entities are turned back into characters and runs of whitespace into one space, so a
        // caption broken across two lines of the page still matches.
        const QString text = QString::fromUtf8(page.readAll())
                                 .replace("&lt;", "<")
                                 .replace("&gt;", ">")
                                 .simplified();
        int quotes = 0;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QString::fromUtf8("“([^”]+)”")).globalMatch(text)) {
            ++quotes;
            const QString caption = m.captured(1);
            // A prefix is enough, so a quoted caption also matches a text that goes on with a
            // value.
            QVERIFY2(std::any_of(shown.begin(), shown.end(),
                                 [&](const QString& t) { return t.startsWith(caption); }),
                     qPrintable(caption));
        }
        // Without a lower bound, a page in which the pattern finds no quotes would pass with
        // nothing compared.
        QVERIFY(quotes > 10);
    }
};

// Creates the QApplication that the widgets need. The moc output is included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
