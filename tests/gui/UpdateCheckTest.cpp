#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

#include "config/DataFolders.h"
#include "gui/document/Document.h"
#include "gui/window/TfGlowny.h"
#include "gui/online/TfInformacja.h"
#include "gui/online/UpdateCheck.h"
#include "gui/online/UpdateRequest.h"
#include "gui/app/WebPageView.h"
#include "support/LocalHttpServer.h"
#include "support/ModalAnswerer.h"

using namespace tavelin;

namespace {

const QByteArray ScriptPath = "/update/getinfo.php";
const QByteArray PagePath = "/info.html";
// The title matters: the web view test waits for it to learn that the page was loaded and not
// merely requested.
const QByteArray Page = "<html><head><title>Strona informacyjna</title></head><body>Nowa "
                        "wersja programu</body></html>";

} // namespace

// The update check against a real HTTP server on 127.0.0.1, with the timer's ticks driven
// by the test and every modal box answered.
class UpdateCheckTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;
    std::unique_ptr<LocalHttpServer> server_;
    TfGlowny* window_ = nullptr;
    // Taken from window_ in init() and not deleted here, so it is usable only while window_ lives.
    UpdateCheck* check_ = nullptr;
    // Addresses the check asked to open, in order. The replaced openAddress fills it, so no real
    // browser starts.
    QStringList opened_;

    void serve(const QByteArray& script) {
        // The fields are status, body, extra headers, whether a content length is sent, and
        // whether the server stays silent.
        server_->responses[ScriptPath] = {200, script, {}, true, false};
    }

    // Ticks 0 to 5 and the reply handled; false when no reply came.
    bool tickThroughRequest() {
        // The spy has to exist before the ticks, because a request that is refused at once could
        // emit requestDone inside the tick itself.
        QSignalSpy done(check_, &UpdateCheck::requestDone);
        // tickCount() is the number of the next tick to run. Starting from 0 the loop runs 0 to 5;
        // after a test has already run 0 to 4 it runs only tick 5.
        while (check_->tickCount() <= UpdateCheck::RequestTick)
            check_->tTimerMTimer();
        // wait() reports only a signal that comes after it is called, so one already recorded is
        // checked first. Otherwise such a run would sit out the 20 seconds and fail.
        return done.count() > 0 || done.wait(20000);
    }

    // Carries on from wherever the count stands, normally 6 after tickThroughRequest(), up to and
    // including tick 12.
    void tickThroughInfoWindow() {
        while (check_->tickCount() <= UpdateCheck::InfoWindowTick)
            check_->tTimerMTimer();
    }

    // The script run and the prepared window shown at tick 12.
    TfInformacja* showScriptWindow(const QByteArray& script) {
        // Returns null both when no reply came and when the script prepared no window, so callers
        // verify the pointer before using it.
        serve(script);
        if (!tickThroughRequest())
            return nullptr;
        tickThroughInfoWindow();
        TfInformacja* info = check_->preparedWindow();
        if (info)
            info->Timer->stop(); // its seconds are driven by the test
        return info;
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QGuiApplication::setApplicationDisplayName("Tavelin");
    }

    // Runs before each data row as well as each plain test, so no settings, requests or opened
    // addresses carry over from one row to the next.
    void init() {
        // The row's tag is part of the folder name, for example
        // "closeAfterHoldsEveryWayOfClosing-10 modal", which keeps rows of one test apart. Without
        // a tag the name ends in the dash.
        const QString name = QTest::currentTestFunction() + QString("-") +
                             (QTest::currentDataTag() ? QTest::currentDataTag() : "");
        QDir().mkpath(root_.filePath(name + "/program"));
        QDir().mkpath(root_.filePath(name + "/documents"));
        // Both folder variables are set before the main window is built, so that anything it looks
        // up during construction already finds the test's folders.
        qputenv(DataFolders::ProgramFolderVariable, root_.filePath(name + "/program").toUtf8());
        qputenv(DataFolders::DocumentsFolderVariable, root_.filePath(name + "/documents").toUtf8());
        server_ = std::make_unique<LocalHttpServer>();
        QVERIFY(server_->isListening());
        server_->responses[PagePath] = {200, Page, {}, true, false};
        window_ = new TfGlowny;
        window_->show();
        check_ = window_->online();
        QVERIFY(check_);
        // Real ticks would race the driven ones.
        check_->timer()->setInterval(3600 * 1000);
        check_->isOnline = [] { return true; };
        opened_.clear();
        check_->openAddress = [this](const QUrl& address) {
            opened_ << address.toString();
            return true;
        };
        // The store is reached through the window, so this can only come after its construction.
        // It is still in time, since no tick has been driven yet.
        window_->settingsStore().SetString(UpdateCheck::ServerKey, server_->base().toStdString());
    }

    void cleanup() {
        // A row such as "modified, Anuluj" leaves the document modified, so the flag is cleared
        // before the window is destroyed.
        window_->document().setModified(false);
        delete window_;
        window_ = nullptr;
        // The server goes last, so it outlives the window and whatever requests the window still
        // has open.
        server_.reset();
    }

    void requestCarriesVersionAndPoprawki_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("poprawki");
        // A null QString means the setting is not written at all, which must give the same result
        // as "1". Only "0" sends 0.
        QTest::newRow("unset") << QString() << QByteArray("-1");
        QTest::newRow("1") << QString("1") << QByteArray("-1");
        QTest::newRow("0") << QString("0") << QByteArray("0");
    }
    void requestCarriesVersionAndPoprawki() {
        QFETCH(QString, setting);
        QFETCH(QByteArray, poprawki);
        if (!setting.isNull())
            window_->settingsStore().SetString(UpdateCheck::PoprawkiKey, setting.toStdString());
        serve("");
        // Runs ticks 0 to 4. The short wait after it lets the event loop deliver a request that
        // was sent too early, which the empty list would otherwise miss.
        for (int tick = 0; tick < UpdateCheck::RequestTick; ++tick)
            check_->tTimerMTimer();
        QTest::qWait(50);
        QVERIFY(server_->requests.isEmpty()); // nothing before tick 5
        QVERIFY(tickThroughRequest());
        QCOMPARE(server_->requests.size(), 1);
        QCOMPARE(server_->target(0), "/update/getinfo.php?type=tavelin&serial=&v1=1&v2=9&v3=5&"
                                     "v4=60&poprawki=" +
                                         poprawki);
        QCOMPARE(server_->header(0, "User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
        QCOMPARE(server_->header(0, "Accept"), "text/html, */*");
        QVERIFY(check_->timer()->isActive());
        QVERIFY(!check_->stoppedForGood());
    }

    void offlineAtTickFiveSendsNothing() {
        check_->isOnline = [] { return false; };
        serve("I:x");
        // Twenty ticks go past both the request tick and the window tick, so a request that was
        // merely postponed would show up too.
        for (int tick = 0; tick < 20; ++tick)
            check_->tTimerMTimer();
        QTest::qWait(100);
        QVERIFY(server_->requests.isEmpty());
    }

    void scriptRunsLineByLine_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("prepared");
        // N ends the script: the second message must not appear and the address after it must not
        // be opened. Expected messages are written as box title, a bar, then the text.
        QTest::newRow("I then N then more")
            << QByteArray("I:Nowa wersja\r\nN:\r\nI:za stopem\r\nX:http://a.example/")
            << QStringList{"Tavelin|Nowa wersja"} << QStringList{} << false;
        QTest::newRow("I with #13#10")
            << QByteArray("I:Linia 1#13#10Linia 2") << QStringList{"Tavelin|Linia 1\r\nLinia 2"}
            << QStringList{} << false;
        QTest::newRow("non-number field, next line runs")
            << QByteArray("O:http://a.example/$T$x\nI:dalej") << QStringList{"Tavelin|dalej"}
            << QStringList{} << false;
        // The file and mail addresses are skipped without ending the script. The third one is
        // accepted despite its capitals, and QUrl gives the scheme back in lower case.
        QTest::newRow("X only for web addresses")
            << QByteArray("X:file:///etc/passwd\nX:mailto:a@a.example\nX:HTTPS://b.example/x")
            << QStringList{} << QStringList{"https://b.example/x"} << false;
        // The bytes 9C E6 must come out as "ść" and BF F3 B3 as "żół". Read as UTF-8 they would be
        // invalid.
        QTest::newRow("Windows-1250 text")
            << QByteArray("I:Nowo\x9c\xe6 \xbf\xf3\xb3w") << QStringList{"Tavelin|Nowość żółw"}
            << QStringList{} << false;
    }
    void scriptRunsLineByLine() {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, opened);
        QFETCH(bool, prepared);
        serve(script);
        // A message box blocks inside the script until it is closed, so something has to accept it
        // from the event loop or the test would hang.
        ModalAnswerer answers([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->accept();
        });
        // The comparisons follow at once, so this relies on requestDone being emitted after the
        // script's last line has run.
        QVERIFY(tickThroughRequest());
        QCOMPARE(answers.seen, messages);
        QCOMPARE(opened_, opened);
        QCOMPARE(check_->preparedWindow() != nullptr, prepared);
        QVERIFY(check_->timer()->isActive());
    }

    void onlyAnAddressGivesAModalToolWindowWithThePage() {
        // With nothing after the address each option takes its default: title "Informacja", 500 by
        // 500, centred, modal, on top, and no close-after time.
        TfInformacja* info = showScriptWindow("O:" + server_->base().toUtf8() + PagePath);
        QVERIFY(info);
        QVERIFY(info->isVisible());
        QVERIFY(!info->InfoPending);
        QCOMPARE(info->windowModality(), Qt::ApplicationModal);
        QCOMPARE(info->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(info->windowTitle(), QString("Informacja"));
        QCOMPARE(info->size(), QSize(500, 500));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(info->frameGeometry().center(), screen.center());
        // The timer waits while the modal window is open.
        QVERIFY(!check_->timer()->isActive());

        auto* view = qobject_cast<QWebEngineView*>(info->WebBrowser);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("Strona informacyjna"), 30000);
        // Request 0 was the script and request 1 is the page. The count is a lower bound because a
        // browser may ask for more, such as an icon.
        QVERIFY(server_->requests.size() >= 2);
        QCOMPARE(server_->target(1), PagePath);

        // No close-after: the user can close it at once.
        QPointer<TfInformacja> guard(info);
        QVERIFY(info->close());
        // Closing must also delete the window. The deletion may wait for the event loop, hence the
        // retry, and only then are the prepared window and the timer checked.
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!check_->preparedWindow());
        QVERIFY(check_->timer()->isActive());
    }

    void closeAfterHoldsEveryWayOfClosing_data() {
        QTest::addColumn<int>("closeAfter");
        QTest::addColumn<bool>("modal");
        // The sign chooses what happens after ten seconds: 10 closes the window by itself, -10
        // only gives the user back the right to close it.
        QTest::newRow("10 modal") << 10 << true;
        QTest::newRow("-10 modal") << -10 << true;
        QTest::newRow("10 modeless") << 10 << false;
        QTest::newRow("-10 modeless") << -10 << false;
    }
    void closeAfterHoldsEveryWayOfClosing() {
        QFETCH(int, closeAfter);
        QFETCH(bool, modal);
        // The fields after the address are title, window style, modal flag and close-after
        // seconds, so "-10 modeless" sends $Okno$1$0$-10.
        TfInformacja* info = showScriptWindow(QString("O:http://a.example/$Okno$1$%1$%2")
                                                  .arg(modal ? "1" : "0")
                                                  .arg(closeAfter)
                                                  .toUtf8());
        QVERIFY(info);
        QPointer<TfInformacja> guard(info);
        QCOMPARE(info->InfoModal, modal);
        QCOMPARE(info->isModal(), modal);
        // The window's own timer was stopped by showScriptWindow(), so each call counts as exactly
        // one second. After nine of them both close() and Escape must still be refused.
        for (int second = 0; second < 9; ++second)
            info->TimerTimer();
        QVERIFY(!info->close());
        QTest::keyClick(info, Qt::Key_Escape);
        QVERIFY(info->isVisible());
        info->TimerTimer(); // the tenth second
        if (closeAfter > 0) {
            // The window may already be deleted here, so it is reached through the guard and not
            // through info.
            QVERIFY(guard.isNull() || !guard->isVisible());
        } else {
            // Thirty seconds in all: a negative time must never close the window by itself,
            // however long it stays open.
            for (int second = 0; second < 20; ++second)
                info->TimerTimer();
            QVERIFY(info->isVisible());
            QVERIFY(info->close());
        }
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!check_->preparedWindow());
    }

    void minusOneByMinusOneCoversTheScreen() {
        // The last four fields are left, top, width and height, all -1 here. Style 5 must give an
        // ordinary resizable window, and the 0 after it makes it modeless.
        TfInformacja* info = showScriptWindow("O:http://a.example/$$5$0$0$5$-1$-1$-1$-1");
        QVERIFY(info);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(info->geometry(), screen);
        QVERIFY(info->isResizable());
        QCOMPARE(info->windowFlags() & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(!info->isModal());
    }

    void placedWhereTheScriptSays() {
        // Style 3 gives a frameless window, and 30, 40, 200, 100 are its left, top, width and
        // height.
        TfInformacja* info = showScriptWindow("O:http://a.example/$Tu$3$0$0$5$30$40$200$100");
        QVERIFY(info);
        QCOMPARE(info->pos(), QPoint(30, 40));
        QCOMPARE(info->size(), QSize(200, 100));
        QVERIFY(info->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(info->windowTitle(), QString("Tu"));
    }

    void twoInfoLinesShowOnlyTheSecond() {
        serve("O:http://a.example/$Pierwsze\nO:http://b.example/$Drugie$1$0");
        QVERIFY(tickThroughRequest());
        // Looked up between the request and tick 12, while the first window may still exist. If it
        // is already gone, first stays null and the last check passes; if it is deleted later, the
        // QPointer clears itself.
        const QList<TfInformacja*> prepared = window_->findChildren<TfInformacja*>();
        QPointer<TfInformacja> first;
        for (TfInformacja* info : prepared)
            if (info->windowTitle() == "Pierwsze")
                first = info;
        tickThroughInfoWindow();
        TfInformacja* shown = check_->preparedWindow();
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QString("Drugie"));
        QVERIFY(shown->isVisible());
        QVERIFY(!first || !first->isVisible());
    }

    void endCommandAsksLikeKoniec_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QStringList>("asked");
        const QStringList none;
        const QStringList question{"Zmiany|W projekcie wystąpiły zmiany. Czy chcesz je zachować?"};
        QTest::newRow("exact, nothing modified")
            << QByteArray("E:exit('no');\nI:po E") << false << int(QMessageBox::Ok) << true
            << QStringList{"Tavelin|po E"};
        // Only the letter case differs from the accepted text, so the command is compared exactly.
        QTest::newRow("another argument")
            << QByteArray("E:Exit('no');") << false << int(QMessageBox::Ok) << false << none;
        // Anuluj must keep the window open with the document still modified, while Nie closes it
        // and drops the changes.
        QTest::newRow("modified, Anuluj")
            << QByteArray("E:exit('no');") << true << int(QMessageBox::Cancel) << false << question;
        QTest::newRow("modified, Nie")
            << QByteArray("E:exit('no');") << true << int(QMessageBox::No) << true << question;
    }
    void endCommandAsksLikeKoniec() {
        QFETCH(QByteArray, script);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        QFETCH(QStringList, asked);
        window_->document().setModified(modified);
        serve(script);
        ModalAnswerer answers([answer](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                const auto button = box->windowTitle() == "Zmiany"
                                        ? QMessageBox::StandardButton(answer)
                                        : QMessageBox::Ok;
                box->button(button)->click();
            }
        });
        QVERIFY(tickThroughRequest());
        QCOMPARE(answers.seen, asked);
        QCOMPARE(!window_->isVisible(), ends);
        // Modified and ended gives false, modified and cancelled gives true, and an unmodified
        // document stays so.
        QCOMPARE(window_->document().Modified(), modified && !ends);
    }

    void requestErrorsRunNoScriptAndStopTheTimer_data() {
        QTest::addColumn<QString>("server"); // empty: the local server
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<bool>("contentLength");
        QTest::addColumn<bool>("silent");
        // Each row sends or names a script that would show a box if it ran, so an unseen box
        // proves that the reply was dropped.
        const QByteArray script = "I:nie powinno się pokazać\r\n";
        // Exceeds the limit by the length of the script line, which stands first, so running the
        // part within the limit would be noticed.
        const QByteArray large = script + QByteArray(UpdateRequest::MaxBodyBytes, ' ');
        QTest::newRow("error status")
            << QString() << 500 << script << QByteArray() << true << false;
        QTest::newRow("not found") << QString() << 404 << script << QByteArray() << true << false;
        QTest::newRow("body over 1 MiB")
            << QString() << 200 << large << QByteArray() << true << false;
        // With no length announced, the excess can only be found while the body is being read.
        QTest::newRow("body over 1 MiB, no length")
            << QString() << 200 << large << QByteArray() << false << false;
        QTest::newRow("redirect to https")
            << QString() << 302 << script << QByteArray("Location: https://127.0.0.1:1/\r\n")
            << true << false;
        QTest::newRow("redirect off this machine")
            << QString() << 302 << script
            << QByteArray("Location: http://update.tavelin.example/\r\n") << true << false;
        QTest::newRow("no answer in time")
            << QString() << 200 << script << QByteArray() << true << true;
        QTest::newRow("plain http off this machine")
            << QString("http://update.tavelin.example") << 200 << script << QByteArray() << true
            << false;
        QTest::newRow("refused connection")
            << QString("refused") << 200 << script << QByteArray() << true << false;
    }
    void requestErrorsRunNoScriptAndStopTheTimer() {
        QFETCH(QString, server);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, headers);
        QFETCH(bool, contentLength);
        QFETCH(bool, silent);
        server_->responses[ScriptPath] = {status, body, headers, contentLength, silent};
        if (server == "refused") {
            // Listening briefly makes the system pick a free port. The listener is closed at the
            // end of this block, so a later connection to that port finds nobody there.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            server = QString("http://127.0.0.1:%1").arg(closed.serverPort());
        }
        if (!server.isEmpty())
            window_->settingsStore().SetString(UpdateCheck::ServerKey, server.toStdString());
        // Half a second keeps the silent row short and well inside the 20 seconds that
        // tickThroughRequest() waits.
        check_->request().setTimeout(500);
        ModalAnswerer answers([](QWidget* modal) { modal->close(); });
        QVERIFY(tickThroughRequest());
        QCOMPARE(answers.count, 0);
        // Unlike a script that ran, an error both marks the check as finished and stops its timer.
        QVERIFY(check_->stoppedForGood());
        QVERIFY(!check_->timer()->isActive());
        if (server.startsWith("http://update"))
            QVERIFY(server_->requests.isEmpty());
    }

    // A server whose certificate no one vouches for: the script it would send never runs.
    void untrustedCertificateIsARequestError() {
        const QString fixtures = TAVELIN_SOURCE_DIR "/tests/gui/fixtures/";
        QFile certificate(fixtures + "selfsigned-cert.pem");
        QFile key(fixtures + "selfsigned-key.pem");
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certificate.readAll()));
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        QSslServer secure;
        secure.setSslConfiguration(tls);
        // Counting handshakes shows that the client really reached the TLS stage, so the error
        // cannot come from a connection that was never made.
        int handshakes = 0;
        connect(&secure, &QSslServer::startedEncryptionHandshake, this,
                [&handshakes](QSslSocket*) { ++handshakes; });
        connect(&secure, &QTcpServer::pendingConnectionAvailable, this, [&secure] {
            QTcpSocket* socket = secure.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->write("HTTP/1.0 200 OK\r\nContent-Length: 11\r\n\r\nI:zaufanie\n");
                socket->disconnectFromHost();
            });
        });
        QVERIFY(secure.listen(QHostAddress::LocalHost));
        // The port is chosen by the system, so the address can be written only after listen(). It
        // replaces the local server set in init().
        window_->settingsStore().SetString(
            UpdateCheck::ServerKey,
            QString("https://127.0.0.1:%1").arg(secure.serverPort()).toStdString());
        ModalAnswerer answers([](QWidget* modal) { modal->close(); });
        QVERIFY(tickThroughRequest());
        QVERIFY(handshakes > 0);
        QCOMPARE(answers.count, 0);
        QVERIFY(check_->stoppedForGood());
    }
};

int main(int argc, char** argv) {
    // Written out instead of using a QTest main macro because one step has to come before the
    // application object exists and the other after it.
    WebPageView::prepareProcess();
    QApplication app(argc, argv);
    WebPageView::install();
    UpdateCheckTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "UpdateCheckTest.moc"
