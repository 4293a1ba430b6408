/*
 * Accepts loopback connections, gathers each request in pieces until its head and announced body
 * are complete, records the head, and then answers according to the current reply. It works
 * through signals, so the test must run the event loop for requests to be seen. The reply is read
 * when a request completes, so setReply() also affects connections already open.
 */
#include "support/scripted_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace tallimor::test {

ScriptedHttpServer::ScriptedHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, which url() reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::accept);
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

QUrl ScriptedHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(pathAndQuery));
}

// Binding briefly to a system-chosen port finds a free number, and closing the probe leaves it
// without a listener.
quint16 ScriptedHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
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
    // The partial request is kept on the socket itself, so parallel connections do not mix their
    // bytes.
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = buffer.left(headEnd);
    qsizetype contentLength = 0;
    for (const QByteArray& line : head.split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            contentLength = line.mid(15).trimmed().toLongLong();
    }
    // The 4 is the blank line after the head: a 100-byte head with a 20-byte body is complete at
    // 124 bytes.
    if (buffer.size() < headEnd + 4 + contentLength)
        return;
    socket->setProperty("buffer", QByteArray());
    // Recorded before the behaviour is looked at, so unanswered requests count too.
    m_requests.append(head);

    if (m_reply.behaviour == Behaviour::NeverAnswer)
        return;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(m_reply.status) + " Scripted\r\n"
                        "Content-Type: application/json\r\n"
                        "Content-Length: " + QByteArray::number(m_reply.body.size()) + "\r\n\r\n";
    if (m_reply.behaviour == Behaviour::StallBody) {
        // The headers announce the full length, so the client keeps waiting: of an 11-byte body, 5
        // bytes are sent.
        socket->write(answer + m_reply.body.left(m_reply.body.size() / 2));
        return;
    }
    socket->write(answer + m_reply.body);
}

} // namespace tallimor::test
