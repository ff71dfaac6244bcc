/*
 * Checks that the main window, its picture list and the slideshow window agree on which picture is
 * open, shown or due next. Each test gets a new TfGlowny from init, writes pictures to disk, opens
 * one with OtworzPlik and then works through actions, keys, clicks or the timer's handler. Results
 * are read back as bare file names: openEntry asks the document, shownEntry asks the show and
 * entries reads the list. A show moves on when tick calls the timer's handler and pushes now_
 * forward, which works because init has handed the show a clock that reads now_.
 */
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "gui/config/TavelinApplication.h"
#include "gui/browser/BrowserWorkspace.h"
#include "gui/browser/PicShow.h"
#include "gui/document/Document.h"
#include "gui/window/TfGlowny.h"
#include "picture/PictureWriter.h"
#include "pixels/Bitmap.h"

#include "support/InputEvents.h"
#include "support/ModalAnswerer.h"

using namespace tavelin;

namespace {

// With no bytes given the file is empty, which is enough where just its name matters. QVERIFY
// returns from the function it stands in, so a helper using it has to return void, and a failure
// here ends the helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes = {}) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The colour is 0xRRGGBB with the top byte left 0: 0xff0000 is the red that the fitted picture
// test reads back from the screen. The path goes through encodeName because the writer takes it as
// bytes in the file system's encoding.
void writePicture(const QString& path, int width, int height, std::uint32_t colour) {
    Bitmap picture(width, height);
    picture.fill(colour);
    PictureWriter::writePng(picture.view(), QFile::encodeName(path).toStdString());
}

// Row order is kept, so comparing the result checks the list's sorting as well as its contents.
QStringList entries(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

} // namespace

// The folder list, stepping through a folder and the slideshow, over temporary folders.
// The show's clock and its 3-second timer are driven by the test.
class BrowserTest : public QObject {
    Q_OBJECT

private:
    // Deleted with everything below it when the test object goes.
    QTemporaryDir root_;
    TfGlowny* window_ = nullptr;
    // Milliseconds on the show's clock. It stands still unless a test adds to it, so a
    // transition's progress does not depend on the speed of the machine.
    qint64 now_ = 0;

    // The folder is named after the running test function, which keeps the tests' files apart.
    // Rows of one data-driven test share the folder and write the same files again. The path ends
    // in a slash so that callers can append a file name directly.
    QString folder(const QString& name) const {
        const QString path = root_.filePath(QString(QTest::currentTestFunction()) + "/" + name);
        QDir().mkpath(path);
        return path + "/";
    }
    // Pictures A, B and C (and D.png when four are asked for) in a fresh folder.
    QString pictureFolder(int count = 3) {
        const QString path = folder("pictures");
        // The mixed case is deliberate input for the sorting: ignoring case gives A, b, C, d,
        // while plain byte order would put b.png after C.png. The count passed in must not exceed
        // these four names.
        const char* names[] = {"A.png", "b.png", "C.png", "d.png"};
        // Each picture gets its own width and colour: A.png is 40 x 30, b.png 50 x 30 and C.png 60
        // x 30, so a size in the status bar tells which one was opened.
        for (int i = 0; i < count; ++i)
            writePicture(path + names[i], 40 + 10 * i, 30, 0x102030u * (i + 1));
        return path;
    }
    BrowserWorkspace& browser() { return *window_->browser(); }
    PicShow& show() { return *window_->browser()->picShow(); }
    // Empty while the show has no picture, before its first tick and after it has ended.
    QString shownEntry() { return QFileInfo(show().shownName()).fileName(); }
    QString openEntry() { return QFileInfo(window_->document().PictureFileName()).fileName(); }

