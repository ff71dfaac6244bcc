#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace tavelin {

// Asks for the JPEG quality before a picture is written. It has no cancel: the button,
// Enter and Escape all close it, and the caller writes with the quality shown then.
class TfZapiszJPEGJakosc : public QDialog {
    Q_OBJECT

public:
    static constexpr int defaultQuality = 90;

    explicit TfZapiszJPEGJakosc(int quality, QWidget* parent = nullptr);

    int quality() const;
    QSlider* TrackBar = nullptr;
    QPushButton* btnZapisz = nullptr;

public slots:
    void reject() override; // Escape closes like the button

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* value_ = nullptr;
};

} // namespace tavelin
