#include "history/EditHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavelin;

namespace {

// A document of a 100 × 100 picture whose grid differs from state to state by its
// first cut, so each state can be told apart.
struct Document {
    HistoryState state;
    Document() {
        state.grid.PictureWidth = 100;
        state.grid.PictureHeight = 100;
        state.grid.ClearGrid();
    }
    HistoryState snapshot(bool withPicture = false) {
        HistoryState copy{state.grid, state.page, std::nullopt};
        if (withPicture) {
            copy.picture = std::move(state.picture);
        }
        return copy;
    }
    void restore(HistoryState back) {
        state.grid = back.grid;
        state.page = back.page;
        if (back.picture) {
            state.picture = std::move(back.picture);
        }
    }
    int firstCut() const { return state.grid.CountX ? state.grid.CutsX[2] : 0; }
};

// One edit through the history: record the state before, then change the grid.
void Cut(EditHistory& history, Document& document, int x, const std::string& join = {}) {
    history.record(document.snapshot(), join);
    document.state.grid.AddCut(x, 50);
}

void Undo(EditHistory& history, Document& document) {
    document.restore(history.undo(document.snapshot(history.undoRestoresPicture())));
}

void Redo(EditHistory& history, Document& document) {
    document.restore(history.redo(document.snapshot(history.redoRestoresPicture())));
}

} // namespace

TEST(EditHistoryTest, GridStepsUndoAndRedoInOrder) {
    EditHistory history;
    Document document;
    Cut(history, document, 20);
    Cut(history, document, 40);
    EXPECT_EQ(document.state.grid.CountX, 4);

    Undo(history, document);
    EXPECT_EQ(document.state.grid.CountX, 3);
    EXPECT_EQ(document.firstCut(), 20);
    Undo(history, document);
    EXPECT_EQ(document.state.grid.CountX, 0);
    EXPECT_FALSE(history.canUndo());

    Redo(history, document);
    Redo(history, document);
    EXPECT_EQ(document.state.grid.CountX, 4);
    EXPECT_FALSE(history.canRedo());
    EXPECT_THROW(history.redo(document.snapshot()), std::logic_error);
}

TEST(EditHistoryTest, PictureStepsMoveThePicturesWithoutCopying) {
    EditHistory history;
    Document document;
    document.state.picture = Bitmap(100, 100);
    const std::uint8_t* original = document.state.picture->data();

    // A crop: the replaced picture goes into the history, the grid is cleared.
    Cut(history, document, 30);
    history.record(document.snapshot(true));
    document.state.picture = Bitmap(40, 40);
    document.state.grid.PictureWidth = 40;
    document.state.grid.PictureHeight = 40;
    document.state.grid.ClearGrid();
    const std::uint8_t* cropped = document.state.picture->data();

    ASSERT_TRUE(history.undoRestoresPicture());
    Undo(history, document);
    EXPECT_EQ(document.state.picture->data(), original);
    EXPECT_EQ(document.state.picture->width(), 100);
    EXPECT_EQ(document.firstCut(), 30) << "the grid comes back with the picture";

    EXPECT_FALSE(history.undoRestoresPicture()) << "the cut before it is a grid step";
    ASSERT_TRUE(history.redoRestoresPicture());
    Redo(history, document);
    EXPECT_EQ(document.state.picture->data(), cropped);
    EXPECT_EQ(document.state.grid.CountX, 0);
}

TEST(EditHistoryTest, StepsWithTheSameJoinKeyUndoAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> keys; // one cut per key, in order
        bool endJoinBetween;
        std::size_t steps;
    };
    const Case cases[] = {
        {"one drag", {"drag:x:2", "drag:x:2", "drag:x:2"}, false, 1},
        {"nudges of two lines", {"nudge:x:2", "nudge:x:2", "nudge:x:3"}, false, 2},
        {"unjoined edits", {"", "", ""}, false, 3},
        {"a drag ended and begun again", {"drag:x:2", "drag:x:2"}, true, 2},
    };
    for (const Case& c : cases) {
        EditHistory history;
        Document document;
        int x = 10;
        for (const std::string& key : c.keys) {
            Cut(history, document, x += 10, key);
            if (c.endJoinBetween) {
                history.endJoin();
            }
        }
        EXPECT_EQ(history.undoCount(), c.steps) << c.name;
        while (history.canUndo()) {
            Undo(history, document);
        }
        EXPECT_EQ(document.state.grid.CountX, 0) << c.name;
    }
}

