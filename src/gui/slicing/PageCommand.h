#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include "slicing/PagePath.h"

namespace tavelin {

class PagePanel;
class TfGlowny;

// "Generuj stronę": asks for the page file once (and for a page a project named outside
// its folder, proposing it), then writes the slices and the page on
// a worker thread from a snapshot of the grid, the picture and the page settings, so the
// window stays responsive; the panel's progress bar counts the slices. A failure shows
// its text; slices written before it stay and the page is not written.
class PageCommand : public QObject {
    Q_OBJECT

public:
    PageCommand(TfGlowny& window, PagePanel& panel, QObject* parent = nullptr);
    ~PageCommand() override;

    void acGenerujStroneExecute();
    // The page file came from the project at projectPath: one that is no HTML file counts
    // as none, and one outside the project's folder is proposed in the save dialog before
    // it is first written.
    void pageFromProject(const QString& projectPath);
    // The user typed or chose the page file, or the document closed: used as it is.
    void pageChosen() { storedPage_ = PagePath::Check::Usable; }
    bool isRunning() const { return watcher_.isRunning(); }
    void waitForFinished() { watcher_.waitForFinished(); }

signals:
    // The generation ended; error is empty on success.
    void finished(const QString& error);

private:
    void done();

    TfGlowny& window_;
    PagePanel& panel_;
    QFutureWatcher<QString> watcher_; // the error text, empty on success
    PagePath::Check storedPage_ = PagePath::Check::Usable;
};

} // namespace tavelin
