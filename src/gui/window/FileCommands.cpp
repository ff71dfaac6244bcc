#include "gui/window/FileCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <utility>

#include "gui/config/TavelinApplication.h"
#include "config/TKonfiguracja.h"
#include "gui/config/Utf8.h"
#include "gui/document/Document.h"
#include "gui/document/FileNames.h"
#include "gui/document/Notice.h"
#include "gui/window/PictureFileDialog.h"
#include "gui/window/TfZapiszJPEGJakosc.h"
#include "gui/document/WindowServices.h"
#include "i18n/Translate.h"
#include "picture/PictureFiles.h"
#include "picture/PictureReader.h"
#include "gui/slicing/DesignGuides.h"
#include "gui/slicing/ProjectCommands.h"

namespace tavelin {

namespace {

const char* const jpegQualityKey = "Tavelin_JPEGJakosc";

// Files of a dropped folder, sub-folders included, in name order.
void collectFiles(const QString& folder, QStringList& files) {
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            collectFiles(entry.filePath(), files);
        else if (entry.isFile())
            files << entry.filePath();
    }
}

} // namespace

FileCommands::FileCommands(Document& document, WindowServices& window, TKonfiguracja& settings,
                           ProjectCommands& projects, QObject* parent)
    : QObject(parent), document_(document), window_(window), settings_(settings),
      projects_(projects) {}

// ---- Opening ----------------------------------------------------------------------

bool FileCommands::OtworzPlik(QString name, bool resetView, bool loadProject) {
    if (!QFileInfo(name).isFile())
        return false;
    if (!CloseDocument())
        return false;
    // The closed document's picture goes before the next is decoded, so that two big
    // pictures are never held at once.
    document_.releasePicture();
    Bitmap decoded;
    // A picture that does not decode leaves no document: nothing may later be saved
    // under its name.
    const std::filesystem::path path = FileNames::toPath(name);
    window_.runBusy([&decoded, &path] { decoded = PictureReader::readFile(path); });
    document_.openPicture(name, std::move(decoded));
    if (resetView)
        document_.chooseAutoColors();
    if (loadProject) {
        const QString project = FileNames::siblingProject(document_.PictureFileName());
        if (QFileInfo(project).isFile())
            projects_.LoadProject(project, false);
        else
            DesignGuides::takeOnOpen(document_, window_);
    }
    emit pictureOpened(name);
    return true;
}

bool FileCommands::askSaveChangedPicture() {
    if (!document_.isOpen() || !document_.pictureModified())
        return true;
    const int answer =
        Notice::askYesNoCancel(window_.dialogParent(), tr("Zmiany"),
                               tr("Obraz został zmieniony. Czy chcesz zapisać zmiany?"));
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        // The picture alone: the project has a question of its own. A save that was
        // cancelled or failed (its message shown) keeps the document.
        TavelinApplication::runGuarded([this] { savePicture(); });
        return !document_.pictureModified();
    }
    return true;
}

bool FileCommands::CloseDocument() {
    if (!askSaveChangedPicture())
        return false;
    if (document_.Modified()) {
        const int answer =
            Notice::askYesNoCancel(window_.dialogParent(), tr("Zmiany"),
                                   tr("W projekcie wystąpiły zmiany. Czy chcesz je zachować?"));
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes) {
            projects_.acZapiszProjektExecute();
            if (document_.Modified())
                return false;
        }
    }
    document_.close();
    return true;
}

void FileCommands::acOtworzPlikExecute() {
    const QString name =
        PictureFileDialog::getOpenPictureName(window_.dialogParent(), documentFolder());
    if (name.isEmpty())
        return;
    if (FileNames::isProject(name))
        projects_.LoadProject(name, true);
    else
        OtworzPlik(name, true, true);
}

void FileCommands::acWczytajPonownieExecute() {
    // The reloaded picture may differ in size from the one shown (after a crop or a
    // resize): the status bar follows it, while the colours stay.
    const QString name = document_.PictureFileName();
    if (!name.isEmpty() && QFileInfo(name).isFile())
        OtworzPlik(name, false, true);
}

void FileCommands::DropFilesDropFiles(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            collectFiles(path, files);
        else
            files << path;
    }
    for (const QString& file : files)
        if (QFileInfo(file).isFile())
            TavelinApplication::runGuarded([this, &file] { OtworzPlik(file, true, true); });
}

// ---- Saving -----------------------------------------------------------------------

void FileCommands::acZapiszExecute() {
    if (window_.ToolMode() == WindowServices::ToolCut) {
        projects_.acZapiszProjektExecute();
        // The picture only when it changed: written again, an unchanged JPEG would lose
        // a little more of its look with every save of the project.
        if (!document_.pictureModified())
            return;
    }
    savePicture();
}

void FileCommands::savePicture() {
    if (document_.isOpen() && !document_.isInMemory())
        SavePictureFile(document_.PictureFileName());
    else
        acZapiszJakoExecute();
}

QString FileCommands::documentFolder() const {
    // The pseudo-name of a pasted picture has no folder.
    if (!document_.isOpen() || document_.isInMemory())
        return QString();
    return QFileInfo(document_.PictureFileName()).absolutePath();
}

QString FileCommands::askPictureSaveName() {
    return PictureFileDialog::getSavePictureName(window_.dialogParent(), documentFolder());
}

void FileCommands::acZapiszJakoExecute() {
    const QString name = askPictureSaveName();
    if (name.isEmpty())
        return;
    // The new name stays, shown in the status bar, even when the save fails.
    document_.setPictureFileName(name);
    SavePictureFile(name);
}

int FileCommands::jpegQualitySetting() const {
    return settings_.GetInt(jpegQualityKey, TfZapiszJPEGJakosc::defaultQuality);
}

void FileCommands::setJpegQualitySetting(int quality) {
    settings_.SetInt(jpegQualityKey, quality);
}

int FileCommands::askJpegQuality() {
    TfZapiszJPEGJakosc dialog(jpegQualitySetting(), window_.dialogParent());
    dialog.setPalette(window_.panelPalette());
    dialog.exec();
    // Whatever closed the dialog, the quality shown is kept and used.
    setJpegQualitySetting(dialog.quality());
    return dialog.quality();
}

void FileCommands::SavePictureFile(const QString& name) {
    const std::optional<PictureFormat> format = FileNames::wholePictureFormat(name);
    if (!format) {
        Notice::show(window_.dialogParent(),
                     QString::fromUtf8(Tr(PictureFiles::unsupportedFormatMessage.data())));
        return;
    }
    const int quality = *format == PictureFormat::Jpeg ? askJpegQuality() : 0;
    const std::filesystem::path path = FileNames::toPath(name);
    const Bitmap& picture = document_.WorkBitmap;
    window_.runBusy([&] { PictureFiles::savePicture(picture, path, quality); });
    document_.pictureSaved();
}

void FileCommands::SaveRegionFile(const QRect& rectangle) {
    SaveDialogRegionSaved = true;
    const QString name = askPictureSaveName();
    if (name.isEmpty())
        return;
    const int quality = FileNames::regionFormat(name) == PictureFormat::Jpeg ? askJpegQuality() : 0;
    const std::filesystem::path path = FileNames::toPath(name);
    const Bitmap& picture = document_.WorkBitmap;
    window_.runBusy([&] {
        PictureFiles::saveRegion(picture, rectangle.left(), rectangle.top(), rectangle.width(),
                                 rectangle.height(), path, quality);
    });
}

} // namespace tavelin
