/*
 * Wires a rectangle laid over the view to the crop tool, and runs clipboard copy, paste, screen
 * capture and resizing against the document. Mouse events travel from the rectangle's signals to
 * the crop tool, while the document's signals recolour or hide the rectangle. The screen capture
 * puts its shot on the clipboard and then runs the ordinary paste, so both share one size check
 * and one way of closing the old document. Paste opens a new picture in the document, whereas
 * resizing replaces the present one and can be undone.
 */
#include "gui/crop/CropWorkspace.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <optional>

#include "gui/config/MemoryPicture.h"
#include "gui/crop/ClipboardPicture.h"
#include "gui/crop/CropRectangle.h"
#include "gui/crop/CropTool.h"
#include "gui/crop/PictureSizeCheck.h"
#include "gui/crop/ScreenCapture.h"
#include "gui/crop/TfWielkosc.h"
#include "gui/document/Document.h"
#include "gui/document/Notice.h"
#include "gui/document/PictureView.h"
#include "gui/document/WindowServices.h"
#include "pixels/ViewZoom.h"
#include "resample/LanczosResampler.h"

namespace tavelin {

CropWorkspace::CropWorkspace(Document& document, WindowServices& window)
    : QObject(window.dialogParent()), grabScreen(&ScreenCapture::grabPrimaryScreen),
      document_(document), window_(window) {
    rectangle_ = new CropRectangle(&window.view());
    cropTool_ = new CropTool(document, window, *rectangle_);

    connect(rectangle_, &CropRectangle::pressed, this,
            [this](QMouseEvent* event) { cropTool_->KadrowanieMouseDown(event); });
    connect(rectangle_, &CropRectangle::moved, this,
            [this](QMouseEvent* event) { cropTool_->KadrowanieMouseMove(event); });
    connect(rectangle_, &CropRectangle::released, this,
            [this](QMouseEvent* event) { cropTool_->KadrowanieMouseUp(event); });
    connect(rectangle_, &CropRectangle::doubleClicked, this,
            [this](QMouseEvent* event) { cropTool_->KadrowanieDblClick(event); });

    // Called once by hand as well, because the signal reports only later changes of the colours.
    const auto followColors = [this] {
        rectangle_->setColors(document_.lineColor(), document_.selectionColor());
    };
    followColors();
    connect(&document_, &Document::overlayColorsChanged, this, followColors);
    // A rectangle drawn on one picture means nothing on another.
    connect(&document_, &Document::pictureChanged, this, [this](Document::PictureChange change) {
        // Restored is what undo and redo send when they bring back a picture; the other kinds of
        // change leave the rectangle alone here.
        if (change == Document::PictureChange::Restored)
            hideRectangle();
    });
    connect(&document_, &Document::closed, this, &CropWorkspace::hideRectangle);
}

void CropWorkspace::hideRectangle() {
    // The QPointer reads as null once the rectangle is destroyed, so a late signal from the
    // document does no harm.
    if (!rectangle_)
        return;
    rectangle_->hide();
    rectangle_->unsetCursor();
}

CropWorkspace::~CropWorkspace() {
    // The rectangle is not deleted here and can outlive this object, so its callback must be
    // dropped first. The crop tool is a plain pointer and has to be deleted by hand.
    if (rectangle_)
        rectangle_->visibilityChanged = nullptr;
    delete cropTool_;
}

void CropWorkspace::acKopiujDoSchowkaExecute() {
    if (!document_.isOpen())
        return;
    const Bitmap& picture = document_.WorkBitmap;
    // With the rectangle hidden the whole picture goes to the clipboard, without the size
    // question.
    if (rectangle_->isHidden()) {
        QGuiApplication::clipboard()->setImage(ClipboardPicture::toImage(picture));
        return;
    }
    // A visible rectangle without a size copies nothing.
    const std::optional<QRect> region = cropTool_->region();
    if (!region ||
        !PictureSizeCheck::confirm(window_.dialogParent(), region->width(), region->height()))
        return;
    // Right and bottom are left + width and top + height. QRect::right() would be one less: left
    // 10 and width 5 give 15 here, but right() returns 14.
    const Bitmap part =
        picture.copyRect(region->left(), region->top(), region->left() + region->width(),
                         region->top() + region->height());
    QGuiApplication::clipboard()->setImage(ClipboardPicture::toImage(part));
}

void CropWorkspace::acWklejZeSchowkaExecute() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (clip == nullptr || !clip->hasImage())
        return;
    // hasImage() speaks only of the offered format; the image itself can still come back null.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return;
    // Checked before the document is closed: a refused picture loses nothing.
    if (!PictureSizeCheck::confirm(window_.dialogParent(), image.width(), image.height()))
        return;
    // The image is already held in a local, so closing cannot take it away. A false return ends
    // the paste with nothing opened.
    if (!window_.CloseDocument())
        return;
    // Nothing of it is in a file yet: closing asks about it.
    document_.openPicture(memoryPictureName(), ClipboardPicture::fromImage(image));
    // Has to follow openPicture, because the colours are chosen from the document's current
    // bitmap.
    document_.chooseAutoColors();
}

