#pragma once

#include <QString>

class QWidget;

namespace tavelin {

// Plain notices of the program: a box titled "Tavelin" with an OK button.
class Notice {
public:
    static void show(QWidget* parent, const QString& text);
    // A question with Yes, No and Cancel; returns the QMessageBox button chosen.
    static int askYesNoCancel(QWidget* parent, const QString& title, const QString& text);
};

} // namespace tavelin
