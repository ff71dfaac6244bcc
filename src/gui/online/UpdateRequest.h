#pragma once

#include "config/ProgramVersion.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace tavelin {

// The one GET of the update check, asynchronous: the window keeps painting and taking
// input while it waits. Whatever goes wrong (an address that is not allowed, no answer,
// an error status, a certificate that does not check out, a redirect to another scheme
// or host kind, a body too large) ends in failed(), never in a partial body.
class UpdateRequest : public QObject {
    Q_OBJECT

public:
    static constexpr const char* Path = "/update/getinfo.php";
    static constexpr const char* UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
    static constexpr const char* Accept = "text/html, */*";
    static constexpr qint64 MaxBodyBytes = 1 << 20;
    static constexpr int DefaultTimeoutMs = 15000;

    explicit UpdateRequest(QObject* parent = nullptr);
    ~UpdateRequest() override;

    // https:// to any host, or http:// only to this machine (a local test server).
    static bool AcceptsServer(const QUrl& address);
    // The server's scheme, host and port with the query path and the fields in order.
    static QUrl RequestUrl(const QUrl& server, const ProgramVersion::Numbers& version,
                           bool poprawki);

    void start(const QUrl& server, bool poprawki);
    bool isRunning() const { return !reply_.isNull(); }
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

signals:
    // The body as text: UTF-8 as it comes, anything else read as Windows-1250.
    void succeeded(const QString& body);
    void failed();

private:
    void readBody();
    void finish();

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    QUrl server_;
    bool tooLarge_ = false;
    int timeoutMs_ = DefaultTimeoutMs;
};

} // namespace tavelin
