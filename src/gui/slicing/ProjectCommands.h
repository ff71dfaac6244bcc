#pragma once

#include <QCoreApplication>
#include <QString>

#include "slicing/ProjectFile.h"

namespace tavelin {

class Document;
class PageCommand;
class PagePanel;
class WindowServices;

// The project commands of the window: "Otwórz projekt", "Zapisz projekt", "Zapisz
// projekt jako", and the loading and saving of the ".cbc" file that they, the opening of
// a picture (the project beside it) and the question before closing use.
class ProjectCommands {
    Q_DECLARE_TR_FUNCTIONS(tavelin::ProjectCommands)

public:
    ProjectCommands(Document& document, WindowServices& window, PagePanel& panel,
                    PageCommand& pageCommand);

    void acOtworzProjektExecute();
    // Saves to ProjectFileName, or asks for a name when there is none. A failed save
    // shows its text and leaves Modified set.
    void acZapiszProjektExecute();
    void acZapiszProjektJakoExecute();

    // Loads the project at path over the document; with openPicture, opens its picture
    // first. Does nothing when no file is there; reports a missing picture, an unreadable
    // project or one whose lines do not fit the picture, and then changes nothing.
    // Returns whether the project was loaded.
    bool LoadProject(const QString& path, bool openPicture);
    // Writes the document's project to path (atomically) and clears Modified.
    void SaveProject(const QString& path);

    static constexpr const char* ProjectFilter =
        QT_TRANSLATE_NOOP("tavelin::ProjectCommands", "Pliki projektu|*.cbc|Wszystkie pliki|*.*");

private:
    ProjectSettings currentSettings() const;

    Document& document_;
    WindowServices& window_;
    PagePanel& panel_;
    PageCommand& pageCommand_;
};

} // namespace tavelin
