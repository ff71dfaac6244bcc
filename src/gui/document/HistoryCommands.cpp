/*
 * Keeps the undo and redo steps and tells by version numbers whether the project and the picture
 * differ from what was last loaded or saved. An edit hands the earlier state to history_ and takes
 * a fresh number from nextVersion_; undo and redo exchange the present state for a stored one,
 * number included, and apply puts it into the window. Coming back to the saved number clears the
 * change mark without comparing contents. recordGrid must run before the grid changes, but
 * pageEdited after the page settings did, because page_ still holds the previous ones.
 */
#include "document/HistoryCommands.h"

#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>

#include "document/TfGlowny.h"
#include "pixels/ViewZoom.h"
#include "slicing/OverlayColors.h"
#include "slicing/PagePanel.h"
#include "slicing/SlicingWorkspace.h"

namespace tavelin {

namespace {

// Beyond this the setting is taken for a mistake: 64 GiB.
constexpr int MaxBudgetMiB = 64 * 1024;

} // namespace

HistoryCommands::HistoryCommands(TfGlowny& window) : window_(window), history_(budgetSetting()) {
    if (window_.slicing)
        page_ = window_.slicing->panel()->settings();
}

std::size_t HistoryCommands::budgetSetting() const {
    const int mib =
        std::clamp(window_.SettingsStore.GetInt(BudgetKey, DefaultBudgetMiB), 0, MaxBudgetMiB);
    // Widened before the shift: 2048 MiB shifted by 20 is 2^31, too much for a 32-bit int. The
    // default 1024 gives 1073741824 bytes.
    return static_cast<std::size_t>(mib) << 20;
}

HistoryState HistoryCommands::currentState(bool withPicture) {
    HistoryState state{window_.Grid, page_, std::nullopt, pictureVersion_};
    state.projectVersion = projectVersion_;
    if (withPicture) {
        // Moved out, not copied, so the window is without its picture until apply puts the
        // restored one in. Ask for it only when the step brings a picture back.
        state.picture = std::move(window_.pictureToChange());
        state.overlayColors = overlayColors();
    }
    return state;
}

std::optional<std::array<std::uint32_t, 2>> HistoryCommands::overlayColors() const {
    const OverlayColors* colors = window_.slicing ? window_.slicing->colors() : nullptr;
    if (!colors)
        return std::nullopt;
    return std::array<std::uint32_t, 2>{colors->line(), colors->selection()};
}

void HistoryCommands::record(HistoryState before, const std::string& key) {
    before.projectVersion = projectVersion_;
    history_.record(std::move(before), key);
    setProjectVersion(nextVersion_++);
}

// With 5 as the saved number, an edit that takes 9 sets Modified; undo brings 5 back and clears
// it.
void HistoryCommands::setProjectVersion(std::uint64_t version) {
    projectVersion_ = version;
    window_.Modified = projectVersion_ != savedProjectVersion_;
}

void HistoryCommands::recordGrid() {
    // Taken and cleared at once, so a joinNext key serves one record only; it wins over the drag
    // key.
    std::string key = std::move(pendingJoin_);
    pendingJoin_.clear();
    // The moves of one drag make one step.
    if (key.empty() && window_.DragMode != DragNone)
        key = joinKey("drag", window_.DragMode, window_.DragLine);
    record(currentState(false), key);
}

void HistoryCommands::endJoin() {
    pendingJoin_.clear();
    history_.endJoin();
}

void HistoryCommands::pageEdited() {
    // A click that changes nothing (the layout already chosen, the same colour picked
    // again) still marks the project, but is no step: the steps to redo stay.
    const PageSettings now = window_.slicing->panel()->settings();
    if (now == page_) {
        setProjectVersion(nextVersion_++);
        return;
    }
    HistoryState before{window_.Grid, page_, std::nullopt, pictureVersion_};
    page_ = now;
    record(std::move(before), {});
}

// Without this the next pageEdited would compare with outdated settings and put the picture's own
// change into the user's step.
void HistoryCommands::pageFollowedPicture() {
    page_ = window_.slicing->panel()->settings();
}

void HistoryCommands::recordPicture(Bitmap replaced) {
    history_.setBudget(budgetSetting());
    HistoryState before{window_.Grid, page_, std::move(replaced), pictureVersion_, overlayColors()};
    before.projectVersion = projectVersion_;
    // Taken after the old state was filled in, so the step keeps the number of the picture that
    // goes.
    pictureVersion_ = nextVersion_++;
    // The project's Modified stays as it was: the changed picture has a question of its own.
    history_.record(std::move(before));
}

void HistoryCommands::undo() {
    if (!history_.canUndo())
        return;
    apply(history_.undo(currentState(history_.undoRestoresPicture())));
}

void HistoryCommands::redo() {
    if (!history_.canRedo())
        return;
    apply(history_.redo(currentState(history_.redoRestoresPicture())));
}

void HistoryCommands::apply(HistoryState state) {
    const bool picture = state.picture.has_value();
    window_.DragMode = DragNone;
    window_.Grid = std::move(state.grid);
    // Set before the panel, so that a pageEdited call during setPageSettings compares with the
    // restored settings. Any number such a call takes is replaced by setProjectVersion below.
    page_ = state.page;
    window_.slicing->panel()->setPageSettings(page_);
    pictureVersion_ = state.pictureVersion;
    if (picture) {
        window_.pictureToChange() = std::move(*state.picture);
        // A crop chose colours for the new picture; the old picture gets its own back.
        if (state.overlayColors && window_.slicing && window_.slicing->colors())
            window_.slicing->colors()->setColors((*state.overlayColors)[0],
                                                 (*state.overlayColors)[1]);
        if (!ViewZoom::isUsable(window_.WorkBitmap.width(), window_.WorkBitmap.height(),
                                window_.ViewScale))
            window_.ViewScale = 0;
        // A crop rectangle drawn on the other picture means nothing on this one.
        if (window_.Kadrowanie)
            window_.Kadrowanie->hide();
        window_.ApplyZoom();
        window_.OdswiezStatus();
    }
    setProjectVersion(state.projectVersion);
    window_.RedrawPicture();
}

void HistoryCommands::projectLoaded() {
    history_.setBudget(budgetSetting());
    history_.clear();
    pendingJoin_.clear();
    if (window_.slicing)
        page_ = window_.slicing->panel()->settings();
    savedProjectVersion_ = nextVersion_++;
    setProjectVersion(savedProjectVersion_);
}

void HistoryCommands::documentOpened() {
    projectLoaded();
    pictureVersion_ = savedPictureVersion_ = nextVersion_++;
}

void HistoryCommands::projectSaved() {
    history_.markSaved();
    savedProjectVersion_ = projectVersion_;
    // The number stays, but Modified must be worked out again because the saved number moved.
    // Undoing past the save then sets it.
    setProjectVersion(projectVersion_);
}

} // namespace tavelin
