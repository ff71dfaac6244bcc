/*
 * Runs the page generation from the menu command to the final notice. Both commands meet in
 * generate, which settles the page file, copies what the user may still edit and starts a worker;
 * its progress is posted back to the window's thread and its result is an error text. The end is
 * handled once in done, reached through the watcher or through finish, which blocks until the
 * worker has let go of the picture. running_ and storedPage_ are touched in the window's thread
 * only.
 */
#include "gui/slicing/PageCommand.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>

#include "config/ProgramVersion.h"
#include "gui/document/Document.h"
#include "gui/document/FileNames.h"
#include "gui/document/Notice.h"
#include "gui/document/WindowServices.h"
#include "slicing/EmailMessage.h"
#include "gui/slicing/FileDialog.h"
#include "slicing/PageGenerator.h"
#include "gui/slicing/PagePanel.h"

namespace tavelin {

PageCommand::PageCommand(Document& document, WindowServices& window, PagePanel& panel,
                         QObject* parent)
    : QObject(parent), document_(document), window_(window), panel_(panel) {
    connect(&watcher_, &QFutureWatcher<QString>::finished, this, &PageCommand::done);
    // The worker reads WorkBitmap without a copy, so this must be a direct call that returns only
    // when the worker has ended.
    connect(&document_, &Document::aboutToChangePicture, this, &PageCommand::finish);
}

PageCommand::~PageCommand() {
    // The worker uses this object and the document's picture; destroying either under it would
    // leave it with dangling pointers.
    watcher_.waitForFinished();
}

void PageCommand::acGenerujStroneExecute() {
    generate({});
}

void PageCommand::acZapiszWiadomoscExecute() {
    if (isRunning() || !document_.grid().HasGrid() ||
        document_.pageSettings().layout != PageSettings::Layout::Email) {
        return;
    }
    const QString page = document_.PageFileName();
    const QString folder = page.isEmpty()
                               ? (panel_.pictureFolder ? panel_.pictureFolder() : QString())
                               : QFileInfo(page).absolutePath();
    // For a page /www/index.htm the dialog opens in /www and proposes index.eml; with no page yet
    // it starts in the picture's folder without a name.
    const QString path = FileDialog::save(
        window_.dialogParent(), tr("Wiadomości e-mail|*.eml|Wszystkie pliki|*.*"),
        QStringLiteral("eml"), folder,
        page.isEmpty() ? QString() : QFileInfo(page).completeBaseName() + QStringLiteral(".eml"));
    if (!path.isEmpty()) {
        generate(FileNames::toPath(path));
    }
}

void PageCommand::generate(const std::filesystem::path& message) {
    // Checked here again for the message command, whose save dialog has run an event loop since
    // its own check.
    if (isRunning() || !document_.grid().HasGrid()) {
        return;
    }
    // Asks for a file when there is none or when the one from the project is not to be used
    // unasked. Only an outside page is proposed again; for other refusals the dialog starts in the
    // picture's folder.
    if (document_.PageFileName().isEmpty() || storedPage_ != PagePath::Check::Usable) {
        QString folder = panel_.pictureFolder ? panel_.pictureFolder() : QString();
        QString proposed;
        if (storedPage_ == PagePath::Check::Outside) {
            const QFileInfo stored(document_.PageFileName());
            folder = stored.absolutePath();
            proposed = stored.fileName();
        }
        const QString path = FileDialog::save(
            window_.dialogParent(), tr("Pliki HTML|*.htm;*.html|Wszystkie pliki|*.*"),
            QStringLiteral("htm"), folder, proposed);
        // Cancelling leaves the document's page name and storedPage_ as they were, so the next run
        // asks again.
        if (path.isEmpty()) {
            return;
        }
        // Generating changes nothing of the project: the file it asked for is kept for the
        // next run and goes into the project with its next save.
        document_.setPageFileName(path);
        storedPage_ = PagePath::Check::Usable;
    }
    panel_.setPageFileName(document_.PageFileName());

    // The grid and the settings are copied: the user may go on editing them meanwhile.
    // The picture is not: it stays as it is until finish() has run.
    auto grid = std::make_shared<TTabela>(document_.grid());
    const Bitmap* picture = &document_.WorkBitmap;
    const PageSettings settings = document_.pageSettings();
    const std::filesystem::path page = FileNames::toPath(document_.PageFileName());
    const std::string caption = ProgramVersion::TitleText();
    // A posted progress call can arrive after the panel is gone; the guarded pointer is then null
    // and the call does nothing.
    QPointer<PagePanel> panel(&panel_);

    // A total of -1 shows a busy bar until the worker reports its first count.
    panel_.showProgress(0, -1);
    // Progress reaches the panel through this object's thread; the destructor waits for
    // the worker, so `this` and the window's picture outlive every call.
    running_ = true;
    watcher_.setFuture(
        QtConcurrent::run([this, grid, picture, settings, page, caption, panel, message] {
            const auto progress = [this, panel](int done, int total) {
                // Widgets may be touched only in the window's thread, so the call is queued to
                // this object instead of made from the worker.
                QMetaObject::invokeMethod(
                    this,
                    [panel, done, total] {
                        if (panel) {
                            panel->showProgress(done, total);
                        }
                    },
                    Qt::QueuedConnection);
            };
            try {
                const PageResult result =
                    PageGenerator::GeneratePage(*grid, page, *picture, settings, caption, progress);
                // The message is built from the page's result and folder, so it comes after the
                // page, and a failed page leaves it unwritten.
                if (!message.empty()) {
                    EmailMessage::Write(message, *grid, result.planned, settings, caption,
                                        page.parent_path());
                }
            } catch (const std::exception& e) {
                // Failures travel as text; an exception that escaped would be rethrown in the
                // window's thread when the future is waited for or read.
                return QString::fromUtf8(e.what());
            } catch (...) {
                return tr("Nie udało się zapisać strony.");
            }
            return QString();
        }));
}

void PageCommand::pageFromProject(const QString& projectPath) {
    storedPage_ = document_.PageFileName().isEmpty()
                      ? PagePath::Check::Usable
                      : PagePath::Of(FileNames::toPath(projectPath),
                                     FileNames::toPath(document_.PageFileName()));
}

void PageCommand::finish() {
    if (!running_) {
        return;
    }
    // The lambda holds its own copy of the future, which shares the state of the running call.
    window_.runBusy([future = watcher_.future()]() mutable { future.waitForFinished(); });
    // Called directly because the watcher's signal waits for the event loop, while the picture may
    // change as soon as finish returns.
    done();
}

void PageCommand::done() {
    // Called by the watcher and by finish(), whichever comes first; a late call for an
    // earlier generation finds the current one unfinished.
    if (!running_ || !watcher_.future().isFinished()) {
        return;
    }
    // Lowered before the notice and the signal: a second call to done() from either returns at
    // once, and a slot on finished may start the next generation.
    running_ = false;
    panel_.showProgress(0, 0);
    const QString error = watcher_.result();
    window_.acUsunCieciaUpdate();
    if (!error.isEmpty()) {
        Notice::show(window_.dialogParent(), error);
    }
    emit finished(error);
}

} // namespace tavelin
