#pragma once
#include "account_api.h"
#include "service_settings.h"

#include <QAbstractHttpServer>
#include <QPointer>

class QTcpSocket;

namespace tallimor::accountservice {

// The HTTP side: Qt HttpServer parses the requests; answers are written here so that they
// can be held back (a slow service) or never sent (a service that hangs). Requests under
// /_control/ change that simulation at run time and are always answered at once.
class AccountHttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    AccountHttpServer(AccountApi& api, Simulation simulation, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    ApiResponse control(const ApiRequest& request);
    // Runs the request only when it is answered, so a request whose client gave up
    // changes nothing (no refresh token is spent on a reply nobody reads).
    void answer(const QPointer<QTcpSocket>& socket, const ApiRequest& request);

    AccountApi& m_api;
    Simulation m_simulation;
};

} // namespace tallimor::accountservice
