// Lists a folder of many pictures into the browser's list as the window does (names
// only, sorted once, the list filled in one go and painted), against a naive listing
// that asks the file system about every entry and inserts into a sorting list one by
// one. Prints the best of several runs of each and the ratio.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QListWidget>
#include <QStackedWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "gui/browser/BrowserWorkspace.h"
#include "gui/document/Document.h"
#include "gui/window/TfGlowny.h"
#include "picture/PictureFiles.h"

using namespace tavelin;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: folder_listing FOLDER [RUNS]\n");
        return 2;
    }
    QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QDir::separator();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    TfGlowny window;
    window.show();
    window.action("acNarzedziePrzegladarka")->setChecked(true);
    window.PC2()->setCurrentWidget(window.tsPreview());
    QApplication::processEvents();

    double ours = 1e30;
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
        window.browser()->forgetFolder(); // the same folder is otherwise not listed again
        const auto start = Clock::now();
        window.browser()->ListFolderPictures(folder);
        window.ListaRysunkow()->viewport()->repaint();
        ours = std::min(ours, millisecondsSince(start));
        listed = window.ListaRysunkow()->count();
    }

    double naive = 1e30;
    QListWidget list;
    list.setSortingEnabled(true);
    list.show();
    for (int run = 0; run < runs; ++run) {
        list.clear();
        const auto start = Clock::now();
        QDirIterator entries(folder,
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            if (entry.exists() &&
                PictureFiles::isBrowserPicture(entry.fileName().toLower().toStdString()))
                list.addItem(entry.fileName());
        }
        list.viewport()->repaint();
        naive = std::min(naive, millisecondsSince(start));
    }

    std::printf("%d entries, best of %d runs\n", listed, runs);
    std::printf("browser list (names only, one sort, one fill): %7.1f ms\n", ours);
    std::printf("naive (stat per entry, sorted insertion):      %7.1f ms\n", naive);
    std::printf("ratio naive / ours: %.1fx; target: under 100 ms\n", naive / ours);
    return 0;
}
