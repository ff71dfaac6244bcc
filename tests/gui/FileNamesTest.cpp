/*
 * Checks the rules that read a format or a role out of a file name, and the filter texts of the
 * file dialogs. The name rules are tested by rows and by single examples. For the open filter the
 * test takes the text apart again and compares its patterns with the formats the picture reader
 * lists, so a format known to one side only makes it fail.
 */
#include <QtTest>

#include "gui/document/FileNames.h"
#include "gui/window/PictureFileDialog.h"
#include "picture/PictureReader.h"

using namespace tavelin;

class FileNamesTest : public QObject {
    Q_OBJECT

private slots:
    void saveFormatsFollowTheExtensionInAnyCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("whole"); // -1: refused
        QTest::addColumn<int>("region");
        QTest::newRow("jpg") << "/a/b.jpg" << 0 << 0;
        QTest::newRow("JPEG") << "/a/B.JPEG" << 0 << 0;
        QTest::newRow("png") << "b.png" << 1 << 1;
        QTest::newRow("Gif") << "b.Gif" << 2 << 2;
        QTest::newRow("bmp") << "b.bmp" << 3 << 3;
        // A picture of this kind can be opened but not written back whole; a region of it falls to
        // the same format as bmp.
        QTest::newRow("tif") << "b.tif" << -1 << 3;
        // The dot belongs to the folder, so this name has no extension.
        QTest::newRow("no extension") << "/a.d/b" << -1 << 3;
        QTest::newRow("pasted") << "::memory::" << -1 << 3;
    }
    void saveFormatsFollowTheExtensionInAnyCase() {
        QFETCH(QString, name);
        QFETCH(int, whole);
        QFETCH(int, region);
        const auto format = FileNames::wholePictureFormat(name);
        // An empty optional becomes -1, the table's mark for a refused name.
        QCOMPARE(format ? static_cast<int>(*format) : -1, whole);
        QCOMPARE(FileNames::canSaveWholePicture(name), whole >= 0);
        QCOMPARE(static_cast<int>(FileNames::regionFormat(name)), region);
    }

    void theSiblingProjectReplacesTheLastExtension() {
        QCOMPARE(FileNames::siblingProject("/p/photo.png"), QString("/p/photo.cbc"));
        QCOMPARE(FileNames::siblingProject("/p/photo.jpeg"), QString("/p/photo.cbc"));
        // Only the last extension goes, so the dot inside the name survives.
        QCOMPARE(FileNames::siblingProject("/p/old.photo.JPG"), QString("/p/old.photo.cbc"));
        QCOMPARE(FileNames::siblingProject("/p.d/photo"), QString("/p.d/photo.cbc"));
        QVERIFY(FileNames::isProject("/p/A.CBC"));
        QVERIFY(!FileNames::isProject("/p/a.cbc.png"));
    }

    void theOpenFilterOffersEveryReadablePictureOnce() {
        const QStringList filters = PictureFileDialog::nameFilters(PictureFileDialog::openFilter());
        // A filter is "caption (patterns)"; a caption may end in brackets of its own.
        auto caption = [](const QString& filter) { return filter.left(filter.lastIndexOf(" (")); };
        // Takes what stands between the last " (" and the closing bracket: in "X (*.a)" open is 1,
        // so mid(3, 3) gives "*.a".
        auto patterns = [](const QString& filter) {
            const qsizetype open = filter.lastIndexOf(" (");
            return filter.mid(open + 2, filter.size() - open - 3).split(' ');
        };
        const QString all = caption(filters.first());
        QVERIFY(all.startsWith("Wszystkie (") && all.endsWith(")"));
        // "Wszystkie (" has 11 characters; with the closing bracket 12 are dropped.
        const QStringList listed = all.mid(11, all.size() - 12).split(';');
        QStringList readable;
        for (const PictureReader::ReadableFormat& format : PictureReader::readableFormats())
            for (const std::string_view extension : format.extensions)
                readable << "*." + QString::fromLatin1(extension.data(), extension.size());
        QVERIFY(readable.contains("*.tif") && readable.contains("*.tga"));
        // Sorting makes the order irrelevant, while a pattern listed twice, or left out, still
        // shows.
        QStringList sortedListed = listed, sortedReadable = readable;
        sortedListed.sort();
        sortedReadable.sort();
        QCOMPARE(sortedListed, sortedReadable); // each once
        for (const QString& pattern : readable) {
            // Where file matching heeds case, a name in capitals is offered only through the
            // upper-case pattern.
            QVERIFY2(patterns(filters.first()).contains(pattern.toUpper()), qPrintable(pattern));
            // An entry of its own: exactly one between "Wszystkie" and the projects.
            int entries = 0;
            // Skips the first filter, which holds every pattern, and the last, which is for
            // projects.
            for (qsizetype i = 1; i + 1 < filters.size(); ++i)
                entries += patterns(filters[i]).contains(pattern) ? 1 : 0;
            QVERIFY2(entries == 1, qPrintable(pattern));
        }
        QVERIFY(patterns(filters.first()).contains("*.cbc"));
        // The entries of old keep their places and captions; the projects come last.
        QCOMPARE(filters[1], QString("GIF Image (*.gif) (*.gif *.GIF)"));
        QCOMPARE(caption(filters[11]), QString("Enhanced Metafiles (*.emf)"));
        QCOMPARE(filters.last(), QString::fromUtf8("Pliki projektów (*.cbc *.CBC)"));
        QVERIFY(filters.contains("Plik TIFF (*.tif;*.tiff) (*.tif *.TIF *.tiff *.TIFF)"));
        QVERIFY(filters.contains("Plik PNG (*.png) (*.png *.PNG)"));
    }

    void theSaveFilterShowsItsDescriptions() {
        const QStringList save =
            PictureFileDialog::nameFilters(QString::fromUtf8(PictureFileDialog::saveFilter));
        QCOMPARE(save[0], QString("Plik JPEG (*.jpg *.JPG *.jpeg *.JPEG)"));
        QCOMPARE(save.size(), 4);
    }
};

QTEST_MAIN(FileNamesTest)
#include "FileNamesTest.moc"
