#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "gui/config/MemoryPicture.h"
#include "history/EditHistory.h"
#include "pixels/Bitmap.h"
#include "slicing/GridSelection.h"
#include "slicing/PageSettings.h"
#include "slicing/ProjectFile.h"
#include "slicing/TTabela.h"
#include "slicing/TTabelaOwner.h"

namespace tavelin {

class TKonfiguracja;

// The open document: the one picture, the grid with its areas, the page settings, the
// grid's line and selection colours, the file names, and the history of their edits for
// "Cofnij" and "Ponów". Every change of them goes through here and is told by a signal,
// once per operation; the window, the view and the panels repaint from the signals. A
// document is open exactly when PictureFileName is not empty.
//
// Pictures and projects are numbered apart: Modified is whether the grid and the page
// settings differ from the ones last loaded or saved, whatever picture steps lie between;
// pictureModified whether the picture differs from the one last opened or saved.
class Document : public QObject, public TTabelaOwner {
    Q_OBJECT

public:
    // The settings key of the history's picture memory, in MiB.
    static constexpr const char* BudgetKey = "Tavelin_HistoriaMB";
    static constexpr int DefaultBudgetMiB = 1024;

    // How the picture changed, for those who follow it: a new picture starts at its
    // top-left corner, a restored one ends the crop rectangle drawn on the other.
    enum class PictureChange {
        Opened,   // a picture of its own became the document, or the document closed
        Replaced, // a crop or a resize gave the document a new picture
        Edited,   // changed in place by an effect; the size stayed
        Restored, // undo or redo gave a picture back
    };
    Q_ENUM(PictureChange)

    explicit Document(const TKonfiguracja& settings, QObject* parent = nullptr);

    // ---- State ---------------------------------------------------------------------
private:
    Bitmap workBitmap_;

public:
    // The picture, the one copy of its pixels. Read it anywhere; change or replace it only
    // through the operations below.
    const Bitmap& WorkBitmap = workBitmap_;
    // The grid with its area options, and what is selected on it. Read them anywhere;
    // change them through the requests under Grid below.
    const TTabela& grid() const { return grid_; }
    const GridSelection& selection() const { return selection_; }
    // The options of the selected area, or nullptr when no area is selected.
    const TOpis* selectedAreaOptions() const;

    bool isOpen() const { return !pictureFileName_.isEmpty(); }
    const QString& PictureFileName() const { return pictureFileName_; }
    const QString& ProjectFileName() const { return projectFileName_; }
    const QString& PageFileName() const { return pageFileName_; }
    // Whether the picture is in no file of its own yet (pasted or captured).
    bool isInMemory() const { return isMemoryPictureName(pictureFileName_); }
    void setPictureFileName(const QString& name);
    void setProjectFileName(const QString& name);
    void setPageFileName(const QString& name);
    // The user chose the page file in the side panel (typed or browsed): it is kept in the
    // project, so the project counts as changed; no undo step.
    void editPageFileName(const QString& name);

    bool Modified() const { return modified_; }
    // true: the project counts as changed, with no undo step; false: the project as it is
    // counts as saved.
    void setModified(bool modified);
    bool pictureModified() const { return pictureVersion_ != savedPictureVersion_; }

    const PageSettings& pageSettings() const { return page_; }
    // The user changed the page settings: the settings before become an undo step, or
    // join the newest one when joinNext named the same kind for both. The same settings
    // again mark the project changed but make no step.
    void editPageSettings(const PageSettings& settings);
    // Settings that came with a project or with the picture: no step.
    void setPageSettings(const PageSettings& settings);

    // The grid's line and selection colours, 00BBGGRR.
    std::uint32_t lineColor() const { return lineColor_; }
    std::uint32_t selectionColor() const { return selectionColor_; }
    void setOverlayColors(std::uint32_t line, std::uint32_t selection);
    // The user picked a line or selection colour: kept in the project, so the project
    // counts as changed; no undo step.
    void editOverlayColors(std::uint32_t line, std::uint32_t selection);
    // Colours for the grid that stand out on this picture, and the page background of its
    // edges; the background is no undo step of its own.
    void chooseAutoColors();

    // The line a drag moves, as the last press armed it.
    int DragLine() const { return dragLine_; }
    int DragMode() const { return dragMode_; }
    void endDrag() { dragMode_ = DragNone; }

