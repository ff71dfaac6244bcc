#pragma once

#include <QColor>
#include <QDialog>

#include <exception>
#include <functional>

#include "effects/EffectCatalogue.h"
#include "effects/TEffects.h"
#include "pixels/Bitmap.h"

class QLabel;
class QPushButton;
class QSlider;

namespace tavelin {

class EffectPreview;

// The dialog of one effect of the menu "Efekty": the top-left part of the picture as it
// is ("Źródło:") and with the effect ("Cel:"), one or three trackbars, "Anuluj" and
// "Zastosuj". The rows of EffectCatalogue decide what it shows and which engine call it
// makes. "Zastosuj" changes the picture in place; nothing else does.
class TfEfekty : public QDialog {
    Q_OBJECT

public:
    // Runs work while the main window keeps painting and takes no commands.
    using BusyRunner = std::function<void(const std::function<void()>&)>;

    // picture: the document's working picture, changed in place by "Zastosuj".
    // tag: the effect 0..6. background: the colour of the main window's side panel.
    TfEfekty(Bitmap& picture, int tag, const QColor& background, BusyRunner runBusy,
             QWidget* parent = nullptr);

    // Pictures larger than this many pixels are applied through the busy runner.
    static constexpr long long BusyPixels = 2'000'000;
    // The preview shows at most this much of the picture's top-left corner.
    static constexpr int PreviewWidth = 320;
    static constexpr int PreviewHeight = 240;

    QLabel* lA = nullptr;
    QLabel* lB = nullptr;
    QLabel* lC = nullptr;
    QSlider* tbA = nullptr;
    QSlider* tbB = nullptr;
    QSlider* tbC = nullptr;
    QWidget* panel = nullptr;
    QLabel* Label4 = nullptr; // "Źródło:"
    QLabel* Label5 = nullptr; // "Cel:"
    EffectPreview* SourceImage = nullptr;
    EffectPreview* TargetImage = nullptr;
    QPushButton* TBXButton1 = nullptr; // "Zastosuj"
    QPushButton* TBXButton2 = nullptr; // "Anuluj"

    // Recomputes: a sender (a trackbar, or the dialog itself) means the preview, from
    // SourceCopy; no sender means the whole picture.
    void tbCChange(QObject* Sender);
    void TBXButton1Click();
    void TBXButton2Click();

    // The unprocessed preview and the preview with the effect.
    const Bitmap& sourceCopy() const { return SourceCopy; }
    const Bitmap& targetPicture() const { return target_; }
    // An error of "Zastosuj", kept for the caller once the dialog has closed: errors
    // may not pass through the dialog's event loop.
    std::exception_ptr applyError() const { return applyError_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void FormCreate(const QColor& background);
    void FormShow();
    EffectCatalogue::Positions positions() const;

    Bitmap& WorkBitmap;
    const EffectCatalogue::Entry& entry_;
    int tag_;
    BusyRunner runBusy_;
    TEffects Effects;
    Bitmap SourceCopy;
    Bitmap target_;
    bool shown_ = false;
    bool applying_ = false;
    std::exception_ptr applyError_;
};

} // namespace tavelin
