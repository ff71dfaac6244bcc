#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "history/EditHistory.h"
#include "pixels/Bitmap.h"
#include "slicing/PageSettings.h"

namespace tavelin {

class TfGlowny;

// Undo and redo of the open document for "Cofnij" and "Ponów". It records the state
// before each grid or page edit and each replaced picture, gives states back, keeps the
// window's Modified in step with the history, and tells whether the picture differs from
// the one last opened or saved. Pictures and projects are numbered apart: Modified is
// whether the grid and page settings are other than the ones last loaded or saved,
// whatever the picture steps between.
class HistoryCommands {
public:
    // The settings key of the history's picture memory, in MiB.
    static constexpr const char* BudgetKey = "Tavelin_HistoriaMB";
    static constexpr int DefaultBudgetMiB = 1024;

    explicit HistoryCommands(TfGlowny& window);

    // Before a grid edit: the grid as it is now becomes a step. A drag of one line is
    // one step; joinNext makes the next record join the newest step of the same key.
    void recordGrid();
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
    // After the page settings changed: the previous settings become a step.
    void pageEdited();
    // The page settings changed with the picture (its automatic background): the
    // history takes them as they are now, with no step of their own.
    void pageFollowedPicture();
    // Before a new picture of the same document replaces WorkBitmap: `replaced` is the
    // picture that goes (moved in, never copied), kept with the grid as it is now.
    void recordPicture(Bitmap replaced);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();

    // A new document (or none): no steps, nothing changed.
    void documentOpened();
    // The grid and page settings came from a project file: no steps, nothing changed in
    // the project; the picture keeps its state.
    void projectLoaded();
    void projectSaved();
    void pictureSaved() { savedPictureVersion_ = pictureVersion_; }
    // The picture is in no file (pasted or captured).
    void pictureUnsaved() { pictureVersion_ = nextVersion_++; }
    // Whether the picture was cropped, resized, effected or pasted since it was opened
    // or saved (undo back to that picture clears it).
    bool pictureChanged() const { return pictureVersion_ != savedPictureVersion_; }

    const EditHistory& history() const { return history_; }

private:
    HistoryState currentState(bool withPicture);
    std::optional<std::array<std::uint32_t, 2>> overlayColors() const;
    void apply(HistoryState state);
    void record(HistoryState before, const std::string& key);
    std::size_t budgetSetting() const;

    TfGlowny& window_;
    EditHistory history_;
    PageSettings page_; // the page settings as the last step left them
    std::string pendingJoin_;
    void setProjectVersion(std::uint64_t version);

    std::uint64_t projectVersion_ = 1;
    std::uint64_t savedProjectVersion_ = 1;
    std::uint64_t pictureVersion_ = 1;
    std::uint64_t savedPictureVersion_ = 1;
    std::uint64_t nextVersion_ = 2; // numbers pictures and projects alike
};

} // namespace tavelin
