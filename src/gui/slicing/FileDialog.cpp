#include "gui/slicing/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace tavelin {

namespace {

QString run(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString FileDialog::toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            if (p == QStringLiteral("*.*")) {
                p = QStringLiteral("*");
            }
        }
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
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
