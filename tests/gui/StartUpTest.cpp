#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "config/DataFolders.h"
#include "config/IniFile.h"
#include "gui/app/StartUp.h"
#include "gui/browser/BrowserWorkspace.h"
#include "gui/browser/PicShow.h"
#include "gui/config/InterfaceLanguage.h"
#include "gui/config/MessageHelpers.h"
#include "gui/config/ProgramFolders.h"
#include "gui/config/WindowSettings.h"
#include "gui/config/WindowSnapping.h"
#include "gui/document/Document.h"
#include "gui/online/TfAbout.h"
#include "gui/online/TfWizytowka.h"
#include "gui/window/ActionTable.h"
#include "gui/window/TfGlowny.h"
#include "picture/PictureWriter.h"
#include "pixels/Bitmap.h"

using namespace tavelin;

namespace {

// Replaces an existing file, because WriteOnly truncates; tests that write the same ini twice rely
// on this. Without the Text flag the \r\n in the ini texts reaches the disk unchanged, and the
// file is closed on return, so the program can read it at once. A failed QVERIFY here marks the
// test as failed but only leaves this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Walks the whole tree and lists folders as well as files, so a folder the program made and left
// empty shows up in the comparison too. A folder with nothing in it gives an empty list.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// Start-up, settings and the windows around them, with the program and documents
// folders in temporary folders.
class StartUpTest : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run, removed with the test object. The tests keep apart by building
    // their paths from their own function name.
    QTemporaryDir root_;
    QString program_;
    QString documents_;
    QString dataHome_;

    // Where the settings lie while the program folder takes them. Tests that block that folder or
    // use an installed layout spell out the other place themselves.
    QString globalIni() const { return program_ + "/data/profile/global.ini"; }
    QString configIni() const { return program_ + "/data/profile/Quendivora/config.ini"; }

    // A main window through its whole creation sequence.
    std::unique_ptr<TfGlowny> startWindow(const QStringList& arguments = {}) {
        // The constructor alone gives the bare designed window; FormCreate brings in the settings,
        // so a test that needs WindowSettings::of must go through here. The caller owns the
        // window, and several tests end its scope before they look at what was written.
        // FormCreate's result is dropped here; slideshowStartRunsOnlyTheShow calls it directly to
        // check it.
        auto window = std::make_unique<TfGlowny>();
        StartUp::FormCreate(*window, StartUp::commandLine(arguments));
        return window;
    }

private slots:
    // Runs before each test function and again before each data row. The folder name holds only
    // the function name, so the rows of one test share their folders and find what the row before
    // has written.
    void init() {
        QVERIFY(root_.isValid());
        const QString name = QTest::currentTestFunction();
        program_ = root_.filePath(name + "/program");
        documents_ = root_.filePath(name + "/documents");
        QDir().mkpath(program_);
        // The desktop's data folder is made by the program when it is missing.
        dataHome_ = root_.filePath(name + "/home/.local/share");
        QDir().mkpath(documents_);
        // Set in this process, so windows made here and programs started from here both see them.
        // All three are set again for the next test, which is why tests that change them need not
        // put them back.
        qputenv(DataFolders::ProgramFolderVariable, program_.toUtf8());
        qputenv(DataFolders::DocumentsFolderVariable, documents_.toUtf8());
        qputenv("XDG_DATA_HOME", dataHome_.toUtf8());
        // Answers every task dialog with OK, since a real modal box would wait for a user. Tests
        // that want to see the request install their own function over this one.
        SetTaskDialogStandIn([](const TaskDialogRequest&) { return int(IdOk); });
    }

    void cleanup() { SetTaskDialogStandIn({}); }

