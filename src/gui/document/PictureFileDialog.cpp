/*
 * Asks for a picture to open or a name to save under, in a Qt file dialog extended with a preview.
 * The two static functions at the end run a dialog and return the chosen path, or an empty string
 * when the user cancels. The constructor turns the filter list into name filters and connects the
 * signals: a new current file redraws the preview and, when saving, a newly chosen type changes
 * the default extension.
 */
#include "document/PictureFileDialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tavelin {

namespace {
constexpr int previewSide = 180;
// Shared by opening and saving for as long as the program runs; a cancelled dialog leaves it as it
// was.
QString lastFolder;
} // namespace

// Only marked for translation here; tr() looks it up when a dialog is made. A translation must
// keep the bars and patterns, because nameFilters splits the translated text.
const char* const PictureFileDialog::openFilter = QT_TRANSLATE_NOOP(
    "tavelin::PictureFileDialog",
    "Wszystkie (*.gif;*.gif;*.cur;*.pcx;*.ani;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.psd;"
    "*.cbc;*.gif;*.gif;*.cur;*.pcx;*.ani;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.png;*.psd|"
    "GIF Image (*.gif)|*.gif|PSD Image (*.psd)|*.psd|Cursor files (*.cur)|*.cur|PCX Image "
    "(*.pcx)|*.pcx|ANI Image (*.ani)|*.ani|Metafiles (*.wmf)|*.wmf|JPEG Image File "
    "(*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons "
    "(*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Pliki projektów|*.cbc");

const char* const PictureFileDialog::saveFilter =
    QT_TRANSLATE_NOOP("tavelin::PictureFileDialog",
                      "Plik JPEG|*.jpg;*.jpeg|Plik GIF|*.gif|Plik PNG|*.png|Plik BMP|*.bmp");

QStringList PictureFileDialog::nameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            // Lower case goes first, which followFilter relies on to find a lower-case extension.
            // Repeated patterns, such as *.gif in openFilter, are kept once.
            for (const QString& variant : {pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(variant))
                    patterns << variant;
        }
        // The dialog hides the part in the last brackets and shows the description as is.
        result << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return result;
}

PictureFileDialog::PictureFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const QString& filter, const QString& folder)
    : QFileDialog(parent) {
    setObjectName(mode == AcceptOpen ? "OpenDialog" : "SaveDialog");
    // The preview is placed in the layout of Qt's own dialog, which a native one does not offer,
    // so this comes before layout() is asked for below.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(mode);
    setFileMode(mode == AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setNameFilters(nameFilters(filter));
    setWindowTitle(mode == AcceptOpen ? tr("Otwórz") : tr("Zapisz jako"));
    // An existing folder from the caller wins, then the last one used; with neither, Qt's default
    // stays.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        setDirectory(folder);
    else if (!lastFolder.isEmpty())
        setDirectory(lastFolder);

    auto* previewBox = new QWidget(this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(4, 0, 0, 0);
    preview_ = new QLabel(previewBox);
    preview_->setObjectName("preview");
    preview_->setFixedSize(previewSide, previewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    previewSize_ = new QLabel(previewBox);
    previewSize_->setAlignment(Qt::AlignCenter);
    previewLayout->addWidget(preview_);
    previewLayout->addWidget(previewSize_);
    previewLayout->addStretch();
    // The preview takes a new column at the right, from row 1 to the last: with 4 rows and 3
    // columns, column 3 and a span of 3 rows.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(previewBox, 1, grid->columnCount(), grid->rowCount() - 1, 1);

    connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::showPreview);
    if (mode == AcceptSave) {
        // Agrees with the first entry of saveFilter, which is current until the user picks
        // another.
        setDefaultSuffix("jpg");
        connect(this, &QFileDialog::filterSelected, this, &PictureFileDialog::followFilter);
    }
    resize(900, 500);
}

void PictureFileDialog::followFilter(const QString& nameFilter) {
    // Like the system dialogs: a name typed without extension takes the chosen type's.
    static const QRegularExpression firstPattern(R"(\(\*\.(\w+))");
    // "Plik JPEG (*.jpg *.JPG *.jpeg *.JPEG)" gives jpg; without a match the suffix stays as it
    // was.
    const QRegularExpressionMatch match = firstPattern.match(nameFilter);
    if (match.hasMatch())
        setDefaultSuffix(match.captured(1));
}

void PictureFileDialog::showPreview(const QString& path) {
    // Cleared first, so that a folder or an unreadable file does not keep the preview of the one
    // before.
    preview_->clear();
    previewSize_->clear();
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        // Bounding the square by the picture's size keeps small pictures from being enlarged: 400
        // x 100 is fitted into 180 x 100 and becomes 180 x 45, while 100 x 50 stays.
        reader.setScaledSize(
            size.scaled(QSize(previewSide, previewSide).boundedTo(size), Qt::KeepAspectRatio));
        previewSize_->setText(QString("%1 x %2").arg(size.width()).arg(size.height()));
    }
    const QImage image = reader.read();
    if (!image.isNull())
        preview_->setPixmap(QPixmap::fromImage(image));
}

QString PictureFileDialog::getOpenPictureName(QWidget* parent, const QString& folder) {
    PictureFileDialog dialog(parent, AcceptOpen, tr(openFilter), folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    lastFolder = dialog.directory().absolutePath();
    return dialog.selectedFiles().first();
}

QString PictureFileDialog::getSavePictureName(QWidget* parent, const QString& folder) {
    PictureFileDialog dialog(parent, AcceptSave, tr(saveFilter), folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    lastFolder = dialog.directory().absolutePath();
    return dialog.selectedFiles().first();
}

} // namespace tavelin