void CropWorkspace::acWklejZrzutExecute() {
    // The windows under the main window repaint while it is hidden.
    QWidget* window = window_.dialogParent();
    window->hide();
    QCoreApplication::processEvents();
    {
        // A local loop keeps repaints and timers running for the delay, 300 ms by default, but
        // holds back mouse and keyboard input so that no other command starts halfway through.
        QEventLoop wait;
        QTimer::singleShot(captureDelayMilliseconds, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QImage shot;
    // grabScreen can be replaced and may throw; without this the main window would stay hidden
    // after an exception.
    try {
        shot = grabScreen();
    } catch (...) {
        window->show();
        throw;
    }
    // The window comes back before the paste, so that its question has a window under it.
    window->show();
    if (shot.isNull()) {
        Notice::show(window,
                     tr("Nie można wykonać zrzutu ekranu: system nie udostępnia "
                                       "programom obrazu ekranu."));
        return;
    }
    // Replaces whatever the clipboard held; the paste below reads the shot back from there.
    QGuiApplication::clipboard()->setImage(shot);
    acWklejZeSchowkaExecute();
}

void CropWorkspace::acWielkoscExecute() {
    if (!document_.isOpen())
        return;
    const Bitmap& source = document_.WorkBitmap;
    int width = 0;
    int height = 0;
    {
        TfWielkosc dialog(source.width(), source.height(), window_.dialogParent());
        dialog.setPalette(window_.panelPalette());
        dialog.exec();
        // Closing the dialog in another way than its apply button leaves Tag at 0, so nothing is
        // resized.
        if (dialog.Tag != 1)
            return;
        width = dialog.eW->value();
        height = dialog.eH->value();
    }
    if (!PictureSizeCheck::confirm(window_.dialogParent(), width, height))
        return;
    Bitmap resized;
    // The result goes into a separate bitmap, so the document keeps its picture until
    // replacePicture. The lambda captures locals by reference, so the work must be finished when
    // runBusy returns.
    window_.runBusy([&] { resized = LanczosResampler::resample(source, width, height); });
    // The zoom step stays, unless the new size cannot be shown at it.
    int step = window_.viewScaling().ViewScale;
    // Moves one step at a time towards 0, which is accepted without a test: 3 tries 3, 2, 1, then
    // 0, and -2 tries -2, -1, then 0.
    while (!ViewZoom::isUsable(width, height, step) && step != 0)
        step += step > 0 ? -1 : 1;
    // Set before the replacement, so that listeners to pictureChanged already find a step chosen
    // for the new size.
    window_.setViewScale(step);
    document_.replacePicture(std::move(resized));
}

} // namespace tavelin