    // One tick of the show's timer; the transition runs to its end by the test's clock.
    void tick() {
        // Calling the handler directly spares the three-second wait. The picture may not be ready
        // at once, so the next line lets events run until the transition starts.
        browser().TimerTimer();
        QTRY_VERIFY(show().isTransitionRunning());
        // Progress follows elapsed time, not the number of frames drawn, so one jump of 800 ms and
        // a single advanceFrame finish the transition.
        now_ += 800;
        show().advanceFrame();
        QVERIFY(!show().isTransitionRunning());
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        TavelinApplication::installPolishTranslations();
    }
    void init() {
        window_ = new TfGlowny;
        QVERIFY(showActive(window_));
        now_ = 0;
        // The lambda reads now_ through this at each call, so a later change to now_ reaches the
        // show without setting the clock again.
        show().setClock([this] { return now_; });
    }
    void cleanup() {
        window_->document().setModified(false);
        delete window_;
        window_ = nullptr;
    }

    void listsTheFolderPicturesSortedAndSubFoldersOpenNothing() {
        const QString path = folder("mixed");
        // The names alone decide what is listed: these files are empty, yet a.JPG, b.jpeg and
        // c.tif appear, while e.txt and d.tiff do not. B2.png has to be a real picture because it
        // is opened below.
        for (const char* name : {"e.txt", "d.tiff", "c.tif", "b.jpeg", "a.JPG"})
            writeFile(path + name);
        writePicture(path + "B2.png", 8, 8, 0x00ff00);
        // A folder with a picture's extension is listed like a file, which gives the test an entry
        // that cannot be opened.
        QDir().mkpath(path + "x.jpg");
        QVERIFY(window_->OtworzPlik(path + "B2.png", true, true));
        QCOMPARE(window_->browser()->BrowserFolder(), QDir::toNativeSeparators(path));
        QCOMPARE(entries(window_->ListaRysunkow()),
                 (QStringList{"a.JPG", "b.jpeg", "B2.png", "c.tif", "x.jpg"}));
        QCOMPARE(window_->ListaRysunkow()->currentItem()->text(), QString("B2.png"));

        // Choosing the sub-folder opens nothing and asks nothing.
        ModalAnswerer answerer([](QWidget* modal) { modal->close(); });
        window_->action("acNarzedziePrzegladarka")->trigger();
        QCOMPARE(window_->PC2()->currentWidget(), window_->tsPreview());
        QVERIFY(window_->isFittedLayout());
        // Row 4 is x.jpg, the last of the five entries. The document must stay on B2.png, and an
        // unexpected dialog would be closed and counted instead of holding up the test.
        window_->ListaRysunkow()->setCurrentRow(4);
        QCOMPARE(openEntry(), QString("B2.png"));
        QCOMPARE(answerer.count, 0);
    }

    // The list follows the folder while it is shown and marks the open picture, however
    // it was opened; reloading reads the folder at once.
    void theListFollowsTheFolderAndTheOpenPicture() {
        const QString path = pictureFolder(1);
        QListWidget* list = window_->ListaRysunkow();
        QVERIFY(window_->OtworzPlik(path + "A.png", true, true));
        QVERIFY(!window_->action("acPokazSlajdow")->isEnabled());
        writePicture(path + "C.png", 8, 8, 0);
        writePicture(path + "b.png", 8, 8, 0);
        // The change reaches the list through the event loop some time after the files are
        // written, so the comparison is retried until it holds.
        QTRY_COMPARE(entries(list), (QStringList{"A.png", "b.png", "C.png"}));
        QCOMPARE(list->currentItem()->text(), QString("A.png"));
        QVERIFY(window_->action("acPokazSlajdow")->isEnabled());
        QVERIFY(window_->OtworzPlik(path + "b.png", true, true));
        QCOMPARE(list->currentItem()->text(), QString("b.png"));
        QVERIFY(list->currentItem()->isSelected());
        QFile::remove(path + "A.png");
        QTRY_COMPARE(entries(list), (QStringList{"b.png", "C.png"}));
        QCOMPARE(list->currentItem()->text(), QString("b.png"));

        writePicture(path + "a2.png", 8, 8, 0);
        // No events run between writing a2.png and this trigger, and the comparison after it is
        // not retried, so the list must be read again inside the action itself.
        window_->action("acWczytajPonownie")->trigger(); // before the watcher tells
        QCOMPARE(entries(list), (QStringList{"a2.png", "b.png", "C.png"}));
        QCOMPARE(list->currentItem()->text(), QString("b.png"));

        const QString other = folder("other");
        writePicture(other + "z.png", 8, 8, 0);
        QVERIFY(window_->OtworzPlik(other + "z.png", true, true));
        QCOMPARE(entries(list), QStringList{"z.png"});
        writePicture(path + "d.png", 8, 8, 0); // the folder left is no longer watched
        // Nothing is expected to happen, so there is no condition to wait for. Three settling
        // times give a refresh caused by d.png the chance to show up wrongly in the list.
        QTest::qWait(3 * BrowserWorkspace::SettleMs);
        QCOMPARE(entries(list), QStringList{"z.png"});
        // Going back to the first folder reads it anew, so d.png, written while the other folder
        // was listed, now appears.
        QVERIFY(window_->OtworzPlik(path + "C.png", true, true));
        QCOMPARE(entries(list), (QStringList{"a2.png", "b.png", "C.png", "d.png"}));
        QCOMPARE(list->currentItem()->text(), QString("C.png"));
    }