    // ---- Grid ----------------------------------------------------------------------
    // The user's edits of the grid. Each keeps the state before as an undo step when it
    // changes the grid (a drag of one line is one step) and tells gridChanged.
    // A cut through (x, y); the selection is cleared.
    void addCut(int x, int y);
    // Selects what lies under (x, y) and arms the drag of the line there, if any; tells
    // gridChanged, then selected.
    void select(int x, int y);
    // Moves the armed line to position; tells gridChanged only when it moved.
    bool dragTo(int position);
    // Moves the selected segment's line to position (the line panel), or by step pixels
    // (the arrow keys); a run of either on one line is one step.
    void moveSelectedLine(int position);
    void nudgeSelectedLine(int step);
    // Remove or restore the selected segment; the selection is cleared.
    void removeLine();
    void restoreLine();
    void removeAllCuts();
    // Divides the frame into columns × rows equal parts; the selection is cleared.
    void divideEvenly(int columns, int rows);
    // The user changed the options of the area whose top-left cell is (c0, r0), or of the
    // selected area: edit runs on them once the state before is an undo step, joined with
    // the newest step of the same kind and area when joinKind is given. Tells areaEdited.
    void editArea(int c0, int r0, const std::function<void(TOpis&)>& edit,
                  const char* joinKind = nullptr);
    bool editSelectedArea(const char* joinKind, const std::function<void(TOpis&)>& edit);
    // A grid from elsewhere (a design's guides and slices): edit lays it over the grid; one
    // undo step when undoable, else it counts as the grid the picture came with (no step,
    // nothing changed). The selection is cleared.
    void takeGrid(const std::function<void(TTabela&)>& edit, bool undoable);

    // ---- Pictures ------------------------------------------------------------------
    // A picture of its own becomes the document (opened, pasted, captured), under name:
    // the grid is cleared and sized to it, no steps, nothing changed.
    void openPicture(const QString& name, Bitmap&& picture);
    // A new picture of the same document (crop, resize): the picture it replaces becomes
    // an undo step (moved, never copied), and the grid is cleared and sized to it.
    void replacePicture(Bitmap&& picture);
    // WorkBitmap was changed in place (an effect); before is the picture it was.
    void pictureEdited(Bitmap before);
    // The one way to change WorkBitmap's pixels in place: it first tells
    // aboutToChangePicture, so that a page generation reading them ends.
    Bitmap& pictureToChange();
    // No document: no names, no page title, an empty grid, no steps. The pixels stay until
    // releasePicture (a picture that failed to open releases them at once).
    void close();
    void releasePicture();

    // ---- History -------------------------------------------------------------------
    // joinNext makes the next step join the newest one of the same key.
    void joinNext(std::string key) { pendingJoin_ = std::move(key); }
    // The same, with the key of one kind of edit of one place ("nudge", kind and line).
    void joinNext(const char* kind, int first, int second) {
        joinNext(joinKey(kind, first, second));
    }
    static std::string joinKey(const char* kind, int first, int second) {
        return std::string(kind) + ":" + std::to_string(first) + ":" + std::to_string(second);
    }
    // The next edit starts a step of its own (a new press of the mouse button).
    void endJoin();

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();
    const EditHistory& history() const { return history_; }

    // The project file at path gave the grid and the settings (page file, page settings,
    // overlay colours): no steps, nothing changed in the project, nothing selected; the
    // picture keeps its state.
    void loadProject(const QString& path, const TTabela& grid, const ProjectSettings& settings);
    void projectSaved(const QString& path);
    // The picture as it is now is in its file.
    void pictureSaved() { savedPictureVersion_ = pictureVersion_; }

signals:
    void pictureChanged(tavelin::Document::PictureChange change);
    // The grid, its area options or its selection changed.
    void gridChanged();
    // The user picked what lies under a point (select()), maybe what was selected already:
    // its options come forward.
    void selected();
    // The user changed an area's options in its panel (editArea): the panel shows them
    // already.
    void areaEdited();
    void pageSettingsChanged();
    void overlayColorsChanged();
    void modifiedChanged(bool modified);
    // The picture, project or page file name changed.
    void fileNamesChanged();
    // The document closed (close()): no picture name, no grid, no steps.
    void closed();
    // Told before WorkBitmap changes or goes: whoever reads it on another thread ends.
    void aboutToChangePicture();
    // An undo or redo gave a state back, after the signals of what it changed: with the
    // page settings, with the picture, or else the grid alone.
    void restored(bool pageSettings, bool picture);

private:
    // TTabelaOwner: the grid is about to change; it becomes an undo step as it is now.
    void MarkModified() override;
    void moveLine(const char* joinKind, int position, bool byStep);
    HistoryState currentState(bool withPicture);
    void record(HistoryState before, const std::string& key);
    void apply(HistoryState state);
    void installPicture(Bitmap&& picture);
    void setProjectVersion(std::uint64_t version);
    void clearHistory();
    std::size_t budgetSetting() const;

    const TKonfiguracja& settings_;
    QString pictureFileName_;
    QString projectFileName_;
    QString pageFileName_;
    PageSettings page_;
    TTabela grid_;
    GridSelection selection_;
    std::uint32_t lineColor_ = 0;
    std::uint32_t selectionColor_ = 0;
    int dragLine_ = 0;
    int dragMode_ = DragNone;
    bool modified_ = false;

    EditHistory history_;
    std::string pendingJoin_;
    std::uint64_t projectVersion_ = 1;
    std::uint64_t savedProjectVersion_ = 1;
    std::uint64_t pictureVersion_ = 1;
    std::uint64_t savedPictureVersion_ = 1;
    std::uint64_t nextVersion_ = 2; // numbers pictures and projects alike
};

} // namespace tavelin
