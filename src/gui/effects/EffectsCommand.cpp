#include "effects/EffectsCommand.h"

#include <QPalette>
#include <QStackedWidget>

#include <exception>

#include "document/TfGlowny.h"
#include "effects/TfEfekty.h"

namespace tavelin {

void EffectsCommand::EfektyClick(TfGlowny& window, int tag) {
    if (window.WorkBitmap.empty())
        return;
    std::exception_ptr error;
    {
        TfEfekty dialog(
            window.WorkBitmap, tag, window.PC2->palette().color(QPalette::Window),
            [&window](const std::function<void()>& work) { window.runBusy(work); }, &window);
        dialog.exec();
        error = dialog.applyError();
    }
    window.RedrawPicture();
    if (error)
        std::rethrow_exception(error);
}

} // namespace tavelin
