#include "effects/EffectsCommand.h"

#include <QPalette>
#include <QScopeGuard>
#include <QStackedWidget>

#include <exception>

#include "document/HistoryCommands.h"
#include "document/PictureView.h"
#include "document/TfGlowny.h"
#include "effects/TfEfekty.h"

namespace tavelin {

void EffectsCommand::EfektyClick(TfGlowny& window, int tag) {
    if (window.WorkBitmap.empty())
        return;
    Bitmap& picture = window.pictureToChange();
    // The effect changes the picture in place: the picture it replaces is kept for undo.
    Bitmap before = picture;
    std::exception_ptr error;
    bool applied = false;
    {
        TfEfekty dialog(
            picture, tag, window.PC2->palette().color(QPalette::Window),
            [&window](const std::function<void()>& work) {
                // The view paints straight from the picture the work is changing: it
                // keeps what it shows until the work is done.
                window.Image->setUpdatesEnabled(false);
                const auto resume =
                    qScopeGuard([&window] { window.Image->setUpdatesEnabled(true); });
                window.runBusy(work);
            },
            &window);
        applied = dialog.exec() == QDialog::Accepted;
        error = dialog.applyError();
    }
    // A failed effect may have changed part of the picture: that too can be undone.
    if (applied || error)
        window.history->recordPicture(std::move(before));
    window.RedrawPicture();
    if (error)
        std::rethrow_exception(error);
}

} // namespace tavelin
