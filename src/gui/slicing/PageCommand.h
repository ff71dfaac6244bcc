#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <filesystem>

#include "slicing/PagePath.h"

namespace tavelin {

class Document;
class PagePanel;
class WindowServices;

// "Generuj stronę": asks for the page file once (and for a page a project named outside
// its folder, proposing it), then writes the slices and the page on a worker thread, so
// the window stays responsive; the panel's progress bar counts the slices. The worker
// gets copies of the grid and the page settings, which the user may go on editing, and
// reads the document's picture itself: finish() runs before the picture changes
// (Document::aboutToChangePicture). A failure shows its text; slices written before it stay and the
// page is not written.
class PageCommand : public QObject {
    Q_OBJECT

public:
    PageCommand(Document& document, WindowServices& window, PagePanel& panel,
                QObject* parent = nullptr);
    ~PageCommand() override;

    void acGenerujStroneExecute();
    // "Zapisz jako wiadomość e-mail…": asks for the message file, then generates the page
    // as acGenerujStroneExecute does and writes the message from it (e-mail pages only).
    void acZapiszWiadomoscExecute();
    // The page file came from the project at projectPath: one that is no HTML file counts
    // as none, and one outside the project's folder is proposed in the save dialog before
    // it is first written.
    void pageFromProject(const QString& projectPath);
    // The user typed or chose the page file, or the document closed: used as it is.
    void pageChosen() { storedPage_ = PagePath::Check::Usable; }
    // From the start of a generation until its end has been handled (progress bar gone,
    // failure shown, finished emitted).
    bool isRunning() const { return running_; }
    // Waits for a running generation and handles its end; the window keeps painting and
    // shows that it is busy, input waits. Nothing when none runs.
    void finish();

signals:
    // The generation ended; error is empty on success.
    void finished(const QString& error);

private:
    // The generation of both commands; message: the .eml to write after the page, or none.
    void generate(const std::filesystem::path& message);
    void done();

    Document& document_;
    WindowServices& window_;
    PagePanel& panel_;
    QFutureWatcher<QString> watcher_; // the error text, empty on success
    PagePath::Check storedPage_ = PagePath::Check::Usable;
    bool running_ = false;
};

} // namespace tavelin
