/*
 * Tests Document on its own, without a window: which signals each change sends, how undo, redo and
 * the saved point drive Modified and pictureModified, and what closing leaves behind. Before each
 * test, init opens a 60 x 40 picture in a new Document. Edits are written as single letters that
 * apply turns into calls, so a short string can describe a whole history. Spies turns the signals
 * into a text of six counts that is compared with the expected rows.
 */
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "config/TKonfiguracja.h"
#include "gui/document/Document.h"

#include "support/TestPictures.h"

using namespace tavelin;

namespace {

// The document's signals, counted.
struct Spies {
    // The spies connect on construction, so signals sent before that are not counted.
    explicit Spies(Document& document)
        : picture(&document, &Document::pictureChanged), grid(&document, &Document::gridChanged),
          page(&document, &Document::pageSettingsChanged),
          colors(&document, &Document::overlayColorsChanged),
          modified(&document, &Document::modifiedChanged),
          names(&document, &Document::fileNamesChanged) {}
    void clear() {
        // The spies are visited by pointer, since a QSignalSpy cannot be copied.
        for (QSignalSpy* spy : {&picture, &grid, &page, &colors, &modified, &names})
            spy->clear();
    }
    // "picture grid page colours modified names", each a count.
    QString counts() const {
        // The order of these counts is the order of the digits in the test rows, so the two have
        // to change together.
        return QString("%1 %2 %3 %4 %5 %6")
            .arg(picture.count())
            .arg(grid.count())
            .arg(page.count())
            .arg(colors.count())
            .arg(modified.count())
            .arg(names.count());
    }
    QSignalSpy picture;
    QSignalSpy grid;
    QSignalSpy page;
    QSignalSpy colors;
    QSignalSpy modified;
    QSignalSpy names;
};

} // namespace

class DocumentTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        document_ = std::make_unique<Document>(settings_);
        document_->openPicture("/pictures/a.png", testPicture(60, 40));
    }
    void cleanup() { document_.reset(); }

    void installingAPictureTellsEachChangeOnceAndMovesItsPixels() {
        // A document of its own, so that the spies are in place before its first picture is
        // opened.
        Document document(settings_);
        Spies spies(document);
        Bitmap picture = testPicture(30, 20);
        // The address of the pixel data is noted before the move. Finding the same address in
        // WorkBitmap shows that nothing was copied.
        const std::uint8_t* pixels = picture.data();
        document.openPicture("/pictures/b.png", std::move(picture));
        QCOMPARE(spies.counts(), QString("1 1 0 0 0 1"));
        QCOMPARE(spies.picture.first().at(0).value<Document::PictureChange>(),
                 Document::PictureChange::Opened);
        QCOMPARE(document.WorkBitmap.data(), pixels);
        QCOMPARE(document.grid().PictureWidth, 30);
        QCOMPARE(document.grid().PictureHeight, 20);
        QVERIFY(document.isOpen());
        QVERIFY(!document.Modified());
        QVERIFY(!document.pictureModified());
        QVERIFY(!document.canUndo());
    }

    // Each kind of edit and its undo tell what changed, once; the counts are "picture
    // grid page colours modified names".
    void anEditAndItsUndoTellTheirChangesOnce_data() {
        QTest::addColumn<char>("edit");
        QTest::addColumn<QString>("afterEdit");
        QTest::addColumn<QString>("afterUndo");
        QTest::newRow("a cut in the grid") << 'g' << "0 1 0 0 1 0"
                                           << "0 1 0 0 1 0";
        // Undoing a page edit also reports the grid, which the edit itself did not.
        QTest::newRow("page settings") << 'e' << "0 0 1 0 1 0"
                                       << "0 1 1 0 1 0";
        // A crop's picture brings no project change; undo gives the old colours back.
        QTest::newRow("a crop's picture") << 'p' << "1 1 0 1 0 0"
                                          << "1 1 0 1 0 0";
        // An effect reports the picture alone, while its undo reports the grid as well.
        QTest::newRow("an effect") << 'f' << "1 0 0 0 0 0"
                                   << "1 1 0 0 0 0";
    }
    void anEditAndItsUndoTellTheirChangesOnce() {
        QFETCH(char, edit);
        QFETCH(QString, afterEdit);
        QFETCH(QString, afterUndo);
        Document& document = *document_;
        Spies spies(document);
        const std::uint8_t* pixels = document.WorkBitmap.data();
        apply(edit);
        QCOMPARE(spies.counts(), afterEdit);
        // Cleared so that the second comparison counts the undo alone.
        spies.clear();
        document.undo();
        QCOMPARE(spies.counts(), afterUndo);
        QVERIFY(!document.Modified());
        QVERIFY(!document.pictureModified());
        QCOMPARE(document.grid().CountX, 0);
        QCOMPARE(document.pageSettings(), PageSettings{});
        // The replaced picture comes back as it was kept: moved, never copied.
        if (edit == 'p')
            QCOMPARE(document.WorkBitmap.data(), pixels);
    }

    // Modified follows the history's saved point through grid, page and picture steps:
    // g a cut, e a page edit, p a crop's picture, s the project saved, u undo, r redo.
    // The expectations give Modified and pictureModified after each step.
    void theSavedPointAndModifiedAgree_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("pictureModified");
        // p changes only the picture and g sets Modified. The first undo clears Modified again,
        // and the second brings back the opened picture.
        QTest::newRow("crop and cut undone") << "pguu"
                                             << "0100"
                                             << "1110";
        QTest::newRow("crop and cut undone after a save") << "spguu"
                                                          << "00100"
                                                          << "01110";
        // Saving the project puts the saved point after the cut but leaves pictureModified set.
        // Both undos and the first redo are away from that point. The second redo reaches it, and
        // Modified is false again.
        QTest::newRow("saved after the cut, undone, redone") << "pgsuurr"
                                                             << "0101110"
                                                             << "1111011";
        QTest::newRow("cut, crop, page edit undone") << "gpeuuu"
                                                     << "111110"
                                                     << "011100";
        QTest::newRow("a crop after a save is no project change") << "psur"
                                                                  << "0000"
                                                                  << "1101";
        // The page edit discards the undone cut, so r finds nothing to redo and both flags stay as
        // they were.
        QTest::newRow("a step made after undoing drops the redo") << "guer"
                                                                  << "1011"
                                                                  << "0000";
    }
    void theSavedPointAndModifiedAgree() {
        QFETCH(QString, steps);
        QFETCH(QString, modified);
        QFETCH(QString, pictureModified);
        Document& document = *document_;
        // Stays empty until Modified first changes, so its last value is compared only from then
        // on.
        QSignalSpy told(&document, &Document::modifiedChanged);
        for (int i = 0; i < steps.size(); ++i) {
            apply(steps.at(i).toLatin1());
            // Names the steps run so far, such as "after pgs", so that a failure shows where in
            // the row it happened.
            const QString where = QString("after %1").arg(steps.left(i + 1));
            QVERIFY2(document.Modified() == (modified.at(i) == '1'), qPrintable(where));
            QVERIFY2(document.pictureModified() == (pictureModified.at(i) == '1'),
                     qPrintable(where));
            // The signal tells each change of Modified and only those.
            if (!told.isEmpty())
                QCOMPARE(told.last().at(0).toBool(), document.Modified());
        }
    }

    void pageSettingsChangeThroughTheDocument() {
        Document& document = *document_;
        QSignalSpy page(&document, &Document::pageSettingsChanged);
        PageSettings settings = document.pageSettings();
        // The same settings again: the project counts as changed, but nothing to undo.
        document.editPageSettings(settings);
        QVERIFY(document.Modified());
        QVERIFY(!document.canUndo());
        QCOMPARE(page.count(), 0);
        settings.imgWidth = false;
        // Settings that came with a project or the picture are no step.
        document.setPageSettings(settings);
        QCOMPARE(page.count(), 1);
        QVERIFY(!document.canUndo());
        QCOMPARE(document.pageSettings(), settings);
    }

    void closingLeavesNoNamesNoGridAndNoSteps() {
        Document& document = *document_;
        apply('g');
        // Gives close a page name to clear, as the cut before it gives a grid and an undo step.
        document.setPageFileName("/pictures/a.htm");
        QSignalSpy closed(&document, &Document::closed);
        document.close();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!document.isOpen());
        QVERIFY(document.PageFileName().isEmpty());
        QCOMPARE(document.grid().CountX, 0);
        QVERIFY(!document.canUndo());
        QVERIFY(!document.Modified());
        // The pixels stay until released.
        QCOMPARE(document.WorkBitmap.width(), 60);
        document.releasePicture();
        QVERIFY(document.WorkBitmap.empty());
    }

