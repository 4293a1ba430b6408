#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>
#include <chrono>

class QTcpServer;
class QTcpSocket;

namespace tallimor::test {

// A tiny HTTP server on 127.0.0.1 that answers every request with one scripted reply, for
// answers a real service would not give (malformed bodies, odd status codes, stalls).
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Answer,      // the whole reply
        NeverAnswer, // read the request, send nothing, keep the connection open
        StallBody,   // status line, headers and half the body, then nothing more
        EndlessBody, // announces a 1 GiB body and sends `body` over and over while read
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Answer;
        QByteArray location;              // a Location header when not empty
        std::chrono::milliseconds delay{}; // before the reply starts
    };

    explicit ScriptedHttpServer(QObject* parent = nullptr); // listens on a free port
    ~ScriptedHttpServer() override;

    void setReply(Reply reply) { m_replies = {std::move(reply)}; }
    // One reply per request, in order; the last one answers every later request.
    void setReplies(QList<Reply> replies) { m_replies = std::move(replies); }
    QUrl url(const QString& pathAndQuery) const;
    int requestCount() const { return m_requests.size(); }
    // The raw request line and headers of every request received so far.
    const QList<QByteArray>& requests() const { return m_requests; }

    // A loopback port on which nothing listens (connection refused).
    static quint16 closedPort();

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Reply& reply);

    QTcpServer* m_server;
    QList<Reply> m_replies{Reply{}};
    QList<QByteArray> m_requests;
};

} // namespace tallimor::test