TEST(EditHistoryTest, AnEditAfterUndoDropsTheRedoSteps) {
    EditHistory history;
    Document document;
    Cut(history, document, 20);
    Cut(history, document, 40);
    Undo(history, document);
    ASSERT_TRUE(history.canRedo());
    Cut(history, document, 60);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoCount(), 2u);
}

TEST(EditHistoryTest, PicturesBeyondTheBudgetDropTheOldestSteps) {
    const std::size_t picture = 100 * 100 * 4;
    const std::size_t perStep = picture + sizeof(HistoryState);
    EditHistory history(2 * perStep + perStep / 2);
    Document document;
    for (int i = 0; i < 4; ++i) {
        document.state.picture = Bitmap(100, 100);
        document.state.picture->fill(static_cast<std::uint32_t>(i));
        history.record(document.snapshot(true));
    }
    document.state.picture = Bitmap(100, 100);
    EXPECT_EQ(history.undoCount(), 2u);
    EXPECT_LE(history.heldBytes(), history.budget());

    // What is left are the newest steps: pictures 2 and 3, newest first.
    Undo(history, document);
    EXPECT_EQ(document.state.picture->pixel(0, 0), 3u);
    Undo(history, document);
    EXPECT_EQ(document.state.picture->pixel(0, 0), 2u);
    EXPECT_FALSE(history.canUndo());

    history.setBudget(perStep);
    EXPECT_LE(history.heldBytes(), perStep);
    EXPECT_EQ(history.redoCount(), 1u) << "the farthest redo step goes first";
}

// Ops: r record an edit, u undo, d redo, s save, c clear (a new document); the flags
// expected after each op.
TEST(EditHistoryTest, ModifiedFollowsTheSavedState) {
    struct Case {
        const char* ops;
        const char* modified;
    };
    const Case cases[] = {
        {"c", "0"},
        {"crru", "0111"},
        {"crud", "0101"},
        {"crsrud", "010101"},   // saved after one edit: back to it is unmodified
        {"crsud", "01010"},     // undo past the save, then back
        {"crsur", "01011"},     // a new edit after undoing past the save ...
        {"crsurud", "0101111"}, // ... leaves the saved state unreachable
        {"crrsuuc", "0110110"}, // a new document is unmodified
    };
    for (const Case& c : cases) {
        EditHistory history;
        Document document;
        std::string flags;
        int x = 10;
        for (const char* op = c.ops; *op; ++op) {
            switch (*op) {
            case 'r':
                Cut(history, document, x += 10);
                break;
            case 'u':
                Undo(history, document);
                break;
            case 'd':
                Redo(history, document);
                break;
            case 's':
                history.markSaved();
                break;
            case 'c':
                history.clear();
                break;
            }
            flags += history.isModified() ? '1' : '0';
        }
        EXPECT_EQ(flags, c.modified) << c.ops;
    }
}

TEST(EditHistoryTest, ASavedStateDroppedByTheBudgetIsNeverReachedAgain) {
    EditHistory history(3 * sizeof(HistoryState));
    Document document;
    history.clear();
    history.markSaved();
    for (int i = 0; i < 5; ++i) {
        Cut(history, document, 10 + 10 * i);
    }
    while (history.canUndo()) {
        Undo(history, document);
        EXPECT_TRUE(history.isModified());
    }
}

// The caller's picture number comes back with the state it was recorded with, so the
// caller can tell whether the picture shown is the one it last saved.
TEST(EditHistoryTest, ThePictureVersionComesBackWithItsState) {
    EditHistory history;
    history.record(HistoryState{TTabela{}, PageSettings{}, Bitmap(4, 4), 7});
    const HistoryState back =
        history.undo(HistoryState{TTabela{}, PageSettings{}, Bitmap(2, 2), 8});
    EXPECT_EQ(back.pictureVersion, 7u);
    ASSERT_TRUE(back.picture);
    EXPECT_EQ(back.picture->width(), 4);
    const HistoryState again =
        history.redo(HistoryState{TTabela{}, PageSettings{}, Bitmap(4, 4), 7});
    EXPECT_EQ(again.pictureVersion, 8u);
}
