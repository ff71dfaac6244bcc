#include "crop/CropWorkspace.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <optional>

#include "crop/ClipboardPicture.h"
#include "crop/CropRectangle.h"
#include "crop/CropTool.h"
#include "crop/PictureSizeCheck.h"
#include "crop/ScreenCapture.h"
#include "crop/TfWielkosc.h"
#include "document/HistoryCommands.h"
#include "document/Notice.h"
#include "document/PictureView.h"
#include "document/TfGlowny.h"
#include "pixels/ViewZoom.h"
#include "resample/LanczosResampler.h"
#include "slicing/OverlayColors.h"
#include "slicing/SlicingWorkspace.h"

namespace tavelin {

namespace {

const char* const memoryName = "::memory::";

} // namespace

CropWorkspace::CropWorkspace(TfGlowny& window)
    : QObject(&window), grabScreen(&ScreenCapture::grabPrimaryScreen), window_(window) {
    rectangle_ = new CropRectangle(window.Image);
    window.Kadrowanie = rectangle_;
    cropTool_ = new CropTool(window, *rectangle_);

    connect(rectangle_, &CropRectangle::pressed, this,
            [this](QMouseEvent* event) { cropTool_->KadrowanieMouseDown(event); });
    connect(rectangle_, &CropRectangle::moved, this,
            [this](QMouseEvent* event) { cropTool_->KadrowanieMouseMove(event); });
    connect(rectangle_, &CropRectangle::released, this,
            [this](QMouseEvent* event) { cropTool_->KadrowanieMouseUp(event); });
    connect(rectangle_, &CropRectangle::doubleClicked, this,
            [this](QMouseEvent* event) { cropTool_->KadrowanieDblClick(event); });

    OverlayColors* colors = window.slicing->colors();
    const auto followColors = [this, colors] {
        rectangle_->setColors(colors->line(), colors->selection());
    };
    followColors();
    connect(colors, &OverlayColors::changed, this, followColors);
}

CropWorkspace::~CropWorkspace() {
    if (rectangle_)
        rectangle_->visibilityChanged = nullptr;
    delete cropTool_;
}

void CropWorkspace::acKopiujDoSchowkaExecute() {
    if (!window_.hasDocument())
        return;
    const Bitmap& picture = window_.WorkBitmap;
    if (window_.Kadrowanie->isHidden()) {
        QGuiApplication::clipboard()->setImage(ClipboardPicture::toImage(picture));
        return;
    }
    // A visible rectangle without a size copies nothing.
    const std::optional<QRect> region = cropTool_->region();
    if (!region || !PictureSizeCheck::confirm(&window_, region->width(), region->height()))
        return;
    const Bitmap part =
        picture.copyRect(region->left(), region->top(), region->left() + region->width(),
                         region->top() + region->height());
    QGuiApplication::clipboard()->setImage(ClipboardPicture::toImage(part));
}

void CropWorkspace::acWklejZeSchowkaExecute() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (clip == nullptr || !clip->hasImage())
        return;
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return;
    // Checked before the document is closed: a refused picture loses nothing.
    if (!PictureSizeCheck::confirm(&window_, image.width(), image.height()))
        return;
    if (!window_.CloseDocument())
        return;
    window_.PictureFileName = QString::fromLatin1(memoryName);
    window_.ProjectFileName.clear();
    window_.InstallPicture(ClipboardPicture::fromImage(image));
    window_.ChooseAutoColors();
    window_.history->documentOpened();
    // Nothing of it is in a file yet: closing asks about it.
    window_.history->pictureUnsaved();
    window_.OdswiezStatus();
    window_.RedrawPicture();
}

void CropWorkspace::acWklejZrzutExecute() {
    // The windows under the main window repaint while it is hidden.
    window_.hide();
    QCoreApplication::processEvents();
    {
        QEventLoop wait;
        QTimer::singleShot(captureDelayMilliseconds, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QImage shot;
    try {
        shot = grabScreen();
    } catch (...) {
        window_.show();
        throw;
    }
    // The window comes back before the paste, so that its question has a window under it.
    window_.show();
    if (shot.isNull()) {
        Notice::show(&window_,
                     QString::fromUtf8("Nie można wykonać zrzutu ekranu: system nie udostępnia "
                                       "programom obrazu ekranu."));
        return;
    }
    QGuiApplication::clipboard()->setImage(shot);
    acWklejZeSchowkaExecute();
}

void CropWorkspace::acWielkoscExecute() {
    if (!window_.hasDocument())
        return;
    const Bitmap& source = window_.WorkBitmap;
    int width = 0;
    int height = 0;
    {
        TfWielkosc dialog(source.width(), source.height(), &window_);
        dialog.setPalette(window_.PC2->palette());
        dialog.exec();
        if (dialog.Tag != 1)
            return;
        width = dialog.eW->value();
        height = dialog.eH->value();
    }
    if (!PictureSizeCheck::confirm(&window_, width, height))
        return;
    Bitmap resized;
    window_.runBusy([&] { resized = LanczosResampler::resample(source, width, height); });
    // The zoom step stays, unless the new size cannot be shown at it.
    while (!ViewZoom::isUsable(width, height, window_.ViewScale) && window_.ViewScale != 0)
        window_.ViewScale += window_.ViewScale > 0 ? -1 : 1;
    window_.history->recordPicture(std::move(window_.pictureToChange()));
    window_.InstallPicture(std::move(resized));
    window_.RedrawPicture();
    window_.OdswiezStatus();
}

} // namespace tavelin
