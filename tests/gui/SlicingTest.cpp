// Slicing in the window, driven through the real event path: mouse events on the picture
// view, keys to the focused widget (the window's key preview sees them first), commands
// through their actions, dialogs answered as a user would.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <functional>
#include <memory>

#include "gui/config/TavelinApplication.h"
#include "gui/crop/TfWielkosc.h"
#include "gui/document/Document.h"
#include "gui/document/FileNames.h"
#include "gui/document/PictureView.h"
#include "gui/effects/TfEfekty.h"
#include "gui/online/TfAbout.h"
#include "gui/slicing/AreaPanel.h"
#include "gui/slicing/ColorButton.h"
#include "gui/slicing/ColorPalette.h"
#include "gui/slicing/CutTool.h"
#include "gui/slicing/OverlayColors.h"
#include "gui/slicing/PageCommand.h"
#include "gui/slicing/PagePanel.h"
#include "gui/slicing/PageWeightWatcher.h"
#include "gui/slicing/ProjectCommands.h"
#include "gui/slicing/SlicingWorkspace.h"
#include "gui/slicing/TfPodglad.h"
#include "gui/window/ActionTable.h"
#include "gui/window/TfGlowny.h"
#include "picture/PictureReader.h"
#include "picture/PictureWriter.h"
#include "slicing/ProjectFile.h"
#include "slicing/WinColor.h"

#include "gui/slicing/EvenDivisionDialog.h"
#include "gui/slicing/LinePanel.h"
#include "support/InputEvents.h"
#include "support/ModalAnswerer.h"
#include "support/TestPictures.h"
#include <QSpinBox>
#include <QStatusBar>

using namespace tavelin;

namespace {

// A light picture (the overlay picks black lines and a red selection) with a little
// texture so that slices differ.
Bitmap lightPicture(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             0x00E0E0E0u | static_cast<std::uint32_t>((x * 7 + y * 3) & 0x1F));
    return picture;
}

// Noise: its slices take a while to compress.
Bitmap noisePicture(int width, int height) {
    Bitmap picture(width, height);
    std::uint32_t state = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 134775813u + 1;
            picture.setPixel(x, y, state >> 8);
        }
    return picture;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types a full path into a file dialog's name field and accepts it, as a user would; the
// dialog's own proposal, which its folder model may apply late, is overwritten.
// Answers file dialogs with `path` (empty: cancel) and message boxes with the button whose
// text is `button`.
std::function<void(QWidget*)> answerWith(const QString& path, const QString& button = "Tak") {
    return [path, button](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                typeFileName(dialog, path);
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == button) {
                    b->click();
                    return;
                }
            box->reject();
        }
    };
}

} // namespace

class SlicingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TavelinApplication::installPolishTranslations(); }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        window_ = new TfGlowny;
        QVERIFY(showActive(window_));
        picturePath_ = writePng(dir_->filePath("picture.png"), lightPicture(200, 100));
        QVERIFY(window_->OtworzPlik(picturePath_, true, true));
        window_->action("acNarzedzieCiecie")->trigger();
        QCOMPARE(window_->ToolMode(), TfGlowny::ToolCut);
        window_->document().setModified(false);
    }

    void cleanup() {
        window_->slicing()->pageCommand().finish();
        window_->document().setModified(false);
        delete window_;
        window_ = nullptr;
    }

    void cutSelectAndDragAtZoomSteps_data() {
        QTest::addColumn<int>("zoom");
        QTest::newRow("100 %") << 0;
        QTest::newRow("150 %") << 1;
    }
    void cutSelectAndDragAtZoomSteps() {
        QFETCH(int, zoom);
        TfGlowny& w = *window_;
        setZoom(zoom);
        const TTabela& g = w.document().grid();
        const GridSelection& s = w.document().selection();

        click(40, 25, Qt::RightButton);
        QCOMPARE(axis(g.CutsX, g.CountX), QList<int>({0, 40, 199}));
        QCOMPARE(axis(g.CutsY, g.CountY), QList<int>({0, 25, 99}));
        QVERIFY(w.document().Modified());
        click(43, 70, Qt::RightButton); // x snaps onto 40
        QCOMPARE(axis(g.CutsX, g.CountX), QList<int>({0, 40, 199}));
        QCOMPARE(axis(g.CutsY, g.CountY), QList<int>({0, 25, 70, 99}));

        // Four pixels right of the line selects its segment and arms the drag.
        pressAt(44, 50, Qt::LeftButton);
        QCOMPARE(s.HitKind, int(HitVertical));
        QCOMPARE(s.HitCol, 2);
        QCOMPARE(s.HitRow, 3);
        QCOMPARE(w.document().DragMode(), int(DragVertical));
        moveTo(120, 50, Qt::LeftButton);
        QCOMPARE(g.CutsX[2], 120);
        // The guard: the line stops one pixel before the right frame line.
        moveTo(199, 50, Qt::LeftButton);
        QCOMPARE(g.CutsX[2], 198);
        // With Shift held the buttons are not exactly the left one: no move.
        moveTo(100, 50, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(g.CutsX[2], 198);
        release(100, 50, Qt::LeftButton);
        QCOMPARE(w.document().DragMode(), int(DragNone));
        moveTo(60, 50);
        QCOMPARE(g.CutsX[2], 198);

        // Five pixels away selects the cell's area instead.
        click(5, 50, Qt::LeftButton);
        QCOMPARE(s.HitKind, int(HitArea));
        QCOMPARE(s.HitCol, 2);
        QCOMPARE(s.HitRow, 2);
        // A right click drops the selection.
        click(150, 10, Qt::RightButton);
        QCOMPARE(s.HitKind, int(HitNone));
    }

    void hoverShowsSplitCursors() {
        TfGlowny& w = *window_;
        click(40, 25, Qt::RightButton);
        moveTo(43, 60);
        QCOMPARE(w.Image()->cursor().shape(), Qt::SplitHCursor);
        moveTo(44, 60); // hover reach is 3, selection reach 4
        QCOMPARE(w.Image()->cursor().shape(), Qt::ArrowCursor);
        moveTo(100, 22);
        QCOMPARE(w.Image()->cursor().shape(), Qt::SplitVCursor);
        moveTo(0, 0);
        QCOMPARE(w.statusText(0), QString("1 : 1"));
    }

    void removeAndRestoreMergeCells() {
        TfGlowny& w = *window_;
        const TTabela& g = w.document().grid();
        const GridSelection& s = w.document().selection();
        click(100, 50, Qt::RightButton);
        click(100, 20, Qt::LeftButton);
        QVERIFY(w.action("acUsunLinie")->isEnabled());
        QVERIFY(!w.action("acPrzywrocLinie")->isEnabled());
        w.document().setModified(false);
        w.action("acUsunLinie")->trigger();
        QCOMPARE(g.SegmentState[2][2], 1);
        QVERIFY(w.document().Modified());
        QCOMPARE(s.HitKind, int(HitNone));

        // The merged area spans both columns of the first row.
        click(30, 20, Qt::LeftButton);
        AreaPanel& area = *w.slicing()->panel()->gbObszar;
        QVERIFY(area.isVisibleTo(w.slicing()->panel()));
        QCOMPARE(area.eWidth->text(), QString("199 px"));
        QCOMPARE(area.eHeight->text(), QString("50 px"));

        click(100, 20, Qt::LeftButton);
        QVERIFY(w.action("acPrzywrocLinie")->isEnabled());
        w.action("acPrzywrocLinie")->trigger();
        QCOMPARE(g.SegmentState[2][2], 0);

        // A segment of the frame cannot be removed: nothing changes, the selection goes.
        click(199, 20, Qt::LeftButton);
        QCOMPARE(s.HitKind, int(HitVertical));
        QVERIFY(!w.action("acUsunLinie")->isEnabled());
        QTest::keyClick(focused(), Qt::Key_Delete);
        QCOMPARE(g.SegmentState[3][2], 0);
        QCOMPARE(s.HitKind, int(HitNone));

        w.action("acUsunCiecia")->trigger();
        QCOMPARE(g.CountX, 0);
        QVERIFY(!w.action("acGenerujStrone")->isEnabled());
    }

    // Keys typed into an edit of the side panel reach the grid first and the edit too.
    void arrowsAndDeleteActWhileAnEditHasTheFocus() {
        TfGlowny& w = *window_;
        const TTabela& g = w.document().grid();
        const GridSelection& s = w.document().selection();
        click(100, 50, Qt::RightButton);
        click(100, 20, Qt::LeftButton);
        QLineEdit* edit = w.slicing()->panel()->eNazwa;
        edit->setText("abc");
        edit->setFocus();
        edit->setCursorPosition(0);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(edit, Qt::Key_Right);
        QCOMPARE(g.CutsX[2], 101);
        QCOMPARE(edit->cursorPosition(), 1);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Left);
        QCOMPARE(g.CutsX[2], 99);
        QTest::keyClick(edit, Qt::Key_Up); // a vertical segment ignores up and down
        QCOMPARE(g.CutsY[2], 50);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(g.SegmentState[2][2], 1);
        QCOMPARE(edit->text(), QString("bc"));

        click(30, 50, Qt::LeftButton); // horizontal segment of line 2
        QCOMPARE(s.HitKind, int(HitHorizontal));
        edit->setFocus(); // the click gave the focus to the view's scroll box
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(g.CutsY[2], 51);
        // Nudges stop short of the neighbouring line.
        for (int i = 0; i < 60; ++i)
            QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(g.CutsY[2], 1);
        QCOMPARE(s.HitKind, int(HitHorizontal));
    }

    // A click on the picture takes the focus from the panel's field last typed into: the
    // window's Ctrl+Z then undoes the grid, not the field's text, and the arrows nudge
    // the selected line without scrolling the picture.
    void aClickOnThePictureTakesTheKeysFromThePanel() {
        TfGlowny& w = *window_;
        const TTabela& g = w.document().grid();
        const GridSelection& s = w.document().selection();
        QSpinBox* quality = w.slicing()->panel()->seJakosc;
        quality->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        click(100, 50, Qt::RightButton);
        QCOMPARE(g.CountX, 3);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Image()));
        pressKey(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g.CountX, 0);
        pressKey(&w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(g.CountX, 3);

        for (int step = 0; step < 8; ++step)
            w.action("acPowieksz")->trigger();
        click(100, 20, Qt::LeftButton);
        QCOMPARE(s.HitKind, int(HitVertical));
        QScrollBar* across = w.findChild<QScrollArea*>("Panel")->horizontalScrollBar();
        QVERIFY(across->maximum() > 0);
        const int scrolled = across->value();
        pressKey(&w, Qt::Key_Right);
        QCOMPARE(g.CutsX[2], 101);
        QCOMPARE(across->value(), scrolled);
        // Tab leaves the picture where it is too.
        pressKey(&w, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != static_cast<QWidget*>(w.Image()));
        QCOMPARE(across->value(), scrolled);
    }

    // Filling the panel stores nothing and marks nothing; edits store under the area key.
    void areaOptionsFollowTheSelection() {
        TfGlowny& w = *window_;
        const TTabela& g = w.document().grid();
        PagePanel& page = *w.slicing()->panel();
        AreaPanel& area = *page.gbObszar;
        click(100, 50, Qt::RightButton);
        w.document().editArea(3, 3, [](TOpis& o) { o = TOpis{"dol", -1, true, 0x0000FF, {}}; });
        w.document().editArea(2, 2, [](TOpis& o) { o.FileName = "logo"; });
        w.document().setModified(false);

        click(30, 20, Qt::LeftButton); // (2, 2): key 2, 1
        QCOMPARE(area.eNazwaPliku->text(), QString("logo"));
        QCOMPARE(area.cbFormatPlik->currentIndex(), 0);
        QVERIFY(!area.cbNieGeneruj->isChecked());
        QVERIFY(area.cbKolorWypelnienia->isHidden());
        QCOMPARE(area.lFormat->text(), QString("Format pliku:"));

        click(150, 70, Qt::LeftButton); // (3, 3): key 3, 2
        QVERIFY(area.cbNieGeneruj->isChecked());
        QCOMPARE(area.lFormat->text(), QString("Kolor:"));
        QVERIFY(!area.cbKolorWypelnienia->isHidden());
        QVERIFY(area.eNazwaPliku->isHidden());
        QVERIFY(area.cbFormatPlik->isHidden());
        QCOMPARE(area.cbKolorWypelnienia->color(), 0x0000FFu);

        click(30, 20, Qt::LeftButton);
        QCOMPARE(g.AreaOptions[2][1], (TOpis{"logo", -1, false, clNone, {}}));
        QCOMPARE(g.AreaOptions[3][2], (TOpis{"dol", -1, true, 0x0000FF, {}}));
        QVERIFY(!w.document().Modified());

        // An area without its own format shows the page's, also after the page changes.
        page.cbFormat->setCurrentIndex(2);
        click(150, 20, Qt::LeftButton);
        QCOMPARE(area.cbFormatPlik->currentIndex(), 2);
        QCOMPARE(g.AreaOptions[3][1].Format, -1);
        w.document().setModified(false);

        area.cbFormatPlik->setCurrentIndex(1);
        QCOMPARE(g.AreaOptions[3][1].Format, 1);
        QVERIFY(w.document().Modified());
        area.eNazwaPliku->setFocus();
        QTest::keyClicks(area.eNazwaPliku, "ab");
        QCOMPARE(g.AreaOptions[3][1].FileName, std::string("ab"));
        QTest::mouseClick(area.cbNieGeneruj, Qt::LeftButton);
        QVERIFY(g.AreaOptions[3][1].NoImage);
        QCOMPARE(area.lFormat->text(), QString("Kolor:"));
        area.cbKolorWypelnienia->colorPalette()->setColor(0x00FF00);
        QCOMPARE(g.AreaOptions[3][1].FillColor, 0x00FF00u);
        QCOMPARE(g.AreaOptions[3][1].FileName, std::string("ab"));

        // A segment selection hides the group.
        click(100, 20, Qt::LeftButton);
        QVERIFY(area.isHidden());
    }

    // Link and alternative text belong to image areas; the title to every area.
    // Assistive technology reads what each field of the panel is for, and the colour
    // buttons say their colour by name, not only the "#rrggbb" they paint.
    void panelFieldsAreNamedForAssistiveTechnology() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        AreaPanel& area = *page.gbObszar;
        click(100, 50, Qt::RightButton);
        w.document().editArea(3, 3, [](TOpis& o) { o = TOpis{"", -1, true, 0x0000FF, {}}; });
        page.clKolorTla->setColor(0x000000);
        // A list's name is its item here; its label comes as the label relation.
        const auto name = [](QWidget* widget) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            if (!face)
                return QString();
            if (qobject_cast<QComboBox*>(widget)) {
                const auto labels = face->relations(QAccessible::Label);
                return labels.isEmpty() ? QString() : labels[0].first->text(QAccessible::Name);
            }
            return face->text(QAccessible::Name);
        };

        click(30, 20, Qt::LeftButton);
        const struct {
            QWidget* widget;
            QString name;
        } named[] = {{page.eNazwa, "Nazwa pliku:"},
                     {page.cbFormat, QString::fromUtf8("Format plików:")},
                     {page.clKolorTla, QString::fromUtf8("Kolor tła: Czarny")},
                     {area.eNazwaPliku, "Nazwa pliku:"},
                     {area.cbFormatPlik, "Format pliku:"},
                     {area.eWidth, QString::fromUtf8("Szerokość:")},
                     {area.eHeight, QString::fromUtf8("Wysokość:")}};
        for (const auto& n : named)
            QCOMPARE(name(n.widget), n.name);

        click(150, 70, Qt::LeftButton); // a coloured box
        QVERIFY(!area.cbKolorWypelnienia->isHidden());
        QCOMPARE(name(area.cbKolorWypelnienia), QString("Kolor: Czerwony"));
    }

    void areaTextsAreStoredUnderTheAreaKey() {
        TfGlowny& w = *window_;
        const TTabela& g = w.document().grid();
        AreaPanel& area = *w.slicing()->panel()->gbObszar;
        click(100, 50, Qt::RightButton);
        w.document().editArea(3, 3, [](TOpis& o) {
            o.NoImage = true;
            o.Texts->Title = "pudełko";
        });
        w.document().setModified(false);

        click(30, 20, Qt::LeftButton); // key 2, 1
        QVERIFY(!area.eOdnosnik->isHidden());
        QVERIFY(!area.eAlt->isHidden());
        QVERIFY(!w.document().Modified());
        QTest::keyClicks(area.eOdnosnik, "https://a.pl/");
        QTest::keyClicks(area.eAlt, "Logo \"A\"");
        area.eTytul->setText(QStringLiteral("Tytuł"));
        QCOMPARE(g.AreaOptions[2][1].Texts->Link, std::string("https://a.pl/"));
        QCOMPARE(g.AreaOptions[2][1].Texts->AltText, std::string("Logo \"A\""));
        QCOMPARE(g.AreaOptions[2][1].Texts->Title, std::string("Tytuł"));
        QVERIFY(w.document().Modified());

        click(150, 70, Qt::LeftButton); // the coloured box, key 3, 2
        QVERIFY(area.eOdnosnik->isHidden());
        QVERIFY(area.eAlt->isHidden());
        QVERIFY(!area.eTytul->isHidden());
        QCOMPARE(area.eTytul->text(), QString("pudełko"));
        QCOMPARE(g.AreaOptions[2][1].Texts->Link, std::string("https://a.pl/"));
    }

    void pageSettingsControls() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        QVERIFY(page.gbDIV->isChecked());
        for (QCheckBox* box : {page.cbSzerokosc, page.cbWyrownanie, page.cbWymiary}) {
            QVERIFY(box->isChecked());
            QVERIFY(!box->isEnabled());
        }
        page.cbWymiary->setChecked(false);
        // On the caption: a radio button takes clicks only there, not across its width.
        const QPoint caption(8, page.gbTABLE->height() / 2);
        QTest::mouseClick(page.gbTABLE, Qt::LeftButton, {}, caption);
        QVERIFY(w.document().Modified());
        for (QCheckBox* box : {page.cbSzerokosc, page.cbWyrownanie, page.cbWymiary})
            QVERIFY(box->isEnabled());
        QTest::mouseClick(page.gbGRID, Qt::LeftButton, {}, caption);
        QVERIFY(page.settings().layout == PageSettings::Layout::Grid);
        QVERIFY(!page.cbWymiary->isEnabled());
        QTest::mouseClick(page.gbDIV, Qt::LeftButton, {}, caption);
        QVERIFY(page.settings().layout == PageSettings::Layout::Div);
        QVERIFY(!page.cbWymiary->isEnabled());
        QVERIFY(!page.cbWymiary->isChecked()); // kept while disabled

        // "Dopasuj do ekranu" belongs to GRID and e-mail pages, the image address and the
        // message button to e-mail pages; density 2 to every layout. The document keeps
        // what the panel shows.
        QVERIFY(!page.cbPlynna->isEnabled());
        QVERIFY(!page.eAdresObrazkow->isEnabled());
        QVERIFY(page.cbPodwojna->isEnabled());
        QTest::mouseClick(page.gbGRID, Qt::LeftButton, {}, caption);
        QVERIFY(page.cbPlynna->isEnabled());
        QTest::mouseClick(page.cbPlynna, Qt::LeftButton, {}, caption);
        QTest::mouseClick(page.cbPodwojna, Qt::LeftButton, {}, caption);
        QVERIFY(page.btnWiadomosc->isHidden());
        QTest::mouseClick(page.gbEMAIL, Qt::LeftButton, {}, caption);
        QVERIFY(page.cbPlynna->isEnabled());
        QVERIFY(page.eAdresObrazkow->isEnabled());
        QVERIFY(!page.btnWiadomosc->isHidden());
        QVERIFY(page.cbFormat->itemText(4).contains(QStringLiteral("nie w e-mailu")));
        QTest::keyClicks(page.eAdresObrazkow, "https://cdn.example.com/m/");
        QTest::keyClick(page.eAdresObrazkow, Qt::Key_Return);
        const PageSettings kept = w.document().pageSettings();
        QVERIFY(kept.layout == PageSettings::Layout::Email);
        QVERIFY(kept.fluid);
        QVERIFY(kept.doubleDensity);
        QCOMPARE(kept.imageBase, std::string("https://cdn.example.com/m/"));
        // Another edit of the page settings keeps them.
        QTest::mouseClick(page.gbDIV, Qt::LeftButton, {}, caption);
        QVERIFY(w.document().pageSettings().fluid); // kept while disabled
        QVERIFY(page.btnWiadomosc->isHidden());
        QCOMPARE(page.cbFormat->itemText(4), QStringLiteral("Pliki WebP"));
        QCOMPARE(w.document().pageSettings().imageBase, std::string("https://cdn.example.com/m/"));

        page.eNazwa->setFocus();
        QTest::keyClicks(page.eNazwa, "/x/a.htm");
        QCOMPARE(w.document().PageFileName(), QString("/x/a.htm"));
    }

    // An undo or redo shows the tab of what it changed: a page setting on "Strona", an
    // area's option on "Zaznaczenie".
    void undoShowsTheTabOfWhatItChanged() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        QTabWidget& tabs = *page.tcDokument;
        click(100, 50, Qt::RightButton);
        click(30, 20, Qt::LeftButton);
        QCOMPARE(tabs.currentWidget(), page.tsZaznaczenie);
        page.gbObszar->cbFormatPlik->setCurrentIndex(2);
        tabs.setCurrentWidget(page.tsStrona);
        page.cbFormat->setCurrentIndex(1);
        QCOMPARE(w.document().pageSettings().pageFormat, 1);

        const struct {
            const char* action;
            QWidget* tab;
        } steps[] = {{"acCofnij", page.tsStrona},
                     {"acCofnij", page.tsZaznaczenie},
                     {"acPonow", page.tsZaznaczenie},
                     {"acPonow", page.tsStrona}};
        for (const auto& step : steps) {
            // The other tab is in front before each step.
            tabs.setCurrentWidget(step.tab == page.tsStrona ? page.tsZaznaczenie : page.tsStrona);
            w.action(step.action)->trigger();
            QCOMPARE(tabs.currentWidget(), step.tab);
        }
        QCOMPARE(w.document().pageSettings().pageFormat, 1);
        QCOMPARE(w.document().grid().AreaOptions[2][1].Format, 2);
    }

    // Every press that selects brings the selection's options forward, also while an area
    // or a line was selected already and the user has looked at "Strona" since.
    void eachSelectingPressShowsTheSelection() {
        PagePanel& page = *window_->slicing()->panel();
        QTabWidget& tabs = *page.tcDokument;
        click(100, 50, Qt::RightButton);
        const struct {
            int x, y;
            QWidget* group;
        } presses[] = {{30, 20, page.gbObszar},  // an area
                       {30, 20, page.gbObszar},  // the same area again
                       {150, 80, page.gbObszar}, // another area
                       {102, 20, page.gbLinia}}; // a line
        for (const auto& press : presses) {
            tabs.setCurrentWidget(page.tsStrona);
            click(press.x, press.y, Qt::LeftButton);
            QVERIFY(press.group->isVisible());
            QCOMPARE(tabs.currentWidget(), page.tsZaznaczenie);
        }
    }

    // "Tytuł strony:" is a page setting: the document has it as it is typed, typing it is
    // one step, the project keeps it and the page is titled with it, also when the field
    // still has the keys.
    void thePageTitleIsAPageSetting() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        click(100, 50, Qt::RightButton);
        w.document().setModified(false);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(page.eTytul);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QString::fromUtf8("Tytuł strony:"));

        page.eTytul->setFocus();
        QTest::keyClicks(page.eTytul, "Noc & <dzien> ");
        QCOMPARE(page.eTytul->text(), QString("Noc & <dzien> ")); // the space stays
        QCOMPARE(w.document().pageSettings().title, std::string("Noc & <dzien>"));
        QVERIFY(w.document().Modified());
        w.action("acCofnij")->trigger();
        QCOMPARE(w.document().pageSettings().title, std::string());
        QCOMPARE(page.eTytul->text(), QString());
        w.action("acPonow")->trigger();
        QCOMPARE(page.eTytul->text(), QString("Noc & <dzien>"));
        page.eTytul->setFocus();

        const QString pagePath = dir_->filePath("titled/page.htm");
        QDir().mkpath(QFileInfo(pagePath).path());
        {
            ModalAnswerer answer(answerWith(pagePath));
            QSignalSpy done(&w.slicing()->pageCommand(), &PageCommand::finished);
            QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
            QVERIFY(done.wait(30000));
        }
        QVERIFY(readAll(pagePath).contains("  <title>Noc &amp; &lt;dzien&gt;</title>\r\n"));
        const QString project = dir_->filePath("titled.cbc");
        w.slicing()->projectCommands().SaveProject(project);
        QVERIFY(readAll(project).contains("Tytul=Noc & <dzien>\r\n"));
        QVERIFY(!w.document().Modified());
    }

    // The wheel over the side panel scrolls it; a list or a spin box under the pointer
    // keeps its value and makes no step, unless it has the keyboard.
    void theWheelScrollsThePanelPastItsFields() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        w.resize(900, 420);
        QTRY_VERIFY(w.findChild<QScrollArea*>("scroller")->verticalScrollBar()->maximum() > 0);
        QScrollBar* bar = w.findChild<QScrollArea*>("scroller")->verticalScrollBar();
        const auto wheel = [](QWidget* field) {
            const QPointF at(field->width() / 2.0, field->height() / 2.0);
            QWheelEvent down(at, field->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(field, &down);
        };
        for (QWidget* field :
             {static_cast<QWidget*>(page.cbFormat), static_cast<QWidget*>(page.seJakosc)}) {
            // A wheel would give the keyboard to a field that takes it so.
            QVERIFY((field->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
        }
        bar->setValue(0);
        wheel(page.cbFormat);
        QCOMPARE(page.cbFormat->currentIndex(), 0);
        QVERIFY(bar->value() > 0);
        const int scrolled = bar->value();
        wheel(page.seJakosc);
        QCOMPARE(page.seJakosc->value(), 100);
        QVERIFY(bar->value() > scrolled);
        QVERIFY(!w.document().Modified());
        QVERIFY(!w.action("acCofnij")->isEnabled());

        page.cbFormat->setFocus();
        wheel(page.cbFormat);
        QCOMPARE(page.cbFormat->currentIndex(), 1);
    }

    // The grid the user sees is one picture pixel wide and scales with the zoom.
    void overlayScalesWithThePicture_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("width");
        QTest::newRow("100 %") << 0 << 1;
        QTest::newRow("200 %") << 2 << 2;
    }
    void overlayScalesWithThePicture() {
        QFETCH(int, zoom);
        QFETCH(int, width);
        TfGlowny& w = *window_;
        click(40, 25, Qt::RightButton);
        setZoom(zoom);
        QCOMPARE(w.slicing()->colors()->line(), WinColor::Black);
        const QImage shown = w.Image()->grab().toImage();
        const int scale = zoom == 0 ? 1 : 2;
        const int y = 60 * scale;
        int dark = 0;
        for (int x = 30 * scale; x < 50 * scale; ++x)
            if (QColor(shown.pixel(x, y)) == QColor(Qt::black)) {
                QCOMPARE(x, 40 * scale + dark);
                ++dark;
            }
        QCOMPARE(dark, width);

        // The selection colour marks the selected segment only.
        click(40, 60, Qt::LeftButton);
        const QImage selected = w.Image()->grab().toImage();
        QCOMPARE(QColor(selected.pixel(40 * scale, 60 * scale)), QColor(Qt::red));
        QCOMPARE(QColor(selected.pixel(40 * scale, 10 * scale)), QColor(Qt::black));

        // Without the cut tool the picture shows bare.
        w.action("acNarzedzieCiecie")->trigger();
        const QImage bare = w.Image()->grab().toImage();
        QVERIFY(QColor(bare.pixel(40 * scale, 10 * scale)) != QColor(Qt::black));
    }

    // Every caption the user guide quotes is one the window or its dialogs show (a caption followed
    // by a value, such as "Waga obszaru: 2 KB", counts by its start).
    void helpQuotesTheWindowsCaptions() {
        TfGlowny& w = *window_;
        click(40, 25, Qt::RightButton);
        click(20, 10, Qt::LeftButton); // an area: its frame shows
        QStringList shown;
        for (QAction* a : w.findChildren<QAction*>())
            shown << a->text();
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            shown << b->text();
        for (QLabel* l : w.findChildren<QLabel*>())
            shown << l->text();
        for (QGroupBox* g : w.findChildren<QGroupBox*>())
            shown << g->title();
        for (QTabWidget* t : w.findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                shown << t->tabText(i);
        for (QAbstractSpinBox* b : w.findChildren<QAbstractSpinBox*>())
            shown << b->specialValueText();
        for (QComboBox* c : w.findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i)
                shown << c->itemText(i);
        // The dialogs the guide shows, with their titles.
        const auto dialog = [&](QWidget& d) {
            shown << d.windowTitle();
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                shown << b->text();
            for (QLabel* l : d.findChildren<QLabel*>())
                shown << l->text();
            for (QTabWidget* t : d.findChildren<QTabWidget*>())
                for (int i = 0; i < t->count(); ++i)
                    shown << t->tabText(i);
        };
        EvenDivisionDialog division(&w);
        dialog(division);
        TfWielkosc size(200, 100, &w);
        dialog(size);
        TfAbout about(w.programFolder(), Qt::white, &w);
        dialog(about);
        TfPodglad preview(&w);
        dialog(preview);
        for (QString& text : shown)
            text = text.remove('&').trimmed();
        QFile help(TAVELIN_SOURCE_DIR "/docs/guide/pl/index.html");
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(help.readAll())
                                 .replace("&lt;", "<")
                                 .replace("&gt;", ">")
                                 .simplified();
        const QRegularExpression quoted(QString::fromUtf8("„([^”]+)”"));
        int quotes = 0;
        for (const QRegularExpressionMatch& m : quoted.globalMatch(page)) {
            const QString caption = m.captured(1);
            ++quotes;
            QVERIFY2(std::any_of(shown.begin(), shown.end(),
                                 [&](const QString& t) { return t.startsWith(caption); }),
                     qPrintable(caption));
        }
        QVERIFY(quotes > 10);
    }

    void overlayColoursComeFromTheToolbarPalettes() {
        TfGlowny& w = *window_;
        OverlayColors& colors = *w.slicing()->colors();
        QCOMPARE(colors.selection(), WinColor::Red); // light picture
        QAction* yellow = nullptr;
        for (QAction* a : w.commands().mnKolor1Menu()->actions())
            if (a->text() == QString::fromUtf8("Żółty"))
                yellow = a;
        QVERIFY(yellow);
        yellow->trigger();
        QCOMPARE(colors.line(), WinColor::Yellow);
        QCOMPARE(colors.DynamiczneIkony.size(), 2);
        QCOMPARE(w.commands().mnKolor1()->icon().pixmap(16, 16).toImage().pixelColor(8, 8),
                 QColor(Qt::yellow));
        QCOMPARE(w.commands().mnKolor2()->icon().pixmap(16, 16).toImage().pixelColor(8, 8),
                 QColor(Qt::red));
        // The colours are kept in the project: a pick of the user's is a change of it.
        QVERIFY(w.document().Modified());
    }

    // Generating from the window writes the same page, byte for byte, as tavelin-slice
    // writes from the project saved in the window, in every layout.
    void generatedPageEqualsTheCommandLine_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("screens"); // the screen options ticked in the panel
        QTest::addColumn<QByteArray>("container");
        QTest::newRow("div") << "div"
                             << "" << QByteArray("<div style=\"width:199px;\">");
        QTest::newRow("table") << "table"
                               << "" << QByteArray("<table");
        QTest::newRow("grid") << "grid"
                              << "" << QByteArray("<div class=\"tavelin\">");
        QTest::newRow("fluid grid") << "grid"
                                    << "fluid" << QByteArray("max-width:199px;");
        QTest::newRow("e-mail, density 2")
            << "email"
            << "double" << QByteArray("<table role=\"presentation\" width=\"99.5\"");
    }
    void generatedPageEqualsTheCommandLine() {
        QFETCH(QString, layout);
        QFETCH(QString, screens);
        QFETCH(QByteArray, container);
        const QString job = layout + screens;
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        click(100, 50, Qt::RightButton);
        click(150, 20, Qt::RightButton);
        click(100, 10, Qt::LeftButton);
        w.action("acUsunLinie")->trigger();
        click(170, 70, Qt::LeftButton);
        QTest::mouseClick(page.gbObszar->cbNieGeneruj, Qt::LeftButton, {},
                          QPoint(8, page.gbObszar->cbNieGeneruj->height() / 2));
        if (layout == "table")
            QTest::mouseClick(page.gbTABLE, Qt::LeftButton, {},
                              QPoint(8, page.gbTABLE->height() / 2));
        if (layout == "grid")
            QTest::mouseClick(page.gbGRID, Qt::LeftButton, {},
                              QPoint(8, page.gbGRID->height() / 2));
        if (layout == "email")
            QTest::mouseClick(page.gbEMAIL, Qt::LeftButton, {},
                              QPoint(8, page.gbEMAIL->height() / 2));
        if (screens == "fluid")
            QTest::mouseClick(page.cbPlynna, Qt::LeftButton, {},
                              QPoint(8, page.cbPlynna->height() / 2));
        if (screens == "double") {
            QTest::mouseClick(page.cbPodwojna, Qt::LeftButton, {},
                              QPoint(8, page.cbPodwojna->height() / 2));
            QTest::keyClicks(page.eAdresObrazkow, "https://cdn.example.com/m");
            QTest::keyClick(page.eAdresObrazkow, Qt::Key_Return);
        }

        const QString pagePath = dir_->filePath(job + "/page.htm");
        QDir().mkpath(QFileInfo(pagePath).path());
        {
            ModalAnswerer answer(answerWith(pagePath));
            QSignalSpy done(&w.slicing()->pageCommand(), &PageCommand::finished);
            QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
            QVERIFY(done.wait(30000));
            QCOMPARE(done.at(0).at(0).toString(), QString());
        }
        QCOMPARE(w.document().PageFileName(), pagePath);
        QCOMPARE(page.eNazwa->text(), pagePath);
        QVERIFY(page.pbGeneruj->isHidden()); // the progress bar goes when the page is done
        const QByteArray fromWindow = readAll(pagePath);
        QVERIFY(fromWindow.contains(container));
        QVERIFY(QFile::exists(QFileInfo(pagePath).dir().filePath("2-1.jpg")));

        const QString project = dir_->filePath(job + ".cbc");
        {
            ModalAnswerer answer(answerWith(project));
            w.action("acZapiszProjektJako")->trigger();
        }
        QVERIFY(!w.document().Modified());
        QCOMPARE(w.document().ProjectFileName(), project);
        QVERIFY(w.statusText(3).endsWith(QString(" [%1]").arg(QFileInfo(project).fileName())));

        const QString cliPage = dir_->filePath("cli-" + job + "/page.htm");
        QDir().mkpath(QFileInfo(cliPage).path());
        QProcess slice;
        slice.start(TAVELIN_SLICE, {project, "--layout", layout, "--page", cliPage});
        QVERIFY(slice.waitForFinished(60000));
        QCOMPARE(slice.exitCode(), 0);
        QCOMPARE(readAll(cliPage), fromWindow);
    }

    // "Podgląd strony" (F9) writes the page and shows it in the preview window, which
    // reloads when the page is written again; the width buttons set the view's width.
    void pagePreviewShowsThePageAndFollowsIt() {
        QList<QPair<QString, bool>> loads;
        TfPodglad::setPageView([](QWidget* parent) { return new QLabel(parent); },
                               [&loads](QWidget*, const QUrl& address, bool reload) {
                                   loads.append({address.toLocalFile(), reload});
                               });
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        QCOMPARE(page.btnPodglad->defaultAction(), w.action("acPodgladStrony"));
        QVERIFY(!w.action("acPodgladStrony")->isEnabled()); // no grid yet
        click(100, 50, Qt::RightButton);
        QVERIFY(w.action("acPodgladStrony")->isEnabled());
        const QString pagePath = dir_->filePath("preview/index.htm");
        QDir().mkpath(QFileInfo(pagePath).path());
        QSignalSpy done(&w.slicing()->pageCommand(), &PageCommand::finished);
        {
            ModalAnswerer answer(answerWith(pagePath));
            QTest::keyClick(&w, Qt::Key_F9);
            QVERIFY(done.wait(30000));
        }
        TfPodglad* preview = w.slicing()->preview();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->windowTitle(), QString::fromUtf8("Podgląd strony — index.htm"));
        QCOMPARE(loads, (QList<QPair<QString, bool>>{{pagePath, false}}));
        QCOMPARE(preview->viewWidth(), 199); // the page's own width
        QTest::mouseClick(preview->btnTelefon, Qt::LeftButton);
        QCOMPARE(preview->viewWidth(), 375);
        QTest::mouseClick(preview->btnTablet, Qt::LeftButton);
        QCOMPARE(preview->viewWidth(), 768);
        QTest::mouseClick(preview->btnPelna, Qt::LeftButton);
        QCOMPARE(preview->viewWidth(), 199);

        w.action("acGenerujStrone")->trigger();
        QVERIFY(done.wait(30000));
        QCOMPARE(loads.size(), 2);
        QCOMPARE(loads.last(), (QPair<QString, bool>{pagePath, true}));
        QCOMPARE(preview->viewWidth(), 199);
        preview->close();
        TfPodglad::setPageView([](QWidget* parent) { return new QLabel(parent); },
                               [](QWidget*, const QUrl&, bool) {});
    }

    // A page wider than the preview window opens at the widest width that fits, shown
    // checked; the same page written anew keeps the user's choice; Escape closes it.
    void pagePreviewOpensAtAWidthThatFits() {
        TfPodglad preview(nullptr);
        preview.resize(900, 700);
        preview.showPage(dir_->filePath("narrow.htm"), 600);
        QCOMPARE(preview.viewWidth(), 600);
        QVERIFY(preview.btnPelna->isChecked());

        preview.showPage(dir_->filePath("wide.htm"), 1200);
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.viewWidth(), TfPodglad::TabletWidth);
        QVERIFY(preview.btnTablet->isChecked());
        QVERIFY(!preview.btnPelna->isChecked() && !preview.btnTelefon->isChecked());
        QCOMPARE(preview.findChild<QScrollArea*>()->horizontalScrollBar()->maximum(), 0);

        QTest::mouseClick(preview.btnTelefon, Qt::LeftButton);
        QVERIFY(preview.btnTelefon->isChecked() && !preview.btnTablet->isChecked());
        preview.showPage(dir_->filePath("wide.htm"), 1200);
        QCOMPARE(preview.viewWidth(), TfPodglad::PhoneWidth);
        QVERIFY(preview.btnTelefon->isChecked());

        QVERIFY(showActive(&preview));
        pressKey(&preview, Qt::Key_Escape);
        QVERIFY(!preview.isVisible());
    }

    void generationFailureShowsItsText() {
        TfGlowny& w = *window_;
        click(100, 50, Qt::RightButton);
        w.document().setPageFileName(picturePath_ + "/page.htm"); // a folder that is a file
        ModalAnswerer answer(answerWith(QString(), "OK"));
        QSignalSpy done(&w.slicing()->pageCommand(), &PageCommand::finished);
        w.action("acGenerujStrone")->trigger();
        QVERIFY(done.wait(30000));
        QVERIFY(!done.at(0).at(0).toString().isEmpty());
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY(!QFile::exists(w.document().PageFileName()));
    }

    // The page is cut from the picture as it was when the command ran: an effect chosen
    // while the slices are written waits for them, then changes the picture.
    void aPictureChangeWaitsForThePageBeingWritten() {
        TfGlowny& w = *window_;
        const Bitmap original = noisePicture(2000, 1500);
        QVERIFY(w.OtworzPlik(writePng(dir_->filePath("noise.png"), original), true, true));
        click(1000, 750, Qt::RightButton);
        w.slicing()->panel()->cbFormat->setCurrentIndex(1); // PNG: the slices compare exactly
        w.document().setPageFileName(dir_->filePath("page.htm"));
        QTRY_VERIFY(w.action("acGenerujStrone")->isEnabled());

        QSignalSpy done(&w.slicing()->pageCommand(), &PageCommand::finished);
        ModalAnswerer answer([](QWidget* modal) {
            if (auto* dialog = qobject_cast<TfEfekty*>(modal)) {
                dialog->tbA->setValue(1);
                dialog->TBXButton1->click();
            }
        });
        w.action("acGenerujStrone")->trigger();
        QVERIFY(w.slicing()->pageCommand().isRunning());
        w.findChild<QAction*>("mnEfekt4")->trigger(); // "Negatyw"
        QCOMPARE(answer.seen, QStringList{"Negatyw|"});
        QVERIFY(!done.isEmpty() || done.wait(30000));
        QCOMPARE(done.at(0).at(0).toString(), QString());

        const struct {
            const char* file;
            int left, top, right, bottom;
        } slices[] = {{"1-1.png", 0, 0, 1000, 750},
                      {"2-1.png", 1000, 0, 1999, 750},
                      {"1-2.png", 0, 750, 1000, 1499},
                      {"2-2.png", 1000, 750, 1999, 1499}};
        for (const auto& slice : slices) {
            const Bitmap written = PictureReader::readFile(
                QFile::encodeName(dir_->filePath(slice.file)).toStdString());
            QVERIFY2(samePixels(written, original.copyRect(slice.left, slice.top, slice.right,
                                                           slice.bottom)),
                     slice.file);
        }
        Bitmap negative(original.width(), original.height());
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x)
                negative.setPixel(x, y, ~original.pixel(x, y));
        QVERIFY(samePixels(w.document().WorkBitmap, negative));
    }

    // The weight the panels show is what "Generuj stronę" then writes, the slices and the
    // page, with an area of its own format and quality and the others "Automatyczny".
    void theWeightShownIsWhatThePageWrites() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        AreaPanel& area = *page.gbObszar;
        const PageWeightWatcher& weight = w.slicing()->weight();
        Bitmap picture = lightPicture(200, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                picture.setPixel(x, y, 0x00336699); // the left half is one colour
        QVERIFY(w.OtworzPlik(writePng(dir_->filePath("half.png"), picture), true, true));
        click(100, 50, Qt::RightButton);
        QVERIFY(!page.sePodobienstwo->isEnabled());
        page.cbFormat->setCurrentIndex(6);
        QVERIFY(page.sePodobienstwo->isEnabled());
        click(150, 20, Qt::LeftButton);
        area.cbFormatPlik->setCurrentIndex(0);
        area.seJakoscPlik->setValue(70);
        QCOMPARE(w.document().grid().AreaOptions[3][1].Quality, 70);
        QCOMPARE(page.lWagaStrony->text(), QString("Waga strony: liczę…"));
        QTRY_COMPARE_WITH_TIMEOUT(weight.state(), PageWeightWatcher::State::Ready, 30000);
        const AreaWeight* jpeg = weight.area(3, 2); // top-left cell (3, 2): key 3, 1
        QVERIFY(jpeg);
        QCOMPARE(area.lWagaObszaru->text(),
                 QString("Waga obszaru: %1 (JPEG 70)")
                     .arg(PageWeightWatcher::sizeText(jpeg->outcome.bytes)));
        QVERIFY(area.lJedenKolor->isHidden());
        click(30, 20, Qt::LeftButton);
        QVERIFY(area.lWagaObszaru->text().endsWith("(PNG z paletą)"));
        QVERIFY(area.lJedenKolor->isVisible());

        const QString folder = dir_->filePath("out");
        QDir().mkpath(folder);
        w.document().setPageFileName(folder + "/page.htm");
        QSignalSpy done(&w.slicing()->pageCommand(), &PageCommand::finished);
        w.action("acGenerujStrone")->trigger();
        QVERIFY(done.wait(30000));
        QCOMPARE(done.at(0).at(0).toString(), QString());
        qint64 bytes = 0;
        int slices = 0;
        for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
            bytes += it.nextFileInfo().size();
            slices += it.fileInfo().suffix() != "htm";
        }
        QCOMPARE(weight.state(), PageWeightWatcher::State::Ready);
        QCOMPARE(weight.result()->bytes, std::uint64_t(bytes));
        QCOMPARE(weight.result()->files, slices);
        QCOMPARE(page.lWagaStrony->text(), QString("Waga strony: %1 w %2 plikach")
                                               .arg(PageWeightWatcher::sizeText(bytes))
                                               .arg(slices));
    }

    // A page the generator would refuse says why in the panel, on both tabs, naming the
    // area as the window shows it.
    void aRefusedPageSaysWhyInThePanel() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        AreaPanel& area = *page.gbObszar;
        const PageWeightWatcher& weight = w.slicing()->weight();
        click(100, 50, Qt::RightButton);
        click(150, 70, Qt::LeftButton);
        QTest::keyClicks(area.eOdnosnik, "javascript:x");
        QTRY_COMPARE_WITH_TIMEOUT(weight.state(), PageWeightWatcher::State::Failed, 30000);
        const QString why = QString::fromUtf8("Obszar 99 × 49 px od punktu 100 : 50 ma "
                                              "niedozwolony odnośnik „javascript:x”");
        QVERIFY2(area.lWagaObszaru->isVisibleTo(&page) && area.lWagaObszaru->text().contains(why),
                 qPrintable(area.lWagaObszaru->text()));
        QVERIFY2(!page.lWagaStrony->isHidden() && page.lWagaStrony->text().contains(why),
                 qPrintable(page.lWagaStrony->text()));
    }

    // An edit while the weight is computed cancels it: the window takes the edit at once,
    // and one figure comes, for the grid as it is after the edit.
    void anEditWhileTheWeightIsComputedCancelsIt() {
        TfGlowny& w = *window_;
        const TTabela& g = w.document().grid();
        PagePanel& page = *w.slicing()->panel();
        const PageWeightWatcher& weight = w.slicing()->weight();
        QVERIFY(w.OtworzPlik(writePng(dir_->filePath("noise.png"), noisePicture(1200, 900)), true,
                             true));
        page.cbFormat->setCurrentIndex(6); // the chooser takes long on noise
        int figures = 0;
        connect(&weight, &PageWeightWatcher::changed, this,
                [&] { figures += weight.state() == PageWeightWatcher::State::Ready; });
        click(600, 450, Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(weight.isRunning(), 10000);
        click(300, 200, Qt::RightButton);
        QCOMPARE(axis(g.CutsX, g.CountX), QList<int>({0, 300, 600, 1199}));
        QCOMPARE(weight.state(), PageWeightWatcher::State::Computing);
        QCOMPARE(page.lWagaStrony->text(), QString("Waga strony: liczę…"));
        QTRY_COMPARE_WITH_TIMEOUT(weight.state(), PageWeightWatcher::State::Ready, 120000);
        QCOMPARE(figures, 1);
        QCOMPARE(weight.result()->files, 9);

        // An effect waits for the computation before it changes the picture, and none
        // starts while its dialog is open, however long the edit has settled.
        click(900, 700, Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(weight.isRunning(), 10000);
        bool ranInDialog = true;
        ModalAnswerer answer([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<TfEfekty*>(modal)) {
                QTest::qWait(2 * PageWeightWatcher::SettleMs);
                ranInDialog = weight.isRunning();
                dialog->TBXButton1->click();
            }
        });
        w.findChild<QAction*>("mnEfekt4")->trigger(); // "Negatyw"
        QCOMPARE(answer.seen, QStringList{"Negatyw|"});
        QVERIFY(!ranInDialog);
        figures = 0;
        QTRY_COMPARE_WITH_TIMEOUT(weight.state(), PageWeightWatcher::State::Ready, 120000);
        QCOMPARE(figures, 1);
        QCOMPARE(weight.result()->files, 16);
    }

    // The weight is shown in the cut tool only, so no other tool spends the cores on it
    // (the browser opens one picture after another): an edit made elsewhere is weighed
    // once the cut tool is chosen again.
    void theWeightIsTakenInTheCutToolOnly() {
        TfGlowny& w = *window_;
        const PageWeightWatcher& weight = w.slicing()->weight();
        QVERIFY(w.OtworzPlik(writePng(dir_->filePath("tools.png"), lightPicture(200, 100)), true,
                             true));
        click(100, 50, Qt::RightButton);
        QTRY_COMPARE_WITH_TIMEOUT(weight.state(), PageWeightWatcher::State::Ready, 30000);

        w.action("acNarzedzieKadrowanie")->trigger();
        PageSettings settings = w.document().pageSettings();
        settings.pageFormat = 1;
        w.document().editPageSettings(settings);
        QTest::qWait(3 * PageWeightWatcher::SettleMs);
        QVERIFY(!weight.isRunning());
        QCOMPARE(weight.state(), PageWeightWatcher::State::Computing);

        w.action("acNarzedzieCiecie")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(weight.state(), PageWeightWatcher::State::Ready, 30000);
        QCOMPARE(weight.area(2, 2)->outcome.format, PictureFormat::Png);
    }

    // Quality, target and the formats 5 and 6 of a project stay when the user edits other
    // page options in the window and saves; an area's quality goes through its field.
    void qualityTargetAndNewFormatsGoThroughTheWindow() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        AreaPanel& area = *page.gbObszar;
        const TTabela& g = w.document().grid();
        click(100, 50, Qt::RightButton);
        const QString path = dir_->filePath("light.cbc");
        w.slicing()->projectCommands().SaveProject(path);
        QByteArray text = readAll(path);
        QVERIFY(text.contains("Format=0\r\n"));
        text.replace("Format=0\r\n", "Format=6\r\nJakosc=70\r\nPodobienstwo=0.9375\r\n");
        text.replace("[PPX]", "[PPW]\r\nO3_1=5\r\nQ2_1=40\r\n[PPX]");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        QVERIFY(w.slicing()->projectCommands().LoadProject(path, false));
        QCOMPARE(page.cbFormat->currentIndex(), 6);
        QCOMPARE(page.seJakosc->value(), 70);
        QVERIFY(page.sePodobienstwo->isEnabled());
        QCOMPARE(page.sePodobienstwo->value(), 0.938);
        click(30, 20, Qt::LeftButton); // key 2, 1
        QCOMPARE(area.seJakoscPlik->value(), 40);
        QVERIFY(!area.seJakoscPlik->isEnabled()); // "Automatyczny" finds its own quality
        area.cbFormatPlik->setCurrentIndex(4);
        QVERIFY(area.seJakoscPlik->isEnabled());
        area.seJakoscPlik->setValue(0);
        QCOMPARE(area.seJakoscPlik->text(), QString("jak strona (70)")); // the page's
        QCOMPARE(g.AreaOptions[2][1].Quality, 0);
        click(150, 20, Qt::LeftButton); // key 3, 1
        QCOMPARE(area.cbFormatPlik->currentIndex(), 5);
        area.seJakoscPlik->setValue(55);
        QCOMPARE(g.AreaOptions[3][1].Quality, 55);
        QTest::mouseClick(page.gbTABLE, Qt::LeftButton, {}, QPoint(8, page.gbTABLE->height() / 2));
        w.slicing()->projectCommands().SaveProject(path);

        const ProjectFile saved = ProjectFile::Read(FileNames::toPath(path));
        ProjectSettings settings;
        saved.ApplySettings(settings);
        QCOMPARE(settings.page.pageFormat, 6);
        QCOMPARE(settings.page.quality, 70);
        QCOMPARE(settings.page.targetSsim, 0.9375);
        TTabela grid;
        grid.PictureWidth = 200;
        grid.PictureHeight = 100;
        saved.ApplyGrid(grid);
        QCOMPARE(grid.AreaOptions[2][1].Quality, 0);
        QCOMPARE(grid.AreaOptions[3][1].Quality, 55);
        QCOMPARE(grid.AreaOptions[3][1].Format, 5);

        // An unset page quality shows the default of the page format.
        PageSettings unset = w.document().pageSettings();
        unset.quality = 0;
        unset.pageFormat = 4;
        w.document().setPageSettings(unset);
        QCOMPARE(page.seJakosc->value(), 90);
        page.cbFormat->setCurrentIndex(0);
        QCOMPARE(page.seJakosc->value(), 100);
        QCOMPARE(w.document().pageSettings().quality, 0);
    }

    // An area "jak strona" names the quality it is written with: the page's, else the
    // default of the format it is written in.
    void anAreaLikeThePageShowsItsQuality() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        AreaPanel& area = *page.gbObszar;
        click(100, 50, Qt::RightButton);
        click(30, 20, Qt::LeftButton);
        const struct {
            int pageFormat, pageQuality, areaFormat;
            QString shown;
        } cases[] = {{0, 0, 4, "jak strona (90)"},  {0, 0, -1, "jak strona (100)"},
                     {4, 0, -1, "jak strona (90)"}, {4, 0, 0, "jak strona (100)"},
                     {0, 70, 4, "jak strona (70)"}, {0, 0, 1, "jak strona"}};
        for (const auto& c : cases) {
            PageSettings settings = w.document().pageSettings();
            settings.pageFormat = c.pageFormat;
            settings.quality = c.pageQuality;
            w.document().editArea(2, 2, [&](TOpis& o) { o.Format = c.areaFormat; });
            w.document().setPageSettings(settings);
            click(30, 20, Qt::LeftButton); // the panel shows the area anew
            QCOMPARE(area.seJakoscPlik->value(), 0);
            QCOMPARE(area.seJakoscPlik->text(), c.shown);
        }
        // Choosing another format in the panel shows its quality at once.
        area.cbFormatPlik->setCurrentIndex(4);
        QCOMPARE(area.seJakoscPlik->text(), QString("jak strona (90)"));
    }

    // Save, close with the question answered, reopen the picture: the grid is back.
    void projectBesideThePictureComesBack() {
        TfGlowny& w = *window_;
        click(100, 50, Qt::RightButton);
        click(100, 20, Qt::LeftButton);
        w.action("acUsunLinie")->trigger();
        // The page's layout and file come back with the grid.
        w.slicing()->panel()->gbTABLE->click();
        w.slicing()->panel()->eNazwa->setText(dir_->filePath("page.htm"));
        const QString project = dir_->filePath("picture.cbc");
        {
            ModalAnswerer answer(answerWith(project));
            QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(answer.seen.size(), 1);
        }
        QVERIFY(QFile::exists(project));
        QVERIFY(!w.document().Modified());
        click(150, 70, Qt::RightButton); // a change that is dropped below
        QVERIFY(w.document().Modified());
        {
            ModalAnswerer answer(answerWith(QString(), "Nie"));
            QVERIFY(w.CloseDocument());
            QCOMPARE(answer.seen,
                     QStringList({QString::fromUtf8(
                         "Zmiany|W projekcie wystąpiły zmiany. Czy chcesz je zachować?")}));
        }
        QVERIFY(w.slicing()->panel()->eNazwa->text().isEmpty());
        QCOMPARE(w.document().grid().CountX, 0);

        QVERIFY(w.OtworzPlik(picturePath_, true, true));
        QCOMPARE(axis(w.document().grid().CutsX, w.document().grid().CountX),
                 QList<int>({0, 100, 199}));
        QCOMPARE(w.document().grid().SegmentState[2][2], 1);
        QVERIFY(w.slicing()->panel()->gbTABLE->isChecked());
        QVERIFY(w.slicing()->panel()->cbSzerokosc->isEnabled());
        QCOMPARE(w.slicing()->panel()->eNazwa->text(), dir_->filePath("page.htm"));
        QCOMPARE(w.document().ProjectFileName(), project);
        QVERIFY(!w.document().Modified());
        QVERIFY(w.statusText(3).endsWith(" [picture.cbc]"));
    }

    void closingQuestionKeepsTheDocument_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("saveAs"); // the save dialog's answer after "Tak"
        QTest::addColumn<bool>("closed");
        QTest::newRow("cancel") << "Anuluj" << QString() << false;
        QTest::newRow("yes, save dialog cancelled") << "Tak" << QString() << false;
        QTest::newRow("yes, saved") << "Tak"
                                    << "saved.cbc" << true;
        QTest::newRow("no") << "Nie" << QString() << true;
    }
    void closingQuestionKeepsTheDocument() {
        QFETCH(QString, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closed);
        TfGlowny& w = *window_;
        click(100, 50, Qt::RightButton);
        const QString savePath = saveAs.isEmpty() ? QString() : dir_->filePath(saveAs);
        ModalAnswerer answerer([&](QWidget* modal) {
            if (qobject_cast<QMessageBox*>(modal))
                answerWith(QString(), answer)(modal);
            else
                answerWith(savePath)(modal);
        });
        QCOMPARE(w.close(), closed);
        QCOMPARE(w.hasDocument(), !closed);
        if (!closed)
            QCOMPARE(w.document().grid().CountX, 3);
        if (!savePath.isEmpty())
            QVERIFY(QFile::exists(savePath));
    }

    // A save that fails shows why and leaves the changes marked, so closing still asks.
    void failedSaveKeepsTheChangesMarked() {
        TfGlowny& w = *window_;
        click(100, 50, Qt::RightButton);
        w.document().setProjectFileName(picturePath_ + "/x.cbc"); // a folder that is a file
        ModalAnswerer answer(answerWith(QString(), "OK"));
        w.action("acZapiszProjekt")->trigger();
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY(w.document().Modified());
    }

    void projectCommandsReportAMissingPicture() {
        TfGlowny& w = *window_;
        const QString project = dir_->filePath("lost.cbc");
        QFile f(project);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[File]\r\nFilename=nowhere.png\r\n[PPX]\r\nCount=0\r\n");
        f.close();
        ModalAnswerer answer(answerWith(project, "OK"));
        w.action("acOtworzProjekt")->trigger();
        QCOMPARE(answer.seen.size(), 2);
        QVERIFY(answer.seen.at(1).endsWith(
            QString::fromUtf8("|Nie znaleziono powiązanego pliku rysunku.")));
        QCOMPARE(w.document().PictureFileName(), picturePath_);
        QVERIFY(w.document().ProjectFileName().isEmpty());
    }

    // Opening another picture forgets the earlier project: saving asks again, proposing
    // the new picture's name.
    void anotherPictureForgetsTheProject() {
        TfGlowny& w = *window_;
        click(100, 50, Qt::RightButton);
        {
            ModalAnswerer answer(answerWith(dir_->filePath("a.cbc")));
            w.action("acZapiszProjekt")->trigger();
        }
        QCOMPARE(w.document().ProjectFileName(), dir_->filePath("a.cbc"));
        const QString other = writePng(dir_->filePath("b.png"), lightPicture(50, 40));
        QVERIFY(w.OtworzPlik(other, true, true));
        QVERIFY(w.document().ProjectFileName().isEmpty());
        QString proposed;
        {
            ModalAnswerer answer([&](QWidget* modal) {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                    proposed = dialog->selectedFiles().value(0);
                    dialog->reject();
                }
            });
            w.action("acZapiszProjekt")->trigger();
        }
        QCOMPARE(QFileInfo(proposed).fileName(), QString("b.cbc"));
    }

    // What was taken from the design is told until the grid changes again: an undo of the
    // taking leaves no count of lines behind.
    void theCountOfLinesTakenGoesWithTheNextChange() {
        TfGlowny& w = *window_;
        QVERIFY(w.OtworzPlik(TAVELIN_SOURCE_DIR "/tests/designs/guides.xcf", true, true));
        w.document().addCut(100, 50); // the user's lines, replaced by the design's
        w.action("acWczytajLiniePomocnicze")->trigger();
        QVERIFY(w.statusBar()->currentMessage().startsWith("Linie cięcia wzięte z rysunku: 4"));
        w.action("acCofnij")->trigger();
        QCOMPARE(w.statusBar()->currentMessage(), QString());
    }

    // The page's title and file are the project's: a picture opened without a project has
    // neither. The page format stays as the default for the next pages.
    void anotherPictureHasNoPageTitle() {
        TfGlowny& w = *window_;
        PagePanel& page = *w.slicing()->panel();
        page.eTytul->setFocus();
        QTest::keyClicks(page.eTytul, "Moja strona");
        page.cbFormat->setCurrentIndex(1);
        const QString other = writePng(dir_->filePath("b.png"), lightPicture(50, 40));
        {
            ModalAnswerer answer(answerWith(QString(), "Nie"));
            QVERIFY(w.OtworzPlik(other, true, true));
        }
        QCOMPARE(page.eTytul->text(), QString());
        QCOMPARE(w.document().pageSettings().title, std::string());
        QCOMPARE(w.document().pageSettings().pageFormat, 1);
    }

    // A project from elsewhere does not choose where the page goes: a page outside its
    // folder is proposed in the save dialog first, and a name that is no HTML file is
    // not proposed at all. The panel shows what the project stored either way.
    void pageNamedByAProjectIsConfirmedFirst_data() {
        QTest::addColumn<QString>("stored"); // relative to the test folder
        QTest::addColumn<bool>("proposed");
        QTest::newRow("outside the project's folder") << "elsewhere/index.htm" << true;
        QTest::newRow("not an HTML file") << "elsewhere/notes.txt" << false;
    }
    void pageNamedByAProjectIsConfirmedFirst() {
        QFETCH(QString, stored);
        QFETCH(bool, proposed);
        TfGlowny& w = *window_;
        QDir(dir_->path()).mkpath("job");
        QDir(dir_->path()).mkpath("elsewhere");
        const QString picture = writePng(dir_->filePath("job/p.png"), lightPicture(200, 100));
        const QString storedPage = dir_->filePath(stored);
        QFile original(storedPage);
        QVERIFY(original.open(QIODevice::WriteOnly));
        original.write("notatki");
        original.close();
        const QString project = dir_->filePath("job/p.cbc");
        QFile f(project);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("[File]\r\nFilename=p.png\r\nDir=%1\r\n[PPX]\r\nCount=3\r\nX1=0\r\n"
                        "X2=100\r\nX3=199\r\n[PPY]\r\nCount=2\r\nY1=0\r\nY2=99\r\n")
                    .arg(storedPage)
                    .toUtf8());
        f.close();
        QVERIFY(w.slicing()->projectCommands().LoadProject(project, true));
        QCOMPARE(w.document().PictureFileName(), picture);
        QCOMPARE(w.slicing()->panel()->eNazwa->text(), storedPage);

        QString offered = "none";
        {
            ModalAnswerer answer([&](QWidget* modal) {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                    offered = dialog->selectedFiles().value(0);
                    dialog->reject();
                }
            });
            w.action("acGenerujStrone")->trigger();
            QCOMPARE(answer.count, 1);
        }
        QVERIFY(!w.slicing()->pageCommand().isRunning());
        QCOMPARE(readAll(storedPage), QByteArray("notatki"));
        QCOMPARE(QFileInfo(offered).fileName() == QFileInfo(storedPage).fileName(), proposed);
        QVERIFY(!QFile::exists(dir_->filePath("elsewhere/1-1.jpg")));

        const QString confirmed = dir_->filePath("elsewhere/index.htm");
        {
            // The dialog asks before replacing the file; accepting it later leaves the
            // answerer free to answer that question.
            ModalAnswerer answer([&](QWidget* modal) {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                    QTimer::singleShot(0, dialog, [=] { typeFileName(dialog, confirmed); });
                else if (auto* box = qobject_cast<QMessageBox*>(modal))
                    box->button(QMessageBox::Yes)->click();
            });
            QSignalSpy done(&w.slicing()->pageCommand(), &PageCommand::finished);
            w.action("acGenerujStrone")->trigger();
            QVERIFY(done.wait(30000));
            QCOMPARE(answer.count, proposed ? 2 : 1); // the overwrite question for index.htm
        }
        QVERIFY(readAll(confirmed).startsWith("<html>"));
        QCOMPARE(w.document().PageFileName(), confirmed);
        {
            ModalAnswerer answer(answerWith(QString()));
            QSignalSpy done(&w.slicing()->pageCommand(), &PageCommand::finished);
            w.action("acGenerujStrone")->trigger(); // confirmed once: no more questions
            QVERIFY(done.wait(30000));
            QCOMPARE(answer.count, 0);
        }
    }

    void doubleClickSavesTheSelectedAreaOnly() {
        click(100, 50, Qt::RightButton);
        int dialogs = 0;
        const QString target = dir_->filePath("area.tif");
        ModalAnswerer answer([&](QWidget* modal) {
            ++dialogs;
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                typeFileName(dialog, target);
        });
        doubleClick(100, 20); // a segment: nothing is saved
        QTest::qWait(50);
        QCOMPARE(dialogs, 0);
        // The middle button selects the area but does not double-click.
        doubleClick(130, 70, Qt::MiddleButton);
        QCOMPARE(window_->document().selection().HitKind, int(HitArea));
        QCOMPARE(dialogs, 0); // a dialog would have run inside the double click
        doubleClick(130, 70);
        QTRY_VERIFY(QFile::exists(target));
        QVERIFY(readAll(target).startsWith("BM")); // any other extension is a bitmap
    }

    // The frame of a 1000 × 600 picture spans 999 × 599 pixels: three columns of 333,
    // and rows of 150, 150, 150, 149.
    void evenDivisionOfAPicture() {
        TfGlowny& w = *window_;
        const QString path = writePng(dir_->filePath("wide.png"), lightPicture(1000, 600));
        QVERIFY(w.OtworzPlik(path, true, true));
        QCOMPARE(w.ToolMode(), TfGlowny::ToolCut);
        QVERIFY(w.action("acPodziel")->isEnabled());
        ModalAnswerer answer([](QWidget* modal) {
            if (auto* dialog = qobject_cast<EvenDivisionDialog*>(modal)) {
                dialog->seKolumny->setValue(3);
                dialog->seWiersze->setValue(4);
                dialog->accept();
            }
        });
        w.action("acPodziel")->trigger();
        QCOMPARE(axis(w.document().grid().CutsX, w.document().grid().CountX),
                 (QList<int>{0, 333, 666, 999}));
        QCOMPARE(axis(w.document().grid().CutsY, w.document().grid().CountY),
                 (QList<int>{0, 150, 300, 450, 599}));
        QVERIFY(w.document().Modified());

        w.action("acNarzedzieKadrowanie")->trigger();
        QVERIFY(!w.action("acPodziel")->isEnabled());
    }

