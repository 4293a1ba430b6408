/*
 * Turns parsed HTTP requests into plain ApiRequest values, passes them to the API and writes the
 * replies to the socket by hand. Control requests are handled first and change the shared
 * simulation state; that state then decides whether each other request is left unanswered, delayed
 * by a timer or answered directly. The API runs inside answer(), after any delay, and only if the
 * client is still connected.
 */
#include "account_http_server.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <exception>

namespace tallimor::accountservice {
namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QByteArrayLiteral("GET");
    case QHttpServerRequest::Method::Post: return QByteArrayLiteral("POST");
    case QHttpServerRequest::Method::Put: return QByteArrayLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QByteArrayLiteral("DELETE");
    case QHttpServerRequest::Method::Patch: return QByteArrayLiteral("PATCH");
    case QHttpServerRequest::Method::Head: return QByteArrayLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QByteArrayLiteral("OPTIONS");
    // "OTHER" equals neither method the API expects, so such requests on a known path with a valid
    // key end in 405.
    default: return QByteArrayLiteral("OTHER");
    }
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 204: return QByteArrayLiteral("No Content");
    case 400: return QByteArrayLiteral("Bad Request");
    case 401: return QByteArrayLiteral("Unauthorized");
    case 403: return QByteArrayLiteral("Forbidden");
    case 404: return QByteArrayLiteral("Not Found");
    case 405: return QByteArrayLiteral("Method Not Allowed");
    default: return QByteArrayLiteral("Internal Server Error");
    }
}

// Copies everything needed out of the Qt request, since a delayed answer runs after
// handleRequest() has returned.
ApiRequest toApiRequest(const QHttpServerRequest& request)
{
    ApiRequest copy;
    copy.method = methodName(request.method());
    copy.path = request.url().path();
    copy.query = request.query();
    // Names are lowered because later lookups use keys such as "apikey" and "authorization". If a
    // header is repeated, the last value replaces the earlier ones.
    for (const auto& [name, value] : request.headers())
        copy.headers.insert(name.toLower(), value);
    copy.body = request.body();
    return copy;
}

void write(QTcpSocket* socket, const ApiRequest& request, const ApiResponse& response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.body.isEmpty())
        head += "Content-Type: application/json; charset=utf-8\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    socket->write(head + response.body);
    // A missing header compares as empty and leaves the connection open for further requests.
    // disconnectFromHost() lets the bytes just written go out before it closes.
    if (request.headers.value("connection").compare("close", Qt::CaseInsensitive) == 0)
        socket->disconnectFromHost();
}

ApiResponse internalError(const char* what)
{
    const QJsonObject body{{QStringLiteral("code"), 500}, {QStringLiteral("message"), QString::fromUtf8(what)}};
    return ApiResponse{500, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

} // namespace

AccountHttpServer::AccountHttpServer(AccountApi& api, Simulation simulation, QObject* parent)
    : QAbstractHttpServer(parent), m_api(api), m_simulation(simulation)
{
}

bool AccountHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const ApiRequest apiRequest = toApiRequest(request);
    // Comes before the simulation checks; otherwise a service set to hang could not be told to
    // stop. Only loopback callers get through, others receive 403.
    if (apiRequest.path.startsWith(QStringLiteral("/_control/"))) {
        write(socket, apiRequest,
              request.remoteAddress().isLoopback() ? control(apiRequest) : ApiResponse{403, QByteArrayLiteral("{}")});
        return true;
    }
    if (m_simulation.hangs(apiRequest.path))
        return true; // the connection stays open and silent
    // The client may disconnect during the delay and the socket be deleted; the guarded pointer
    // then turns null instead of dangling.
    QPointer<QTcpSocket> guarded(socket);
    if (m_simulation.delayMs > 0)
        QTimer::singleShot(m_simulation.delayMs, this, [this, guarded, apiRequest] { answer(guarded, apiRequest); });
    else
        answer(guarded, apiRequest);
    return true;
}

void AccountHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket*)
{
    // Never reached: handleRequest answers every request.
}

void AccountHttpServer::answer(const QPointer<QTcpSocket>& socket, const ApiRequest& request)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    ApiResponse response;
    // A failure in the API, such as a database error, becomes a 500 reply, so the client isn't
    // left waiting and the exception doesn't escape into the event loop.
    try {
        response = m_api.handle(request);
    } catch (const std::exception& error) {
        response = internalError(error.what());
    }
    write(socket, request, response);
}

// Answers with the resulting state, so a request other than POST just reads it. A POST changes
// only the fields it names: {"delay_ms": -5} sets the delay to 0 and leaves the hang settings
// alone. A body that isn't a JSON object changes nothing.
ApiResponse AccountHttpServer::control(const ApiRequest& request)
{
    if (request.path != QStringLiteral("/_control/simulation"))
        return ApiResponse{404, QByteArrayLiteral("{\"code\":404,\"message\":\"Not found\"}")};
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.contains(QStringLiteral("delay_ms")))
            m_simulation.delayMs = qMax(0, body.value(QStringLiteral("delay_ms")).toInt());
        if (body.contains(QStringLiteral("hang")))
            m_simulation.hang = body.value(QStringLiteral("hang")).toBool();
        if (body.contains(QStringLiteral("hang_path")))
            m_simulation.hangPath = body.value(QStringLiteral("hang_path")).toString();
    }
    const QJsonObject state{{QStringLiteral("delay_ms"), m_simulation.delayMs},
                            {QStringLiteral("hang"), m_simulation.hang},
                            {QStringLiteral("hang_path"), m_simulation.hangPath}};
    return ApiResponse{200, QJsonDocument(state).toJson(QJsonDocument::Compact)};
}

} // namespace tallimor::accountservice
