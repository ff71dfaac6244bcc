#include "gui/online/SystemBrowser.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>

#include <memory>

namespace tavelin {

namespace {

QString& Opener() {
    static QString program = QStringLiteral("xdg-open");
    return program;
}

// An opener that ends in failure later than this has started a browser that ran and
// ended on its own.
constexpr qint64 StartReach = 15000;

} // namespace

void SystemBrowser::setOpener(const QString& program) {
    Opener() = program;
}

void SystemBrowser::open(const QUrl& address, QObject* context,
                         std::function<void(const QString& reason)> failed) {
    // The process outlives the window when the browser is still open as the program ends.
    auto* process = new QProcess;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QObject> guard(context);
    const QString program = Opener();
    auto report = [guard, failed, clock](const QString& reason) {
        if (guard && clock->elapsed() < StartReach) {
            failed(reason);
        }
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report, program](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             report(tr("nie można uruchomić programu %1").arg(program));
                             process->deleteLater();
                         }
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             report(tr("przeglądarka się nie uruchomiła"));
                         }
                         process->deleteLater();
                     });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, {address.toString()});
}

} // namespace tavelin