    void clickingAnEntryOpensIt() {
        const QString path = pictureFolder();
        QVERIFY(window_->OtworzPlik(path + "A.png", true, true));
        window_->action("acNarzedziePrzegladarka")->trigger();
        QListWidget* list = window_->ListaRysunkow();
        // Item rectangles are in the viewport's coordinates, so the click must go to the viewport
        // and not to the list itself. Index 2 is C.png, whose width is 40 + 10 * 2 = 60.
        const QRect second = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(openEntry(), QString("C.png"));
        QCOMPARE(window_->statusText(1), QString("60 x 30"));
    }

    // Values must follow the order and types of the columns, hence the casts of the keys to int.
    // With A.png, b.png and C.png listed, the first two rows wrap round the ends and the others
    // take a plain step.
    void spaceAndBackspaceWrapInTheBrowserTool_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("inList");
        QTest::newRow("next from the last") << "C.png" << int(Qt::Key_Space) << "A.png" << false;
        QTest::newRow("previous from the first")
            << "A.png" << int(Qt::Key_Backspace) << "C.png" << false;
        QTest::newRow("next") << "A.png" << int(Qt::Key_Space) << "b.png" << false;
        QTest::newRow("previous") << "C.png" << int(Qt::Key_Backspace) << "b.png" << false;
        QTest::newRow("next, the list focused") << "A.png" << int(Qt::Key_Space) << "b.png" << true;
    }
    void spaceAndBackspaceWrapInTheBrowserTool() {
        QFETCH(QString, open);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QFETCH(bool, inList);
        const QString path = pictureFolder();
        QVERIFY(window_->OtworzPlik(path + open, true, true));
        window_->action("acNarzedziePrzegladarka")->trigger();
        QCOMPARE(window_->ToolMode(), TfGlowny::ToolBrowser);
        QWidget* target = window_;
        if (inList) {
            // With the focus in the list the key arrives there first, and the list has key
            // handling of its own. The step must still happen, just as when the window gets the
            // key.
            window_->ListaRysunkow()->setFocus();
            target = window_->ListaRysunkow();
        }
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(openEntry(), expected);
        QCOMPARE(window_->ListaRysunkow()->currentItem()->text(), expected);
    }

