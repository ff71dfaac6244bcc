/*
 * Builds the filter texts for opening and saving pictures and runs both choices through one dialog
 * class. The static functions create a dialog on the stack, run it modally and return the first
 * selected path, or an empty string when nothing was accepted. The constructor sets up the mode,
 * filters and start folder and adds the preview column; after that, Qt's signals drive the preview
 * and, when saving, the default suffix. Both kinds of dialog share one remembered folder, which
 * lasts as long as the program runs.
 */
#include "gui/window/PictureFileDialog.h"

#include "gui/document/FileFilter.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "picture/PictureReader.h"

namespace tavelin {

namespace {
constexpr int previewSide = 180;
QString lastFolder;
} // namespace

// The open dialog's entries of old, each with its own caption; every other readable
// extension gets an entry of its format's, after them.
constexpr const char* namedEntries[][2] = {
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "GIF Image (*.gif)"), "gif"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "PSD Image (*.psd)"), "psd"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "Cursor files (*.cur)"), "cur"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "PCX Image (*.pcx)"), "pcx"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "ANI Image (*.ani)"), "ani"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "Metafiles (*.wmf)"), "wmf"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "JPEG Image File (*.jpg)"), "jpg"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "JPEG Image File (*.jpeg)"), "jpeg"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "Bitmaps (*.bmp)"), "bmp"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "Icons (*.ico)"), "ico"},
    {QT_TRANSLATE_NOOP("tavelin::PictureFileDialog", "Enhanced Metafiles (*.emf)"), "emf"},
};

// Each entry is already a "description|patterns" pair, so joining the entries with '|' keeps
// descriptions and patterns alternating, as the filter form requires.
QString PictureFileDialog::openFilter() {
    QStringList entries;
    QStringList every; // "*.gif" ..., in the order of the entries
    QStringList named;
    for (const auto& [caption, extension] : namedEntries) {
        const QString pattern = "*." + QString::fromLatin1(extension);
        entries << tr(caption) + '|' + pattern;
        every << pattern;
        // Kept without "*." because it is compared with the bare extensions that PictureReader
        // reports.
        named << QString::fromLatin1(extension);
    }
    for (const PictureReader::ReadableFormat& format : PictureReader::readableFormats()) {
        QStringList patterns;
        for (const std::string_view extension : format.extensions) {
            const QString name = QString::fromLatin1(extension.data(), extension.size());
            // An extension with a caption of its own is left out here. A format with jpg, jpeg and
            // jpe would add only *.jpe.
            if (!named.contains(name))
                patterns << "*." + name;
        }
        // A format fully covered by the named entries would otherwise appear with empty brackets
        // and no pattern.
        if (patterns.isEmpty())
            continue;
        const QString list = patterns.join(';');
        entries << tr("Plik %1 (%2)")
                           .arg(QString::fromLatin1(format.name.data(), format.name.size()), list) +
                       '|' + list;
        every << patterns;
    }
    const QString all = every.join(';');
    return tr("Wszystkie (%1)").arg(all) + '|' + all + ";*.cbc|" + entries.join('|') + '|' +
           tr("Pliki projektów") + "|*.cbc";
}

// Stored untranslated, since a static is initialised before a translator can be installed;
// getSavePictureName translates it on each call.
const char* const PictureFileDialog::saveFilter =
    QT_TRANSLATE_NOOP("tavelin::PictureFileDialog",
                      "Plik JPEG|*.jpg;*.jpeg|Plik GIF|*.gif|Plik PNG|*.png|Plik BMP|*.bmp");

QStringList PictureFileDialog::nameFilters(const QString& filter) {
    // The dialog hides the part in the last brackets and shows the description as is.
    return FileFilter::entries(filter, true);
}

PictureFileDialog::PictureFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const QString& filter, const QString& folder)
    : QFileDialog(parent) {
    setObjectName(mode == AcceptOpen ? "OpenDialog" : "SaveDialog");
    // The preview goes into the dialog's own grid, which only Qt's widget dialog has, so this must
    // come before layout() is used below.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(mode);
    setFileMode(mode == AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setNameFilters(nameFilters(filter));
    setWindowTitle(mode == AcceptOpen ? tr("Otwórz") : tr("Zapisz jako"));
    // A valid folder from the caller wins over the remembered one; with neither, Qt chooses where
    // to start.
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
    // columnCount() is the first free column, so the preview lands to the right of everything.
    // With 4 rows and 3 columns it takes column 3, rows 1 to 3, leaving row 0 alone.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(previewBox, 1, grid->columnCount(), grid->rowCount() - 1, 1);

    connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::showPreview);
    if (mode == AcceptSave) {
        // Matches the first save filter, because filterSelected is not emitted until the user
        // picks a type.
        setDefaultSuffix("jpg");
        connect(this, &QFileDialog::filterSelected, this, &PictureFileDialog::followFilter);
    }
    resize(900, 500);
}

void PictureFileDialog::followFilter(const QString& nameFilter) {
    // Like the system dialogs: a name typed without extension takes the chosen type's.
    static const QRegularExpression firstPattern(R"(\(\*\.(\w+))");
    // Only the first extension after a bracket counts: "(*.jpg *.jpeg)" gives jpg. Without a match
    // the suffix stays as it was.
    const QRegularExpressionMatch match = firstPattern.match(nameFilter);
    if (match.hasMatch())
        setDefaultSuffix(match.captured(1));
}

void PictureFileDialog::showPreview(const QString& path) {
    // Cleared first, so that a folder or an unreadable file does not keep the previous picture's
    // preview.
    preview_->clear();
    previewSize_->clear();
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        // Bounding the box by the picture's size prevents enlargement: 1000 x 500 becomes 180 x
        // 90, while 100 x 50 stays as it is. It must be set before read() to take effect.
        reader.setScaledSize(
            size.scaled(QSize(previewSide, previewSide).boundedTo(size), Qt::KeepAspectRatio));
        previewSize_->setText(QString("%1 x %2").arg(size.width()).arg(size.height()));
    }
    // Qt's image plugins decode the preview, not PictureReader, so a format they lack leaves it
    // blank.
    const QImage image = reader.read();
    if (!image.isNull())
        preview_->setPixmap(QPixmap::fromImage(image));
}

QString PictureFileDialog::getOpenPictureName(QWidget* parent, const QString& folder) {
    PictureFileDialog dialog(parent, AcceptOpen, openFilter(), folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Remembered only after acceptance: browsing elsewhere and cancelling does not move the next
    // start folder.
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
