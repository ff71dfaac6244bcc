#include "gui/slicing/PageWeightWatcher.h"

#include <QApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

#include "config/ProgramVersion.h"
#include "gui/document/Document.h"
#include "gui/document/WindowServices.h"
#include "slicing/SliceFormats.h"

namespace tavelin {

namespace {

// Whether two grids give the same page: the selection does not count.
bool samePage(const TTabela& a, const TTabela& b) {
    return a.PictureWidth == b.PictureWidth && a.PictureHeight == b.PictureHeight &&
           a.CountX == b.CountX && a.CountY == b.CountY && a.CutsX == b.CutsX &&
           a.CutsY == b.CutsY && a.SegmentState == b.SegmentState && a.AreaOptions == b.AreaOptions;
}

} // namespace

PageWeightWatcher::PageWeightWatcher(Document& document, WindowServices& window, QObject* parent)
    : QObject(parent), document_(document), window_(window) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, &PageWeightWatcher::start);
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, &PageWeightWatcher::done);
    connect(&document_, &Document::gridChanged, this, [this] { documentChanged(false); });
    connect(&document_, &Document::pageSettingsChanged, this, [this] { documentChanged(false); });
    connect(&document_, &Document::pictureChanged, this, [this] { documentChanged(true); });
    connect(&document_, &Document::aboutToChangePicture, this, [this] {
        if (running_) {
            cancel(true);
        }
        // A picture changed under a dialog that is then cancelled tells nothing more: the
        // figure is taken again once the picture is free.
        if (state_ == State::Computing) {
            settle_.start();
        }
    });
}

PageWeightWatcher::~PageWeightWatcher() {
    if (cancel_) {
        *cancel_ = true;
    }
    watcher_.waitForFinished();
}

const AreaWeight* PageWeightWatcher::area(int c0, int r0) const {
    if (state_ != State::Ready) {
        return nullptr;
    }
    for (const AreaWeight& a : result_->areas) {
        if (a.cells.c0 == c0 && a.cells.r0 == r0) {
            return &a;
        }
    }
    return nullptr;
}

QString PageWeightWatcher::sizeText(std::uint64_t bytes) {
    if (bytes < 1024) {
        return QStringLiteral("%1 B").arg(bytes);
    }
    return QStringLiteral("%1 KB").arg((bytes + 512) / 1024);
}

QString PageWeightWatcher::formatText(const SliceOutcome& outcome) {
    const SliceFormat& format = SliceFormats::Of(outcome.format);
    const QString name = QString::fromUtf8(format.shortName);
    return format.takesQuality ? QStringLiteral("%1 %2").arg(name).arg(outcome.quality) : name;
}

void PageWeightWatcher::documentChanged(bool pictureChanged) {
    if (!document_.isOpen() || !document_.grid().HasGrid() || document_.WorkBitmap.empty()) {
        settle_.stop();
        cancel(false);
        grid_.reset();
        result_.reset();
        setState(State::None);
        return;
    }
    if (!pictureChanged && state_ != State::None && grid_ &&
        settings_ == document_.pageSettings() && samePage(*grid_, document_.grid())) {
        return;
    }
    // A new title changes the page's head alone: the slices measured stay as they are.
    if (!pictureChanged && state_ == State::Ready && grid_ && result_ &&
        samePage(*grid_, document_.grid())) {
        PageSettings retitled = settings_;
        retitled.title = document_.pageSettings().title;
        if (retitled == document_.pageSettings()) {
            result_ = PageWeight::Retitled(std::move(*result_), settings_, retitled.title);
            settings_ = std::move(retitled);
            setState(State::Ready);
            return;
        }
    }
    grid_ = document_.grid();
    settings_ = document_.pageSettings();
    cancel(false);
    setState(State::Computing);
    settle_.start();
}

void PageWeightWatcher::start() {
    if (state_ != State::Computing || !grid_) {
        return;
    }
    // The figures are shown in the cut tool only: in the others (the browser steps through
    // a folder's pictures) none is taken until the cut tool is chosen and calls wake().
    if (window_.ToolMode() != WindowServices::ToolCut) {
        return;
    }
    // A dialog open or busy work may be changing the picture in place: later.
    if (window_.isBusy() || QApplication::activeModalWidget()) {
        settle_.start();
        return;
    }
    if (running_) {
        return; // the cancelled computation ends first; done() starts this one
    }
    auto grid = std::make_shared<const TTabela>(*grid_);
    const Bitmap* picture = &document_.WorkBitmap;
    const PageSettings settings = settings_;
    const std::string caption = ProgramVersion::TitleText();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    // The destructor and aboutToChangePicture wait for the worker: the picture outlives it.
    watcher_.setFuture(QtConcurrent::run([grid, picture, settings, caption, flag = cancel_] {
        Outcome outcome;
        try {
            outcome.weight = PageWeight::Compute(*grid, *picture, settings, caption, *flag);
        } catch (const std::exception& e) {
            outcome.error = QString::fromUtf8(e.what());
        } catch (...) {
            outcome.error = tr("Nie udało się obliczyć wagi strony.");
        }
        return outcome;
    }));
}

void PageWeightWatcher::wake() {
    if (state_ == State::Computing && !running_ && !settle_.isActive()) {
        settle_.start();
    }
}

void PageWeightWatcher::done() {
    // Called by the watcher and after a wait, whichever comes first.
    if (!running_ || !watcher_.future().isFinished()) {
        return;
    }
    running_ = false;
    Outcome outcome = watcher_.result();
    if (cancel_ && *cancel_) {
        // An edit came meanwhile: its computation waited for this one to end. It starts
        // from the event loop, never from within aboutToChangePicture.
        if (state_ == State::Computing && !settle_.isActive()) {
            QTimer::singleShot(0, this, &PageWeightWatcher::start);
        }
        return;
    }
    if (!outcome.error.isEmpty()) {
        error_ = outcome.error;
        result_.reset();
        setState(State::Failed);
    } else if (outcome.weight) {
        result_ = std::move(outcome.weight);
        error_.clear();
        setState(State::Ready);
    }
}

void PageWeightWatcher::cancel(bool wait) {
    if (!running_) {
        return;
    }
    *cancel_ = true;
    if (wait) {
        window_.runBusy([future = watcher_.future()]() mutable { future.waitForFinished(); });
        done();
    }
}

void PageWeightWatcher::setState(State state) {
    state_ = state;
    emit changed();
}

} // namespace tavelin