    void spaceAndBackspaceDoNothingOutsideTheBrowserTool() {
        const QString path = pictureFolder();
        // b.png is in the middle, so a step in either direction would change the open picture and
        // be noticed.
        QVERIFY(window_->OtworzPlik(path + "b.png", true, true));
        window_->action("acNarzedzieCiecie")->trigger();
        QCOMPARE(window_->ToolMode(), TfGlowny::ToolCut);
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Backspace}) {
            QTest::keyClick(window_, key);
            QCOMPARE(openEntry(), QString("b.png"));
        }
    }

    void fewerThanTwoPicturesDisableTheShowAndTheSteps() {
        const QString path = pictureFolder(1);
        QVERIFY(window_->OtworzPlik(path + "A.png", true, true));
        window_->acUsunCieciaUpdate();
        for (QAction* command : {window_->action("acPokazSlajdow"), window_->action("acNextPhoto"),
                                 window_->action("acPrevPhoto")})
            QVERIFY(!command->isEnabled());
        // The shortcut is tried as well as the enabled state, since a show must not start by that
        // way either.
        QTest::keyClick(window_, Qt::Key_F10);
        QVERIFY(!browser().isShowRunning());
    }

    void aShowFollowsTheListAndEscapeOpensThePictureThatWouldComeNext() {
        const QString path = pictureFolder();
        QVERIFY(window_->OtworzPlik(path + "A.png", true, true));
        QTest::keyClick(window_, Qt::Key_F10);
        QVERIFY(browser().isShowRunning());
        QVERIFY(show().isVisible());
        QVERIFY(show().windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(show().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(show().geometry(), QGuiApplication::primaryScreen()->geometry());
        // From ToolNone the show switched the browser tool on.
        QCOMPARE(window_->ToolMode(), TfGlowny::ToolBrowser);
        // Black until the first tick.
        QCOMPARE(show().shownName(), QString());
        QVERIFY(browser().timer()->isActive());
        QCOMPARE(browser().timer()->interval(), 3000);

        QStringList shown;
        // Five ticks over three pictures pass the end of the list once. The first tick shows
        // A.png, the picture that was open, and not the one after it.
        for (int i = 0; i < 5; ++i) {
            tick();
            shown << shownEntry();
        }
        QCOMPARE(shown, (QStringList{"A.png", "b.png", "C.png", "A.png", "b.png"}));

        // Mouse clicks are ignored; F10 during a show does nothing.
        const int position = window_->ListaRysunkow()->currentRow();
        QTest::mouseClick(&show(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(&show(), Qt::Key_F10);
        QVERIFY(browser().isShowRunning());
        QCOMPARE(window_->ListaRysunkow()->currentRow(), position);
        QCOMPARE(shownEntry(), QString("b.png"));

        QTest::keyClick(&show(), Qt::Key_Escape);
        QVERIFY(!browser().isShowRunning());
        QVERIFY(!show().isVisible());
        QVERIFY(!browser().timer()->isActive());
        // The last picture shown was b.png, so C.png was due next and becomes the open one.
        QCOMPARE(openEntry(), QString("C.png"));
        QCOMPARE(show().shownName(), QString()); // the show let go of its pictures
    }

    void keysThatTypeACharacterEndTheShow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("letter") << int(Qt::Key_Q) << true;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << false;
        QTest::newRow("arrow") << int(Qt::Key_Left) << false;
        QTest::newRow("Space runs its command") << int(Qt::Key_Space) << false;
    }
    // No tick has run when the key is pressed, so A.png is still the picture due next. Ending the
    // show here therefore leaves A.png open.
    void keysThatTypeACharacterEndTheShow() {
        QFETCH(int, key);
        QFETCH(bool, ends);
        const QString path = pictureFolder();
        QVERIFY(window_->OtworzPlik(path + "A.png", true, true));
        window_->action("acPokazSlajdow")->trigger();
        QTest::keyClick(&show(), Qt::Key(key));
        QCOMPARE(browser().isShowRunning(), !ends);
        // Space is the browser's next picture: the main window behind the show moves on.
        QCOMPARE(openEntry(), QString(key == Qt::Key_Space ? "b.png" : "A.png"));
    }

    void theTransitionSkipsLateFramesAndTheTimerCountsFromItsStart() {
        const QString path = pictureFolder(2);
        QVERIFY(window_->OtworzPlik(path + "A.png", true, true));
        window_->action("acPokazSlajdow")->trigger();
        // Stopped by hand so that finding the timer active further down proves that the start of
        // the transition set it going again.
        browser().timer()->stop();
        browser().TimerTimer();
        QTRY_VERIFY(show().isTransitionRunning());
        QCOMPARE(show().progress(), 4);
        QVERIFY(browser().timer()->isActive()); // restarted by the transition's start
        now_ += 95;                             // drawing fell behind by two frames
        show().advanceFrame();
        // The expected values fit a start at 4 and a gain of 4 for each full 30 ms. After 95 ms
        // three steps have passed, 4 + 3 * 4 = 16; after 125 ms four have, giving 20. The missed
        // frames are jumped over, not drawn late.
        QCOMPARE(show().progress(), 16);
        now_ += 30;
        show().advanceFrame();
        QCOMPARE(show().progress(), 20);
        // The next tick cuts a running transition short.
        QTRY_VERIFY(show().hasLoadedPicture());
        // The wait above ensures the following picture is already loaded, so this tick can switch
        // to b.png at once and the checks need no retry. Progress is back at 4 because a new
        // transition has begun.
        browser().TimerTimer();
        QCOMPARE(shownEntry(), QString("b.png"));
        QCOMPARE(show().progress(), 4);
    }

    void theShowSkipsWhatItCannotReadWithoutAMessage() {
        const QString path = pictureFolder(2);
        // Both unreadable entries sort after b.png, so the show meets them on its way back to
        // A.png. It must pass over both within one tick, because tick waits for a transition to
        // start each time.
        writeFile(path + "broken.png", "not a picture");
        QDir().mkpath(path + "x.jpg");
        ModalAnswerer answerer([](QWidget* modal) { modal->close(); });
        QVERIFY(window_->OtworzPlik(path + "A.png", true, true));
        window_->action("acPokazSlajdow")->trigger();
        QStringList shown;
        for (int i = 0; i < 4; ++i) {
            tick();
            shown << shownEntry();
        }
        QCOMPARE(shown, (QStringList{"A.png", "b.png", "A.png", "b.png"}));
        QCOMPARE(answerer.count, 0);
        QTest::keyClick(&show(), Qt::Key_Escape);
    }

    void aShowFromTheBrowserToolSwitchesItOffAndShowsAFittedPicture() {
        const QString path = folder("large");
        writePicture(path + "wide.png", 3000, 100, 0xff0000);
        writePicture(path + "small.png", 20, 10, 0x00ff00);
        QVERIFY(window_->OtworzPlik(path + "small.png", true, true));
        window_->action("acNarzedziePrzegladarka")->trigger();
        window_->action("acPokazSlajdow")->trigger();
        // The opposite of a show started from ToolNone, which switches the browser tool on.
        QCOMPARE(window_->ToolMode(), TfGlowny::ToolNone);
        tick();
        QCOMPARE(shownEntry(), QString("small.png"));
        tick();
        QCOMPARE(shownEntry(), QString("wide.png"));
        // Shrunk to the screen's width with its ratio, centred on black.
        const QImage frame = show().grab().toImage();
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // On a 1920 x 1080 screen the 3000 x 100 picture shrinks to 1920 x 64 and covers rows 508
        // to 571. The centre at row 540 is then red, and row 506, two above the picture, is black.
        const int height = qRound(100.0 * screen.width() / 3000);
        QCOMPARE(frame.pixelColor(screen.width() / 2, screen.height() / 2), QColor(Qt::red));
        QCOMPARE(frame.pixelColor(screen.width() / 2, (screen.height() - height) / 2 - 2),
                 QColor(Qt::black));
        QCOMPARE(show().accessibleDescription(), QString("wide.png"));
        QTest::keyClick(&show(), Qt::Key_Escape);
        // wide.png is last in the list, so the picture due next wraps round to small.png.
        QCOMPARE(openEntry(), QString("small.png"));
    }
};

// Supplies main with a QApplication and runs the private slots as tests. The class has Q_OBJECT in
// a source file, so the generated moc code must be included after it.
QTEST_MAIN(BrowserTest)
#include "BrowserTest.moc"
