/*
 * Collects each request on its own socket until the body it announces is in, then picks a reply by
 * the number of requests completed so far. accept() hooks read() to each new socket, and read()
 * hands the chosen Reply to answer(), at once or from a timer. Unfinished requests wait in a
 * property of their socket, while the request list is shared, so replies are dealt out across
 * connections in the order requests complete.
 */
#include "support/scripted_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace tallimor::test {

ScriptedHttpServer::ScriptedHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::accept);
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

QUrl ScriptedHttpServer::url(const QString& pathAndQuery) const
{
    // The port is filled in first and the path last, so a percent escape such as %20 in the path
    // is not taken for a place marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(pathAndQuery));
}

quint16 ScriptedHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), since a server that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void ScriptedHttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ScriptedHttpServer::read(QTcpSocket* socket)
{
    // Collect the head and the announced body, then answer once.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = buffer.left(headEnd);
    qsizetype contentLength = 0;
    for (const QByteArray& line : head.split('\n')) {
        // The name and its colon are 15 characters; trimmed() also drops the carriage return that
        // splitting at line feeds leaves behind.
        if (line.toLower().startsWith("content-length:"))
            contentLength = line.mid(15).trimmed().toLongLong();
    }
    if (buffer.size() < headEnd + 4 + contentLength)
        return;
    socket->setProperty("buffer", QByteArray());
    m_requests.append(head);

    // With 2 replies, request 3 takes index min(3, 2) - 1 = 1, the last one. The list must hold at
    // least one reply, or the index would be -1.
    const Reply reply = m_replies.at(std::min<qsizetype>(m_requests.size(), m_replies.size()) - 1);
    // The socket is the timer's context, so a reply still waiting when its socket is deleted is
    // dropped.
    if (reply.delay.count() > 0)
        QTimer::singleShot(reply.delay, socket, [this, socket, reply] { answer(socket, reply); });
    else
        answer(socket, reply);
}

void ScriptedHttpServer::answer(QTcpSocket* socket, const Reply& reply)
{
    if (reply.behaviour == Behaviour::NeverAnswer)
        return;
    const qint64 announced = reply.behaviour == Behaviour::EndlessBody ? qint64(1) << 30 : reply.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n"
                      "Content-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(announced) + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    head += "\r\n";
    switch (reply.behaviour) {
    case Behaviour::StallBody:
        socket->write(head + reply.body.left(reply.body.size() / 2));
        return;
    // A body of 100 bytes is repeated 65536 / 100 = 655 times, a chunk of 65500 bytes; the inner
    // max keeps an empty body from dividing by zero.
    case Behaviour::EndlessBody: {
        // Keeps a little queued, so the stream goes on exactly as long as the client reads.
        const QByteArray chunk = reply.body.repeated(std::max<qsizetype>(1, 65536 / std::max<qsizetype>(1, reply.body.size())));
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            if (socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
        });
        socket->write(head + chunk);
        return;
    }
    case Behaviour::Answer:
    case Behaviour::NeverAnswer:
        break;
    }
    socket->write(head + reply.body);
}

} // namespace tallimor::test
