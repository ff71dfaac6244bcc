#include "gui/online/UpdateRequest.h"

#include "util/TextEncoding.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

namespace tavelin {

namespace {

// Accepts the name "localhost" or a literal loopback IP address. Other names are not resolved, so
// they count as remote.
bool isLoopback(const QString& host) {
    if (host.compare("localhost", Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

UpdateRequest::UpdateRequest(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

UpdateRequest::~UpdateRequest() {
    if (reply_) {
        // Disconnected first, because abort emits finished, which would call back into an object
        // being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
}

// https is accepted for any host, plain http for this machine alone.
bool UpdateRequest::AcceptsServer(const QUrl& address) {
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    const QString scheme = address.scheme().toLower();
    return scheme == "https" || (scheme == "http" && isLoopback(address.host()));
}

// Takes only scheme, host and port from the server address; its path, query and user name are
// dropped. A missing port is -1, which setPort accepts as "none".
QUrl UpdateRequest::RequestUrl(const QUrl& server, const ProgramVersion::Numbers& version,
                               bool poprawki) {
    QUrl url;
    url.setScheme(server.scheme());
    url.setHost(server.host());
    url.setPort(server.port());
    url.setPath(Path);
    QUrlQuery query;
    query.addQueryItem("type", "tavelin");
    query.addQueryItem("serial", QLatin1String(""));
    for (int i = 0; i < 4; ++i) {
        query.addQueryItem(QString("v%1").arg(i + 1), QString::number(version[i]));
    }
    query.addQueryItem("poprawki", poprawki ? "-1" : "0");
    url.setQuery(query);
    return url;
}

void UpdateRequest::start(const QUrl& server, bool poprawki) {
    // A call during a running request is ignored and emits nothing of its own.
    if (reply_) {
        return;
    }
    body_.clear();
    tooLarge_ = false;
    server_ = server;
    if (!AcceptsServer(server)) {
        // Sent from the event loop, so failed arrives after start has returned, as it does for a
        // network error.
        QTimer::singleShot(0, this, &UpdateRequest::failed);
        return;
    }
    QNetworkRequest request(RequestUrl(server, ProgramVersion::GetFileVersionNumbers(), poprawki));
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setRawHeader("Accept", Accept);
    request.setTransferTimeout(timeoutMs_);
    // Each redirect is checked like the server's own address, and keeps the scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    QNetworkReply* reply = manager_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        // The target may be relative. The scheme must also match: a redirect from https to http on
        // this machine passes AcceptsServer but is still aborted.
        const QUrl resolved = reply->url().resolved(target);
        if (resolved.scheme().compare(server_.scheme(), Qt::CaseInsensitive) == 0 &&
            AcceptsServer(resolved)) {
            emit reply->redirectAllowed();
        } else {
            reply->abort();
        }
    });
    // Refuses an announced oversize before the body is read. The header may be absent, so readBody
    // counts as well.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > MaxBodyBytes) {
            tooLarge_ = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, &UpdateRequest::readBody);
    connect(reply, &QNetworkReply::finished, this, &UpdateRequest::finish);
}

void UpdateRequest::readBody() {
    if (!reply_ || tooLarge_ || !reply_->isOpen()) {
        return;
    }
    // Asks for one byte beyond the limit: a body of exactly MaxBodyBytes passes, and one more byte
    // reveals an oversize without reading the rest.
    body_ += reply_->read(MaxBodyBytes + 1 - body_.size());
    if (body_.size() > MaxBodyBytes) {
        // Set before abort, which can run finish, and through it this method, before it returns.
        tooLarge_ = true;
        body_.clear();
        reply_->abort();
    }
}

void UpdateRequest::finish() {
    QNetworkReply* reply = reply_;
    if (!reply) {
        return;
    }
    // Picks up bytes still waiting in the reply; it needs reply_, so it comes before the clear.
    readBody();
    reply_.clear();
    // Deferred, because this method runs inside a signal of the reply.
    reply->deleteLater();
    // Without an HTTP status the value is 0, which counts as a failure below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge_ || reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        body_.clear();
        emit failed();
        return;
    }
    const std::string text = TextEncoding::ToUtf8(std::string_view(body_.data(), body_.size()));
    body_.clear();
    emit succeeded(QString::fromStdString(text));
}

} // namespace tavelin