private:
    // Runs one letter of a step string on the current document. A letter without a case here fails
    // the test.
    void apply(char step) {
        Document& document = *document_;
        switch (step) {
        case 'g':
            // The position moves on with the grid, 20 while it is empty and 25 when CountX is 1,
            // so that a further cut does not fall on an earlier one.
            document.addCut(20 + 5 * document.grid().CountX, 20);
            break;
        case 'e': {
            PageSettings settings = document.pageSettings();
            // The value has to differ from the present one, since editing to equal settings makes
            // no undo step.
            settings.pageFormat += 1;
            document.editPageSettings(settings);
            break;
        }
        case 'p': {
            // A crop: a smaller picture with colours chosen for it.
            const Bitmap& picture = document.WorkBitmap;
            // copyRect has finished its copy before replacePicture runs, so the reference to the
            // old WorkBitmap is not needed after that. The result is one column narrower, 59 x 40
            // the first time.
            document.replacePicture(picture.copyRect(0, 0, picture.width() - 1, picture.height()));
            // The line colour goes up by one so that there is a change to report. A single undo
            // takes back the picture and the colours together.
            document.setOverlayColors(document.lineColor() + 1, document.selectionColor());
            break;
        }
        case 'f': {
            // The old pixels are copied before the picture is written to and then handed to
            // pictureEdited, which gives undo its way back. A copy made after setPixel would
            // already hold the change.
            Bitmap before = document.WorkBitmap;
            document.pictureToChange().setPixel(0, 0, 0x123456);
            document.pictureEdited(std::move(before));
            break;
        }
        case 's':
            document.projectSaved("/pictures/a.cbc");
            break;
        case 'u':
            document.undo();
            break;
        case 'r':
            document.redo();
            break;
        default:
            QFAIL("unknown step");
        }
    }

    // Declared before document_, which is built from it, and therefore destroyed after it.
    TKonfiguracja settings_;
    std::unique_ptr<Document> document_;
};

QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"
