#pragma once

#include "online/ServerScript.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QTimer;
class QWidget;

namespace tavelin {

class TKonfiguracja;
class TfInformacja;
class UpdateRequest;

// The update check of one run, driven by the main window's 500 ms timer tTimerM: tick 0
// starts the splash's fade, tick 5 asks the update server and carries out its command
// script, tick 12 shows the information window the script prepared. Any error stops the
// timer for the rest of the run.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    static constexpr const char* ServerKey = "Program_SerwerAktualizacji";
    // A placeholder of the reserved domain until the maker's server is set.
    static constexpr const char* DefaultServer = "https://update.tavelin.example";
    static constexpr const char* PoprawkiKey = "Program_SprawdzajPoprawki";
    static constexpr int RequestTick = 5;
    static constexpr int InfoWindowTick = 12;

    // Creates the window's timer tTimerM (500 ms, stopped) and handles its ticks; the
    // server comes from the settings, and the script's end of the program closes window.
    UpdateCheck(QWidget& window, const TKonfiguracja& settings);
    ~UpdateCheck() override;

    // The system's connection state; when it cannot tell, the machine counts as online.
    static bool IsOnline();

    void tTimerMTimer();
    void RunServerScript(const QString& response);
    void PrepareInfoWindow(const InfoWindowRequest& request);

    QTimer* timer() const { return tTimerM_; }
    int tickCount() const { return ticks_; }
    // Set once an error has stopped the timer for the rest of the run.
    bool stoppedForGood() const { return stopped_; }
    // The most recently prepared information window; empty once shown and closed.
    TfInformacja* preparedWindow() const;
    UpdateRequest& request() const { return *request_; }

    // Hooks for tests: the connection state and the opening of web addresses.
    std::function<bool()> isOnline = &UpdateCheck::IsOnline;
    std::function<bool(const QUrl&)> openAddress;

signals:
    // The server's reply was handled (script run or request failed).
    void requestDone();

private:
    void requestSucceeded(const QString& body);
    void requestFailed();
    void showInfoWindow();
    void stopForGood();
    void runCommand(const ServerCommand& command, bool& endProgram);
    void EndProgram();

    QWidget& window_;
    const TKonfiguracja& settings_;
    QTimer* tTimerM_;
    UpdateRequest* request_;
    QPointer<TfInformacja> prepared_;
    int ticks_ = 0;
    bool stopped_ = false;
};

} // namespace tavelin