private:
    static QList<int> axis(const TTabela::Axis<int>& cuts, int count) {
        QList<int> out;
        for (int i = 1; i <= count; ++i)
            out << cuts[i];
        return out;
    }

    // Where the window system delivers keys: the focused widget, else the window.
    QWidget* focused() const {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : window_;
    }

    void setZoom(int step) {
        TfGlowny& w = *window_;
        while (w.viewScaling().ViewScale < step)
            w.action("acPowieksz")->trigger();
        while (w.viewScaling().ViewScale > step)
            w.action("acPomniejsz")->trigger();
        QCOMPARE(w.viewScaling().ViewScale, step);
    }

    // The view position whose pointer position is picture pixel (x, y).
    QPoint viewPoint(int x, int y) const {
        const TfGlowny& w = *window_;
        const auto find = [](int p, double scale, double inverse) {
            for (int v = static_cast<int>(p * scale) - 2; v <= static_cast<int>(p * scale) + 3; ++v)
                if (v >= 0 && static_cast<int>(std::nearbyint(v * inverse)) == p)
                    return v;
            return -1;
        };
        return QPoint(find(x, w.viewScaling().ScaleX, w.viewScaling().InvScaleX),
                      find(y, w.viewScaling().ScaleY, w.viewScaling().InvScaleY));
    }

    void moveTo(int x, int y, Qt::MouseButtons buttons = Qt::NoButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PictureView* view = window_->Image();
        const QPoint at = viewPoint(x, y);
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, buttons,
                          modifiers);
        QApplication::sendEvent(view, &event);
        QCOMPARE(window_->pointer().x(), x);
        QCOMPARE(window_->pointer().y(), y);
    }
    void click(int x, int y, Qt::MouseButton button) {
        pressAt(x, y, button);
        release(x, y, button);
    }
    void pressAt(int x, int y, Qt::MouseButton button) {
        moveTo(x, y);
        QTest::mousePress(window_->Image(), button, Qt::NoModifier, viewPoint(x, y));
    }
    void release(int x, int y, Qt::MouseButton button) {
        QTest::mouseRelease(window_->Image(), button, Qt::NoModifier, viewPoint(x, y));
    }
    // A window system's double click: press, release, double-click press, release.
    void doubleClick(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        click(x, y, button);
        QTest::mouseDClick(window_->Image(), button, Qt::NoModifier, viewPoint(x, y));
        release(x, y, button);
    }

    std::unique_ptr<QTemporaryDir> dir_; // one per test: projects beside pictures persist
    TfGlowny* window_ = nullptr;
    QString picturePath_;
};

QTEST_MAIN(SlicingTest)
#include "SlicingTest.moc"
