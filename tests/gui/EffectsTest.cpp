/*
 * Tests the effects dialog over pictures made in memory and, at the end, through the menu of the
 * main window. A table of cases drives much of it: each case names a picture, an effect tag and a
 * check, and a fresh Fixture hands the check a dialog built for that tag. The checks move the
 * trackbars, compare the preview with the dialog's source copy, then press the apply button and
 * compare the fixture's picture with the copy taken before. The runner given to the dialog records
 * whether the work went through it and can be told to fail.
 */
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <random>

#include "gui/config/TavelinApplication.h"
#include "gui/document/Document.h"
#include "gui/document/PictureView.h"
#include "gui/window/TfGlowny.h"
#include "gui/effects/EffectPreview.h"
#include "gui/effects/TfEfekty.h"
#include "picture/PictureWriter.h"

#include "support/ModalAnswerer.h"

using namespace tavelin;

namespace {

// A fixed seed gives the same bytes on each run, so a failure can be repeated. The fourth byte of
// each pixel is random too, which lets a check see whether an effect touches it.
Bitmap noisePicture(int width, int height, std::uint32_t seed) {
    Bitmap picture(width, height);
    std::mt19937 gen(seed);
    for (std::size_t i = 0; i < picture.byteSize(); ++i)
        picture.data()[i] = static_cast<std::uint8_t>(gen());
    return picture;
}

// Every pixel (blue 40, green 80, red 120, fourth byte 0), the colour bytes averaging 80.
Bitmap plainColour(int width, int height) {
    Bitmap picture(width, height);
    picture.fill(0x00785028u);
    return picture;
}

// A dialog over a picture, recording whether "Zastosuj" went through the busy runner.
struct Fixture {
    // The dialog works on the picture member itself, so the copy in original is what a check
    // compares with after an apply. The runner captures this, so a Fixture must stay where it was
    // built.
    Fixture(Bitmap start, int tag) : picture(std::move(start)), original(picture) {
        dialog = std::make_unique<TfEfekty>(picture, tag, QColor(Qt::lightGray),
                                            [this](const std::function<void()>& work) {
                                                ranBusy = true;
                                                // Throwing before work() imitates running out of
                                                // memory: the picture has not been touched yet when
                                                // the error reaches the dialog.
                                                if (failBusy)
                                                    throw std::bad_alloc();
                                                work();
                                            });
    }
    void apply() { dialog->TBXButton1->click(); }

    Bitmap picture;
    // Declared after picture, which it copies: members are initialised in the order of
    // declaration, whatever the constructor's list says.
    const Bitmap original;
    bool ranBusy = false;
    bool failBusy = false;
    // Last, so it is destroyed first, while the picture and the flags it refers to still exist.
    std::unique_ptr<TfEfekty> dialog;
};

struct EdgeCase {
    const char* name;
    Bitmap picture;
    int tag;
    // QCOMPARE and QVERIFY return from this function only, so the loop over the cases has to ask
    // afterwards whether a check failed.
    std::function<void(Fixture& f)> check;
};

} // namespace

class EffectsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TavelinApplication::installPolishTranslations(); }

    void dialogEdgeCases() {
        const EdgeCase cases[] = {
            {"a small picture is shown whole, centred in both boxes", noisePicture(100, 60, 1), 3,
             [](Fixture& f) {
                 QCOMPARE(f.dialog->sourceCopy(), f.original);
                 // The picture area is 320 x 240 and begins at (1, 1), so a picture of 100 x 60
                 // gets margins of (320 - 100) / 2 = 110 and (240 - 60) / 2 = 90.
                 QCOMPARE(f.dialog->SourceImage->pictureRect(), QRect(1 + 110, 1 + 90, 100, 60));
                 QCOMPARE(f.dialog->TargetImage->pictureRect(), QRect(1 + 110, 1 + 90, 100, 60));
             }},
            {"a large picture shows its top-left 320 x 240, unscaled", noisePicture(400, 300, 2), 3,
             [](Fixture& f) {
                 QCOMPARE(f.dialog->sourceCopy(), f.original.copyRect(0, 0, 320, 240));
                 QCOMPARE(f.dialog->TargetImage->pictureRect(), QRect(1, 1, 320, 240));
             }},
            {"Negatyw opens at 0 showing the source and applies nothing there",
             noisePicture(50, 40, 3), 4,
             [](Fixture& f) {
                 QCOMPARE(f.dialog->tbA->value(), 0);
                 QCOMPARE(f.dialog->targetPicture(), f.dialog->sourceCopy());
                 f.apply();
                 QCOMPARE(f.picture, f.original);
             }},
            {"Negatyw at 1 inverts all four bytes of every pixel", noisePicture(50, 40, 4), 4,
             [](Fixture& f) {
                 f.dialog->tbA->setValue(1);
                 f.apply();
                 for (std::size_t i = 0; i < f.picture.byteSize(); ++i)
                     QCOMPARE(f.picture.data()[i], std::uint8_t(255 - f.original.data()[i]));
             }},
            {"Kontrast at its start shows no change", noisePicture(64, 64, 5), 3,
             [](Fixture& f) {
                 QCOMPARE(f.dialog->tbA->value(), 1);
                 QCOMPARE(f.dialog->targetPicture(), f.dialog->sourceCopy());
             }},
            {"Szum at its start shows no change", noisePicture(64, 64, 6), 5,
             [](Fixture& f) {
                 QCOMPARE(f.dialog->tbA->value(), 1);
                 QCOMPARE(f.dialog->targetPicture(), f.dialog->sourceCopy());
             }},
            {"Saturacja at 1 moves each byte at most one step", noisePicture(64, 64, 7), 6,
             [](Fixture& f) {
                 const Bitmap& t = f.dialog->targetPicture();
                 const Bitmap& s = f.dialog->sourceCopy();
                 for (std::size_t i = 0; i < t.byteSize(); ++i)
                     QVERIFY(std::abs(int(t.data()[i]) - int(s.data()[i])) <= 1);
             }},
            {"Saturacja at 255 greys to three quarters of the colour average", plainColour(30, 20),
             6,
             [](Fixture& f) {
                 f.dialog->tbA->setValue(255);
                 // The result goes into all four bytes, so the fourth one, 0 in the source,
                 // becomes 0x3C as well.
                 QCOMPARE(f.dialog->targetPicture().pixel(7, 7), 0x3C3C3C3Cu); // 60 = 80 * 3 / 4
                 f.apply();
                 QCOMPARE(f.picture.pixel(29, 19), 0x3C3C3C3Cu);
             }},
            {"Rozmycie clips the preview where the applied result sees its neighbours",
             noisePicture(400, 300, 8), 1,
             [](Fixture& f) {
                 // The preview is worked out from the 320 x 240 copy alone. Pixel (100, 100) lies
                 // far enough inside for both results to see the same neighbours; column 319 and
                 // row 239 are the copy's last, while the whole picture of 400 x 300 goes on
                 // beyond them.
                 f.dialog->tbA->setValue(5);
                 const Bitmap preview = f.dialog->targetPicture();
                 f.apply();
                 QCOMPARE(preview.pixel(100, 100), f.picture.pixel(100, 100));
                 QVERIFY(preview.pixel(319, 100) != f.picture.pixel(319, 100));
                 QVERIFY(preview.pixel(100, 239) != f.picture.pixel(100, 239));
             }},
            {"Anuluj, Escape and the close box leave the picture", noisePicture(40, 30, 9), 2,
             [](Fixture& f) {
                 // A changed value first, so that leaving the dialog has something to discard.
                 f.dialog->tbA->setValue(200);
                 f.dialog->TBXButton2->click();
                 QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
                 f.dialog->close();
                 QCOMPARE(f.picture, f.original);
             }},
            {"Jasność at +50 and back to 0 shows the unprocessed picture", noisePicture(80, 50, 10),
             2,
             [](Fixture& f) {
                 f.dialog->tbA->setValue(50);
                 QVERIFY(f.dialog->targetPicture() != f.dialog->sourceCopy());
                 // Going back to 0 has to give the exact source bytes, so each value must be
                 // worked out from the source copy and not from the last preview.
                 f.dialog->tbA->setValue(0);
                 QCOMPARE(f.dialog->targetPicture(), f.dialog->sourceCopy());
             }},
            {"Dostosuj kolory takes red, green and blue from the three trackbars",
             plainColour(8, 8), 0,
             [](Fixture& f) {
                 f.dialog->tbA->setValue(100);  // red 120
                 f.dialog->tbB->setValue(-100); // green 80
                 f.dialog->tbC->setValue(5);    // blue 40
                 f.apply();
                 // Red is 120 + 100 = 220 (0xDC), green 80 - 100 stops at 0 and does not wrap
                 // round, blue is 40 + 5 = 45 (0x2D). The fourth byte stays 0.
                 QCOMPARE(f.picture.pixel(3, 3), 0x00DC002Du);
                 QVERIFY(!f.ranBusy);
             }},
            {"a picture of a few megapixels is applied as busy work", plainColour(2000, 1200), 2,
             [](Fixture& f) {
                 f.dialog->tbA->setValue(-40);
                 f.apply();
                 QVERIFY(f.ranBusy);
                 // Each colour byte loses 40: red 120 to 80 (0x50), green 80 to 40 (0x28), blue 40
                 // to 0. The last pixel is read, so the work has reached the end of the picture.
                 QCOMPARE(f.picture.pixel(1999, 1199), 0x00502800u);
             }},
            {"an error of Zastosuj closes the dialog, keeps the picture and is handed on",
             plainColour(2000, 1200), 3,
             [](Fixture& f) {
                 // Shown first, since isVisible() is false for a dialog that was never shown and
                 // the check below would then prove nothing.
                 f.dialog->show();
                 f.failBusy = true;
                 f.apply();
                 QVERIFY(!f.dialog->isVisible());
                 QVERIFY(f.dialog->applyError() != nullptr);
                 QCOMPARE(f.picture, f.original);
             }},
        };
        for (const EdgeCase& c : cases) {
            // A new fixture for each case: no value or flag carries over to the next.
            Fixture f(c.picture, c.tag);
            c.check(f);
            if (QTest::currentTestFailed())
                QFAIL(c.name);
        }
    }

    void trackbarsAreNamedForScreenReaders() {
        struct Case {
            int tag;
            QString caption;
            QStringList names; // of the shown trackbars
        };
        const Case cases[] = {
            {0, "Dostosowywanie kolorów", {"Czerwony", "Zielony", "Niebieski"}},
            {1, "Rozmycie", {"Poziom"}},
            {6, "Saturacja", {"Poziom"}},
        };
        for (const Case& c : cases) {
            Bitmap picture = plainColour(10, 10);
            TfEfekty dialog(picture, c.tag, Qt::white, nullptr);
            // isVisible() tells the used trackbars from the hidden ones only once the dialog is on
            // screen.
            dialog.show();
            QCOMPARE(dialog.windowTitle(), c.caption);
            const QList<QSlider*> sliders = {dialog.tbA, dialog.tbB, dialog.tbC};
            QStringList named;
            for (QSlider* slider : sliders) {
                if (!slider->isVisible())
                    continue;
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(slider);
                QVERIFY(face != nullptr);
                named << face->text(QAccessible::Name);
                // The whole trackbar lies above the previews.
                QVERIFY(slider->geometry().bottom() < dialog.panel->geometry().top());
            }
            QCOMPARE(named, c.names);
        }
    }

    void rozmycieReachesEveryRadiusByArrowKeys() {
        Bitmap picture = plainColour(10, 10);
        TfEfekty dialog(picture, 1, Qt::white, nullptr);
        dialog.show();
        dialog.tbA->setFocus();
        // One press may move the value by 1 only; a larger step would jump over radii that then
        // could not be reached by keys.
        QTest::keyClick(dialog.tbA, Qt::Key_Right);
        QCOMPARE(dialog.tbA->value(), 2);
    }

    void menuItemAppliesToTheDocument() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.png");
        const Bitmap picture = plainColour(20, 10);
        PictureWriter::writePng(picture.view(), QFile::encodeName(path).toStdString());
        TfGlowny w;
        w.show();
        QVERIFY(w.OtworzPlik(path, true, true));
        const Bitmap before = w.document().WorkBitmap;
        // Has to exist before the trigger: the dialog is modal, so trigger() returns only after
        // this function has pressed Zastosuj.
        ModalAnswerer answer([](QWidget* modal) {
            auto* dialog = qobject_cast<TfEfekty*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->tbA->setValue(1);
            dialog->TBXButton1->click();
        });
        w.findChild<QAction*>("mnEfekt4")->trigger(); // "Negatyw"
        QCOMPARE(answer.seen, QStringList{"Negatyw|"});
        // The mask leaves out the fourth byte and compares the three colours alone.
        QCOMPARE(w.document().WorkBitmap.pixel(5, 5) & 0xFFFFFF, ~before.pixel(5, 5) & 0xFFFFFF);
        // The view shows the changed picture.
        QCOMPARE(w.Image()->grab().toImage().pixel(5, 5) & 0xFFFFFF,
                 ~before.pixel(5, 5) & 0xFFFFFF);
        QVERIFY(!w.document().Modified());
    }
};

QTEST_MAIN(EffectsTest)
#include "EffectsTest.moc"
