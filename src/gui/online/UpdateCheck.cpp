/*
 * Runs the update check on a half-second timer that counts ticks. At one tick it sends the request
 * and pauses; the reply is read as a list of commands, which may show messages, open web pages,
 * prepare an information window or end the program. The timer then goes on, and the tick set for
 * the information window shows the prepared one. A failed request or an exception in a tick stops
 * the timer for good, which stopped_ records.
 */
#include "gui/online/UpdateCheck.h"

#include "gui/online/TfWizytowka.h"
#include "config/TKonfiguracja.h"
#include "gui/online/TfInformacja.h"
#include "gui/online/UpdateRequest.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QNetworkInformation>
#include <QScreen>
#include <QTimer>

namespace tavelin {

// The timer is set up here but not started.
UpdateCheck::UpdateCheck(QWidget& window, const TKonfiguracja& settings)
    : QObject(&window), window_(window), settings_(settings), tTimerM_(new QTimer(&window)),
      request_(new UpdateRequest(this)) {
    setObjectName("UpdateCheck");
    tTimerM_->setObjectName("tTimerM");
    tTimerM_->setInterval(500);
    connect(tTimerM_, &QTimer::timeout, this, &UpdateCheck::tTimerMTimer);
    connect(request_, &UpdateRequest::succeeded, this, &UpdateCheck::requestSucceeded);
    connect(request_, &UpdateRequest::failed, this, &UpdateCheck::requestFailed);
    openAddress = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
}

UpdateCheck::~UpdateCheck() = default;

TfInformacja* UpdateCheck::preparedWindow() const {
    return prepared_;
}

// Gives false only when the system clearly reports no connection; an unknown state counts as
// online, so the request is tried.
bool UpdateCheck::IsOnline() {
    // Loaded once; a machine without a backend (no network manager) stays "unknown".
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    if (!loaded || !QNetworkInformation::instance()) {
        return true;
    }
    return QNetworkInformation::instance()->reachability() !=
           QNetworkInformation::Reachability::Disconnected;
}

void UpdateCheck::tTimerMTimer() {
    if (TfWizytowka* splash = TfWizytowka::current()) {
        // Tag 2 tells the splash window to fade or close through its own timer.
        if (splash->Tag == 1 || ticks_ > RequestTick) {
            splash->Tag = 2;
        }
    }
    try {
        // When offline at this tick, nothing is sent and the count moves on, so the next tick does
        // not try again.
        if (ticks_ == RequestTick && isOnline()) {
            // The timer waits for the reply; requestSucceeded or requestFailed goes on.
            tTimerM_->stop();
            const std::string server = settings_.GetString(ServerKey, DefaultServer);
            request_->start(QUrl(QString::fromStdString(server)),
                            settings_.GetBool(PoprawkiKey, true));
        } else if (ticks_ == InfoWindowTick && isOnline()) {
            showInfoWindow();
        }
    } catch (...) {
        stopForGood();
    }
    // Also counted when the timer has just been stopped: after the restart the next tick has a new
    // number, and the request is not sent a second time.
    ++ticks_;
}

void UpdateCheck::stopForGood() {
    // Remembered because a reply or a closing window would otherwise start the timer again.
    stopped_ = true;
    tTimerM_->stop();
}

void UpdateCheck::requestFailed() {
    stopForGood();
    emit requestDone();
}

void UpdateCheck::requestSucceeded(const QString& body) {
    RunServerScript(body);
    if (!stopped_) {
        tTimerM_->start();
    }
    emit requestDone();
}

void UpdateCheck::RunServerScript(const QString& response) {
    bool endProgram = false;
    for (const ServerCommand& command : ServerScript::Parse(response.toStdString())) {
        // Each line under its own guard: one that fails is skipped.
        try {
            runCommand(command, endProgram);
        } catch (...) {
        }
    }
    // Acted on after the whole list, so a message that follows the end command is still shown
    // before the program closes.
    if (endProgram) {
        EndProgram();
    }
}

void UpdateCheck::runCommand(const ServerCommand& command, bool& endProgram) {
    const QString text = QString::fromStdString(command.text);
    switch (command.kind) {
    case ServerCommand::Kind::Message: {
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, &window_);
        box.exec();
        break;
    }
    case ServerCommand::Kind::EndProgram:
        endProgram = true;
        break;
    case ServerCommand::Kind::OpenAddress: {
        const QUrl address(text);
        const QString scheme = address.scheme().toLower();
        // Only web addresses go to the opener; a file: address, for instance, is skipped without a
        // word.
        if (address.isValid() && (scheme == "http" || scheme == "https")) {
            openAddress(address);
        }
        break;
    }
    case ServerCommand::Kind::InfoWindow:
        PrepareInfoWindow(command.info);
        break;
    }
}

void UpdateCheck::EndProgram() {
    // Through the same question as "Koniec": unsaved project changes are never lost
    // without asking.
    if (window_.close()) {
        QCoreApplication::quit();
    }
}

void UpdateCheck::PrepareInfoWindow(const InfoWindowRequest& request) {
    // An earlier window that was never shown will not be shown any more.
    if (prepared_ && prepared_->InfoPending) {
        // Only a window still waiting is discarded; one already shown is left alone.
        prepared_->deleteLater();
    }
    auto* info = new TfInformacja(&window_);
    prepared_ = info;
    // Loading starts while the window is hidden, which gives the page time before the window is
    // shown.
    info->load(QString::fromStdString(request.address));
    info->setWindowTitle(request.caption.empty() ? tr("Informacja")
                                                 : QString::fromStdString(request.caption));
    info->setAccessibleName(info->windowTitle());
    info->setBorder(request.border);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize =
        screen ? screen->geometry().size() : QSize(request.width, request.height);
    info->InfoModal = request.modal;
    info->CloseAfter = request.closeAfter;
    info->InfoReserved = request.reserved;
    info->InfoLeft = request.left;
    info->InfoTop = request.top;
    // -1 means the whole screen: on 1920 × 1080, a width of -1 and a height of 300 give 1920 ×
    // 300.
    info->InfoWidth = request.width == -1 ? screenSize.width() : request.width;
    info->InfoHeight = request.height == -1 ? screenSize.height() : request.height;
    info->InfoPending = true;
}

void UpdateCheck::showInfoWindow() {
    TfInformacja* info = prepared_;
    if (!info || !info->InfoPending) {
        return;
    }
    info->InfoPending = false;
    if (info->InfoModal) {
        // The timer waits until the window has been closed; then it is destroyed.
        tTimerM_->stop();
        connect(info, &TfInformacja::closed, this, [this, info] {
            // closed is emitted inside the window's close event, so the deletion has to wait for
            // the event loop.
            info->deleteLater();
            prepared_.clear();
            if (!stopped_) {
                tTimerM_->start();
            }
        });
    }
    info->showPrepared();
}

} // namespace tavelin
