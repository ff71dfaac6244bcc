/*
 * Keeps the state of one open document, that is its picture, cut grid, selection, page settings,
 * overlay colours and file names, together with the undo history, and reports changes by signals.
 * An undoable edit first stores the state it is about to leave, then changes the members and emits
 * last. Numbers drawn from nextVersion_ identify states of the project and of the picture, so
 * comparing a current number with the saved one tells whether there is something to save. Undo and
 * redo exchange whole states through apply, while opening, loading and closing start the history
 * afresh.
 */
#include "gui/document/Document.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "config/TKonfiguracja.h"
#include "slicing/AutoColors.h"
#include "util/Random.h"

namespace tavelin {

namespace {

// Beyond this the setting is taken for a mistake: 64 GiB.
constexpr int MaxBudgetMiB = 64 * 1024;

} // namespace

// budgetSetting() reads settings_, so settings_ must stay declared before history_ in the class.
// The grid gets this object as its owner before it is first cleared.
Document::Document(const TKonfiguracja& settings, QObject* parent)
    : QObject(parent), settings_(settings), history_(budgetSetting()) {
    grid_.setOwner(this);
    grid_.ClearGrid();
}

// Widened before the shift, so large settings do not overflow an int: 256 MiB becomes 268,435,456
// bytes. Negative settings count as 0.
std::size_t Document::budgetSetting() const {
    const int mib = std::clamp(settings_.GetInt(BudgetKey, DefaultBudgetMiB), 0, MaxBudgetMiB);
    return static_cast<std::size_t>(mib) << 20;
}

// ---- State ------------------------------------------------------------------------

void Document::setPictureFileName(const QString& name) {
    if (name == pictureFileName_)
        return;
    pictureFileName_ = name;
    emit fileNamesChanged();
}

void Document::setProjectFileName(const QString& name) {
    if (name == projectFileName_)
        return;
    projectFileName_ = name;
    emit fileNamesChanged();
}

void Document::setPageFileName(const QString& name) {
    if (name == pageFileName_)
        return;
    pageFileName_ = name;
    emit fileNamesChanged();
}

// For changes made by the user: unlike setPageFileName it marks the project as modified, though
// only while a document is open, and it makes no undo step.
void Document::editPageFileName(const QString& name) {
    if (name == pageFileName_)
        return;
    setPageFileName(name);
    if (isOpen())
        setModified(true);
}

void Document::editPageSettings(const PageSettings& settings) {
    // A click that changes nothing (the layout already chosen, the same colour picked
    // again) still marks the project, but is no step: the steps to redo stay.
    std::string key = std::move(pendingJoin_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly; otherwise the
    // next edit might be joined to this one.
    pendingJoin_.clear();
    if (settings == page_) {
        setModified(true);
        return;
    }
    // Taken before page_ changes, because undo has to return to the old settings.
    HistoryState before = currentState(false);
    page_ = settings;
    record(std::move(before), key);
    emit pageSettingsChanged();
}

// Neither records a step nor marks the project; loadProject and the automatic colours rely on
// that.
void Document::setPageSettings(const PageSettings& settings) {
    if (settings == page_)
        return;
    page_ = settings;
    emit pageSettingsChanged();
}

void Document::setOverlayColors(std::uint32_t line, std::uint32_t selection) {
    if (line == lineColor_ && selection == selectionColor_)
        return;
    lineColor_ = line;
    selectionColor_ = selection;
    emit overlayColorsChanged();
}

void Document::editOverlayColors(std::uint32_t line, std::uint32_t selection) {
    if (line == lineColor_ && selection == selectionColor_)
        return;
    setOverlayColors(line, selection);
    if (isOpen())
        setModified(true);
}

// Uses the plain setters, so colours chosen by the program do not mark the project. Without a
// suggested background the page keeps its own.
void Document::chooseAutoColors() {
    const AutoColorChoice choice = AutoColors::choose(WorkBitmap, Random::global());
    if (choice.background) {
        PageSettings page = page_;
        page.background = *choice.background;
        setPageSettings(page);
    }
    setOverlayColors(choice.line, choice.selection);
}

// ---- Pictures ---------------------------------------------------------------------

Bitmap& Document::pictureToChange() {
    // Sent while the old pixels are still in place, so listeners can let go of them.
    // installPicture, releasePicture, currentState and apply all reach the bitmap through here.
    emit aboutToChangePicture();
    return workBitmap_;
}

// Cuts, selection and a running drag belong to the old picture and go with it. Apart from the
// warning sent by pictureToChange it emits nothing; the callers do so once everything is
// consistent.
void Document::installPicture(Bitmap&& picture) {
    pictureToChange() = std::move(picture);
    dragMode_ = DragNone;
    grid_.ClearGrid();
    selection_ = {};
    grid_.PictureWidth = WorkBitmap.width();
    grid_.PictureHeight = WorkBitmap.height();
}

void Document::openPicture(const QString& name, Bitmap&& picture) {
    installPicture(std::move(picture));
    // Compared before the names are overwritten; afterwards the difference could not be seen.
    const bool renamed = name != pictureFileName_ || !projectFileName_.isEmpty();
    pictureFileName_ = name;
    projectFileName_.clear();
    clearHistory();
    // Equal numbers mean that the picture is saved. A picture from a file gets, say, 7 and 7; one
    // held only in memory then moves on to 8 and counts as unsaved.
    pictureVersion_ = savedPictureVersion_ = nextVersion_++;
    // Nothing of a pasted picture is in a file yet: closing asks about it.
    if (isInMemory())
        pictureVersion_ = nextVersion_++;
    if (renamed)
        emit fileNamesChanged();
    emit pictureChanged(PictureChange::Opened);
    emit gridChanged();
}

void Document::replacePicture(Bitmap&& picture) {
    // Read again for each picture step, so a changed setting takes effect without reopening the
    // document.
    history_.setBudget(budgetSetting());
    // Moves the pixels into the stored state instead of copying them, leaving the work bitmap
    // empty until installPicture fills it. It must come before the new version number, so that
    // undo gets the old one back.
    HistoryState before = currentState(true);
    pictureVersion_ = nextVersion_++;
    // The project's Modified stays as it was: the changed picture has a question of its own.
    history_.record(std::move(before));
    installPicture(std::move(picture));
    emit pictureChanged(PictureChange::Replaced);
    emit gridChanged();
}

// The pixels have already been changed by the caller, who passes in the earlier ones. The grid and
// selection stay, as nothing is installed anew.
void Document::pictureEdited(Bitmap before) {
    history_.setBudget(budgetSetting());
    HistoryState state = currentState(false);
    state.picture = std::move(before);
    state.overlayColors = std::array<std::uint32_t, 2>{lineColor_, selectionColor_};
    pictureVersion_ = nextVersion_++;
    history_.record(std::move(state));
    emit pictureChanged(PictureChange::Edited);
}

void Document::close() {
    // Remembered before the names are cleared, so that the signal goes out only when there was a
    // name to lose.
    const bool named =
        !pictureFileName_.isEmpty() || !projectFileName_.isEmpty() || !pageFileName_.isEmpty();
    pictureFileName_.clear();
    projectFileName_.clear();
    pageFileName_.clear();
    dragMode_ = DragNone;
    grid_.ClearGrid();
    selection_ = {};
    // The title names the project's page; the other settings stay as the next page's
    // defaults.
    const bool titled = !page_.title.empty();
    page_.title.clear();
    clearHistory();
    // Equal numbers again, so a closed document has no unsaved picture. The bitmap itself is left
    // in place; releasePicture is what empties it.
    pictureVersion_ = savedPictureVersion_ = nextVersion_++;
    if (named)
        emit fileNamesChanged();
    if (titled)
        emit pageSettingsChanged();
    emit gridChanged();
    emit closed();
}

void Document::releasePicture() {
    pictureToChange() = Bitmap();
    grid_.PictureWidth = 0;
    grid_.PictureHeight = 0;
    emit pictureChanged(PictureChange::Opened);
}

// ---- Grid -------------------------------------------------------------------------

const TOpis* Document::selectedAreaOptions() const {
    const GridSelection& s = selection_;
    // The indices are checked against 1 to MaxLines before they reach the grid, so a null result
    // means that no valid area is selected.
    if (s.HitKind != HitArea || s.HitCol < 1 || s.HitCol > MaxLines || s.HitRow < 1 ||
        s.HitRow > MaxLines) {
        return nullptr;
    }
    return &grid_.AreaOptionsOf(s.areaColumn(), s.areaRow());
}

void Document::addCut(int x, int y) {
    // A cut ends the selection before the state it leaves is kept.
    selection_ = {};
    grid_.AddCut(x, y);
    emit gridChanged();
}

// Besides the selection, this stores which line was hit and in what direction; dragTo works from
// these values and needs a select before it.
void Document::select(int x, int y) {
    const GridHit hit = grid_.HitTest(x, y);
    selection_ = hit.selection;
    dragLine_ = hit.dragLine;
    dragMode_ = hit.dragMode;
    emit gridChanged();
    emit selected();
}

bool Document::dragTo(int position) {
    // False means the grid did not move the line, and then no signal is sent.
    if (!grid_.MoveLine(dragMode_, dragLine_, position))
        return false;
    emit gridChanged();
    return true;
}

void Document::moveLine(const char* joinKind, int position, bool byStep) {
    const bool vertical = selection_.HitKind == HitVertical;
    if (!vertical && selection_.HitKind != HitHorizontal)
        return;
    const int line = vertical ? selection_.HitCol : selection_.HitRow;
    if (line < 1 || line > MaxLines)
        return;
    // With byStep the argument is an offset from the line's present place: a vertical cut at 120
    // with a step of -1 goes to 119.
    if (byStep)
        position += vertical ? grid_.CutsX[line] : grid_.CutsY[line];
    // The join key must be set before the move, because MarkModified uses it up when the step is
    // recorded.
    joinNext(joinKind, selection_.HitKind, line);
    // The guard of a drag keeps the line strictly between its neighbours.
    grid_.MoveLine(vertical ? DragVertical : DragHorizontal, line, position);
    pendingJoin_.clear(); // a move that moved nothing leaves no join behind
    emit gridChanged();
}

void Document::moveSelectedLine(int position) {
    // Stepping one line's position is one step, as a run of nudges.
    moveLine("position", position, false);
}

void Document::nudgeSelectedLine(int step) {
    // A run of arrow-key nudges of one line is one undo step.
    moveLine("nudge", step, true);
}

void Document::removeLine() {
    grid_.RemoveLine(selection_);
    emit gridChanged();
}

void Document::restoreLine() {
    grid_.RestoreLine(selection_);
    emit gridChanged();
}

void Document::removeAllCuts() {
    // Comes before the clearing, and the selection is dropped only later, so undo brings back both
    // the cuts and what was selected.
    MarkModified();
    grid_.ClearGrid();
    selection_ = {};
    emit gridChanged();
}

void Document::divideEvenly(int columns, int rows) {
    selection_ = {};
    grid_.DivideEvenly(columns, rows);
    emit gridChanged();
}

void Document::takeGrid(const std::function<void(TTabela&)>& edit, bool undoable) {
    // The step is recorded from the grid as it was; without undoable the grid is exchanged and no
    // step is kept.
    if (undoable)
        MarkModified();
    // Laid over a copy, which has no owner: whatever the edit calls makes no step of its own.
    TTabela grid = grid_;
    edit(grid);
    grid_ = std::move(grid);
    selection_ = {};
    emit gridChanged();
}

void Document::editArea(int c0, int r0, const std::function<void(TOpis&)>& edit,
                        const char* joinKind) {
    // Successive edits of the same kind on the same area share a key and so can merge into one
    // step. A null joinKind asks for no such join.
    if (joinKind)
        joinNext(joinKind, c0, r0 - 1);
    MarkModified();
    edit(grid_.AreaOptionsOf(c0, r0));
    emit areaEdited();
}

bool Document::editSelectedArea(const char* joinKind, const std::function<void(TOpis&)>& edit) {
    if (!selectedAreaOptions())
        return false;
    editArea(selection_.areaColumn(), selection_.areaRow(), edit, joinKind);
    return true;
}

// ---- History ----------------------------------------------------------------------

HistoryState Document::currentState(bool withPicture) {
    HistoryState state{grid_, page_, std::nullopt, pictureVersion_};
    state.projectVersion = projectVersion_;
    state.selection = selection_;
    if (withPicture) {
        // Empties the work bitmap, so a caller that asks for the picture must put another one in
        // its place before anything draws it.
        state.picture = std::move(pictureToChange());
        state.overlayColors = std::array<std::uint32_t, 2>{lineColor_, selectionColor_};
    }
    return state;
}

void Document::setProjectVersion(std::uint64_t version) {
    projectVersion_ = version;
    // The mark is derived from the numbers, so undoing back to the saved state removes it: saved
    // at 5, an edit gives 6, and undo restores 5.
    const bool modified = projectVersion_ != savedProjectVersion_;
    if (modified == modified_)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void Document::record(HistoryState before, const std::string& key) {
    history_.record(std::move(before), key);
    // The stored state carries the old number. Each edit draws a fresh one, so a new branch after
    // an undo is not mistaken for a saved state.
    setProjectVersion(nextVersion_++);
}

// Must be called before the change, since it keeps the state as it is at that moment. A key left
// by joinNext takes precedence over the one made for a drag.
void Document::MarkModified() {
    std::string key = std::move(pendingJoin_);
    pendingJoin_.clear();
    // The moves of one drag make one step.
    if (key.empty() && dragMode_ != DragNone)
        key = joinKey("drag", dragMode_, dragLine_);
    record(currentState(false), key);
}

// Closes the run both here and in the history, so the next edit starts a step of its own.
void Document::endJoin() {
    pendingJoin_.clear();
    history_.endJoin();
}

void Document::undo() {
    if (!history_.canUndo())
        return;
    // The present state goes in so that redo can return to it. Its picture is handed over only
    // when the step brings another one back; otherwise the bitmap would be left empty.
    apply(history_.undo(currentState(history_.undoRestoresPicture())));
}

void Document::redo() {
    if (!history_.canRedo())
        return;
    apply(history_.redo(currentState(history_.redoRestoresPicture())));
}

void Document::apply(HistoryState state) {
    const bool picture = state.picture.has_value();
    dragMode_ = DragNone;
    grid_ = std::move(state.grid);
    selection_ = state.selection;
    // Compared before page_ is overwritten, so the signal is sent only for a real difference.
    const bool pageChanged = !(state.page == page_);
    page_ = state.page;
    pictureVersion_ = state.pictureVersion;
    if (picture) {
        pictureToChange() = std::move(*state.picture);
        // A crop chose colours for the new picture; the old picture gets its own back.
        if (state.overlayColors)
            setOverlayColors((*state.overlayColors)[0], (*state.overlayColors)[1]);
    }
    // The signals from here on follow the new grid, page and picture, so their listeners see the
    // restored state as a whole.
    setProjectVersion(state.projectVersion);
    if (pageChanged)
        emit pageSettingsChanged();
    if (picture)
        emit pictureChanged(PictureChange::Restored);
    emit gridChanged();
    emit restored(pageChanged, picture);
}

void Document::clearHistory() {
    history_.setBudget(budgetSetting());
    history_.clear();
    pendingJoin_.clear();
    // One new number serves as both the saved and the current version, so the project counts as
    // unmodified.
    savedProjectVersion_ = nextVersion_++;
    setProjectVersion(savedProjectVersion_);
}

void Document::loadProject(const QString& path, const TTabela& grid,
                           const ProjectSettings& settings) {
    // The grid is replaced as a whole, not edited: no step of it is kept.
    grid_ = grid;
    selection_ = {};
    setPageFileName(QString::fromStdString(settings.pageFile));
    setPageSettings(settings.page);
    setOverlayColors(settings.lineColor, settings.selLineColor);
    setProjectFileName(path);
    // Has to come after the setters: it drops the steps of the previous project and makes the
    // loaded state the saved one.
    clearHistory();
    emit gridChanged();
}

void Document::projectSaved(const QString& path) {
    setProjectFileName(path);
    setModified(false);
}

void Document::setModified(bool modified) {
    if (modified) {
        // A new number marks the project without adding an undo step.
        setProjectVersion(nextVersion_++);
        return;
    }
    // The history is told which point was saved. Setting the same version again then recomputes
    // the mark and emits the signal if it changed.
    history_.markSaved();
    savedProjectVersion_ = projectVersion_;
    setProjectVersion(projectVersion_);
}

} // namespace tavelin
