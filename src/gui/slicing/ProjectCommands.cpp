#include "slicing/ProjectCommands.h"

#include <QFileInfo>

#include <exception>

#include "config/ProgramVersion.h"
#include "document/FileNames.h"
#include "document/HistoryCommands.h"
#include "document/Notice.h"
#include "document/TfGlowny.h"
#include "slicing/FileDialog.h"
#include "slicing/OverlayColors.h"
#include "slicing/PageCommand.h"
#include "slicing/PagePanel.h"

namespace tavelin {

namespace {

QString fromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

ProjectCommands::ProjectCommands(TfGlowny& window, PagePanel& panel, OverlayColors& colors,
                                 PageCommand& pageCommand)
    : window_(window), panel_(panel), colors_(colors), pageCommand_(pageCommand) {}

ProjectSettings ProjectCommands::currentSettings() const {
    ProjectSettings s;
    s.pictureFile = window_.PictureFileName.toStdString();
    s.pageFile = window_.PageFileName.toStdString();
    s.page = panel_.settings();
    s.lineColor = colors_.line();
    s.selLineColor = colors_.selection();
    return s;
}

void ProjectCommands::acOtworzProjektExecute() {
    const QString path =
        FileDialog::open(&window_, QString::fromUtf8(ProjectFilter), QStringLiteral("cbc"));
    if (!path.isEmpty()) {
        LoadProject(path, true);
    }
}

void ProjectCommands::acZapiszProjektExecute() {
    if (window_.ProjectFileName.isEmpty()) {
        acZapiszProjektJakoExecute();
        return;
    }
    try {
        SaveProject(window_.ProjectFileName);
    } catch (const std::exception& e) {
        Notice::show(&window_, QString::fromUtf8(e.what()));
    }
}

void ProjectCommands::acZapiszProjektJakoExecute() {
    const QFileInfo picture(window_.PictureFileName);
    const bool inFile = picture.isAbsolute();
    const QString path =
        FileDialog::save(&window_, QString::fromUtf8(ProjectFilter), QStringLiteral("cbc"),
                         inFile ? picture.absolutePath() : QString(),
                         inFile ? picture.completeBaseName() + QStringLiteral(".cbc") : QString());
    if (path.isEmpty()) {
        return;
    }
    window_.ProjectFileName = path;
    try {
        SaveProject(path);
    } catch (const std::exception& e) {
        Notice::show(&window_, QString::fromUtf8(e.what()));
    }
    window_.OdswiezStatus();
}

void ProjectCommands::SaveProject(const QString& path) {
    window_.ProjectFileName = path;
    ProjectFile::Save(FileNames::toPath(path), window_.Grid, currentSettings(),
                      ProgramVersion::TitleText(), ProgramVersion::Text());
    window_.history->projectSaved();
}

bool ProjectCommands::LoadProject(const QString& path, bool openPicture) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    const std::filesystem::path projectPath = FileNames::toPath(path);
    try {
        const ProjectFile project = ProjectFile::Read(projectPath);
        const QString picture = fromPath(project.PicturePath(projectPath));
        if (!QFileInfo(picture).isFile()) {
            Notice::show(&window_, QStringLiteral("Nie znaleziono powiązanego pliku rysunku."));
            return false;
        }
        if (openPicture && !window_.OtworzPlik(picture, true, false)) {
            return false;
        }
        // A grid from another picture must fit this one before anything is replaced.
        project.CheckFits(window_.Grid.PictureWidth, window_.Grid.PictureHeight);

        window_.ProjectFileName = path;
        project.ApplyGrid(window_.Grid);
        ProjectSettings settings = currentSettings();
        project.ApplySettings(settings);
        window_.PageFileName = QString::fromStdString(settings.pageFile);
        panel_.setPageFileName(window_.PageFileName); // shown as stored, used once checked
        pageCommand_.pageFromProject(path);
        panel_.setSettings(settings.page.pageFormat, settings.page.cellWidth,
                           settings.page.cellVAlign, settings.page.imgWidth,
                           settings.page.background);
        colors_.setColors(settings.lineColor, settings.selLineColor); // redraws
        window_.history->projectLoaded();
        window_.OdswiezStatus();
        return true;
    } catch (const std::exception& e) {
        Notice::show(&window_, QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace tavelin
