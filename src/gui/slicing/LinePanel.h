#pragma once

#include <QGroupBox>

class QSpinBox;

namespace tavelin {

// The group " Linia ": the position of the selected line segment's line in picture
// pixels, shown while a segment is selected. Filling it never reports anything; a typed
// value is reported when it is confirmed (Enter, leaving the field, the arrows), and the
// owner shows back where the line really went.
class LinePanel : public QGroupBox {
    Q_OBJECT

public:
    explicit LinePanel(QWidget* parent = nullptr);

    // Shows position on an axis of size pixels.
    void fill(int position, int size);
    // Whether the position field has the keyboard: its keys are its own.
    bool editing() const;

    QSpinBox* sePozycjaLinii;

signals:
    void positionEdited(int position);

private:
    bool filling_ = false;
};

} // namespace tavelin
