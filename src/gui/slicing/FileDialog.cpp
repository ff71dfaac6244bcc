/*
 * Sets up Qt's file dialog for saving or opening and returns the one chosen path. Both methods
 * build the dialog on the stack, translate the filter list with toQtFilter and leave showing it to
 * run, which turns a cancel into an empty string.
 */
#include "gui/slicing/FileDialog.h"

#include "gui/document/FileFilter.h"

#include <QFileDialog>
#include <QStringList>

namespace tavelin {

namespace {

QString run(QFileDialog& dialog) {
    // The toolkit's own dialog is used on every platform, so its behaviour does not vary with the
    // system's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString FileDialog::toQtFilter(const QString& filter) {
    return FileFilter::entries(filter).join(QStringLiteral(";;"));
}

QString FileDialog::save(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                         const QString& folder, const QString& proposedName) {
    QFileDialog dialog(parent, tr("Zapisz jako"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(toQtFilter(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    // Selected after the folder is set, since a bare name is looked up in the dialog's current
    // directory.
    if (!proposedName.isEmpty()) {
        dialog.selectFile(proposedName);
    }
    return run(dialog);
}

QString FileDialog::open(QWidget* parent, const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, tr("Otwórz"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(toQtFilter(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    return run(dialog);
}

} // namespace tavelin