    // The second row covers the dash prefix, mixed case and a further argument in one go.
    void noneEndsAtOnceWithNothingWritten_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("/NONE") << QStringList{"/NONE"};
        QTest::newRow("-NoNe with a file") << QStringList{"-NoNe", "a.png"};
    }
    void noneEndsAtOnceWithNothingWritten() {
        QFETCH(QStringList, arguments);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY"); // it must end before it needs a display
        // With the xcb platform and no DISPLAY, creating the GUI application would abort the
        // process, so a normal exit with code 0 shows that the argument was handled before that
        // point.
        environment.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(environment);
        process.start(TAVELIN_EXECUTABLE, arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(filesUnder(program_), QStringList());
        QCOMPARE(filesUnder(documents_), QStringList());
    }

    // Uruchamianie=1 allows one running copy, 0 allows several. The same first copy serves both
    // halves: the second copy must give way to it, and after the setting is changed the third must
    // run beside it.
    void aSecondCopyEndsWhenOnlyOneMayRun() {
        writeFile(globalIni(), "[Tavelin]\r\nUruchamianie=1\r\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // All three copies get the same runtime folder, one that belongs to this test; it exists
        // because init made the program folder below it.
        environment.insert("XDG_RUNTIME_DIR", root_.filePath(QTest::currentTestFunction()));
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(TAVELIN_EXECUTABLE, QStringList{"/3D"});
        QVERIFY(first.waitForStarted());
        // waitForStarted only tells that the process exists. The config file appearing shows that
        // the first copy has come far enough in its start for a second one to be tried against it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(configIni()), 10000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(TAVELIN_EXECUTABLE, QStringList());
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        writeFile(globalIni(), "[Tavelin]\r\nUruchamianie=0\r\n");
        QProcess third;
        third.setProcessEnvironment(environment);
        third.start(TAVELIN_EXECUTABLE, QStringList());
        QVERIFY(third.waitForStarted());
        // A timeout is the success case here, so a passing run spends the full 1.5 seconds on this
        // check.
        QVERIFY(!third.waitForFinished(1500)); // both copies run
        // Neither copy ends by itself, so both are killed and then waited for, before their
        // QProcess objects are destroyed.
        third.kill();
        first.kill();
        third.waitForFinished();
        first.waitForFinished();
    }

    // The splash deletes itself after fading, hence the QPointer, which turns null at that moment.
    // The check on Tag counts a null splash as 2, so a fade that ends between two polls passes and
    // is not read through a null pointer.
    void theSplashShowsTheStartUpProgress() {
        QPointer<TfWizytowka> splash = new TfWizytowka;
        splash->setProgressVisible(true);
        auto window = startWindow();
        QVERIFY(splash);
        QCOMPARE(splash->Opis->text(), QString("Finalizacja..."));
        // The window's timer starts the fade on its first tick.
        QTRY_COMPARE_WITH_TIMEOUT(splash ? splash->Tag : 2, 2, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
    }

    // No ini file is written beforehand, so this checks the defaults and that both files are
    // created during the start, without the window being closed.
    void firstStartWritesTheSettingsAndCentresTheWindow() {
        auto window = startWindow();
        auto* settings = WindowSettings::of(*window);
        QVERIFY(settings);
        // DataFolder is kept with native separators and a trailing one, so the expected path needs
        // both.
        QCOMPARE(settings->DataFolder, QDir::toNativeSeparators(program_) + QDir::separator());
        QVERIFY(QFile::exists(globalIni()));
        QVERIFY(QFile::exists(configIni()));
        QVERIFY(!window->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(window->windowTitle(), QString("Tavelin v1.9.5"));
        QCOMPARE(settings->TBXSwitcher().currentTheme(), QString("Quendivora"));
    }

    void firstStartGivesTheDesignedWindowBarsIncluded() {
        // Without a frame the window's size is the client area of the design, menu bar,
        // toolbar and status bar inside it.
        QCOMPARE(TfGlowny().size(), QSize(835, 686));
        auto window = startWindow();
        // Read straight after the start: the stored size is the full design while the window is
        // cut to the screen. With 800 by 800 available, the file holds 835 by 686 and the window
        // is 800 by 686. The default of 0 makes a key that was not written fail the comparison.
        const IniFile config(configIni().toStdString());
        QCOMPARE(config.ReadInteger("Tavelin", "Szerokosc", 0), 835);
        QCOMPARE(config.ReadInteger("Tavelin", "Wysokosc", 0), 686);
        // The offscreen screen may be smaller than the design.
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        QCOMPARE(window->size(), QSize(835, 686).boundedTo(available));
    }

    // The stored values are the largest 32-bit int, so adding even one pixel to them before the
    // cut would overflow. Maximising and centring are switched off so that neither decides the
    // result.
    void aStoredSizeBeyondTheScreenIsCutToIt() {
        writeFile(globalIni(), "");
        writeFile(configIni(), "[Tavelin]\r\nMaksymalizuj=0\r\nZawszeNaSrodku=0\r\n"
                               "Lewa=0\r\nGora=0\r\n"
                               "Szerokosc=2147483647\r\nWysokosc=2147483647\r\n");
        auto window = startWindow();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window->size(), available.size());
        QVERIFY(available.intersects(window->geometry()));
    }

    // The files are added from the weakest source to the strongest and the earlier ones stay, so
    // each step shows that the new file wins. The order is data/Tavelin.chm, then
    // data/help/Quendivora.chm, then the guide in the interface language, then the home page.
    // helpAddress looks again on each call, as one window gives all the answers.
    void helpIsLookedForInTheProgramFolder() {
        auto window = startWindow();
        // No help file: the home page.
        QCOMPARE(window->helpAddress(), QUrl(window->homePageAddress()));
        // The user guide in the window's language.
        writeFile(program_ + "/guide/pl/index.html", "przewodnik");
        writeFile(program_ + "/guide/en/index.html", "guide");
        QCOMPARE(window->helpAddress(), QUrl::fromLocalFile(program_ + "/guide/pl/index.html"));
        InterfaceLanguage::install(Language::English);
        // The address is kept and the language set back before comparing, because a failed
        // QCOMPARE leaves the function and would otherwise leave English on for the tests that
        // follow.
        const QUrl english = window->helpAddress();
        InterfaceLanguage::install(Language::Polish);
        QCOMPARE(english, QUrl::fromLocalFile(program_ + "/guide/en/index.html"));
        writeFile(program_ + "/data/help/Quendivora.chm", "help");
        QCOMPARE(window->helpAddress(),
                 QUrl::fromLocalFile(program_ + "/data/help/Quendivora.chm"));
        writeFile(program_ + "/data/Tavelin.chm", "help");
        QCOMPARE(window->helpAddress(), QUrl::fromLocalFile(program_ + "/data/Tavelin.chm"));
    }

    // When the program folder refuses the probe file, the whole data tree goes to QuendivoraData
    // in the documents folder, with the same data/profile layout below it. The last check makes
    // sure that no settings file was left in the refused folder.
    void aProgramFolderThatCannotBeWrittenMovesTheData() {
        // Not even root can create the probe where a folder of its name stands.
        QDir().mkpath(program_ + "/data/temp.dat");
        auto window = startWindow();
        const QString perUser = documents_ + "/QuendivoraData";
        QCOMPARE(WindowSettings::of(*window)->DataFolder,
                 QDir::toNativeSeparators(perUser) + QDir::separator());
        QVERIFY(QFile::exists(perUser + "/data/profile/global.ini"));
        QVERIFY(QFile::exists(perUser + "/data/profile/Quendivora/config.ini"));
        QVERIFY(!QFile::exists(globalIni()));
    }

    // Installed under a prefix (bin/ beside share/tavelin/), the data goes to the desktop's
    // per-user data folder, also when the prefix could be written, and never under it.
    void anInstalledCopyKeepsItsDataInTheDesktopDataFolder() {
        // The prefix gets a bin folder of its own, and the program folder variable set by init is
        // replaced by it. That bin can be written, so the choice of the per-user folder cannot
        // come from a failed probe.
        const QString prefix = root_.filePath(QString(QTest::currentTestFunction()) + "/prefix");
        QDir().mkpath(prefix + "/share/tavelin");
        QDir().mkpath(prefix + "/bin");
        qputenv(DataFolders::ProgramFolderVariable, (prefix + "/bin").toUtf8());
        writeFile(dataHome_ + "/QuendivoraData/data/profile/global.ini",
                  "[Tavelin]\r\nWizytowkaPostep=1\r\n");
        // Taken after the test has made its own folders, so a later difference can only be
        // something the program added.
        const QStringList before = filesUnder(prefix);
        {
            auto window = startWindow();
            const QString perUser = dataHome_ + "/QuendivoraData";
            QCOMPARE(WindowSettings::of(*window)->DataFolder,
                     QDir::toNativeSeparators(perUser) + QDir::separator());
            QVERIFY(WindowSettings::of(*window)->DataWritable);
            QVERIFY(QFile::exists(perUser + "/data/profile/Quendivora/config.ini"));
            // The program entry reads the same global.ini.
            QCOMPARE(QString::fromStdString(
                         DataFolders::EntryGlobalIni(ProgramFolders::programFolder(),
                                                     ProgramFolders::documentsLookup(),
                                                     DataFolders::UserDataHome())
                             .string()),
                     perUser + "/data/profile/global.ini");
        }
        // Compared after the window's scope has ended, so that anything written while it is
        // destroyed would count too.
        QCOMPARE(filesUnder(prefix), before);
        QCOMPARE(filesUnder(documents_), QStringList());
    }

    // When no folder takes the settings the user is told once, at start, and the window
    // opens as usual. Not even root can write under a plain file.
    void noWritableDataFolderIsSaidOnce_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("portable") << false;
    }
    void noWritableDataFolderIsSaidOnce() {
        QFETCH(bool, installed);
        // The data tag is part of the name, so the two rows do not share the blocking file.
        const QString blocked = root_.filePath(QString(QTest::currentTestFunction()) + "-" +
                                               QTest::currentDataTag() + "-file");
        writeFile(blocked, "a file where folders should be");
        // No folder can be made below a plain file, so every path that starts with this one fails.
        // Both per-user places are blocked in both rows; the rows differ in the program folder.
        qputenv("XDG_DATA_HOME", (blocked + "/share").toUtf8());
        qputenv(DataFolders::DocumentsFolderVariable, (blocked + "/documents").toUtf8());
        QString expected = blocked + "/share/QuendivoraData";
        if (installed) {
            // A share/tavelin folder beside bin is what makes the layout an installed one, and the
            // message must then name the desktop data folder.
            QDir().mkpath(program_ + "/../share/tavelin");
            const QString bin = program_ + "/../bin";
            QDir().mkpath(bin);
            qputenv(DataFolders::ProgramFolderVariable, bin.toUtf8());
        } else {
            // Here data itself is a plain file, so nothing can be made inside it. The documents
            // folder is blocked as well, and the message is expected to name the program folder
            // and not the documents folder tried in its place.
            writeFile(program_ + "/data", "a file where the data folder should be");
            expected = program_;
        }
        QList<TaskDialogRequest> shown;
        SetTaskDialogStandIn([&shown](const TaskDialogRequest& request) {
            shown << request;
            return int(IdOk);
        });
        {
            auto window = startWindow();
            QVERIFY(!WindowSettings::of(*window)->DataWritable);
            QCOMPARE(window->windowTitle(), QString("Tavelin v1.9.5"));
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].title, QString("Uwaga"));
            QCOMPARE(shown[0].content,
                     QString::fromUtf8("Nie można zapisywać w folderze danych %1. Ustawienia "
                                       "programu nie zostaną zachowane.")
                         .arg(QDir::toNativeSeparators(QDir::cleanPath(expected))));
            WindowSettings::of(*window)->SaveSettings();
        }
        QCOMPARE(shown.size(), 1); // saving and closing add no message
    }

    void windowStateIsSavedAndRestored() {
        // With both switches off the stored place and size are used as they stand, which the
        // second start depends on.
        writeFile(configIni(), "[Tavelin]\r\nMaksymalizuj=0\r\nZawszeNaSrodku=0\r\n");
        writeFile(globalIni(), "");
        {
            auto window = startWindow();
            window->move(40, 30);
            window->resize(700, 520);
            // Closing stores the place and size, so the ini file is read only after this scope.
            QVERIFY(window->close());
        }
        const IniFile config(configIni().toStdString());
        QCOMPARE(config.ReadInteger("Tavelin", "Szerokosc", 0), 700);
        // The default of -1 tells a key that was not written from a window that really stood at 0.
        QCOMPARE(config.ReadInteger("Tavelin", "Lewa", -1), 40);
        QCOMPARE(config.ReadInteger("Tavelin", "Gora", -1), 30);
        auto window = startWindow();
        QCOMPARE(window->size(), QSize(700, 520));
        QCOMPARE(window->pos(), QPoint(40, 30));

        // Replaces what the close above has stored. The earlier window is still alive while the
        // next one starts from this text.
        writeFile(configIni(), "[Tavelin]\r\nMaksymalizuj=1\r\nLewa=5\r\n");
        auto maximised = startWindow();
        QVERIFY(maximised->windowState().testFlag(Qt::WindowMaximized));

        // A maximised window records the maximised window's edges and size.
        maximised->show();
        QTRY_VERIFY(maximised->isMaximized());
        // The maximised state can be reported before the window has its new size. Waiting until
        // the size differs from the normal one keeps the comparison from using the old geometry.
        QTRY_VERIFY(maximised->size() != maximised->normalGeometry().size());
        const QRect shown = maximised->geometry();
        QVERIFY(maximised->close());
        const IniFile stored(configIni().toStdString());
        QCOMPARE(stored.ReadInteger("Tavelin", "Maksymalizuj", 0), 1);
        QCOMPARE(stored.ReadInteger("Tavelin", "Szerokosc", 0), shown.width());
        QCOMPARE(stored.ReadInteger("Tavelin", "Wysokosc", 0), shown.height());
        // The place is compared with x() and y(), the corner of the window with its frame, while
        // the size comes from geometry(), which leaves the frame out.
        QCOMPARE(stored.ReadInteger("Tavelin", "Lewa", -1), maximised->x());
        QCOMPARE(stored.ReadInteger("Tavelin", "Gora", -1), maximised->y());
    }

    // The two keys contradict each other on purpose: Visible=1 but VisibleClick=0, and the toolbar
    // must stay hidden. isHidden is asked because it tells whether the toolbar itself was hidden,
    // whatever the state of the window around it. After the close the flag must still be 0, and
    // the panel of tbMenu must have been stored although the test never gave one.
    void theToolbarStaysHiddenByItsVisibilityFlag() {
        writeFile(globalIni(), "");
        writeFile(configIni(), "[TavelinToolbars]\r\ntbToolNarzedzia_Visible=1\r\n"
                               "tbToolNarzedzia_VisibleClick=0\r\n");
        {
            auto window = startWindow();
            window->show();
            QVERIFY(window->commands().tbToolNarzedzia()->isHidden());
            QVERIFY(!window->commands().tbMenu()->isHidden());
            window->close();
        }
        const IniFile config(configIni().toStdString());
        QCOMPARE(config.ReadString("TavelinToolbars", "tbToolNarzedzia_VisibleClick", ""),
                 std::string("0"));
        QCOMPARE(config.ReadString("TavelinToolbars", "tbMenu_Panel", ""),
                 std::string("tbGlownyPanel"));
    }

    void toolbarsReturnToTheirDockRowAndFloat() {
        writeFile(globalIni(), "");
        writeFile(configIni(), "");
        {
            auto window = startWindow();
            window->show();
            // Without a stored layout the designed rows stay: the menu above the tools.
            QVERIFY(window->toolBarBreak(window->commands().tbToolNarzedzia()));
            QVERIFY(window->commands().tbMenu()->y() < window->commands().tbToolNarzedzia()->y());
            auto* settings = WindowSettings::of(*window);
            // The present layout is fetched, changed in the fields of interest and applied again,
            // so the other fields keep their values. The panel name mdLewyPanel means the left
            // dock area.
            ToolbarLayout left = settings->toolbarLayout(window->commands().tbToolNarzedzia());
            left.panel = "mdLewyPanel";
            settings->applyToolbarLayout(window->commands().tbToolNarzedzia(), left);
            ToolbarLayout floating = settings->toolbarLayout(window->commands().tbMenu());
            // An empty panel name means that the toolbar floats; floatingLeft and floatingTop then
            // give its position, which has to come back as 300, 200 after the restart.
            floating.panel.clear();
            floating.floatingLeft = 300;
            floating.floatingTop = 200;
            settings->applyToolbarLayout(window->commands().tbMenu(), floating);
            QVERIFY(window->commands().tbMenu()->isFloating());
            window->close();
        }
        auto window = startWindow();
        QCOMPARE(window->toolBarArea(window->commands().tbToolNarzedzia()), Qt::LeftToolBarArea);
        QVERIFY(window->commands().tbMenu()->isFloating());
        QCOMPARE(window->commands().tbMenu()->pos(), QPoint(300, 200));
    }

    void recentFilesShowInBothMenus() {
        // The bytes c4 99 are the UTF-8 form of one Polish letter. The literal is split after them
        // because the next letter, c, is a hex digit and would be taken into the escape.
        writeFile(globalIni(), "[MRU_Tavelin]\r\nMRU1=/zdj\xc4\x99"
                               "cia/R&D.png\r\nMRU2=/b.png\r\n");
        writeFile(configIni(), "");
        auto window = startWindow();
        QStringList captions;
        for (QAction* action : window->commands().mnOstatnioOtwarte()->actions())
            captions << (action->isSeparator() ? QString("-") : action->text());
        // In menu texts a single ampersand marks the shortcut letter, so the one in R&D.png must
        // be doubled to be shown. The number in front carries the real shortcut.
        QCOMPARE(captions, (QStringList{QString::fromUtf8("&1 /zdjęcia/R&&D.png"), "&2 /b.png", "-",
                                        QString::fromUtf8("Wyczyść listę")}));
        // The drop-down lists only the files, without the separator and the clearing entry of the
        // menu.
        QCOMPARE(window->commands().openDropDown()->actions().size(), 2);

        // A chosen file that is gone moves first and opens nothing.
        WindowSettings::of(*window)->MRUListaClick("/b.png");
        QCOMPARE(WindowSettings::of(*window)->MRULista().Items().front(), std::string("/b.png"));
        QVERIFY(window->document().PictureFileName().isEmpty());

        // An opened picture goes first, named by its full path.
        const QString picture = root_.filePath("kot.png");
        PictureWriter::writePng(Bitmap(4, 3).view(), picture.toStdString());
        QVERIFY(window->OtworzPlik(picture, true, true));
        QCOMPARE(window->commands().openDropDown()->actions().first()->text(), "&1 " + picture);
        // Three files, the new one and the two from the ini file, plus the separator and the
        // clearing entry.
        QCOMPARE(window->commands().mnOstatnioOtwarte()->actions().size(), 3 + 2);

        window->action("acWyczyscListe")->trigger();
        QCOMPARE(window->commands().openDropDown()->actions().size(), 0);
    }

    // A name that is not offered falls back to Default, and so does a valid name when
    // TematyObsluga is 0. With no name stored at all the start picks Quendivora, as
    // firstStartWritesTheSettingsAndCentresTheWindow checks.
    void themesByName_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("theme");
        QTest::newRow("offered") << QByteArray("[Tavelin]\r\nTematyNazwa=Eos\r\n") << "Eos";
        QTest::newRow("not offered")
            << QByteArray("[Tavelin]\r\nTematyNazwa=Neon\r\n") << "Default";
        QTest::newRow("themes off")
            << QByteArray("[Tavelin]\r\nTematyObsluga=0\r\nTematyNazwa=Eos\r\n") << "Default";
    }
    void themesByName() {
        QFETCH(QByteArray, config);
        QFETCH(QString, theme);
        writeFile(globalIni(), "");
        writeFile(configIni(), config);
        auto window = startWindow();
        QCOMPARE(WindowSettings::of(*window)->TBXSwitcher().currentTheme(), theme);
        // A theme changes the look of the whole application, not of one window, so it is put back
        // for the tests that follow.
        WindowSettings::of(*window)->TBXSwitcher().setTheme("Default");
    }

    // The second row turns each of the three switches against its default, so one bool describes
    // both rows. Staying on top is off by default and is therefore compared with the opposite
    // value.
    void appliesTheWindowSwitches_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("on");
        QTest::newRow("defaults") << QByteArray("[Tavelin]\r\n") << true;
        QTest::newRow("switched") << QByteArray("[Tavelin]\r\nDropFiles=0\r\nPrzyciaganie=0\r\n"
                                                "ZawszeNaWierzchu=1\r\n")
                                  << false;
    }
    void appliesTheWindowSwitches() {
        QFETCH(QByteArray, config);
        QFETCH(bool, on);
        writeFile(globalIni(), "");
        writeFile(configIni(), config);
        auto window = startWindow();
        QCOMPARE(window->dropFilesEnabled(), on);
        QCOMPARE(WindowSettings::of(*window)->snapping()->isEnabled(), on);
        QCOMPARE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), !on);
    }

    void disabledMenuEntriesLookDisabled_data() {
        QTest::addColumn<QString>("theme");
        for (const char* theme : {"Quendivora", "Eos", "Stripes", "OfficeC", "OfficeXP"})
            QTest::newRow(theme) << QString::fromLatin1(theme);
    }
    void disabledMenuEntriesLookDisabled() {
        QFETCH(QString, theme);
        ThemeSwitcher switcher;
        QVERIFY(switcher.setTheme(theme));
        // The guard restores the theme also when a failed check leaves the function early.
        auto restore = qScopeGuard([&] { switcher.setTheme("Default"); });
        QMenu menu;
        // Both entries carry the same text, so a difference between their pictures cannot come
        // from the captions.
        QAction* on = menu.addAction("Cofnij");
        QAction* off = menu.addAction("Cofnij");
        off->setEnabled(false);
        menu.popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage shot = menu.grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        // Action geometry is in logical pixels and the picture in device pixels. At a ratio of 2
        // an entry at y 24 with size 100 by 24 is copied from y 48 with size 200 by 48.
        const auto entry = [&](QAction* action) {
            const QRect r = menu.actionGeometry(action);
            return shot.copy(QRect(r.topLeft() * ratio, r.size() * ratio));
        };
        QVERIFY(entry(on) != entry(off));
    }

    // A field that cannot be used does not look like one that can: in every look it has
    // the panel's colour where the panel differs from the fields, and its text, typed or
    // the placeholder, stands back from it more than an enabled field's does.
    void disabledFieldsLookDisabled_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("text");
        // Two rows for each theme: an empty text makes the field draw its placeholder, the other
        // row draws typed text.
        for (const QString& theme : ThemeSwitcher::themeNames()) {
            QTest::newRow(qPrintable(theme + " placeholder")) << theme << QString();
            QTest::newRow(qPrintable(theme + " text")) << theme << QString("https://x");
        }
    }
    void disabledFieldsLookDisabled() {
        QFETCH(QString, theme);
        QFETCH(QString, text);
        ThemeSwitcher switcher;
        QVERIFY(switcher.setTheme(theme));
        auto restore = qScopeGuard([&] { switcher.setTheme("Default"); });
        QWidget panel;
        QLineEdit on(text, &panel);
        QLineEdit off(text, &panel);
        for (QLineEdit* field : {&on, &off}) {
            field->setPlaceholderText("https://");
            field->resize(160, 28);
        }
        off.setEnabled(false);
        // Returns the field's background and the strongest contrast found in its left half. For a
        // picture of 160 by 28 the background is taken at 152, 14 and the search covers x 4 to 79
        // and y 4 to 23, which keeps the frame out. The contrast adds the differences of the three
        // colour channels and so runs from 0 to 765.
        const auto look = [](QLineEdit& field) {
            const QImage shot = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The field's colour inside its frame, right of the text; the text's strongest
            // difference from it.
            const QColor inside = shot.pixelColor(shot.width() - 8, shot.height() / 2);
            int ink = 0;
            for (int y = 4; y < shot.height() - 4; ++y)
                for (int x = 4; x < shot.width() / 2; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    ink = std::max(ink, std::abs(c.red() - inside.red()) +
                                            std::abs(c.green() - inside.green()) +
                                            std::abs(c.blue() - inside.blue()));
                }
            return std::pair(inside, ink);
        };
        const auto [onInside, onInk] = look(on);
        const auto [offInside, offInk] = look(off);
        const QPalette p = QApplication::palette();
        // Where the panel and the fields share one colour, a disabled field cannot be told by its
        // background, so only the contrast below is checked.
        if (p.color(QPalette::Active, QPalette::Window) !=
            p.color(QPalette::Active, QPalette::Base))
            QVERIFY2(offInside != onInside, qPrintable(offInside.name()));
        // The disabled contrast must stay under three quarters of the enabled one, in whole
        // numbers: 765 gives a limit of 573, so 572 passes. An enabled field that drew no text
        // gives 0 and fails, so blank pictures cannot pass.
        QVERIFY2(offInk < onInk * 3 / 4, qPrintable(QString("%1 %2").arg(offInk).arg(onInk)));
    }

    void everyLookHasADisabledTextOfItsOwn() {
        // Reads the palettes without switching the theme, so nothing has to be restored. Default
        // is left out of the comparison.
        for (const QString& name : ThemeSwitcher::themeNames()) {
            if (name == "Default")
                continue;
            const QPalette p = ThemeSwitcher::paletteFor(name);
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                QVERIFY2(p.color(QPalette::Disabled, role) != p.color(QPalette::Active, role),
                         qPrintable(name));
        }
    }

    void themeNamesAreTheSeventeenOffered() {
        // A theme added or removed must be counted here. Default is the one name without a style
        // sheet; an empty sheet under another name fails.
        QCOMPARE(ThemeSwitcher::themeNames().size(), 17);
        for (const QString& name : ThemeSwitcher::themeNames())
            QCOMPARE(ThemeSwitcher::styleSheetFor(name).isEmpty(), name == "Default");
    }

    // The show needs at least two pictures. The upper-case extension in the last row checks that
    // dwa.JPG is counted as one.
    void slideshowStartRunsOnlyTheShow_data() {
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("one") << QStringList{"jeden.png"};
        QTest::newRow("two") << QStringList{"jeden.png", "dwa.JPG"};
    }
    void slideshowStartRunsOnlyTheShow() {
        QFETCH(QStringList, pictures);
        const QString folder = root_.filePath(QString("pokaz-%1").arg(pictures.size()));
        QDir().mkpath(folder);
        // A file that is not a picture, so that the row with one picture would fail if every file
        // in the folder were counted.
        writeFile(folder + "/opis.txt", "");
        for (const QString& name : pictures)
            PictureWriter::writePng(Bitmap(6, 4).view(),
                                    QFile::encodeName(folder + "/" + name).toStdString());
        const bool shows = pictures.size() > 1;

        auto window = std::make_unique<TfGlowny>();
        QCOMPARE(StartUp::FormCreate(*window, StartUp::commandLine({"/3d", folder})), shows);
        QVERIFY(window->showOnlyMode());
        QVERIFY(!window->isVisible());
        PicShow* show = window->browser()->picShow();
        QCOMPARE(show->isVisible(), shows);
        if (shows) {
            // A key ends the show and with it the program: the application's own loop
            // returns 0.
            QTimer::singleShot(0, show, [show] { QTest::keyClick(show, Qt::Key_Escape); });
            QTimer::singleShot(5000, show, [] { QCoreApplication::exit(1); });
            QCOMPARE(QCoreApplication::exec(), 0);
            QVERIFY(!show->isVisible());
            QVERIFY(!window->isVisible());
        }

        // The program itself: with fewer than two pictures it ends at once; with two the
        // show keeps it running.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess slideshow;
        slideshow.setProcessEnvironment(environment);
        slideshow.start(TAVELIN_EXECUTABLE, QStringList{"/3d", folder});
        // The short limit is for the show that must still be running, where the timeout is the
        // expected result; the long one gives a program that should end enough time on a slow
        // machine.
        const bool finished = slideshow.waitForFinished(shows ? 1500 : 15000);
        if (!finished) {
            slideshow.kill();
            slideshow.waitForFinished();
        }
        QCOMPARE(finished, !shows);
        if (finished) {
            QCOMPARE(slideshow.exitStatus(), QProcess::NormalExit);
            QCOMPARE(slideshow.exitCode(), 0);
        }
    }

    void startUpFailuresUseTheTaskDialog() {
        TaskDialogRequest seen;
        SetTaskDialogStandIn([&seen](const TaskDialogRequest& request) {
            seen = request;
            return int(IdOk);
        });
        // The old style message box flags are turned into a task dialog request: the line break in
        // the text becomes one space, and the button and icon parts of the flags are translated
        // separately.
        QCOMPARE(ShowMessageBox("Wiersz 1\r\nwiersz 2", "Uwaga", MbOk | MbIconWarning,
                                QString::fromUtf8("Nieokreślone błędy")),
                 int(IdOk));
        QCOMPARE(seen.title, QString("Uwaga"));
        QCOMPARE(seen.mainInstruction, QString::fromUtf8("Nieokreślone błędy"));
        QCOMPARE(seen.content, QString("Wiersz 1 wiersz 2"));
        QCOMPARE(seen.icon, TaskDialogIcon::Warning);
        QCOMPARE(seen.buttons, unsigned(TdOk));
        QCOMPARE(TaskDialogButtonsFor(MbYesNoCancel | MbIconQuestion),
                 unsigned(TdYes | TdNo | TdCancel));
        QCOMPARE(TaskDialogIconFor(MbYesNo | MbIconError), TaskDialogIcon::Error);
    }

    void taskDialogButtonsArePolish() {
        SetTaskDialogStandIn({});
        // ShowTaskDialog does not return until the box is answered, so the check is queued first
        // and runs inside the box's own event loop. Its click on No ends the call below with IdNo.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QStringList captions;
            for (QAbstractButton* button : box->buttons())
                captions << button->text();
            // The order of the buttons depends on the platform style, so the captions are sorted;
            // the ampersand sorts before the letters, which puts Anuluj last.
            captions.sort();
            QCOMPARE(captions, (QStringList{"&Nie", "&Tak", "Anuluj"}));
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(ShowTaskDialog(nullptr, "Zmiany", "Zapisać?", "Projekt zmieniony.",
                                TdYes | TdNo | TdCancel, TaskDialogIcon::Question),
                 int(IdNo));
    }

    void splashFadesAndFreesItself() {
        QPointer<TfWizytowka> splash = new TfWizytowka;
        splash->setProgressVisible(true);
        splash->show();
        QCOMPARE(TfWizytowka::current(), splash.data());
        QCOMPARE(splash->Opis->text(), QString("Wczytywanie programu..."));
        QTest::qWait(30);
        QCOMPARE(splash->opacity(), 255); // nothing happens while Tag is 1
        const int opisTop = splash->Opis->y();
        QTest::mouseClick(splash->Image, Qt::LeftButton);
        QCOMPARE(splash->Tag, 2);
        // The ticks are called directly, with no event loop in between, so the real timer cannot
        // add one. Each takes 5 off the opacity: 255 becomes 240 after three.
        for (int tick = 0; tick < 3; ++tick)
            splash->Timer1Timer();
        QCOMPARE(splash->opacity(), 255 - 3 * 5);
        QVERIFY(splash->Opis->y() < opisTop);
        QTRY_VERIFY(splash.isNull());
        QCOMPARE(TfWizytowka::current(), nullptr);

        QPointer<TfWizytowka> plain = new TfWizytowka;
        // Without fading the splash also gives up staying on top of other windows, and Tag 2
        // closes it at the next tick.
        plain->setFading(false);
        QVERIFY(!plain->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        plain->show();
        plain->Tag = 2;
        QTRY_VERIFY(plain.isNull()); // closes on the first tick without fading
    }

    // Installed, the licence and help lie in <prefix>/share/tavelin beside bin/; a copy
    // beside the program wins.
    void dataFilesComeFromBesideTheProgramOrTheSharedFolder() {
        // The shared folder is looked for beside the running executable, here the test program,
        // and not beside the program_ folder passed in. That is why this test has to write outside
        // its temporary folder.
        const QString shared =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/tavelin");
        QVERIFY(!QFileInfo::exists(shared)); // the build tree holds no installed data
        QDir().mkpath(shared);
        // mkpath makes share as well as tavelin, so the guard removes share with everything in it.
        // Left behind, it would fail the check above on the next run and give the about window a
        // licence where none is expected.
        const auto removeShared = qScopeGuard([&] { QDir(shared + "/..").removeRecursively(); });
        writeFile(shared + "/licencja.txt", "Umowa z katalogu share\n");
        QCOMPARE(ProgramFolders::dataFile(program_, "licencja.txt"), shared + "/licencja.txt");
        TfAbout installed(program_, QColor());
        QCOMPARE(installed.mLicencja->toPlainText(), QString("Umowa z katalogu share\n"));
        // A file found in neither place gives an empty string, which callers have to test before
        // opening it.
        QCOMPARE(ProgramFolders::dataFile(program_, "pomoc.html"), QString());

        writeFile(program_ + "/licencja.txt", "Umowa obok programu\n");
        QCOMPARE(ProgramFolders::dataFile(program_, "licencja.txt"),
                 QDir(program_).filePath("licencja.txt"));
    }

    void aboutWindowPagesVersionAndKeys() {
        {
            // No licence beside the program nor in a share folder: the page says so, and
            // no empty file name reaches Qt.
            QTest::failOnWarning(
                QRegularExpression("file name", QRegularExpression::CaseInsensitiveOption));
            TfAbout about(program_, QColor());
            QCOMPARE(about.JvZakladki->count(), 3);
            QCOMPARE(about.JvZakladki->tabText(2), QString("Licencja"));
            QCOMPARE(about.mLicencja->toPlainText(), QString::fromUtf8("Brak pliku licencji."));
            QCOMPARE(about.Label2->text(), QString("1.9.5.60"));
            QCOMPARE(about.Label1->text(), QString("v1.9"));
        }
        writeFile(program_ + "/licencja.txt", "Umowa licencyjna\n");
        TfAbout about(program_, QColor(Qt::white));
        QCOMPARE(about.JvZakladki->count(), 3);
        QCOMPARE(about.JvZakladki->tabText(2), QString("Licencja"));
        QCOMPARE(about.mLicencja->toPlainText(), QString("Umowa licencyjna\n"));
        about.show();
        QCOMPARE(about.Lista->horizontalHeaderItem(3)->text(), QString("Adres"));
        // At the starting size "Komponenty" shows every text whole, wrapped where need be,
        // without scrolling sideways: the columns fit the list, and each cell's lines fit
        // its width and its row's height.
        about.JvZakladki->setCurrentWidget(about.TabSheet1);
        // Lets the page just switched to be laid out, so that the column widths and row heights
        // measured below are the final ones.
        QApplication::processEvents();
        QTableWidget& list = *about.Lista;
        int widths = 0;
        for (int column = 0; column < list.columnCount(); ++column) {
            widths += list.columnWidth(column);
            QVERIFY2(list.columnWidth(column) >= list.horizontalHeader()->sectionSizeHint(column),
                     qPrintable(list.horizontalHeaderItem(column)->text()));
        }
        QVERIFY(widths <= list.viewport()->width());
        // Item views keep this margin free on both sides of a cell's text. With a margin of 3, a
        // column 120 wide leaves 114 for the words.
        const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        for (int row = 0; row < list.rowCount(); ++row)
            for (int column = 0; column < list.columnCount(); ++column) {
                const QString text = list.item(row, column)->text();
                QTextLayout layout(text, list.font());
                QTextOption wrap;
                // Breaks come only between words, so a single word wider than the cell gives a
                // line whose natural width exceeds the room, and the cell fails.
                wrap.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(wrap);
                const int room = list.columnWidth(column) - 2 * margin;
                qreal height = 0;
                bool fits = true;
                layout.beginLayout();
                // createLine gives an invalid line once all the text is placed, which ends the
                // loop; the heights added up are then held against the row.
                for (QTextLine line = layout.createLine(); line.isValid();
                     line = layout.createLine()) {
                    line.setLineWidth(room);
                    fits = fits && line.naturalTextWidth() <= room;
                    height += line.height();
                }
                layout.endLayout();
                QVERIFY2(fits && height <= list.rowHeight(row), qPrintable(text));
            }
        QVERIFY(list.findItems("libavif", Qt::MatchStartsWith).size() == 1);
        QVERIFY(list.findItems("Little CMS 2.", Qt::MatchStartsWith).size() == 1);
        QCOMPARE(about.lAutorN->x(), about.lAutor->x() + about.lAutor->width() + 5);

        QStringList opened;
        // Collects the addresses so that no browser is opened. The list is a local variable held
        // by reference, so the opener has to be cleared again below.
        TfAbout::setAddressOpener([&opened](const QString& address) { opened << address; });
        about.Lista->clearSelection();
        // With no row selected a double click must open nothing; with one selected it opens the
        // text of column 3, the address.
        about.ListaDblClick();
        QVERIFY(opened.isEmpty());
        about.Lista->selectRow(0);
        about.ListaDblClick();
        QCOMPARE(opened, QStringList{about.Lista->item(0, 3)->text()});
        TfAbout::setAddressOpener({});

        about.JvZakladki->setCurrentIndex(2);
        // The key goes to the licence text, which holds the focus, and Escape must still close the
        // window from there.
        about.mLicencja->setFocus();
        QTest::keyClick(about.mLicencja, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
    }

    void snappingPullsAFrameToTheNearEdges() {
        const QRect area(0, 0, 1000, 800);
        // The left edge is 8 from the area's edge and moves to 0, while the top at 300 stays. In
        // the next case the right edge lies at 995 and the bottom at 795, each 5 short, so the
        // corner moves to 800, 700. The last frame is at least 100 away from every edge and is
        // left alone.
        QCOMPARE(WindowSnapping::snapped(QRect(8, 300, 200, 100), area), QPoint(0, 300));
        QCOMPARE(WindowSnapping::snapped(QRect(795, 695, 200, 100), area), QPoint(800, 700));
        QCOMPARE(WindowSnapping::snapped(QRect(100, 100, 200, 100), area), QPoint(100, 100));
    }
};

// Makes the application object and runs the private slots as tests. The moc include after it is
// needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
