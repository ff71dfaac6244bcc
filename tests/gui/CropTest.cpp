/*
 * Drives the main window through its actions and through mouse and key events sent straight to its
 * widgets, and checks cropping, copy and paste, resizing and screen capture by their effect on the
 * document, the status texts and the view. Each test gets a new window showing a 60 x 40 picture,
 * made in init and deleted in cleanup, while the temporary folder is shared by the whole run. A
 * ModalAnswerer has to exist before the event that opens a dialog. View and picture coordinates
 * agree only at 100 %, so the tests that zoom convert between them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "gui/config/TavelinApplication.h"
#include "gui/crop/ClipboardPicture.h"
#include "gui/crop/CropRectangle.h"
#include "gui/crop/CropTool.h"
#include "gui/crop/CropWorkspace.h"
#include "gui/crop/TfWielkosc.h"
#include "gui/document/Document.h"
#include "gui/window/FileCommands.h"
#include "gui/document/PictureView.h"
#include "gui/window/TfGlowny.h"
#include "picture/PictureReader.h"
#include "picture/PictureWriter.h"

#include "support/InputEvents.h"
#include "support/ModalAnswerer.h"
#include "support/TestPictures.h"

using namespace tavelin;

namespace {

// A rubber band on the view from one view position to another with the left button.
void drawBand(QWidget* view, QPoint from, QPoint to) {
    // Positions are local to the view. The move names no button of its own but reports the left
    // one as held, the way Qt delivers a drag.
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

Bitmap clipboardPicture() {
    return ClipboardPicture::fromImage(QGuiApplication::clipboard()->image());
}

// Answers a message box with the given button, and cancels any file dialog.
std::function<void(QWidget*)> answerWith(QMessageBox::StandardButton button) {
    return [button](QWidget* modal) {
        // A box that lacks the wanted button is accepted instead, so it closes either way. With
        // the file dialog rejected, a Yes that leads to a request for a name ends without one.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(button) != nullptr ? box->button(button)->click() : box->accept();
        else if (auto* files = qobject_cast<QFileDialog*>(modal))
            files->reject();
    };
}

} // namespace

// Qt Test finds the private slots by name. A test with a _data partner runs once per row, with
// init before and cleanup after each row, so no row sees the window of the one before.
class CropTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TavelinApplication::installPolishTranslations(); }
    // A failed check ends init and Qt Test then skips the test itself, so the tests can take the
    // open picture for granted.
    void init() {
        window_ = new TfGlowny;
        QVERIFY(showActive(window_));
        QVERIFY(folder_.isValid());
        picturePath_ = writePng(folder_.filePath("picture.png"), testPicture(60, 40));
        QVERIFY(window_->OtworzPlik(picturePath_, true, true));
    }
    void cleanup() {
        window_->document().setModified(false);
        delete window_;
        window_ = nullptr;
    }

    void enterCropsToTheRectangleAndReloadBringsThePictureBack() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieKadrowanie")->trigger();
        w.action("acPowieksz")->trigger();
        w.action("acPowieksz")->trigger(); // 200 %
        // ViewScale counts zoom steps from 0 at 100 %: step 1 is 150 %, step 2 is 200 %.
        QCOMPARE(w.viewScaling().ViewScale, 2);
        // At 200 % the drag spans the picture points (40, 25) and (10, 5). Sorting the corners
        // gives a rectangle of 30 x 20 at (10, 5), while the frame widget keeps view units and is
        // twice as large.
        drawBand(w.Image(), {80, 50}, {20, 10}); // drawn up and left
        QVERIFY(w.cropping()->rectangle()->isVisible());
        QCOMPARE(w.cropping()->cropTool().CropRect, QRect(10, 5, 30, 20));
        QCOMPARE(w.cropping()->rectangle()->geometry(), QRect(20, 10, 60, 40));

        // Enter with Shift held must not crop, so the picture keeps its size.
        pressKey(&w, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w.statusText(1), QString("60 x 40"));

        // copyRect takes edges, not a size: left 10, top 5, right 40 and bottom 25 make 30 x 20.
        // The copy is taken before Enter, since the crop replaces WorkBitmap.
        const Bitmap expected = w.document().WorkBitmap.copyRect(10, 5, 40, 25);
        // The cut gives the crop a grid to clear. With Modified set back to false, the later check
        // shows that the crop itself does not count as a project change.
        w.document().addCut(20, 20);
        w.document().setModified(false);
        pressKey(&w, Qt::Key_Return);
        QCOMPARE(w.statusText(1), QString("30 x 20"));
        QVERIFY(samePixels(w.document().WorkBitmap, expected));
        QCOMPARE(w.document().grid().CountX, 0);
        // The crop also returns the view to 100 %, so the view is exactly as large as the new
        // picture.
        QCOMPARE(w.viewScaling().ViewScale, 0);
        QCOMPARE(w.Image()->size(), QSize(30, 20));
        QVERIFY(!w.cropping()->rectangle()->isVisible());
        // The name stays although the pixels now differ from the file, so a reload can bring the
        // whole picture back.
        QCOMPARE(w.document().PictureFileName(), picturePath_);
        QVERIFY(!w.document().Modified());

        pressKey(&w, Qt::Key_Return); // no rectangle: nothing
        QCOMPARE(w.statusText(1), QString("30 x 20"));

        // The cropped picture is not in the file: reloading asks first.
        ModalAnswerer discard(answerWith(QMessageBox::No));
        w.action("acWczytajPonownie")->trigger();
        QCOMPARE(discard.seen, QStringList{QString::fromUtf8(
                                   "Zmiany|Obraz został zmieniony. Czy chcesz zapisać zmiany?")});
        QCOMPARE(w.statusText(1), QString("60 x 40"));
    }

    void aRectangleWithoutSizeMakesNothing() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieKadrowanie")->trigger();
        QGuiApplication::clipboard()->clear();
        // Press and release at one point leave a visible rectangle without width or height. Enter
        // and copy must both do nothing with it, and the clipboard emptied above shows whether
        // copy did.
        drawBand(w.Image(), {10, 10}, {10, 10});
        QVERIFY(w.cropping()->rectangle()->isVisible());
        pressKey(&w, Qt::Key_Return);
        w.action("acKopiujDoSchowka")->trigger();
        QCOMPARE(w.statusText(1), QString("60 x 40"));
        QVERIFY(QGuiApplication::clipboard()->image().isNull());
    }

    void aHandleFollowsThePointerAtTwiceTheSize() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieKadrowanie")->trigger();
        w.action("acPowieksz")->trigger();
        w.action("acPowieksz")->trigger();
        drawBand(w.Image(), {20, 10}, {80, 50});
        // Positions sent to the frame are local to it. It is 60 pixels wide here, so x = 59 is its
        // last column and lies on the right edge.
        QWidget* frame = w.cropping()->rectangle();
        // The right edge, moved 20 screen pixels.
        sendMouse(frame, QEvent::MouseButtonPress, {59, 20}, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(frame->cursor().shape(), Qt::SizeHorCursor);
        sendMouse(frame, QEvent::MouseMove, {79, 20}, Qt::NoButton, Qt::LeftButton);
        sendMouse(frame, QEvent::MouseButtonRelease, {79, 20}, Qt::LeftButton, Qt::NoButton);
        // 20 screen pixels at 200 % are 10 picture pixels, so the width grows from 30 to 40 and
        // the left edge stays.
        QCOMPARE(w.cropping()->cropTool().CropRect, QRect(10, 5, 40, 20));
        QCOMPARE(frame->geometry(), QRect(20, 10, 80, 40));
        // Zooming out keeps it over the same picture area.
        w.action("acPomniejsz")->trigger();
        // At 150 % the picture rectangle (10, 5, 40, 20) gives x 15, y 7.5, width 60 and height 30
        // in the view.
        QCOMPARE(frame->geometry(), QRect(15, 8, 60, 30)); // 7.5 rounds to 8
    }

    void aDoubleClickSavesTheRegionAndTheNextPressOnlyClearsTheMark() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieKadrowanie")->trigger();
        drawBand(w.Image(), {10, 5}, {40, 25});
        const QString target = folder_.filePath("region.png");
        ModalAnswerer answers([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                typeFileName(dialog, target);
            }
        });
        QWidget* frame = w.cropping()->rectangle();
        // A double click: press, release, double click, release; nothing moves.
        sendMouse(frame, QEvent::MouseButtonPress, {15, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(frame, QEvent::MouseButtonRelease, {15, 10}, Qt::LeftButton, Qt::NoButton);
        sendMouse(frame, QEvent::MouseButtonDblClick, {15, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(frame, QEvent::MouseButtonRelease, {15, 10}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(answers.count, 1);
        const Bitmap saved = PictureReader::readFile(QFile::encodeName(target).toStdString());
        QVERIFY(samePixels(saved, w.document().WorkBitmap.copyRect(10, 5, 40, 25)));
        QVERIFY(w.regionSavedMark());

        // While the mark is set, a press only takes it away. The drag within that same press, 10
        // pixels each way, leaves the rectangle where it was.
        sendMouse(frame, QEvent::MouseButtonPress, {15, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(frame, QEvent::MouseMove, {25, 20}, Qt::NoButton, Qt::LeftButton);
        sendMouse(frame, QEvent::MouseButtonRelease, {25, 20}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!w.regionSavedMark());
        QCOMPARE(w.cropping()->cropTool().CropRect, QRect(10, 5, 30, 20));
        // The press after that moves it.
        sendMouse(frame, QEvent::MouseButtonPress, {15, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(frame, QEvent::MouseMove, {25, 20}, Qt::NoButton, Qt::LeftButton);
        sendMouse(frame, QEvent::MouseButtonRelease, {25, 20}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(w.cropping()->cropTool().CropRect, QRect(20, 15, 30, 20));
    }

    void copyTakesTheRectangleOrThePictureAndPasteBringsItBack() {
        TfGlowny& w = *window_;
        const Bitmap original = w.document().WorkBitmap;
        w.action("acKopiujDoSchowka")->trigger();
        // Without a rectangle, copy takes the whole picture.
        QVERIFY(samePixels(clipboardPicture(), original));

        w.action("acNarzedzieKadrowanie")->trigger();
        // The picture ends at x = 60 and y = 40. The copy still has the full 20 x 15, and its last
        // pixel (19, 14) stands for the picture point (69, 44), which lies outside.
        drawBand(w.Image(), {50, 30}, {70, 45}); // partly outside the picture
        w.action("acKopiujDoSchowka")->trigger();
        const Bitmap part = clipboardPicture();
        QCOMPARE(part.width(), 20);
        QCOMPARE(part.height(), 15);
        QCOMPARE(part.pixel(0, 0) & 0xFFFFFF, original.pixel(50, 30) & 0xFFFFFF);
        QCOMPARE(part.pixel(19, 14) & 0xFFFFFF, 0xFFFFFFu); // outside is white

        w.action("acWklejZeSchowka")->trigger();
        // A pasted picture has no file behind it: it carries this fixed name, cannot be saved in
        // place but can be saved under a new name, and a reload leaves it alone.
        QCOMPARE(w.document().PictureFileName(), QString("::memory::"));
        QCOMPARE(w.statusText(3), QString("::memory::"));
        QCOMPARE(w.statusText(1), QString("20 x 15"));
        QVERIFY(samePixels(w.document().WorkBitmap, part));
        QVERIFY(!w.action("acZapisz")->isEnabled());
        QVERIFY(w.action("acZapiszJako")->isEnabled());
        w.action("acWczytajPonownie")->trigger();
        QCOMPARE(w.document().PictureFileName(), QString("::memory::"));
        QCOMPARE(w.statusText(1), QString("20 x 15"));
    }

    void pasteAsksAboutUnsavedProjectChangesFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("Cancel keeps the document") << int(QMessageBox::Cancel) << false;
        // Yes asks for a project file name next. answerWith rejects that dialog, so the changes
        // stay unsaved and the paste is given up.
        QTest::newRow("Yes, then no project name, keeps it") << int(QMessageBox::Yes) << false;
        QTest::newRow("No drops the changes") << int(QMessageBox::No) << true;
    }
    void pasteAsksAboutUnsavedProjectChangesFirst() {
        QFETCH(int, answer);
        QFETCH(bool, pasted);
        TfGlowny& w = *window_;
        QImage clip(7, 5, QImage::Format_RGB32);
        clip.fill(QColor(1, 2, 3));
        QGuiApplication::clipboard()->setImage(clip);
        w.document().addCut(20, 20);
        w.document().setModified(true);
        ModalAnswerer answerer(answerWith(QMessageBox::StandardButton(answer)));
        w.acUsunCieciaUpdate();
        w.action("acWklejZeSchowka")->trigger();
        QVERIFY(answerer.count >= 1);
        QVERIFY(answerer.seen.first().contains(
            QString::fromUtf8("W projekcie wystąpiły zmiany. Czy chcesz je zachować?")));
        QCOMPARE(w.document().PictureFileName() == "::memory::", pasted);
        QCOMPARE(w.statusText(1), pasted ? QString("7 x 5") : QString("60 x 40"));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(7, 5));
        if (!pasted)
            QVERIFY(w.document().grid().CountX > 0);
    }

    void linkedFieldsRoundHalvesAwayFromZero_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("typeWidth");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("other");
        // The other field is the typed value times the picture's ratio: 800 x 768 / 1024 = 600.
        QTest::newRow("1024 x 768, width 800") << QSize(1024, 768) << true << 800 << 600;
        QTest::newRow("1024 x 768, height 300") << QSize(1024, 768) << false << 300 << 400;
        QTest::newRow("4:3, width 500") << QSize(400, 300) << true << 500 << 375;
        QTest::newRow("3:1, width 100") << QSize(300, 100) << true << 100 << 33;
        // 12 x 100 / 800 = 1.5, which becomes 2.
        QTest::newRow("8:1, width 12 gives 1.5") << QSize(800, 100) << true << 12 << 2;
        // 20 x 3000 / 1 would be 60000, but the height stops at 30000.
        QTest::newRow("1:3000 stays within bounds") << QSize(1, 3000) << true << 20 << 30000;
    }
    void linkedFieldsRoundHalvesAwayFromZero() {
        QFETCH(QSize, picture);
        QFETCH(bool, typeWidth);
        QFETCH(int, typed);
        QFETCH(int, other);
        TfWielkosc dialog(picture.width(), picture.height());
        QCOMPARE(dialog.eW->value(), picture.width());
        QCOMPARE(dialog.eH->value(), picture.height());
        (typeWidth ? dialog.eW : dialog.eH)->setValue(typed);
        QCOMPARE((typeWidth ? dialog.eH : dialog.eW)->value(), other);
        // Unlinked, the other field stays.
        dialog.cbProporcje->setChecked(false);
        (typeWidth ? dialog.eW : dialog.eH)->setValue(typed + 1);
        QCOMPARE((typeWidth ? dialog.eH : dialog.eW)->value(), other);
    }

    // From the keyboard: Enter in a field applies what was typed, Escape cancels.
    void enterInAFieldAppliesTheResize_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("tag");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
    }
    void enterInAFieldAppliesTheResize() {
        QFETCH(int, key);
        QFETCH(int, tag);
        TfWielkosc dialog(300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.eW->setFocus();
        // Selecting everything makes the typed 150 replace the 300 instead of being added to it.
        dialog.eW->selectAll();
        QTest::keyClicks(dialog.eW, "150");
        QTest::keyClick(dialog.eW, Qt::Key(key));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Tag, tag);
        // The linked height follows in both rows, 150 x 200 / 300 = 100, even when Escape was
        // pressed. A caller therefore has to go by Tag, 1 for apply and 0 for cancel, and not by
        // the fields.
        QCOMPARE(dialog.eH->value(), 100);
    }

    void resizeAppliesTheFieldsAndABmpSaveHasTwentyFourBits_data() {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("linked") << true << QSize(30, 20);
        QTest::newRow("unlinked") << false << QSize(30, 30);
    }
    void resizeAppliesTheFieldsAndABmpSaveHasTwentyFourBits() {
        QFETCH(bool, linked);
        QFETCH(QSize, expected);
        TfGlowny& w = *window_;
        w.action("acPowieksz")->trigger();
        w.document().addCut(20, 20);
        ModalAnswerer answerer([linked](QWidget* modal) {
            auto* dialog = qobject_cast<TfWielkosc*>(modal);
            if (dialog == nullptr)
                return;
            // The link is set before the values. With it still on, entering the height 30 would
            // pull the width of this 60 x 40 picture to 45.
            dialog->cbProporcje->setChecked(linked);
            dialog->eW->setValue(30);
            if (!linked)
                dialog->eH->setValue(30);
            dialog->TBXButton1->click();
        });
        w.action("acWielkosc")->trigger();
        QCOMPARE(answerer.count, 1);
        QCOMPARE(w.statusText(1), QString("%1 x %2").arg(expected.width()).arg(expected.height()));
        QCOMPARE(QSize(w.document().WorkBitmap.width(), w.document().WorkBitmap.height()),
                 expected);
        QCOMPARE(w.document().grid().CountX, 0);
        // Unlike a crop, a resize keeps the zoom step, so at 150 % a 30 x 20 picture takes 45 x 30
        // in the view.
        QCOMPARE(w.viewScaling().ViewScale, 1);
        QCOMPARE(w.Image()->size(), expected * 1.5);
        QCOMPARE(w.document().PictureFileName(), picturePath_);

        const QString bmp = folder_.filePath("resized.bmp");
        w.files()->SavePictureFile(bmp);
        QFile file(bmp);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // In a BMP file the bits per pixel are a 16-bit little-endian field at byte 28, after 14
        // bytes of file header and 14 of the info header. Its low byte is compared.
        const QByteArray header = file.read(30);
        QCOMPARE(int(header[28]), 24);
    }

    void cancellingTheResizeChangesNothing() {
        TfGlowny& w = *window_;
        const Bitmap before = w.document().WorkBitmap;
        ModalAnswerer answerer([](QWidget* modal) {
            if (auto* dialog = qobject_cast<TfWielkosc*>(modal)) {
                dialog->eW->setValue(10);
                dialog->TBXButton2->click();
            }
        });
        w.action("acWielkosc")->trigger();
        QCOMPARE(answerer.count, 1);
        QVERIFY(w.document().WorkBitmap == before);
    }

    void screenCaptureHoldsWhatWasOnTheScreenButNeverTheMainWindow() {
        TfGlowny& w = *window_;
        // The main window shows a picture of one colour, another window a second colour.
        Bitmap green(200, 200);
        green.fill(0x0000FF00);
        QVERIFY(w.OtworzPlik(writePng(folder_.filePath("green.png"), green), true, true));
        QPixmap magenta(120, 80);
        magenta.fill(QColor(255, 0, 255));
        QLabel other;
        other.setPixmap(magenta);
        other.setGeometry(40, 40, 120, 80);
        other.show();
        // The second window must be on the screen before the capture, because its colour is what
        // proves that real screen content was taken.
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QGuiApplication::clipboard()->clear();
        w.acUsunCieciaUpdate();

        // Should the capture be refused, OK closes the message and the count check below fails,
        // instead of the box waiting for an answer.
        ModalAnswerer answerer(answerWith(QMessageBox::Ok));
        w.cropping()->captureDelayMilliseconds = 300;
        w.action("acWklejZrzut")->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(answerer.count, 0);
        QCOMPARE(w.document().PictureFileName(), QString("::memory::"));
        // The capture is in device pixels, so the logical screen size is multiplied by the pixel
        // ratio.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size() *
                             QGuiApplication::primaryScreen()->devicePixelRatio();
        QCOMPARE(QSize(w.document().WorkBitmap.width(), w.document().WorkBitmap.height()), screen);
        int magentaPixels = 0;
        int greenPixels = 0;
        for (int y = 0; y < w.document().WorkBitmap.height(); ++y)
            for (int x = 0; x < w.document().WorkBitmap.width(); ++x) {
                const std::uint32_t pixel = w.document().WorkBitmap.pixel(x, y) & 0xFFFFFF;
                magentaPixels += pixel == 0xFF00FF;
                greenPixels += pixel == 0x00FF00;
            }
        // The label covers 120 x 80 = 9600 logical pixels, so asking for more than 1000 leaves
        // room for parts being covered. Green, the main window's colour, has to be absent
        // altogether.
        QVERIFY(magentaPixels > 1000);
        QCOMPARE(greenPixels, 0);
    }

    void aRefusedScreenCaptureSaysSoAndKeepsTheDocument() {
        TfGlowny& w = *window_;
        // A null image from grabScreen means that the system refused the capture. The window must
        // be visible afterwards and the document unchanged.
        w.cropping()->grabScreen = [] { return QImage(); };
        w.cropping()->captureDelayMilliseconds = 0;
        ModalAnswerer answerer(answerWith(QMessageBox::Ok));
        w.action("acWklejZrzut")->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(answerer.count, 1);
        QCOMPARE(answerer.seen.first(),
                 QString::fromUtf8("Tavelin|Nie można wykonać zrzutu ekranu: system nie "
                                   "udostępnia programom obrazu ekranu."));
        QCOMPARE(w.document().PictureFileName(), picturePath_);
        QCOMPARE(w.statusText(1), QString("60 x 40"));
    }

private:
    TfGlowny* window_ = nullptr;
    // Lives as long as the test object, and its files are removed with it.
    QTemporaryDir folder_;
    QString picturePath_;
};

QTEST_MAIN(CropTest)
#include "CropTest.moc"
