#include "gui/effects/EffectsCommand.h"

#include <QPalette>
#include <QScopeGuard>

#include <exception>

#include "gui/document/Document.h"
#include "gui/document/PictureView.h"
#include "gui/document/WindowServices.h"
#include "gui/effects/TfEfekty.h"

namespace tavelin {

void EffectsCommand::EfektyClick(Document& document, WindowServices& window, int tag) {
    if (document.WorkBitmap.empty())
        return;
    Bitmap& picture = document.pictureToChange();
    // The effect changes the picture in place: the picture it replaces is kept for undo.
    Bitmap before = picture;
    std::exception_ptr error;
    bool applied = false;
    {
        PictureView& view = window.view();
        TfEfekty dialog(
            picture, tag, window.panelPalette().color(QPalette::Window),
            [&window, &view](const std::function<void()>& work) {
                // The view paints straight from the picture the work is changing: it
                // keeps what it shows until the work is done.
                view.setUpdatesEnabled(false);
                const auto resume = qScopeGuard([&view] { view.setUpdatesEnabled(true); });
                window.runBusy(work);
            },
            window.dialogParent());
        applied = dialog.exec() == QDialog::Accepted;
        error = dialog.applyError();
    }
    // A failed effect may have changed part of the picture: that too can be undone.
    if (applied || error)
        document.pictureEdited(std::move(before));
    else
        window.view().update();
    if (error)
        std::rethrow_exception(error);
}

} // namespace tavelin
