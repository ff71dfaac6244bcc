#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

namespace tavelin {

class PagePanel;
class TfGlowny;

// "Generuj stronę": asks for the page file once, then writes the slices and the page on
// a worker thread from a snapshot of the grid, the picture and the page settings, so the
// window stays responsive; the panel's progress bar counts the slices. A failure shows
// its text; slices written before it stay and the page is not written.
class PageCommand : public QObject {
    Q_OBJECT

public:
    PageCommand(TfGlowny& window, PagePanel& panel, QObject* parent = nullptr);
    ~PageCommand() override;

    void acGenerujStroneExecute();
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
};

} // namespace tavelin
