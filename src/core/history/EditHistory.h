#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "pixels/Bitmap.h"
#include "slicing/PageSettings.h"
#include "slicing/TTabela.h"

namespace tavelin {

// One state of the document that an undo or redo step gives back: the grid with its
// area options and its selection and the page settings always, the picture only for steps that
// replaced it (crop, resize, effect, paste, capture).
struct HistoryState {
    TTabela grid;
    PageSettings page;
    std::optional<Bitmap> picture;
    // Which picture the document shows in this state, as the caller numbers its
    // pictures; carried through undo and redo untouched.
    std::uint64_t pictureVersion = 0;
    // The line and selection colours of the grid (00BBGGRR), kept with the steps that
    // hold a picture: a new picture brings colours of its own.
    std::optional<std::array<std::uint32_t, 2>> overlayColors = std::nullopt;
    // Which grid and page settings the document holds, numbered by the caller like the
    // pictures; a step that replaced only the picture keeps the number of the one before.
    std::uint64_t projectVersion = 0;
    // What was selected on the grid.
    GridSelection selection = {};
};

// Undo and redo over whole document states. The caller records the state before each
// edit; undo and redo exchange the caller's current state for the stored one, so a
// picture is moved in and out, never copied. Pictures held by the history are bounded
// by a byte budget: the oldest steps go first.
class EditHistory {
public:
    static constexpr std::size_t DefaultBudget = std::size_t{1} << 30;

    explicit EditHistory(std::size_t budgetBytes = DefaultBudget);

    // The state before an edit. A step recorded with the same non-empty join key as the
    // newest one, with nothing undone and no other step between, joins it: a whole drag
    // or a run of nudges of one line undoes at once.
    void record(HistoryState before, const std::string& joinKey = {});
    // Ends a run of joined steps: the next record makes a step of its own.
    void endJoin() { joinKey_.clear(); }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Whether the step undo (redo) would give back holds a picture: the caller then
    // hands its current picture over with its current state.
    bool undoRestoresPicture() const { return canUndo() && undo_.back().state->picture; }
    bool redoRestoresPicture() const { return canRedo() && redo_.back().state->picture; }
    // Exchange: current is kept for the opposite direction and the stored state comes
    // back. Calling without a step to give back is a programming error (throws).
    HistoryState undo(HistoryState current);
    HistoryState redo(HistoryState current);

    // The current state is the saved one (after a project or picture save).
    void markSaved() { savedId_ = currentId_; }
    // Whether the current state differs from the saved one; undoing back to the saved
    // state clears it, and a saved state dropped from the history is never reached again.
    bool isModified() const { return currentId_ != savedId_; }
    // A new document: no steps, and its first state counts as saved.
    void clear();

    void setBudget(std::size_t budgetBytes);
    std::size_t budget() const { return budget_; }
    // Bytes held: pictures and grid states of both directions.
    std::size_t heldBytes() const { return heldBytes_; }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }

private:
    struct Entry {
        std::unique_ptr<HistoryState> state;
        std::uint64_t id = 0; // which document state it is
    };
    static std::size_t bytesOf(const HistoryState& state);
    Entry makeEntry(HistoryState state, std::uint64_t id);
    void drop(std::deque<Entry>& stack, bool oldest);
    void trim();
    HistoryState exchange(std::deque<Entry>& from, std::deque<Entry>& to, HistoryState current);

    std::deque<Entry> undo_;
    std::deque<Entry> redo_;
    std::size_t budget_;
    std::size_t heldBytes_ = 0;
    std::uint64_t nextId_ = 1;
    std::uint64_t currentId_ = 0;
    std::uint64_t savedId_ = 0;
    std::string joinKey_;
};

} // namespace tavelin
