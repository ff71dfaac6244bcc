#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.0 server on 127.0.0.1 for the update check: records each request (its
// head, up to the empty line) and answers by path with a canned response.
class LocalHttpServer : public QTcpServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray extraHeaders; // "Name: value\r\n" lines
        bool contentLength = true;
        bool silent = false; // reads the request and never answers
    };

    LocalHttpServer() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString base() const { return QString("http://127.0.0.1:%1").arg(serverPort()); }

    QMap<QByteArray, Response> responses; // by path, query left off
    QList<QByteArray> requests;           // each request's head

    // The request line's target of the n-th request ("/path?query").
    QByteArray target(int n) const { return requests.value(n).split(' ').value(1); }
    // A header of the n-th request, name matched without letter case.
    QByteArray header(int n, const QByteArray& name) const {
        for (const QByteArray& line : requests.value(n).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

private:
    void read(QTcpSocket* socket) {
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        const int end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = pending.left(end);
        buffers_.remove(socket);
        requests << head;
        const QByteArray path = head.split(' ').value(1).split('?').value(0);
        const Response response = responses.value(path, Response{404, "nie ma", {}, true, false});
        if (response.silent)
            return;
        QByteArray out = "HTTP/1.0 " + QByteArray::number(response.status) + " X\r\n";
        out += "Content-Type: text/html; charset=utf-8\r\n" + response.extraHeaders;
        if (response.contentLength)
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n" + response.body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    QMap<QTcpSocket*, QByteArray> buffers_;
};
