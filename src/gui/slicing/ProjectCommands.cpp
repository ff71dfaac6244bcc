/*
 * Saves and loads projects by moving the document's grid, page settings, colours and file names
 * through ProjectFile. The command handlers ask for a path where one is needed and end in
 * SaveProject or LoadProject. SaveProject lets exceptions out and its callers here show them as a
 * notice, while LoadProject catches its own and answers with false. Both build on
 * currentSettings(): saving writes that snapshot, loading lays the project's values over it.
 */
#include "gui/slicing/ProjectCommands.h"

#include <QFileInfo>

#include <exception>

#include "config/ProgramVersion.h"
#include "gui/document/Document.h"
#include "gui/document/FileNames.h"
#include "gui/document/Notice.h"
#include "gui/document/WindowServices.h"
#include "gui/slicing/FileDialog.h"
#include "gui/slicing/PageCommand.h"
#include "gui/slicing/PagePanel.h"

namespace tavelin {

namespace {

QString fromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

ProjectCommands::ProjectCommands(Document& document, WindowServices& window, PagePanel& panel,
                                 PageCommand& pageCommand)
    : document_(document), window_(window), panel_(panel), pageCommand_(pageCommand) {}

ProjectSettings ProjectCommands::currentSettings() const {
    ProjectSettings s;
    s.pictureFile = document_.PictureFileName().toStdString();
    s.pageFile = document_.PageFileName().toStdString();
    s.page = document_.pageSettings();
    s.lineColor = document_.lineColor();
    s.selLineColor = document_.selectionColor();
    return s;
}

void ProjectCommands::acOtworzProjektExecute() {
    const QString path = FileDialog::open(window_.dialogParent(), tr(ProjectFilter),
                                          QStringLiteral("cbc"));
    if (!path.isEmpty()) {
        LoadProject(path, true);
    }
}

void ProjectCommands::acZapiszProjektExecute() {
    // Save As has its own error handling, so a project without a name returns before the try
    // below.
    if (document_.ProjectFileName().isEmpty()) {
        acZapiszProjektJakoExecute();
        return;
    }
    try {
        SaveProject(document_.ProjectFileName());
    } catch (const std::exception& e) {
        Notice::show(window_.dialogParent(), QString::fromUtf8(e.what()));
    }
}

void ProjectCommands::acZapiszProjektJakoExecute() {
    const QFileInfo picture(document_.PictureFileName());
    // Only an absolute picture path gives a suggestion: /img/site.v2.png proposes site.v2.cbc in
    // /img, as completeBaseName() drops just the last suffix. Otherwise the dialog gets an empty
    // folder and name.
    const bool inFile = picture.isAbsolute();
    const QString path =
        FileDialog::save(window_.dialogParent(), tr(ProjectFilter),
                         QStringLiteral("cbc"), inFile ? picture.absolutePath() : QString(),
                         inFile ? picture.completeBaseName() + QStringLiteral(".cbc") : QString());
    if (path.isEmpty()) {
        return;
    }
    // The new name stays, shown in the status bar, even when the save fails.
    document_.setProjectFileName(path);
    try {
        SaveProject(path);
    } catch (const std::exception& e) {
        Notice::show(window_.dialogParent(), QString::fromUtf8(e.what()));
    }
}

// When the write throws, projectSaved() is not reached, so the document never hears of a save that
// failed.
void ProjectCommands::SaveProject(const QString& path) {
    document_.setProjectFileName(path);
    ProjectFile::Save(FileNames::toPath(path), document_.grid(), currentSettings(),
                      ProgramVersion::TitleText(), ProgramVersion::Text());
    document_.projectSaved(path);
}

// A missing project file gives false without a notice. With openPicture false the document's
// current picture stays, yet the picture named by the project must still exist on disk.
bool ProjectCommands::LoadProject(const QString& path, bool openPicture) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    const std::filesystem::path projectPath = FileNames::toPath(path);
    try {
        const ProjectFile project = ProjectFile::Read(projectPath);
        const QString picture = fromPath(project.PicturePath(projectPath));
        if (!QFileInfo(picture).isFile()) {
            Notice::show(window_.dialogParent(),
                         tr("Nie znaleziono powiązanego pliku rysunku."));
            return false;
        }
        // The picture is opened first because the size check, the grid copy and currentSettings()
        // below all read the document as it then stands.
        if (openPicture && !window_.OtworzPlik(picture, true, false)) {
            return false;
        }
        // A grid from another picture must fit this one before anything is replaced.
        project.CheckFits(document_.grid().PictureWidth, document_.grid().PictureHeight);

        // The project is applied to copies, so an exception from ApplyGrid or ApplySettings leaves
        // the document's own grid and settings alone; loadProject() then hands over both together.
        TTabela grid = document_.grid();
        project.ApplyGrid(grid);
        ProjectSettings settings = currentSettings();
        project.ApplySettings(settings);
        document_.loadProject(path, grid, settings);
        // Shown as stored, used once checked.
        panel_.setPageFileName(document_.PageFileName());
        // Filling the panel reports nothing, so the page command is told directly.
        pageCommand_.pageFromProject(path);
        return true;
    } catch (const std::exception& e) {
        Notice::show(window_.dialogParent(), QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace tavelin
