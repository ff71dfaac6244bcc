#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tavelin {

class Document;
class ProjectCommands;
class TKonfiguracja;
class WindowServices;

// The picture's file commands: opening a picture (and the project beside it), reloading,
// saving whole or a region, the questions before a document closes, and dropped files.
// Decoding and encoding run as the window's busy work.
class FileCommands : public QObject {
    Q_OBJECT

public:
    FileCommands(Document& document, WindowServices& window, TKonfiguracja& settings,
                 ProjectCommands& projects, QObject* parent = nullptr);

    // Opens a picture file as the document. False when the file does not exist or the
    // user kept the previous document; decoding errors are thrown, and no document is
    // then open. The name is taken by value: callers pass PictureFileName itself, which
    // closing the document empties.
    bool OtworzPlik(QString name, bool resetView, bool loadProject);
    // Asks about a changed picture, then about unsaved project changes, and closes the
    // document; false when the user chose to keep it.
    bool CloseDocument();

    void acOtworzPlikExecute();
    void acWczytajPonownieExecute();
    // In the cut tool the project too, then the picture.
    void acZapiszExecute();
    void acZapiszJakoExecute();
    // Writes WorkBitmap to name in the format of its extension.
    void SavePictureFile(const QString& name);
    // Asks for a name and writes that rectangle (picture pixels) of WorkBitmap.
    void SaveRegionFile(const QRect& rectangle);
    // Opens every existing file of the list, folders searched recursively.
    void DropFilesDropFiles(const QStringList& paths);

    // The JPEG quality kept in the settings store.
    int jpegQualitySetting() const;
    void setJpegQualitySetting(int quality);

    // Set by SaveRegionFile; the crop tool reads and clears it.
    bool SaveDialogRegionSaved = false;

signals:
    // A picture became the document through OtworzPlik (for the recent-files list and
    // the browser's folder list).
    void pictureOpened(const QString& name);

private:
    // Offers to save a changed picture; false when it is to stay open.
    bool askSaveChangedPicture();
    // Saves the picture under its name, or asks for one ("Zapisz" without the project).
    void savePicture();
    QString askPictureSaveName();
    QString documentFolder() const;
    // The chosen JPEG quality, through the quality dialog.
    int askJpegQuality();

    Document& document_;
    WindowServices& window_;
    TKonfiguracja& settings_;
    ProjectCommands& projects_;
};

} // namespace tavelin
