#pragma once

#include <QDialog>

class QSpinBox;

namespace tavelin {

// "Podziel na równe części": how many columns and rows, 1..100 each.
class EvenDivisionDialog : public QDialog {
    Q_OBJECT

public:
    explicit EvenDivisionDialog(QWidget* parent = nullptr);

    QSpinBox* seKolumny;
    QSpinBox* seWiersze;
};

} // namespace tavelin
