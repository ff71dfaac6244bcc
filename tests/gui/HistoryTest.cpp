/*
 * Tests undo, redo and the questions asked on closing, by driving the main window much as a user
 * would: through its actions, keys, mouse events on the picture and the fields of the panels.
 * init() writes a fresh picture into a folder shared by the tests and opens it in a new window;
 * cleanup() deletes the window and the project file. The earlier tests make a few edits, step back
 * and forth through the history and compare grid, pixels, settings and panels on the way. The
 * later ones also check which dialogs appeared, in what order, and what the files on disk hold
 * afterwards.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/config/TavelinApplication.h"
#include "gui/crop/CropTool.h"
#include "gui/crop/CropWorkspace.h"
#include "gui/document/Document.h"
#include "gui/document/PictureView.h"
#include "gui/window/TfGlowny.h"
#include "gui/effects/TfEfekty.h"
#include "picture/PictureReader.h"
#include "picture/PictureWriter.h"
#include "gui/slicing/AreaPanel.h"
#include "gui/slicing/ColorPalette.h"
#include "gui/slicing/LinePanel.h"
#include "gui/slicing/OverlayColors.h"
#include "gui/slicing/PagePanel.h"
#include "gui/slicing/ProjectCommands.h"
#include "gui/slicing/SlicingWorkspace.h"
#include "slicing/WinColor.h"

#include "support/InputEvents.h"
#include "support/ModalAnswerer.h"
#include "support/TestPictures.h"

using namespace tavelin;

namespace {

// Written as title, a bar and the text, the form in which ModalAnswerer lists the dialogs it has
// seen.
const char* const pictureQuestion = "Zmiany|Obraz został zmieniony. Czy chcesz zapisać zmiany?";
const char* const projectQuestion = "Zmiany|W projekcie wystąpiły zmiany. Czy chcesz je zachować?";

// Gives an empty array for a file that cannot be opened, so a caller comparing two readings should
// first know that one of them is not empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TavelinApplication::installPolishTranslations(); }
    void init() {
        QVERIFY(folder_.isValid());
        // The file is written anew for each test, as some tests save an effect over it.
        original_ = testPicture(60, 40);
        path_ = folder_.filePath("picture.png");
        PictureWriter::writePng(original_.view(), QFile::encodeName(path_).toStdString());
        window_ = new TfGlowny;
        // The window must be active for key presses to reach its shortcuts.
        QVERIFY(showActive(window_));
        QVERIFY(window_->OtworzPlik(path_, true, true));
    }
    void cleanup() {
        delete window_;
        window_ = nullptr;
        // The next test opens the picture without a project.
        QFile::remove(folder_.filePath("picture.cbc"));
    }

    void cropThenUndoGivesBackThePictureAndTheGrid() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        w.document().addCut(20, 20);
        // A copy, so the later edits leave it as the state to come back to.
        const TTabela grid = w.document().grid();
        QVERIFY(w.document().Modified());
        cropTo(QRect(10, 5, 30, 20));
        QCOMPARE(w.document().WorkBitmap.width(), 30);
        QCOMPARE(w.document().grid().CountX, 0);
        // Brings the enabled state of the actions up to date before it is read.
        w.acUsunCieciaUpdate();
        QVERIFY(w.action("acCofnij")->isEnabled());
        QVERIFY(!w.action("acPonow")->isEnabled());

        // The crop is one step: pixels, grid, view size and status text come back together.
        pressKey(&w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(samePixels(w.document().WorkBitmap, original_));
        QCOMPARE(w.document().grid().CountX, grid.CountX);
        QCOMPARE(w.document().grid().CutsX, grid.CutsX);
        QCOMPARE(w.document().grid().CutsY, grid.CutsY);
        QCOMPARE(w.Image()->zoomedSize(), QSize(60, 40));
        QCOMPARE(w.statusText(1), QString("60 x 40"));

        // Ctrl+Shift+Z repeats the crop; further down Ctrl+Y repeats the cut, so both keys serve
        // for redo.
        pressKey(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.document().WorkBitmap.width(), 30);
        QCOMPARE(w.document().grid().CountX, 0);
        // The first of these two takes back the crop again, the second the cut under it.
        pressKey(&w, Qt::Key_Z, Qt::ControlModifier);
        // Undoing the cut reaches the state the picture was opened in.
        pressKey(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.document().grid().CountX, 0);
        // Modified() goes by the state reached, not by whether edits were made, and the redo sets
        // it again.
        QVERIFY(!w.document().Modified());
        w.acUsunCieciaUpdate();
        QVERIFY(!w.action("acCofnij")->isEnabled());
        pressKey(&w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w.document().grid().CountX, grid.CountX);
        QVERIFY(w.document().Modified());
    }

    void undoingAPageEditAfterACropKeepsTheCropsBackground() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        // Three states are told apart here: the background as opened, the one the crop chose, and
        // the page format set after it. Undoing the format must not bring back the opened
        // background, which belongs to the crop's step.
        const std::uint32_t opened = page.settings().background;
        cropTo(QRect(10, 5, 30, 20));
        const std::uint32_t cropped = page.settings().background;
        QVERIFY(cropped != opened); // the crop's edges give another background
        w.action("acNarzedzieCiecie")->trigger();
        page.cbFormat->setCurrentIndex(1);

        w.action("acCofnij")->trigger();
        QCOMPARE(page.settings().pageFormat, 0);
        QCOMPARE(page.settings().background, cropped);
        w.action("acCofnij")->trigger();
        QCOMPARE(page.settings().background, opened);
        // Redo brings back the picture and the background of the crop in one go.
        w.action("acPonow")->trigger();
        QCOMPARE(w.document().WorkBitmap.width(), 30);
        QCOMPARE(page.settings().background, cropped);
    }

    void undoingACropGivesBackTheGridColours() {
        TfGlowny& w = *window_;
        OverlayColors& colors = *w.slicing()->colors();
        // Colours the automatic choice never makes: green lines, a blue selection.
        const std::uint32_t green = WinColor::fromRgb(0, 128, 0);
        const std::uint32_t blue = WinColor::fromRgb(0, 0, 255);
        // The crop replaces colours chosen by hand, so its step has to remember both of them.
        colors.setColors(green, blue);
        cropTo(QRect(10, 5, 30, 20));
        const std::uint32_t croppedLine = colors.line();
        QVERIFY(croppedLine != green);

        w.action("acCofnij")->trigger();
        QCOMPARE(colors.line(), green);
        QCOMPARE(colors.selection(), blue);
        w.action("acPonow")->trigger();
        QCOMPARE(colors.line(), croppedLine);
    }

    void aDragAndARunOfNudgesAreOneStepEach() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        // A right click makes a cut at (30, 20): the frame and two inner lines.
        click({30, 20}, Qt::RightButton);
        QVERIFY(w.document().grid().CountX >= 2);
        // Lines are counted from 1, so 0 is free to mean that none was found. The index holds
        // during the drag, since the line moves between its neighbours without changing places.
        int line = 0;
        for (int i = 1; i <= w.document().grid().CountX; ++i)
            if (w.document().grid().CutsX[i] == 30)
                line = i;
        QVERIFY(line > 0);
        // A drag of that line in three moves.
        sendMouse(w.Image(), QEvent::MouseMove, {30, 10}, Qt::NoButton, Qt::NoButton);
        // Press at 30 and release at 40: the moves to 33 and 36 on the way must not become steps
        // of their own.
        sendMouse(w.Image(), QEvent::MouseButtonPress, {30, 10}, Qt::LeftButton, Qt::LeftButton);
        for (int x : {33, 36, 40})
            sendMouse(w.Image(), QEvent::MouseMove, {x, 10}, Qt::NoButton, Qt::LeftButton);
        sendMouse(w.Image(), QEvent::MouseButtonRelease, {40, 10}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(w.document().grid().CutsX[line], 40);
        // The line stays selected: three nudges to the right.
        QCOMPARE(w.document().selection().HitKind, HitVertical);
        // Each key press moves the line by 1, from 40 to 43.
        for (int i = 0; i < 3; ++i)
            pressKey(&w, Qt::Key_Right);
        QCOMPARE(w.document().grid().CutsX[line], 43);

        // Back through the nudges (43 to 40), the drag (40 to 30) and the cut, after which no grid
        // is left.
        w.action("acCofnij")->trigger();
        QCOMPARE(w.document().grid().CutsX[line], 40);
        w.action("acCofnij")->trigger();
        QCOMPARE(w.document().grid().CutsX[line], 30);
        w.action("acCofnij")->trigger();
        QCOMPARE(w.document().grid().CountX, 0);
        w.action("acPonow")->trigger();
        w.action("acPonow")->trigger();
        w.action("acPonow")->trigger();
        QCOMPARE(w.document().grid().CutsX[line], 43);
    }

    void aTypedLinePositionIsClampedByTheGuard() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        // Lines x 0, 30, 45, 59; the second cut's y snaps onto 20.
        click({30, 20}, Qt::RightButton);
        click({45, 20}, Qt::RightButton);
        // Counted after both cuts, so the click on lines that exist already and the typing can be
        // measured against it.
        const std::size_t steps = w.document().history().undoCount();
        click({45, 20}, Qt::RightButton); // on lines only: nothing to undo
        QCOMPARE(w.document().history().undoCount(), steps);

        LinePanel& linePanel = *w.slicing()->panel()->gbLinia;
        QSpinBox& field = *linePanel.sePozycjaLinii;
        QVERIFY(!linePanel.isVisible());
        // y = 10 keeps clear of the line at 20, so only the vertical line is hit.
        click({30, 10}, Qt::LeftButton);
        QCOMPARE(w.document().selection().HitKind, HitVertical);
        const int line = w.document().selection().HitCol;
        QVERIFY(linePanel.isVisible());
        QVERIFY(!w.slicing()->panel()->gbObszar->isVisible());
        QCOMPARE(field.value(), 30);

        // Selecting everything first makes the digits replace the old value; Return then commits
        // what was typed.
        const auto type = [&field](const QString& text) {
            field.setFocus();
            field.selectAll();
            QTest::keyClicks(&field, text);
            QTest::keyClick(&field, Qt::Key_Return);
        };
        // The limit is one pixel short of the neighbour: 45 - 1 = 44. Further down, 0 meets the
        // frame line at 0 and becomes 1.
        type("50"); // past the next line at 45
        QCOMPARE(w.document().grid().CutsX[line], 44);
        QCOMPARE(field.value(), 44);
        // Delete in the field edits the field, not the grid.
        QTest::keyClick(&field, Qt::Key_Delete);
        // Nothing to restore means that the key did not delete the selected line.
        QVERIFY(!w.document().grid().CanRestoreLine(w.document().selection()));
        type("0"); // onto the frame line
        QCOMPARE(w.document().grid().CutsX[line], 1);
        QCOMPARE(field.value(), 1);

        // The typed positions of one line are one step.
        w.action("acCofnij")->trigger();
        QCOMPARE(w.document().grid().CutsX[line], 30);
        // 50 and 0 were both typed after the count was taken, and one undo has removed them.
        QCOMPARE(w.document().history().undoCount(), steps);
    }

    void anAreasOptionsComeBackStepByStep() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        click({30, 20}, Qt::RightButton);
        click({10, 10}, Qt::LeftButton);
        QCOMPARE(w.document().selection().HitKind, HitArea);
        AreaPanel& area = *w.slicing()->panel()->gbObszar;
        QVERIFY(area.isVisible());
        // A reference into the document: the undos and redos are expected to change this same
        // record, and it is read after each of them without fetching it again.
        const TOpis& record = *w.document().selectedAreaOptions();
        // Four fields are edited in the order file name, address, title, check box, but they make
        // three steps, because address and title share one.
        QTest::keyClicks(area.eNazwaPliku, "logo");
        QTest::keyClicks(area.eOdnosnik, "index.htm");
        QTest::keyClicks(area.eTytul, "Start");
        area.cbNieGeneruj->click();
        QCOMPARE(record.FileName, std::string("logo"));
        QVERIFY(record.NoImage);

        w.action("acCofnij")->trigger();
        QVERIFY(!record.NoImage);
        QCOMPARE(record.Texts->Title, std::string("Start"));
        // The address and the title were typed into the texts of one area: one step.
        w.action("acCofnij")->trigger();
        QVERIFY(record.Texts->Link.empty());
        QVERIFY(record.Texts->Title.empty());
        QCOMPARE(record.FileName, std::string("logo"));
        // The panel has to follow the record, or the next edit would start from an old text.
        QCOMPARE(area.eNazwaPliku->text(), QString("logo"));
        w.action("acCofnij")->trigger();
        QVERIFY(record.FileName.empty());
        QVERIFY(area.eNazwaPliku->text().isEmpty());
        w.action("acPonow")->trigger();
        w.action("acPonow")->trigger();
        w.action("acPonow")->trigger();
        QCOMPARE(record.FileName, std::string("logo"));
        QCOMPARE(record.Texts->Link, std::string("index.htm"));
        QVERIFY(record.NoImage);
        QVERIFY(area.cbNieGeneruj->isChecked());
    }

    void pageSettingsAndTheirLayoutComeBack() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        PagePanel& page = *w.slicing()->panel();
        QVERIFY(page.gbDIV->isChecked());
        // Two steps, first the layout and then the option. The option starts out checked, so the
        // click clears it.
        page.gbTABLE->click();
        page.cbSzerokosc->click();
        QVERIFY(w.document().Modified());
        QVERIFY(!page.cbSzerokosc->isChecked());
        w.acUsunCieciaUpdate(); // as the release of the button does
        // trigger() does nothing on a disabled action, so the state of acCofnij has to be current
        // by now.
        w.action("acCofnij")->trigger();
        QVERIFY(page.gbTABLE->isChecked());
        QVERIFY(page.cbSzerokosc->isChecked());
        w.action("acCofnij")->trigger();
        QVERIFY(page.gbDIV->isChecked());
        QVERIFY(!page.cbSzerokosc->isEnabled()); // the TABLE options follow the layout
        QVERIFY(!w.document().Modified());
        w.action("acPonow")->trigger();
        QVERIFY(page.gbTABLE->isChecked());
        QVERIFY(w.document().Modified());
    }

    // A run of arrow steps of the page's quality is one step; any other edit ends the run.
    void aRunOfStepsOfThePageQualityIsOneStep() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        PagePanel& page = *w.slicing()->panel();
        // Down three, a change of layout, down once more: the value is start - 3, then start - 4.
        // The layout change keeps the two runs apart, so the undos give start - 3, then the DIV
        // layout, then start.
        const int start = page.seJakosc->value();
        for (int i = 0; i < 3; ++i)
            page.seJakosc->stepBy(-1);
        page.gbTABLE->click();
        page.seJakosc->stepBy(-1);
        QCOMPARE(page.seJakosc->value(), start - 4);
        w.acUsunCieciaUpdate();
        w.action("acCofnij")->trigger();
        QCOMPARE(page.seJakosc->value(), start - 3);
        w.action("acCofnij")->trigger();
        // This step holds the layout alone; the quality stays where the first run left it.
        QVERIFY(page.gbDIV->isChecked());
        QCOMPARE(page.seJakosc->value(), start - 3);
        w.action("acCofnij")->trigger();
        QCOMPARE(page.seJakosc->value(), start);
        QVERIFY(!w.document().Modified());
        QVERIFY(!w.action("acCofnij")->isEnabled());
    }

    // Page settings changed through the document, as the page options will be, show in
    // the panel and undo like the panel's own edits.
    void thePanelFollowsPageSettingsChangedThroughTheDocument() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        PagePanel& page = *w.slicing()->panel();
        // A copy is changed and handed back whole, so layout and width option become one step and
        // one undo takes back both.
        PageSettings settings = w.document().pageSettings();
        settings.layout = PageSettings::Layout::Table;
        settings.cellWidth = false;
        w.document().editPageSettings(settings);
        QVERIFY(page.gbTABLE->isChecked());
        QVERIFY(page.cbSzerokosc->isEnabled());
        QVERIFY(!page.cbSzerokosc->isChecked());
        QCOMPARE(page.settings(), settings);
        QVERIFY(w.document().Modified());
        w.acUsunCieciaUpdate();
        w.action("acCofnij")->trigger();
        QVERIFY(page.gbDIV->isChecked());
        QVERIFY(!page.cbSzerokosc->isEnabled());
        QVERIFY(!w.document().Modified());
    }

    void aClickThatChangesNoPageSettingIsNoStepAndKeepsTheRedo() {
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        PagePanel& page = *w.slicing()->panel();
        page.gbDIV->click(); // the layout already chosen
        w.acUsunCieciaUpdate();
        QVERIFY(!w.action("acCofnij")->isEnabled());

        page.gbTABLE->click();
        w.acUsunCieciaUpdate(); // as the release of the button does
        // From here there is a step to redo. A click recorded as a new step would throw it away.
        w.action("acCofnij")->trigger();
        page.gbDIV->click();
        w.acUsunCieciaUpdate();
        QVERIFY(w.action("acPonow")->isEnabled());
        w.action("acPonow")->trigger();
        QVERIFY(page.gbTABLE->isChecked());
    }

    void anEffectOnASavedPictureAsksBeforeClosing_data() {
        // The button pressed, whether the window then closes, and whether the file holds the
        // negative afterwards.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("fileHasTheEffect");
        QTest::newRow("Tak saves and closes") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("Nie closes without saving") << int(QMessageBox::No) << true << false;
        QTest::newRow("Anuluj keeps the window") << int(QMessageBox::Cancel) << false << false;
    }
    void anEffectOnASavedPictureAsksBeforeClosing() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, fileHasTheEffect);
        TfGlowny& w = *window_;
        // One function answers both dialogs: the effect's first, then the question raised by
        // close().
        ModalAnswerer answers([answer](QWidget* modal) {
            if (auto* effect = qobject_cast<TfEfekty*>(modal)) {
                effect->tbA->setValue(1);
                effect->TBXButton1->click();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::StandardButton(answer))->click();
        });
        w.findChild<QAction*>("mnEfekt4")->trigger(); // "Negatyw"
        const Bitmap effected = w.document().WorkBitmap;
        QVERIFY(!samePixels(effected, original_));
        // The effect is no change of the project, yet closing asks, because changes of the picture
        // are tracked separately.
        QVERIFY(!w.document().Modified());

        QCOMPARE(w.close(), closes);
        QCOMPARE(answers.seen, (QStringList{"Negatyw|", QString::fromUtf8(pictureQuestion)}));
        // Read back from disk, so the result does not depend on what the window still holds.
        const Bitmap inFile = PictureReader::readFile(QFile::encodeName(path_).toStdString());
        QCOMPARE(samePixels(inFile, effected), fileHasTheEffect);
        if (!closes) {
            QVERIFY(w.hasDocument());
            QVERIFY(samePixels(w.document().WorkBitmap, effected));
            // Undo back to the opened picture: nothing left to ask about.
            w.action("acCofnij")->trigger();
            QVERIFY(samePixels(w.document().WorkBitmap, original_));
            QVERIFY(w.close());
            // Still the two dialogs from before: the effect and the first question.
            QCOMPARE(answers.count, 2);
        }
    }

    // Undoing a cut and then the crop before it reaches the state the project was opened
    // or saved in: closing asks nothing, and a saved project file stays as it was.
    void undoingACutAndACropLeavesTheProjectUnchanged_data() {
        QTest::addColumn<bool>("savedFirst");
        QTest::newRow("picture without a project") << false;
        QTest::newRow("project saved first") << true;
    }
    void undoingACutAndACropLeavesTheProjectUnchanged() {
        QFETCH(bool, savedFirst);
        TfGlowny& w = *window_;
        const QString project = folder_.filePath("picture.cbc");
        QByteArray savedBytes;
        if (savedFirst) {
            // Saving sets the state that counts as unchanged, and puts a file beside the picture
            // whose bytes are compared at the end.
            w.slicing()->projectCommands().SaveProject(project);
            savedBytes = readAll(project);
            QVERIFY(!savedBytes.isEmpty());
        }
        cropTo(QRect(10, 5, 30, 20));
        // A crop with no cuts made is a change of the picture only.
        QVERIFY(!w.document().Modified());
        pressKey(&w, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(w.ToolMode(), TfGlowny::ToolCut);
        // The point lies in the cropped picture, 30 x 20 by now.
        click({15, 10}, Qt::RightButton);
        QVERIFY(w.document().grid().CountX > 0);
        QVERIFY(w.document().Modified());

        pressKey(&w, Qt::Key_Z, Qt::ControlModifier);
        pressKey(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.statusText(1), QString("60 x 40"));
        w.acUsunCieciaUpdate();
        QVERIFY(!w.action("acCofnij")->isEnabled());
        QVERIFY(!w.document().Modified());
        // Closes whatever appears, so an unexpected question fails the test instead of blocking
        // it.
        ModalAnswerer answers([](QWidget* modal) { modal->close(); });
        QVERIFY(w.close());
        QCOMPARE(answers.seen, QStringList());
        if (savedFirst)
            QCOMPARE(readAll(project), savedBytes);
    }

    // "Zapisz" in the cut tool saves the project, and the picture only when it changed:
    // an unchanged JPEG is not encoded again, so it loses nothing of its look.
    void saveInTheCutToolWritesTheJpegOnlyWhenItChanged() {
        TfGlowny& w = *window_;
        const QString jpeg = folder_.filePath("photo.jpg");
        PictureWriter::writeJpeg(original_.view(), QFile::encodeName(jpeg).toStdString(), 100);
        // The bytes and not the pixels are compared, since encoding again could change the file
        // even where it looks the same.
        const QByteArray bytes = readAll(jpeg);
        QVERIFY(w.OtworzPlik(jpeg, true, true));
        w.action("acNarzedzieCiecie")->trigger();
        const QString project = folder_.filePath("photo.cbc");
        // Gives the project a file name, so the later save has no need to ask for one.
        w.slicing()->projectCommands().SaveProject(project);
        w.document().addCut(20, 20);
        QVERIFY(w.document().Modified());
        {
            // The inner scope ends this answerer before a second one is made below.
            ModalAnswerer answers([](QWidget* modal) { modal->close(); });
            w.action("acZapisz")->trigger();
            QCOMPARE(answers.seen, QStringList());
        }
        QVERIFY(!w.document().Modified());
        // The frame lines at 0 and 59 and the cut at 20 between them.
        QVERIFY(readAll(project).contains("Count=3"));
        QCOMPARE(readAll(jpeg), bytes);

        cropTo(QRect(10, 5, 30, 20));
        w.action("acNarzedzieCiecie")->trigger();
        ModalAnswerer answers([](QWidget* modal) { modal->close(); });
        w.action("acZapisz")->trigger();
        QCOMPARE(answers.count, 1); // the JPEG quality
        QVERIFY(!w.document().pictureModified());
        QVERIFY(readAll(jpeg) != bytes);
        // cleanup() removes picture.cbc only, and the folder is shared by the tests.
        QFile::remove(project);
    }

    // The page file and the grid's colours are kept in the project: choosing them counts
    // as a change of the project, so closing asks before they are lost.
    void choicesKeptInTheProjectAskBeforeClosing_data() {
        QTest::addColumn<QString>("choice");
        QTest::newRow("page file typed") << "page";
        QTest::newRow("line colour") << "line";
        QTest::newRow("selection colour") << "selection";
    }
    void choicesKeptInTheProjectAskBeforeClosing() {
        QFETCH(QString, choice);
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        QVERIFY(!w.document().Modified());
        PagePanel& page = *w.slicing()->panel();
        OverlayColors& colors = *w.slicing()->colors();
        const std::uint32_t green = WinColor::fromRgb(0, 128, 0);
        if (choice == "page") {
            page.eNazwa->setFocus();
            // The document takes the name over as it is typed, without Return.
            QTest::keyClicks(page.eNazwa, folder_.filePath("index.htm"));
            QCOMPARE(w.document().PageFileName(), folder_.filePath("index.htm"));
        } else if (choice == "line") {
            colors.clLinia->setColor(green);
            QCOMPARE(w.document().lineColor(), green);
        } else {
            colors.clLiniaSel->setColor(green);
            QCOMPARE(w.document().selectionColor(), green);
        }
        QVERIFY(w.document().Modified());

        ModalAnswerer answers([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->button(QMessageBox::Cancel)->click();
            } else {
                modal->close();
            }
        });
        // Only the project question may appear, as the picture itself is unchanged. Cancel keeps
        // the window open.
        QVERIFY(!w.close());
        QCOMPARE(answers.seen, QStringList{QString::fromUtf8(projectQuestion)});
    }

    // "Tak" to the picture question saves the picture alone, in the cut tool too; the
    // project question follows only when the project changed.
    void yesToThePictureQuestionSavesOnlyThePicture_data() {
        QTest::addColumn<bool>("projectChanged");
        QTest::newRow("project unchanged") << false;
        QTest::newRow("project changed") << true;
    }
    void yesToThePictureQuestionSavesOnlyThePicture() {
        QFETCH(bool, projectChanged);
        TfGlowny& w = *window_;
        w.action("acNarzedzieCiecie")->trigger();
        if (projectChanged)
            click({30, 20}, Qt::RightButton);
        ModalAnswerer answers([](QWidget* modal) {
            if (auto* effect = qobject_cast<TfEfekty*>(modal)) {
                effect->tbA->setValue(1);
                effect->TBXButton1->click();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // The two questions differ in their first word, which decides the button.
                const bool aboutPicture = box->text().startsWith(QString::fromUtf8("Obraz"));
                box->button(aboutPicture ? QMessageBox::Yes : QMessageBox::No)->click();
            } else {
                modal->close(); // a file dialog: no name
            }
        });
        w.findChild<QAction*>("mnEfekt4")->trigger(); // "Negatyw"
        const Bitmap effected = w.document().WorkBitmap;
        QVERIFY(w.close());
        // The order matters: the picture is asked about first, the project after it.
        QStringList expected{"Negatyw|", QString::fromUtf8(pictureQuestion)};
        if (projectChanged)
            expected << QString::fromUtf8(projectQuestion);
        QCOMPARE(answers.seen, expected);
        const Bitmap inFile = PictureReader::readFile(QFile::encodeName(path_).toStdString());
        QVERIFY(samePixels(inFile, effected));
        // Saving the picture must not write a project on the side, and the project question was
        // answered with No.
        QVERIFY(!QFileInfo::exists(folder_.filePath("picture.cbc")));
    }

    void aPastedPictureWhoseSaveIsCancelledStays() {
        TfGlowny& w = *window_;
        QGuiApplication::clipboard()->setImage(QImage(8, 6, QImage::Format_RGB32));
        ModalAnswerer answers([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::Yes)->click();
            else if (auto* files = qobject_cast<QFileDialog*>(modal))
                files->reject();
        });
        // The paste action's state has to follow the clipboard, which was filled from outside the
        // window.
        w.acUsunCieciaUpdate();
        w.action("acWklejZeSchowka")->trigger();
        // The name used for a picture without a file; saving it therefore needs a dialog.
        QCOMPARE(w.document().PictureFileName(), QString("::memory::"));
        // The pasted picture starts a history of its own: there is no step back to the one opened
        // before.
        QVERIFY(!w.action("acCofnij")->isEnabled());
        // "Tak" runs "Zapisz jako"; its dialog is cancelled, so the picture stays.
        QVERIFY(!w.close());
        // value(0) gives an empty string when no dialog appeared, so the comparison fails without
        // an out-of-range access.
        QCOMPARE(answers.seen.value(0), QString::fromUtf8(pictureQuestion));
        QCOMPARE(w.document().PictureFileName(), QString("::memory::"));
        QCOMPARE(w.document().WorkBitmap.width(), 8);
    }

private:
    // A press and release at a point of the picture (the view shows it at 100 %).
    void click(QPoint at, Qt::MouseButton button) {
        // The pointer is moved there before the press, as with a real mouse.
        movePointer(window_->Image(), at);
        sendMouse(window_->Image(), QEvent::MouseButtonPress, at, button, button);
        // The last argument is the buttons still held: none after the release.
        sendMouse(window_->Image(), QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    // Draws the rectangle with the crop tool and crops to it with Enter.
    void cropTo(const QRect& rect) {
        TfGlowny& w = *window_;
        // The tool stays on afterwards; a test that goes on cutting has to choose the cut tool
        // again.
        w.action("acNarzedzieKadrowanie")->trigger();
        w.cropping()->cropTool().CropRect = rect;
        // Not bottomRight(), which in Qt lies at left + width - 1. For (10, 5, 30, 20) the drag
        // ends at (40, 25), giving 30 x 20.
        const QPoint end = rect.topLeft() + QPoint(rect.width(), rect.height());
        sendMouse(w.Image(), QEvent::MouseButtonPress, rect.topLeft(), Qt::LeftButton,
                  Qt::LeftButton);
        sendMouse(w.Image(), QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        sendMouse(w.Image(), QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        pressKey(&w, Qt::Key_Return);
    }

    // One folder for the whole run, removed with its files when the test object is destroyed.
    QTemporaryDir folder_;
    QString path_;
    Bitmap original_;
    // Owned by the test: made in init() and deleted in cleanup(), before the folder goes.
    TfGlowny* window_ = nullptr;
};

QTEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
