#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "slicing/PageSettings.h"
#include "slicing/PageWeight.h"
#include "slicing/TTabela.h"

namespace tavelin {

class Document;
class WindowServices;

// The page's weight while the user edits: SettleMs after the last change of the grid, the
// page settings or the picture, PageWeight computes it on a worker thread; the next edit
// cancels it. A change of the selection alone keeps the figure. The worker gets copies of
// the grid and the settings and reads the document's picture itself: before the picture
// changes (Document::aboutToChangePicture) it is cancelled and waited for, and none starts
// while a dialog or busy work may be changing the picture.
class PageWeightWatcher : public QObject {
    Q_OBJECT

public:
    static constexpr int SettleMs = 300;

    enum class State {
        None,      // no page to weigh: no document, or no grid
        Computing, // an edit waits to settle, or the weight is being computed
        Ready,     // result() is the page as the document is now
        Failed,    // the generator would refuse the page: error()
    };

    PageWeightWatcher(Document& document, WindowServices& window, QObject* parent = nullptr);
    ~PageWeightWatcher() override;

    State state() const { return state_; }
    // Whether a computation runs on the worker thread (maybe cancelled, not yet ended).
    bool isRunning() const { return running_; }
    const PageWeightResult* result() const { return state_ == State::Ready ? &*result_ : nullptr; }
    const QString& error() const { return error_; }
    // The weight of the area with the top-left cell (c0, r0), when it is known.
    const AreaWeight* area(int c0, int r0) const;

    // An area's options were changed in place, which the document tells no one.
    void areaEdited() { documentChanged(false); }
    // Takes a figure still owed once the cut tool is in use; cheap when none is owed.
    void wake();

    // "123 KB": bytes in kilobytes of 1024 bytes, rounded; below 1 KB in bytes.
    static QString sizeText(std::uint64_t bytes);
    // "JPEG 83", "WebP 90", "PNG", "PNG z paletą", ...
    static QString formatText(const SliceOutcome& outcome);

signals:
    // The state changed, or a new result arrived.
    void changed();

private:
    struct Outcome {
        std::optional<PageWeightResult> weight; // nothing when cancelled
        QString error;
    };

    void documentChanged(bool pictureChanged);
    void start();
    void done();
    // Sets the running computation's cancel flag and, with wait, waits for its end.
    void cancel(bool wait);
    void setState(State state);

    Document& document_;
    WindowServices& window_;
    QTimer settle_;
    QFutureWatcher<Outcome> watcher_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    bool running_ = false;
    // The grid and settings of the last figure or the one coming: an edit that leaves them
    // as they were (a new selection) changes nothing.
    std::optional<TTabela> grid_;
    PageSettings settings_;
    State state_ = State::None;
    std::optional<PageWeightResult> result_;
    QString error_;
};

} // namespace tavelin
