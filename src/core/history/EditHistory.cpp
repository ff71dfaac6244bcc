/*
 * Keeps whole document states on two stacks, newest at the back, and moves them between the stacks
 * and the caller. Each state carries an id; currentId_ names the one the caller holds, and
 * comparing it with savedId_ tells whether the document is modified. heldBytes_ follows every push
 * and removal, and trim then enforces the budget.
 */
#include "history/EditHistory.h"

#include <stdexcept>
#include <utility>

namespace tavelin {

EditHistory::EditHistory(std::size_t budgetBytes) : budget_(budgetBytes) {}

std::size_t EditHistory::bytesOf(const HistoryState& state) {
    return sizeof(HistoryState) + (state.picture ? state.picture->byteSize() : 0);
}

EditHistory::Entry EditHistory::makeEntry(HistoryState state, std::uint64_t id) {
    Entry entry{std::make_unique<HistoryState>(std::move(state)), id};
    heldBytes_ += bytesOf(*entry.state);
    return entry;
}

void EditHistory::drop(std::deque<Entry>& stack, bool oldest) {
    Entry& entry = oldest ? stack.front() : stack.back();
    heldBytes_ -= bytesOf(*entry.state);
    if (oldest) {
        stack.pop_front();
    } else {
        stack.pop_back();
    }
}

void EditHistory::record(HistoryState before, const std::string& joinKey) {
    while (!redo_.empty()) {
        drop(redo_, false);
    }
    // A joined step discards its before state, because the newest undo entry already holds the
    // state from before the whole run. The id below still changes, so a joined edit also counts as
    // a modification.
    const bool joins = !joinKey.empty() && joinKey == joinKey_ && !undo_.empty();
    if (!joins) {
        undo_.push_back(makeEntry(std::move(before), currentId_));
    }
    // The document is about to change: whatever it becomes is a state of its own.
    currentId_ = nextId_++;
    joinKey_ = joinKey;
    trim();
}

HistoryState EditHistory::exchange(std::deque<Entry>& from, std::deque<Entry>& to,
                                   HistoryState current) {
    if (from.empty()) {
        throw std::logic_error("EditHistory: no step to give back");
    }
    Entry entry = std::move(from.back());
    from.pop_back();
    // Subtracted while the entry still owns its picture; once the state is moved out, its size no
    // longer matches what makeEntry added.
    heldBytes_ -= bytesOf(*entry.state);
    // Stored under the old currentId_, so this has to come before the id of the returned state
    // replaces it.
    to.push_back(makeEntry(std::move(current), currentId_));
    currentId_ = entry.id;
    joinKey_.clear();
    HistoryState back = std::move(*entry.state);
    trim();
    return back;
}

HistoryState EditHistory::undo(HistoryState current) {
    return exchange(undo_, redo_, std::move(current));
}

HistoryState EditHistory::redo(HistoryState current) {
    return exchange(redo_, undo_, std::move(current));
}

void EditHistory::clear() {
    undo_.clear();
    redo_.clear();
    heldBytes_ = 0;
    joinKey_.clear();
    // A fresh id, shared with savedId_, matches no earlier state.
    currentId_ = nextId_++;
    savedId_ = currentId_;
}

void EditHistory::setBudget(std::size_t budgetBytes) {
    budget_ = budgetBytes;
    trim();
}

// The oldest undo steps go first, then the farthest redo steps.
void EditHistory::trim() {
    // A lone step larger than the budget goes too, so record can leave nothing to undo.
    while (heldBytes_ > budget_ && !undo_.empty()) {
        drop(undo_, true);
    }
    while (heldBytes_ > budget_ && !redo_.empty()) {
        drop(redo_, true);
    }
}

} // namespace tavelin
