#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace tavelin {

// The splash window: the program's picture, its version and maker, and optionally a
// progress line. Tag 1 is shown, 2 is fading out; it frees itself when closed.
class TfWizytowka : public QWidget {
    Q_OBJECT

public:
    explicit TfWizytowka(QWidget* parent = nullptr);
    ~TfWizytowka() override;

    // The one splash window while it exists; empty otherwise.
    static TfWizytowka* current();

    int Tag = 1;
    // Fading out over the last ticks; when on, the window also stays on top.
    void setFading(bool fading);
    bool fading() const { return fading_; }
    // Shows or hides the progress line Opis and its bar Shape.
    void setProgressVisible(bool visible);
    // Sets the progress line and repaints it at once.
    void setProgressText(const QString& text);
    int opacity() const { return opacity_; }

    QLabel* Image = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lAutor = nullptr;
    QLabel* lAutorN = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Opis = nullptr;
    QLabel* Shape = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();
    void ImageClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    bool fading_ = true;
    int opacity_ = 255;
    int ticks_ = 0;
    static QPointer<TfWizytowka> current_;
};

} // namespace tavelin
