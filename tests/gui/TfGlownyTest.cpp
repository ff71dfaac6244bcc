/*
 * Drives the real main window from a Qt Test program: keys, mouse events and triggered actions go
 * in, and the checks read back action states, status panels, the document's pixels and grid,
 * written files and message boxes. A fresh window is built before a test function or data row runs
 * and deleted after it, so document, zoom and tool start anew. Many tests put a picture straight
 * into the document and then ask the window to refresh its action states before using a tool.
 * Modal dialogs would block a test, so a ModalAnswerer with a callback is set up before the step
 * that opens one. Files go to temporary directories.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

#include "gui/config/TavelinApplication.h"
#include "gui/crop/CropWorkspace.h"
#include "gui/window/ActionTable.h"
#include "gui/document/Document.h"
#include "gui/window/FileCommands.h"
#include "gui/document/PictureView.h"
#include "gui/window/StatusPanel.h"
#include "gui/window/TfGlowny.h"
#include "gui/window/TfZapiszJPEGJakosc.h"
#include "gui/online/HelpWindow.h"
#include "gui/online/SystemBrowser.h"
#include "picture/PictureReader.h"
#include "picture/PictureWriter.h"
#include "gui/slicing/AreaPanel.h"
#include "gui/slicing/ColorPalette.h"
#include "gui/slicing/OverlayColors.h"
#include "gui/slicing/PagePanel.h"
#include "gui/slicing/SlicingWorkspace.h"
#include "slicing/TOpis.h"

#include "support/InputEvents.h"
#include "support/ModalAnswerer.h"
#include "support/TestPictures.h"

using namespace tavelin;

namespace {

// Callback for a ModalAnswerer where a test expects an error notice and has no use for its text.
// The cast gives null for another kind of modal widget, which is then left open.
void closeMessageBox(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        box->accept();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration. A slot named like another with _data added fills the table for it, and the test
// then runs once for a row.
class TfGlownyTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first window exists. standardButtonsReadPolish relies on these
    // translations for the texts of Qt's own buttons.
    void initTestCase() { TavelinApplication::installPolishTranslations(); }
    // Runs before a test function and again before a further data row. The window must be shown
    // and active, because key presses and focus checks depend on it.
    void init() {
        window_ = new TfGlowny;
        QVERIFY(showActive(window_));
    }
    // Runs after a failed check too: QVERIFY and QCOMPARE return from the test function at once,
    // so the window is freed here and not at the end of the tests. The modified mark is cleared
    // first, since several tests leave cuts behind.
    void cleanup() {
        window_->document().setModified(false);
        delete window_;
        window_ = nullptr;
    }

    // "Pomoc" (F1) with no browser to start, the opener missing or giving up at once as
    // Chromium does for root, shows the help in the program's own window and says why.
    void helpShowsInTheProgramWhenNoBrowserStarts_data() {
        // The column names must match the QFETCH names in the test function, and their types the
        // fetched types.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("inProgram");
        // The Unix command false ends at once with a failure code, which stands for an opener that
        // exists but gives up.
        QTest::newRow("opener gives up") << "false" << true;
        QTest::newRow("no opener") << "/nonexistent/tavelin-opener" << true;
        // The command true ends at once with code 0, which must count as a browser started
        // although nothing opens.
        QTest::newRow("browser started") << "true" << false;
    }
    void helpShowsInTheProgramWhenNoBrowserStarts() {
        QFETCH(QString, opener);
        QFETCH(bool, inProgram);
        // The opener is set without a window object and so is not renewed by init(). The last line
        // of the test puts xdg-open in place for the tests that follow.
        SystemBrowser::setOpener(opener);
        TfGlowny& w = *window_;
        pressKey(&w, Qt::Key_F1);
        if (inProgram) {
            // The failure of the opener may become known after the key press has returned, so the
            // condition is polled while events are processed.
            QTRY_VERIFY(w.helpWindow() && w.helpWindow()->isVisible());
            QCOMPARE(w.helpWindow()->address(), w.helpAddress());
            // lblPowod carries the reason shown to the user; an empty one would leave the switch
            // to the inner window unexplained.
            QVERIFY(!w.helpWindow()->lblPowod->text().isEmpty());
            QVERIFY(w.helpWindow()->view);
        } else {
            QTest::qWait(500); // the opener has long ended
            QVERIFY(!w.helpWindow());
        }
        SystemBrowser::setOpener("xdg-open");
    }

    void startsWithNoDocument() {
        TfGlowny& w = *window_;
        // The four panels are, by index, the pointer position, the picture size, the tool and the
        // file name. Three dashes stand for nothing to show.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.statusText(i), QString("---"));
        // Back and PC take turns: Back is shown while no picture is open, PC once one is, as
        // opensAndSavesPicturesInEveryFormat checks from the other side.
        QVERIFY(w.Back()->isVisible());
        QVERIFY(!w.PC()->isVisible());
        QCOMPARE(w.PC2()->currentWidget(), w.tsStart());
        QCOMPARE(w.ToolMode(), TfGlowny::ToolNone);
        // A QMenu itself is visible just while it is popped up, so whether the menu is offered in
        // the menu bar is read from its menuAction().
        QVERIFY(!w.commands().mnEfekty()->menuAction()->isVisible());
        const QStringList enabled = {"acOtworzPlik",   "acOtworzProjekt", "acWklejZrzut",
                                     "acPelnyEkran",   "acPomoc",         "acOProgramie",
                                     "acStronaDomowa", "acWyczyscListe",  "acZakoncz"};
        const QStringList disabled = {"acPowieksz",
                                      "acPomniejsz",
                                      "acZapisz",
                                      "acZapiszJako",
                                      "acWczytajPonownie",
                                      "acNarzedzieCiecie",
                                      "acNarzedzieKadrowanie",
                                      "acNarzedziePrzegladarka",
                                      "acWielkosc",
                                      "acKopiujDoSchowka",
                                      "acZapiszProjekt",
                                      "acZapiszProjektJako",
                                      "acUsunCiecia",
                                      "acUsunLinie",
                                      "acPrzywrocLinie",
                                      "acGenerujStrone",
                                      "acPokazSlajdow",
                                      "acNextPhoto",
                                      "acPrevPhoto"};
        // The action's name is passed as the failure message, as the line number alone would not
        // tell which entry of the list failed.
        for (const QString& name : enabled)
            QVERIFY2(w.action(name)->isEnabled(), qPrintable(name));
        for (const QString& name : disabled)
            QVERIFY2(!w.action(name)->isEnabled(), qPrintable(name));
        QVERIFY(!w.commands().mnKolor1()->isEnabled());
        QVERIFY(!w.commands().mnKolor2()->isEnabled());
    }

    void menusAndToolbarFollowTheActionList() {
        TfGlowny& w = *window_;
        // Turns a menu or toolbar into one line of text, so that order, separators and members are
        // compared at once. A separator becomes "-", a submenu without an object name gives its
        // title, such as "Ostatnio otwarte", and the rest give their object names, as mnKolor1
        // does.
        const auto layout = [](const QList<QAction*>& actions) {
            QStringList items;
            for (QAction* a : actions)
                items << (a->isSeparator()                                    ? QString("-")
                          : a->menu() != nullptr && a->objectName().isEmpty() ? a->text()
                                                                              : a->objectName());
            return items.join(' ');
        };
        auto* file = w.commands().menuBarWidget()->findChild<QMenu*>("mnPlik");
        QCOMPARE(layout(file->actions()),
                 QString("acOtworzPlik Ostatnio otwarte - acZapisz acZapiszJako - "
                         "acWczytajPonownie - acOtworzProjekt acZapiszProjekt "
                         "acZapiszProjektJako - acZakoncz"));
        // With no recent file the submenu holds just a separator and the command that clears the
        // list.
        QCOMPARE(layout(w.commands().mnOstatnioOtwarte()->actions()), QString("- acWyczyscListe"));
        QCOMPARE(layout(w.commands().menuBarWidget()->findChild<QMenu*>("mnWidok")->actions()),
                 QString::fromUtf8("acPowieksz acPomniejsz - acPelnyEkran - acNextPhoto "
                                   "acPrevPhoto - acPokazSlajdow - Język"));
        QCOMPARE(layout(w.commands().tbToolNarzedzia()->actions()),
                 QString("acOtworzPlik acZapisz - acCofnij acPonow - acPowieksz acPomniejsz - "
                         "acGenerujStrone "
                         "acUsunCiecia - acUsunLinie acPrzywrocLinie - acNarzedziePrzegladarka "
                         "acNarzedzieCiecie acNarzedzieKadrowanie - mnKolor1 mnKolor2 - "
                         "acPokazSlajdow"));
        // The first 20 characters cover "acCofnij acPonow - " and one letter more. This fixes the
        // two leading commands and the separator and shows that something follows, without tying
        // the test to the rest of the menu.
        QCOMPARE(
            layout(w.commands().menuBarWidget()->findChild<QMenu*>("mnEdycja")->actions()).left(20),
            QString("acCofnij acPonow - a"));
        // The order counts: QAction::shortcut() returns the first entry of the list, so Ctrl+Y is
        // the main key and Ctrl+Shift+Z the second one.
        QCOMPARE(w.action("acPonow")->shortcuts(),
                 QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
        QCOMPARE(w.action("acPowieksz")->text(), QString::fromUtf8("Powiększ"));
        QCOMPARE(w.action("acPelnyEkran")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
        QCOMPARE(w.action("acNarzedzieCiecie")->property("category").toString(),
                 QString("Narzedzia"));
        // Seven entries make index 6 the last one, which the next two checks look at. The size is
        // checked first so that at(6) is in range.
        QCOMPARE(w.commands().mnEfekty()->actions().size(), 7);
        QCOMPARE(w.commands().mnEfekty()->actions().at(6)->text(), QString("Saturacja"));
        QCOMPARE(w.commands().mnEfekty()->actions().at(6)->shortcut(),
                 QKeySequence(Qt::SHIFT | Qt::Key_F7));
        QCOMPARE(w.commands().tbMenu()->windowTitle(), QString("Pasek Menu"));
        QCOMPARE(w.commands().tbToolNarzedzia()->windowTitle(), QString::fromUtf8("Narzędzia"));
        QCOMPARE(w.xPanelNarzedzi()->windowTitle(), QString::fromUtf8("Panel narzędzi"));
    }

    void enablingFollowsTheDocumentAndItsName_data() {
        // The names are not read from disk. The pixels are handed over directly, so the rows test
        // just what the window makes of a name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("canSave");
        // The extension is compared without regard to case.
        QTest::newRow("jpeg in capitals") << "/pictures/A.JPEG" << true;
        QTest::newRow("png") << "/pictures/a.png" << true;
        QTest::newRow("bmp") << "/pictures/a.bmp" << true;
        QTest::newRow("tif") << "/pictures/a.tif" << false;
        QTest::newRow("psd") << "/pictures/a.psd" << false;
        QTest::newRow("pcx") << "/pictures/a.pcx" << false;
        // The name given to a picture with no file behind it. There is nothing to write back to,
        // so Save is off while Save as stays on.
        QTest::newRow("pasted") << "::memory::" << false;
    }
    void enablingFollowsTheDocumentAndItsName() {
        QFETCH(QString, name);
        QFETCH(bool, canSave);
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        // openPicture acts on the document alone here, without the window's OtworzPlik, so the
        // next two calls bring the status panels and the action states up to date.
        w.document().openPicture(name, testPicture(20, 10));
        w.OdswiezStatus();
        w.acUsunCieciaUpdate();
        QCOMPARE(w.action("acZapisz")->isEnabled(), canSave);
        // These depend on a picture being open and not on its name, so they must be enabled in the
        // rows where Save is not.
        for (QAction* a :
             {w.action("acZapiszJako"), w.action("acPowieksz"), w.action("acPomniejsz"),
              w.action("acWczytajPonownie"), w.action("acNarzedzieCiecie"),
              w.action("acZapiszProjekt"), w.action("acKopiujDoSchowka"), w.action("acWielkosc"),
              w.commands().mnKolor1()})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(w.commands().mnEfekty()->menuAction()->isVisible());
        // Cut commands need the cut tool and a grid.
        QVERIFY(!w.action("acUsunCiecia")->isEnabled());
        QCOMPARE(w.statusText(1), QString("20 x 10"));
        QCOMPARE(w.statusText(2), QString("---"));
        QCOMPARE(w.statusText(3), name);
    }

    void toolsSwitchSidePagesAndLayouts() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        w.document().openPicture("::memory::", testPicture(50, 40));
        w.acUsunCieciaUpdate();

        // Ctrl+F1 switches the cut tool on and, pressed again, off. Plain F1 is the help key, so
        // the modifier must be told apart.
        QTest::keyClick(&w, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(w.ToolMode(), TfGlowny::ToolCut);
        QCOMPARE(w.PC2()->currentWidget(), w.tsDokument());
        QCOMPARE(w.statusText(2), QString::fromUtf8("Cięcie grafiki"));
        QTest::keyClick(&w, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(w.ToolMode(), TfGlowny::ToolNone);
        QCOMPARE(w.PC2()->currentWidget(), w.tsStart());
        QCOMPARE(w.statusText(2), QString("---"));

        // The crop tool has no side page of its own and leaves the start page in front.
        w.action("acNarzedzieKadrowanie")->trigger();
        QCOMPARE(w.ToolMode(), TfGlowny::ToolCrop);
        QCOMPARE(w.PC2()->currentWidget(), w.tsStart());

        // The browser tool replaces the crop tool directly and fits the picture.
        w.action("acNarzedziePrzegladarka")->trigger();
        QCOMPARE(w.ToolMode(), TfGlowny::ToolBrowser);
        QVERIFY(!w.action("acNarzedzieKadrowanie")->isChecked());
        QCOMPARE(w.PC2()->currentWidget(), w.tsPreview());
        QVERIFY(w.isFittedLayout());
        w.action("acNarzedziePrzegladarka")->trigger();
        QCOMPARE(w.ToolMode(), TfGlowny::ToolNone);
        QCOMPARE(w.PC2()->currentWidget(), w.tsStart());
        QVERIFY(w.isFittedLayout()); // the layout of the tool switched off last stays
        // Turning on a tool that does not fit the picture brings back the unfitted layout, and
        // with it the picture's own size of 50 x 40 at zoom step 0.
        w.action("acNarzedzieCiecie")->trigger();
        QVERIFY(!w.isFittedLayout());
        QCOMPARE(w.Image()->size(), QSize(50, 40));
    }

    void theSidePanelShowsItsPageWhole() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        w.document().openPicture("::memory::", testPicture(200, 100));
        w.acUsunCieciaUpdate();
        w.action("acNarzedzieCiecie")->trigger();
        // A scroll area's content is a child of its viewport, and the viewport is a child of the
        // scroll area, hence the two steps up. The cast fails if the page is ever nested
        // differently.
        auto* scroller = qobject_cast<QScrollArea*>(w.PC2()->parentWidget()->parentWidget());
        QVERIFY(scroller);
        // Tells whether the page is shown at full width. Events are processed first so that
        // pending layout work is done. If the vertical bar is hidden, its width is kept free all
        // the same: a viewport 300 wide and a bar of 14 leave 286, so the bar's later appearance
        // would not cut the page.
        const auto pageFits = [&] {
            QApplication::processEvents();
            const int room = scroller->viewport()->width() -
                             (scroller->verticalScrollBar()->isVisible()
                                  ? 0
                                  : scroller->verticalScrollBar()->sizeHint().width());
            return w.PC2()->minimumSizeHint().width() <= room &&
                   w.PC2()->width() == scroller->viewport()->width();
        };
        QVERIFY(pageFits());
        // Taken before the area group appears, to show that the panel does not widen when the page
        // grows.
        const int before = w.xPanelNarzedzi()->width();
        // Selecting an area shows the area group: the page grows taller, not cut.
        w.document().addCut(100, 50);
        // The cut at (100, 50) divides the 200 x 100 picture into four areas; the point (30, 20)
        // lies well inside the top left one, away from the lines.
        movePointer(w.Image(), QPoint(30, 20));
        QTest::mouseClick(w.Image(), Qt::LeftButton, {}, QPoint(30, 20));
        QVERIFY(w.slicing()->panel()->gbObszar->isVisible());
        QVERIFY(pageFits());
        QCOMPARE(w.xPanelNarzedzi()->width(), before);
    }

    // At the starting size, with a picture in the cut tool and an image area selected,
    // every control of the area's options is in sight without scrolling.
    void theAreaOptionsAreInSightAtTheStartingSize() {
        TfGlowny& w = *window_;
        // The rest of the test means something at this size alone, so a changed starting size is
        // reported here and not as a control out of sight.
        QCOMPARE(w.size(), QSize(835, 686));
        QVERIFY(w.CloseDocument());
        w.document().openPicture("::memory::", testPicture(1200, 800));
        w.acUsunCieciaUpdate();
        w.action("acNarzedzieCiecie")->trigger();
        PagePanel& page = *w.slicing()->panel();
        // While no area is selected, the tab with the area's options cannot be chosen. The click
        // below enables it and brings it forward.
        QVERIFY(!page.tcDokument->isTabEnabled(page.tcDokument->indexOf(page.tsZaznaczenie)));
        w.document().addCut(600, 200);
        movePointer(w.Image(), QPoint(30, 20));
        QTest::mouseClick(w.Image(), Qt::LeftButton, {}, QPoint(30, 20));
        AreaPanel& area = *page.gbObszar;
        QVERIFY(area.isVisible());
        QVERIFY(!area.cbNieGeneruj->isChecked());

        auto* scroller = qobject_cast<QScrollArea*>(w.PC2()->parentWidget()->parentWidget());
        QVERIFY(scroller);
        QApplication::processEvents();
        const QRect sight = scroller->viewport()->rect();
        const QList<QWidget*> controls = area.findChildren<QWidget*>();
        // Without a lower bound the loop would pass on an empty list, for instance if the controls
        // were moved out of the area panel.
        QVERIFY(controls.size() >= 13);
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(&area)) // the colour button of a coloured box
                continue;
            // The position is taken in viewport coordinates, so a control that is scrolled away or
            // sticks out at an edge falls outside the rectangle. contains() asks for the whole
            // control, not for an overlap.
            const QRect place(control->mapTo(scroller->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(sight.contains(place),
                     qPrintable(control->objectName() + " " + control->metaObject()->className()));
        }

        // Without a selection the page's options are in front again.
        w.document().select(-1, -1); // outside the grid: nothing selected
        QVERIFY(!area.isVisible());
        QCOMPARE(page.tcDokument->currentWidget(), page.tsStrona);
    }

    void zoomFollowsTheWorkedExampleAndMapsThePointer() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        w.document().openPicture("::memory::", testPicture(640, 480));
        w.acUsunCieciaUpdate();
        QCOMPARE(w.Image()->size(), QSize(640, 480));
        QCOMPARE(w.viewScaling().ScaleX, 1.0);

        // A step above zero adds half the picture's size, so step 1 is 1.5 and step 2 is 2. A step
        // below zero multiplies by 0.8 as many times: for step -2, 640 x 0.64 = 409.6 and 480 x
        // 0.64 = 307.2, rounded to 410 x 307.
        const struct {
            int step;
            QSize size;
        } steps[] = {{1, {960, 720}},
                     {2, {1280, 960}},
                     {-1, {512, 384}},
                     {-2, {410, 307}},
                     {-3, {328, 246}}};
        for (const auto& s : steps) {
            w.setViewScale(s.step);
            w.ApplyZoom();
            QCOMPARE(w.Image()->size(), s.size);
        }
        w.setViewScale(0);
        w.ApplyZoom();
        // Three steps out and three in must end at exactly 640 x 480. Sizes scaled from the one
        // last shown would gather rounding: 328 back by 0.8 is 410, and 410 by 0.8 is 512.5, no
        // longer 512.
        for (int i = 0; i < 3; ++i)
            w.action("acPomniejsz")->trigger();
        for (int i = 0; i < 3; ++i)
            w.action("acPowieksz")->trigger();
        QCOMPARE(w.Image()->size(), QSize(640, 480));

        w.action("acPowieksz")->trigger();
        QCOMPARE(w.viewScaling().ViewScale, 1);
        QCOMPARE(w.Image()->size(), QSize(960, 720));
        // InvScaleX leads from a view position back to a picture column, and ScaleY the other way
        // for rows, where step 1 gives 1.5.
        QCOMPARE(w.viewScaling().InvScaleX, 640.0 / 960.0);
        QCOMPARE(w.viewScaling().ScaleY, 1.5);
        // At step 1 the pointer position is multiplied by 2/3: 959 gives 639.33, which is column
        // 639, and 3 gives row 2. The status panel counts from 1 and so shows 640 : 3, while
        // pointer() counts from 0.
        movePointer(w.Image(), QPoint(959, 3));
        QCOMPARE(w.statusText(0), QString("640 : 3"));
        QCOMPARE(w.pointer().x(), 639);
        movePointer(w.Image(), QPoint(0, 0));
        QCOMPARE(w.statusText(0), QString("1 : 1"));
    }

    void zoomingALargePictureDrawsOnlyTheVisiblePart() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        w.document().openPicture("::memory::", Bitmap(6000, 4000));
        w.RedrawPicture();
        w.acUsunCieciaUpdate();
        // Step 6 enlarges by 1 + 6 / 2 = 4, which makes 24000 x 16000. Drawn whole, that would be
        // 384 million pixels, so the view has to render just the part in sight.
        for (int i = 0; i < 6; ++i)
            w.action("acPowieksz")->trigger();
        QCOMPARE(w.viewScaling().ViewScale, 6);
        QCOMPARE(w.Image()->size(), QSize(24000, 16000));
        // repaint() paints before it returns, unlike update(), so the size read next belongs to
        // the present zoom step.
        w.Panel()->viewport()->repaint();
        const QSize rendered = w.Image()->lastRenderSize();
        // Shows that something was drawn; an empty size would pass both of the following
        // comparisons.
        QVERIFY(!rendered.isEmpty());
        QVERIFY(rendered.width() <= w.Panel()->viewport()->width());
        QVERIFY(rendered.height() <= w.Panel()->viewport()->height());
    }

    void thePictureIsHeldOnceAndMovedIn() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        Bitmap picture = testPicture(300, 200);
        // The address of the pixels is noted before the move. Finding the same address in the
        // document proves that the buffer was handed over, since a copy would have its own.
        const std::uint8_t* pixels = picture.data();
        w.document().openPicture("::memory::", std::move(picture));
        w.acUsunCieciaUpdate();
        QCOMPARE(w.document().WorkBitmap.data(), pixels);
        // The addresses of the two objects are compared: the view refers to the document's bitmap
        // and holds none of its own.
        QCOMPARE(&w.Image()->bitmap(), &w.document().WorkBitmap);
        // Redraws, tool switches and zoom steps draw from the same pixels.
        w.action("acNarzedzieCiecie")->trigger();
        w.document().addCut(100, 50);
        w.RedrawPicture();
        w.action("acPowieksz")->trigger();
        // The second trigger switches the cut tool off again, so both directions of the switch are
        // covered.
        w.action("acNarzedzieCiecie")->trigger();
        w.Panel()->viewport()->repaint();
        QCOMPARE(w.document().WorkBitmap.data(), pixels);
    }

    void aNewPictureShowsItsTopLeftCorner() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        // At step 2 this picture is 2400 x 1800, larger than the panel, so both scroll bars have a
        // range to be moved in.
        const QString first = writePng(dir.filePath("first.png"), 1200, 900);
        const QString second = writePng(dir.filePath("second.png"), 1100, 800);
        QVERIFY(w.OtworzPlik(first, true, true));
        w.action("acPowieksz")->trigger();
        w.action("acPowieksz")->trigger();
        QScrollBar* across = w.Panel()->horizontalScrollBar();
        QScrollBar* down = w.Panel()->verticalScrollBar();
        across->setValue(across->maximum() / 2);
        down->setValue(down->maximum() / 2);
        // If the bars had not moved, the zeros checked after the second picture would prove
        // nothing.
        QVERIFY(across->value() > 0 && down->value() > 0);

        QVERIFY(w.OtworzPlik(second, true, true));
        // Opening another picture also returns the zoom to step 0; the size below is the new
        // picture's own.
        QCOMPARE(w.viewScaling().ViewScale, 0);
        QCOMPARE(w.Image()->size(), QSize(1100, 800));
        QCOMPARE(across->value(), 0);
        QCOMPARE(down->value(), 0);
        // The bars standing at 0 do not by themselves show where the view lies, so its actual
        // place in the viewport is checked as well.
        QCOMPARE(w.Image()->mapTo(w.Panel()->viewport(), QPoint(0, 0)), QPoint(0, 0));
    }

    void opensAndSavesPicturesInEveryFormat() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        const QString source = writePng(dir.filePath("source.png"), 13, 7);
        QVERIFY(w.OtworzPlik(source, true, true));
        QCOMPARE(w.document().PictureFileName(), source);
        QVERIFY(samePixels(w.document().WorkBitmap, testPicture(13, 7)));
        QVERIFY(!w.Back()->isVisible());
        QVERIFY(w.PC()->isVisible());
        QCOMPARE(w.statusText(1), QString("13 x 7"));
        QVERIFY(w.action("acZapisz")->isEnabled());

        for (const char* ext : {"bmp", "png", "gif"}) {
            // A copy is checked by reading it back, so a format the reader does not take is passed
            // over.
            if (!PictureReader::isSupportedExtension(ext))
                continue;
            const QString target = dir.filePath(QString("copy.%1").arg(ext));
            w.files()->SavePictureFile(target);
            // The three formats must give back the same pixels. A GIF has a palette of up to 256
            // colours, which is enough here because 13 x 7 makes just 91 pixels.
            const Bitmap back = PictureReader::readFile(QFile::encodeName(target).toStdString());
            QVERIFY2(samePixels(back, w.document().WorkBitmap), ext);
        }
        QCOMPARE(w.document().PictureFileName(), source); // saving a copy keeps the document's name

        // JPEG asks for the quality; Escape closes the dialog and still saves.
        w.settingsStore().SetString("Tavelin_JPEGJakosc", "abc");
        int shownQuality = 0;
        // Reads the quality before moving the bar, so shownQuality is what the dialog offered and
        // not what the test set. The same answerer serves both JPEG saves, and its count goes on
        // from 1 to 2.
        ModalAnswerer escape([&shownQuality](QWidget* modal) {
            auto* dialog = qobject_cast<TfZapiszJPEGJakosc*>(modal);
            QVERIFY(dialog != nullptr);
            shownQuality = dialog->quality();
            dialog->TrackBar->setValue(71);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        w.files()->SavePictureFile(dir.filePath("copy.jpg"));
        QCOMPARE(escape.count, 1);
        QCOMPARE(shownQuality, 90); // a stored text that is not a number
        QVERIFY(QFileInfo(dir.filePath("copy.jpg")).size() > 0);
        // The value set before Escape was stored as text, and the next save must start from it.
        QCOMPARE(w.settingsStore().GetString("Tavelin_JPEGJakosc", ""), std::string("71"));
        w.files()->SavePictureFile(dir.filePath("second.jpeg"));
        QCOMPARE(escape.count, 2);
        QCOMPARE(shownQuality, 71);

        // Reload keeps the name and reads the file again.
        w.action("acWczytajPonownie")->trigger();
        QCOMPARE(w.document().PictureFileName(), source);
        QVERIFY(samePixels(w.document().WorkBitmap, testPicture(13, 7)));
    }

    // The track bar takes the stored quality within its scale of 1 to 100.
    void theQualityDialogStartsAtTheStoredQuality_data() {
        QTest::addColumn<QString>("stored"); // null: no such key
        QTest::addColumn<int>("shown");
        // A null QString marks the row in which no value is written at all, which differs from a
        // stored text that is no number. Both lead to 90.
        QTest::newRow("absent") << QString() << 90;
        QTest::newRow("not a number") << "abc" << 90;
        QTest::newRow("within the scale") << "42" << 42;
        QTest::newRow("above the scale") << "150" << 100;
        QTest::newRow("below the scale") << "0" << 1;
    }
    void theQualityDialogStartsAtTheStoredQuality() {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        QVERIFY(w.OtworzPlik(writePng(dir.filePath("a.png"), 4, 4), true, true));
        // Must test for null and not for empty, as the null string is the mark for the absent key.
        if (!stored.isNull())
            w.settingsStore().SetString("Tavelin_JPEGJakosc", stored.toStdString());
        int shownQuality = 0;
        ModalAnswerer answer([&shownQuality](QWidget* modal) {
            if (auto* dialog = qobject_cast<TfZapiszJPEGJakosc*>(modal)) {
                shownQuality = dialog->quality();
                // Saving stores the quality the dialog shows, so a stored 150 comes back as 100
                // and a stored 0 as 1.
                dialog->btnZapisz->click();
            }
        });
        w.files()->SavePictureFile(dir.filePath("a.jpg"));
        QCOMPARE(shownQuality, shown);
        // The fallback of 0 lies outside the scale of 1 to 100, so a value that was not written
        // cannot pass for a right one.
        QCOMPARE(w.settingsStore().GetInt("Tavelin_JPEGJakosc", 0), shown);
    }

    void reloadKeepsTheColoursAndDropsCutsWithoutAProject() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        QVERIFY(w.OtworzPlik(writePng(dir.filePath("a.png"), 40, 30), true, true));
        // Counted before the cut, because the grid of an uncut picture already has counts of its
        // own to return to.
        const int columns = w.document().grid().CountX;
        const int rows = w.document().grid().CountY;
        w.slicing()->colors()->setColors(0x123456, 0x00FF00);
        w.document().addCut(10, 10);
        QVERIFY(w.document().grid().CountX > columns);
        // The modified mark makes the reload ask about the changes first. The answer No lets it go
        // on and drop them.
        w.document().setModified(true);
        ModalAnswerer keepNothing([](QWidget* modal) {
            // A click on the No button is needed to give that answer, as accept() would close the
            // box without a button clicked.
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::No)->click();
        });
        w.action("acWczytajPonownie")->trigger();
        QCOMPARE(keepNothing.count, 1);
        QCOMPARE(w.document().grid().CountX, columns);
        QCOMPARE(w.document().grid().CountY, rows);
        QCOMPARE(w.slicing()->colors()->line(), std::uint32_t(0x123456));
        QCOMPARE(w.slicing()->colors()->selection(), std::uint32_t(0x00FF00));
    }

    void saveAsToAnUnsupportedExtensionWritesNothing() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        QVERIFY(w.OtworzPlik(writePng(dir.filePath("a.png"), 4, 4), true, true));
        const QString target = dir.filePath("picture.tif");
        QString notice;
        // Two modal windows come in turn: the file dialog, which gets the target's name, and then
        // the notice about the format, whose text is kept for the check.
        ModalAnswerer answers([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                typeFileName(dialog, target);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                notice = box->text();
                box->accept();
            }
        });
        w.action("acZapiszJako")->trigger();
        QCOMPARE(notice, QString::fromUtf8("Nieobsługiwany format pliku graficznego."));
        QVERIFY(!QFileInfo::exists(target));
        // The document takes the chosen name although no file was written. The .tif extension then
        // turns Save off, as in enablingFollowsTheDocumentAndItsName.
        QCOMPARE(w.document().PictureFileName(), target);
        QCOMPARE(w.statusText(3), target);
        QVERIFY(!w.action("acZapisz")->isEnabled());
    }

    void regionSaveWritesABitmapForAnyOtherExtension() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        QVERIFY(w.OtworzPlik(writePng(dir.filePath("a.png"), 10, 8), true, true));
        const QString target = dir.filePath("part.tif");
        ModalAnswerer answers([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                typeFileName(dialog, target);
            }
        });
        // The rectangle is given as x, y, width and height: columns 2 to 6 and rows 3 to 6, inside
        // the 10 x 8 picture.
        w.SaveRegionFile(QRect(2, 3, 5, 4));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // A BMP file begins with the letters BM, so the content is a bitmap in spite of the .tif
        // name. A whole-picture save to that extension writes nothing instead.
        QCOMPARE(written.read(2), QByteArray("BM"));
        QVERIFY(w.regionSavedMark());
        // Saving a region leaves the document's name alone, unlike Save as.
        QCOMPARE(w.document().PictureFileName(), dir.filePath("a.png"));
    }

    void aPictureThatCannotBeDecodedClosesTheDocument() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        QVERIFY(w.OtworzPlik(writePng(dir.filePath("good.png"), 6, 6), true, true));
        // The name has a supported extension and the content is no picture, so the failure comes
        // from decoding and not from the choice of format.
        QFile bad(dir.filePath("bad.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture at all");
        bad.close();
        // OtworzPlik throws on a file that cannot be decoded, and the picture opened before is
        // gone by then: name and pixels are both empty.
        QVERIFY_THROWS_EXCEPTION(std::exception, w.OtworzPlik(bad.fileName(), true, true));
        QVERIFY(w.document().PictureFileName().isEmpty());
        QVERIFY(w.document().WorkBitmap.empty());
        w.acUsunCieciaUpdate();
        QVERIFY(!w.action("acZapisz")->isEnabled());
        QVERIFY(!w.action("acZapiszJako")->isEnabled());
        QCOMPARE(w.statusText(3), QString("---"));
        // A file that does not exist is reported by the return value, without an exception, unlike
        // one that cannot be decoded.
        QVERIFY(!w.OtworzPlik(dir.filePath("missing.png"), true, true));
    }

    void aFailingCommandShowsItsErrorAndTheProgramGoesOn() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        const QString name = writePng(dir.filePath("changing.png"), 6, 6);
        QVERIFY(w.OtworzPlik(name, true, true));
        QFile file(name);
        // The file is spoilt after it was opened, so the reload is the first step to fail.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("damaged");
        file.close();
        QString title, text;
        ModalAnswerer answers([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        // The failure behind this command has to end in a message box. An exception that left
        // trigger() would end the test, and in the program it would pass through Qt's event
        // handling.
        w.action("acWczytajPonownie")->trigger();
        QCOMPARE(answers.count, 1);
        QCOMPARE(title, QString("Tavelin"));
        // The message must name the file, so that the user can tell which one failed.
        QVERIFY2(text.contains("changing.png"), qPrintable(text));
        QVERIFY(w.document().PictureFileName().isEmpty());
        QVERIFY(!w.action("acWczytajPonownie")->isEnabled());
        QVERIFY(w.action("acOtworzPlik")->isEnabled());
    }

    void dropsAreTakenOnlyWhenTheSettingAllowsThem() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        const QString name = writePng(dir.filePath("dropped.png"), 7, 3);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(name)});
        const QPoint centre = w.rect().center();
        // The refused case comes first because it expects an empty document name; after the
        // accepted drop a name would already be there.
        for (bool enabled : {false, true}) {
            w.setDropFilesEnabled(enabled);
            QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w, &enter);
            QCOMPARE(enter.isAccepted(), enabled);
            // The drop is sent even when the drag was refused, which a window system would not do.
            // The drop handler must therefore look at the setting itself.
            QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w, &drop);
            QTest::qWait(50); // files open once the drop has finished
            QCOMPARE(w.document().PictureFileName(), enabled ? name : QString());
        }
    }

    void statusPanelsCutLongTexts() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        // Twelve times 22 characters with 7 before and 8 after make 279, more than the panel can
        // show.
        const QString path =
            "/first/" + QString("very-long-folder-name/").repeated(12) + "last.png";
        w.document().openPicture(path, testPicture(5, 5));
        w.OdswiezStatus();
        QCOMPARE(w.statusText(3), path);
        // statusText keeps the whole path while shownText is what fits. The cut is made in the
        // middle, so the start of the path and the file name both stay readable.
        const QString shown = w.statusPanel(3)->shownText();
        QVERIFY(shown.size() < path.size());
        QVERIFY2(shown.startsWith("/first/") && shown.endsWith("last.png"), qPrintable(shown));
    }

    // Read as a screen reader reads them. The name-change events need an active
    // accessibility bridge, which the offscreen platform does not have.
    void statusPanelsAndColourButtonsSpeakToAssistiveTechnology() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        w.document().openPicture("/pictures/a.png", testPicture(20, 10));
        w.acUsunCieciaUpdate();
        w.OdswiezStatus();
        w.action("acNarzedzieCiecie")->trigger();
        // At zoom step 0 the position (4, 2) is the picture's own, shown counted from 1 as 5 : 3.
        movePointer(w.Image(), QPoint(4, 2));
        // The lowest byte of a colour value is red and the third one blue, so 0x123456 reads as
        // #563412 in the usual notation.
        w.slicing()->colors()->setColors(0x000000, 0x123456);

        const struct {
            int panel;
            QString name;
            QString description;
        } panels[] = {{0, "5 : 3", QString::fromUtf8("Położenie wskaźnika")},
                      {1, "20 x 10", QString::fromUtf8("Wielkość rysunku")},
                      {2, QString::fromUtf8("Cięcie grafiki"), QString::fromUtf8("Narzędzie")},
                      {3, QDir::toNativeSeparators("/pictures/a.png"), "Plik rysunku"}};
        for (const auto& p : panels) {
            QAccessibleInterface* panel =
                QAccessible::queryAccessibleInterface(w.statusPanel(p.panel));
            QVERIFY(panel);
            // Status text is read from labels, not from frames.
            QCOMPARE(panel->role(), QAccessible::StaticText);
            // The name carries the current text of the panel, and the description says what that
            // text is about.
            QCOMPARE(panel->text(QAccessible::Name), p.name);
            QCOMPARE(panel->text(QAccessible::Description), p.description);
        }

        // The toolbar's colour buttons say the colour they show.
        const struct {
            QAction* action;
            QString name;
        } buttons[] = {{w.commands().mnKolor1(), "Kolor linii: Czarny"},
                       {w.commands().mnKolor2(), "Kolor zaznaczenia: #563412"}};
        for (const auto& b : buttons) {
            QWidget* button = w.commands().tbToolNarzedzia()->widgetForAction(b.action);
            QVERIFY(button);
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                     b.name);
        }
        // A colour with a name of its own is read by that name and another by its hexadecimal
        // value. With red in the lowest byte, 0x00FFFF is red and green, which is yellow, and
        // 0x808000 is green and blue. clNone has a word of its own, since it is no colour to spell
        // out.
        const struct {
            std::uint32_t color;
            QString name;
        } colours[] = {{0x000000, "Czarny"},
                       {0x00FFFF, QString::fromUtf8("Żółty")},
                       {0x808000, "Morski"},
                       {0x123456, "#563412"},
                       {clNone, "Brak"}};
        for (const auto& c : colours)
            QCOMPARE(ColorPalette::colorName(c.color), c.name);
    }

    void droppedFoldersOpenEveryFileInTurn() {
        TfGlowny& w = *window_;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("drop/inner"));
        // The two pictures differ in size, so the last check can tell which one is open at the
        // end.
        writePng(dir.filePath("drop/a.png"), 3, 3);
        writePng(dir.filePath("drop/inner/z.png"), 5, 2);
        QFile notes(dir.filePath("drop/b.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("notes");
        notes.close();
        ModalAnswerer errors(closeMessageBox);
        // The folder is given by itself, and its files, including those in the inner folder, are
        // opened one after another. As one document is open at a time, the last picture reached
        // remains.
        w.DropFilesDropFiles({dir.filePath("drop")});
        QCOMPARE(errors.count, 1); // the text file cannot be opened; the walk goes on
        QCOMPARE(w.document().PictureFileName(), dir.filePath("drop/inner/z.png"));
        QCOMPARE(w.statusText(1), QString("5 x 2"));
    }

    void keysReachTheGridWhileAnEditHasTheFocus() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        w.document().openPicture("::memory::", testPicture(200, 100));
        w.acUsunCieciaUpdate(); // the tool actions are enabled once a picture is open
        w.action("acNarzedzieCiecie")->trigger();
        QCOMPARE(w.ToolMode(), TfGlowny::ToolCut); // the grid keys act in the cut tool only
        w.document().addCut(40, 25);
        // The point lies on the cut at x = 40, and its y of 60 is below the cut at 25, hence the
        // second row.
        w.document().select(40, 60); // the vertical segment of line 2 in the second row
        QCOMPARE(w.document().selection().HitKind, HitVertical);
        // The edit sits on the page the cut tool shows, so it can take the focus. The page is its
        // parent and deletes it with the window.
        auto* edit = new QLineEdit(w.tsDokument());
        edit->show();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setText("abc");
        edit->setCursorPosition(0);

        // One key press must do two things: move the selected line from 40 to 41 and move the
        // cursor in the edit from 0 to 1.
        QTest::keyClick(edit, Qt::Key_Right);
        QCOMPARE(w.document().grid().CutsX[2], 41);
        QCOMPARE(edit->cursorPosition(), 1); // the edit still gets the key
        QVERIFY(w.document().Modified());
        // Delete sets the state of the selected segment to 1, and the edit, with its cursor after
        // the a, loses the b.
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(w.document().grid().SegmentState[2][3], 1);
        QCOMPARE(edit->text(), QString("ac"));
    }

    // Either Enter key crops to the visible rectangle; a modifier key held keeps the picture.
    void enterCropsOnlyWithNoModifierHeld_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("buttonHeld");
        QTest::addColumn<bool>("crops");
        const int enter = Qt::Key_Return;
        const int keypadEnter = Qt::Key_Enter;
        QTest::newRow("Enter") << enter << int(Qt::NoModifier) << false << true;
        // Qt reports the keypad's Enter with KeypadModifier set, though the user holds nothing.
        // That flag must not count as a modifier, or this key would not crop.
        QTest::newRow("keypad Enter") << keypadEnter << int(Qt::KeypadModifier) << false << true;
        QTest::newRow("Ctrl+Enter") << enter << int(Qt::ControlModifier) << false << false;
        QTest::newRow("Shift+Enter") << enter << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("Shift+keypad Enter")
            << keypadEnter << int(Qt::KeypadModifier | Qt::ShiftModifier) << false << false;
        // Here no modifier is involved: a mouse button held down is enough to keep the picture.
        QTest::newRow("Enter with a mouse button held")
            << enter << int(Qt::NoModifier) << true << false;
    }
    void enterCropsOnlyWithNoModifierHeld() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, buttonHeld);
        QFETCH(bool, crops);
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        w.document().openPicture("::memory::", testPicture(60, 40));
        w.acUsunCieciaUpdate();
        w.action("acNarzedzieKadrowanie")->trigger();
        // A drag from (10, 5) to (40, 25) draws the crop rectangle. The last two arguments are the
        // button that caused the event and the buttons then held, so the move has no causing
        // button and the release has none held.
        sendMouse(w.Image(), QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(w.Image(), QEvent::MouseMove, {40, 25}, Qt::NoButton, Qt::LeftButton);
        sendMouse(w.Image(), QEvent::MouseButtonRelease, {40, 25}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(w.cropping()->rectangle()->isVisible());
        // The button is held through the window system, over the status bar.
        QWindow* handle = w.windowHandle();
        const QPoint onStatusBar = w.statusPanel(0)->mapTo(&w, w.statusPanel(0)->rect().center());
        // Events sent straight to a widget do not change QGuiApplication::mouseButtons(), so the
        // press goes to the window handle, and the check below makes sure that it was registered.
        if (buttonHeld) {
            QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, onStatusBar);
            QCOMPARE(QGuiApplication::mouseButtons(), Qt::MouseButtons(Qt::RightButton));
        }
        pressKey(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Released before the checks, because a failing check returns at once and the button would
        // stay held for the tests that follow.
        if (buttonHeld)
            QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, onStatusBar);
        // The drawn rectangle is 40 - 10 = 30 wide and 25 - 5 = 20 high. In the rows that do not
        // crop, the picture keeps its 60 x 40.
        QCOMPARE(w.document().WorkBitmap.width(), crops ? 30 : 60);
        QCOMPARE(w.document().WorkBitmap.height(), crops ? 20 : 40);
    }

    void fullScreenRemembersThePanelAndTheWindowState() {
        TfGlowny& w = *window_;
        // The panel is hidden beforehand, so leaving full screen must bring back what was visible
        // and not simply show the lot.
        w.xPanelNarzedzi()->hide();
        QVERIFY(w.statusBar()->isVisible());
        QTest::keyClick(&w, Qt::Key_Return, Qt::AltModifier);
        QVERIFY(w.action("acPelnyEkran")->isChecked());
        QVERIFY(!w.statusBar()->isVisible());
        QVERIFY(!w.commands().tbToolNarzedzia()->isVisible());
        QVERIFY(!w.commands().tbMenu()->isVisible());
        // Both states are noted on entering full screen, as they can no longer be read from the
        // window while it lasts.
        QVERIFY(!w.fullScreenWasMaximized());
        QVERIFY(!w.fullScreenPanelWasVisible());
        w.action("acPelnyEkran")->trigger(); // its key works while the menus are hidden as well
        QVERIFY(!w.action("acPelnyEkran")->isChecked());
        QVERIFY(w.statusBar()->isVisible());
        QVERIFY(w.commands().tbToolNarzedzia()->isVisible());
        QVERIFY(!w.xPanelNarzedzi()->isVisible()); // closed before, stays closed
    }

    void fullScreenFromAMaximizedWindowStaysMaximized() {
        TfGlowny& w = *window_;
        w.showMaximized();
        // The window system may confirm the new state later, so the test waits for it. Going to
        // full screen too early would note the window as not maximized.
        QTRY_VERIFY(w.isMaximized());
        w.action("acPelnyEkran")->trigger();
        QVERIFY(w.fullScreenWasMaximized());
        QVERIFY(w.fullScreenPanelWasVisible());
        QVERIFY(!w.xPanelNarzedzi()->isVisible());
        w.action("acPelnyEkran")->trigger();
        QTRY_VERIFY(w.isMaximized());
        // The counterpart of the test above: the panel was visible on entering, was hidden
        // meanwhile and comes back.
        QVERIFY(w.xPanelNarzedzi()->isVisible());
    }

    void busyWorkKeepsTheWindowRunningAndRefusesCommands() {
        TfGlowny& w = *window_;
        QVERIFY(w.CloseDocument());
        w.document().openPicture("::memory::", testPicture(40, 30));
        w.acUsunCieciaUpdate();
        int ticks = 0;
        bool sawBusy = false;
        QTimer timer;
        timer.setInterval(20);
        // The timer can fire during runBusy only if events are still processed, so its ticks are
        // the proof that the window keeps running. They also record the busy state and try a
        // command from inside it.
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            sawBusy = sawBusy || w.isBusy();
            w.action("acPowieksz")->trigger(); // refused while the work runs
        });
        timer.start();
        // runBusy returns when the work has ended, and the work sleeps in a thread other than the
        // window's, or no tick could arrive meanwhile.
        w.runBusy([] { QThread::msleep(400); });
        timer.stop();
        // 400 ms at 20 ms leave room for about 20 ticks; asking for 5 allows for a slow machine.
        QVERIFY(ticks >= 5);
        QVERIFY(sawBusy);
        // The zoom command was triggered at the ticks, and a step still at 0 shows that it was
        // refused.
        QCOMPARE(w.viewScaling().ViewScale, 0);
        QVERIFY(!w.isBusy());
        // The work's error comes back to the caller.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 w.runBusy([] { throw std::runtime_error("broken"); }));
        QVERIFY(!w.isBusy());
    }

    // The box is not shown, as its standard buttons have their texts once it is built. The
    // ampersand marking the access key is removed before the comparison.
    void standardButtonsReadPolish() {
        QMessageBox box(QMessageBox::Question, "Zmiany", "?",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Tak"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Nie"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), QString("Anuluj"));
    }

private:
    // Created by init() and deleted by cleanup(); null in between.
    TfGlowny* window_ = nullptr;
};

// Supplies main() with a QApplication and runs the class. As the class with Q_OBJECT is declared
// in a .cpp file, the moc output has to be included after it.
QTEST_MAIN(TfGlownyTest)
#include "TfGlownyTest.moc"
