/*
 * Reads the guides and slices stored in the opened picture file and turns them into the document's
 * grid. Both entry points follow one path: designOf reads the design and checks that it still fits
 * the picture, takeGrid runs DesignImport::Apply on the grid, and tell reports the summary. They
 * differ in the flag given to takeGrid and in how loudly they speak: opening stays in the status
 * bar unless the import left notes, while the command answers with notices. Exceptions end here as
 * text, so neither caller has to handle a damaged file.
 */
#include "gui/slicing/DesignGuides.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QStatusBar>

#include <exception>
#include <optional>

#include "gui/document/Document.h"
#include "gui/document/FileNames.h"
#include "gui/document/Notice.h"
#include "gui/document/WindowServices.h"
#include "slicing/DesignImport.h"

namespace tavelin {

namespace {

// How long the status bar shows what was taken.
constexpr int StatusMilliseconds = 10000;

// Call it after takeGrid has returned: the one-shot connection made here is meant for the next
// change of the grid, not for the import itself.
void tell(Document& document, WindowServices& window, const DesignImportResult& result) {
    const QString summary = QString::fromUtf8(result.Summary());
    if (auto* main = qobject_cast<QMainWindow*>(window.dialogParent())) {
        QStatusBar* status = main->statusBar();
        status->showMessage(summary, StatusMilliseconds);
        // The count is of the grid as taken: the next change of it (an undo, an edit, a
        // selection) makes it stale.
        QObject::connect(
            &document, &Document::gridChanged, status,
            [status, summary] {
                // The bar may show some other message by now; only the text put there by this call
                // is cleared.
                if (status->currentMessage() == summary) {
                    status->clearMessage();
                }
            },
            Qt::SingleShotConnection);
    }
    // Changed names, refused links and slices left out are worth more than a passing line.
    if (!result.notes.empty()) {
        Notice::show(window.dialogParent(), summary);
    }
}

// Gives nothing when there is no file to read, as for a picture held in memory, or when the
// design's size differs from the working picture's.
std::optional<PictureDesign> designOf(const Document& document) {
    if (!document.isOpen() || document.isInMemory()) {
        return std::nullopt;
    }
    std::optional<PictureDesign> design =
        DesignImport::ReadFile(FileNames::toPath(document.PictureFileName()));
    // Line positions are pixels of the stored picture: a guide at 700 in a file 800 wide has no
    // place in a picture cropped to 600.
    if (design && (design->width != document.WorkBitmap.width() ||
                   design->height != document.WorkBitmap.height())) {
        return std::nullopt; // the picture was cropped or resized since
    }
    return design;
}

} // namespace

void DesignGuides::takeOnOpen(Document& document, WindowServices& window) {
    try {
        const std::optional<PictureDesign> design = designOf(document);
        // Most pictures hold no design, so opening one says nothing here, unlike takeOnRequest.
        if (!design || design->empty()) {
            return;
        }
        // Filled inside the callback, since takeGrid hands the grid out only there; tell needs it
        // afterwards.
        DesignImportResult result;
        document.takeGrid([&](TTabela& grid) { result = DesignImport::Apply(*design, grid); },
                          false);
        tell(document, window, result);
    } catch (const std::exception& e) {
        if (auto* main = qobject_cast<QMainWindow*>(window.dialogParent())) {
            main->statusBar()->showMessage(QString::fromUtf8(e.what()), StatusMilliseconds);
        }
    }
}

void DesignGuides::takeOnRequest(Document& document, WindowServices& window) {
    try {
        const std::optional<PictureDesign> design = designOf(document);
        if (!design || design->empty()) {
            Notice::show(window.dialogParent(),
                         QCoreApplication::translate(
                             "tavelin::DesignGuides",
                             "Rysunek nie ma linii pomocniczych ani plasterków (czytane są z "
                             "plików Photoshopa i GIMP-a w ich pierwotnym rozmiarze)."));
            return;
        }
        DesignImportResult result;
        document.takeGrid([&](TTabela& grid) { result = DesignImport::Apply(*design, grid); },
                          true);
        tell(document, window, result);
    } catch (const std::exception& e) {
        Notice::show(window.dialogParent(), QString::fromUtf8(e.what()));
    }
}

} // namespace tavelin
