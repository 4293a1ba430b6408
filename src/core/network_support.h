#pragma once
#include <QByteArray>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

namespace tallimor {

// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackUrl(const QUrl& url);

// Requests to the loopback interface never go through a proxy (the local account service
// and the test servers live there); everything else keeps the manager's proxy settings.
void bypassProxyForLoopback(QNetworkAccessManager& manager, const QUrl& url);

// What one exchange with a server may take: the whole of it, redirects included.
struct ExchangeLimits {
    qint64 maxAnswerBytes;
    std::chrono::milliseconds timeLimit;
};

// Why a guarded reply was ended before its answer was complete.
enum class ExchangeRefusal { None, OtherOrigin, TooLarge, TimedOut };

// Sends `request` so that no credential can leave for another server and no answer can
// exhaust memory or time: a redirect is followed only within the request's origin, the
// reply is aborted once its body passes maxAnswerBytes or once timeLimit has passed since
// sending. refusalOf() on the finished reply tells which of these ended it.
QNetworkReply* sendGuarded(QNetworkAccessManager& manager, QNetworkRequest request, const QByteArray& verb,
                           const QByteArray& body, const ExchangeLimits& limits);
ExchangeRefusal refusalOf(const QNetworkReply& reply);

} // namespace tallimor
