#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace tavelin {

// "Wielkość obrazka": the new width and height of the picture, linked by its aspect ratio
// while "Zachowuj proporcje" is checked. Tag is 1 after "Zastosuj", 0 otherwise.
class TfWielkosc : public QDialog {
    Q_OBJECT

public:
    static constexpr int minSide = 1;
    static constexpr int maxSide = 30000;

    TfWielkosc(int pictureWidth, int pictureHeight, QWidget* parent = nullptr);

    // Nearest whole number, halves away from zero (100 / 3 gives 33, 187.5 gives 188).
    static int roundHalfAway(double value);

    QSpinBox* eW;
    QSpinBox* eH;
    QCheckBox* cbProporcje;
    QPushButton* TBXButton1; // "Zastosuj"
    QPushButton* TBXButton2; // "Anuluj"
    int Tag = 0;

    void eWChange();
    void eHChange();
    void TBXButton1Click();
    void TBXButton2Click();

private:
    double ratio_ = 1.0; // width / height of the picture
    // Set while the program writes the field, so that its change does not echo back.
    bool eWGuard_ = false;
    bool eHGuard_ = false;
};

} // namespace tavelin
