/*
 * Shows message boxes that block the caller until the user answers.
 */
#include "gui/document/Notice.h"

#include <QMessageBox>

namespace tavelin {

void Notice::show(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, "Tavelin", text, QMessageBox::Ok, parent);
    box.exec();
}

int Notice::askYesNoCancel(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as Cancel, so dismissing the question is never taken for
    // No.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec();
}

} // namespace tavelin
