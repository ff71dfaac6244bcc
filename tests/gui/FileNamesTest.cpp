/*
 * Checks how a picture's name decides the format it is saved in, how the project's name is made
 * from it, and how a filter string becomes Qt name filters. The slots pass literal names to
 * functions called without an object, so no picture is opened and the slots share no state. QtTest
 * runs the format slot once for each row of its _data slot.
 */
#include <QtTest>

#include "document/FileNames.h"
#include "document/PictureFileDialog.h"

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
        // Without a known extension a whole picture is refused, while a region falls back to 3,
        // the number "b.bmp" gives.
        QTest::newRow("tif") << "b.tif" << -1 << 3;
        QTest::newRow("no extension") << "/a.d/b" << -1 << 3;
        QTest::newRow("pasted") << "::memory::" << -1 << 3;
    }
    void saveFormatsFollowTheExtensionInAnyCase() {
        QFETCH(QString, name);
        QFETCH(int, whole);
        QFETCH(int, region);
        const auto format = FileNames::wholePictureFormat(name);
        // An empty result becomes -1, so one column holds both the refusal and the format's
        // number.
        QCOMPARE(format ? static_cast<int>(*format) : -1, whole);
        QCOMPARE(FileNames::canSaveWholePicture(name), whole >= 0);
        QCOMPARE(static_cast<int>(FileNames::regionFormat(name)), region);
    }

    void theSiblingProjectReplacesTheLastExtension() {
        QCOMPARE(FileNames::siblingProject("/p/photo.png"), QString("/p/photo.cbc"));
        QCOMPARE(FileNames::siblingProject("/p/photo.jpeg"), QString("/p/photo.cbc"));
        QCOMPARE(FileNames::siblingProject("/p/old.photo.JPG"), QString("/p/old.photo.cbc"));
        // The dot of the folder "/p.d" is no extension: ".cbc" is added to the name and the folder
        // stays whole.
        QCOMPARE(FileNames::siblingProject("/p.d/photo"), QString("/p.d/photo.cbc"));
        QVERIFY(FileNames::isProject("/p/A.CBC"));
        QVERIFY(!FileNames::isProject("/p/a.cbc.png"));
    }

    void theOpenFilterShowsItsDescriptionsAndMatchesEitherCase() {
        const QStringList filters =
            PictureFileDialog::nameFilters(QString::fromUtf8(PictureFileDialog::openFilter));
        QCOMPARE(filters.size(), 13);
        // The description has brackets of its own, so the patterns that select files come in a
        // second pair after it.
        QVERIFY(filters[0].startsWith(
            "Wszystkie (*.gif;*.gif;*.cur;*.pcx;*.ani;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf) "
            "("));
        QVERIFY(filters[0].contains("*.cbc") && filters[0].contains("*.CBC"));
        QVERIFY(filters[0].contains("*.png"));
        QCOMPARE(filters[12], QString::fromUtf8("Pliki projektów (*.cbc *.CBC)"));
        const QStringList save =
            PictureFileDialog::nameFilters(QString::fromUtf8(PictureFileDialog::saveFilter));
        QCOMPARE(save[0], QString("Plik JPEG (*.jpg *.JPG *.jpeg *.JPEG)"));
        QCOMPARE(save.size(), 4);
    }
};

QTEST_MAIN(FileNamesTest)
#include "FileNamesTest.moc"
