#include "core/network_support.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace tallimor {
namespace {

const char* const kRefusalProperty = "tallimorRefusal";

void refuse(QNetworkReply& reply, ExchangeRefusal refusal)
{
    if (refusalOf(reply) != ExchangeRefusal::None || reply.isFinished())
        return;
    reply.setProperty(kRefusalProperty, static_cast<int>(refusal));
    reply.abort();
}

} // namespace

bool isLoopbackUrl(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A host that is not a literal IP address gives a null address here and counts as not
    // loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void bypassProxyForLoopback(QNetworkAccessManager& manager, const QUrl& url)
{
    if (isLoopbackUrl(url))
        manager.setProxy(QNetworkProxy::NoProxy);
}

QNetworkReply* sendGuarded(QNetworkAccessManager& manager, QNetworkRequest request, const QByteArray& verb,
                           const QByteArray& body, const ExchangeLimits& limits)
{
    // Qt's default policy would carry the password body and the Authorization header to
    // whatever host the server names; a refused redirect ends the reply unfollowed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);

    // Counted on what is held, not on a Content-Length the server may leave out or lie in.
    const qint64 maxBytes = limits.maxAnswerBytes;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            refuse(*reply, ExchangeRefusal::TooLarge);
    });

    // One clock for the whole exchange: a phase timer restarted per hop lets a redirect
    // chain last as long as the server likes.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { refuse(*reply, ExchangeRefusal::TimedOut); });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(limits.timeLimit);
    return reply;
}

ExchangeRefusal refusalOf(const QNetworkReply& reply)
{
    const QVariant value = reply.property(kRefusalProperty);
    if (value.isValid())
        return static_cast<ExchangeRefusal>(value.toInt());
    return reply.error() == QNetworkReply::InsecureRedirectError ? ExchangeRefusal::OtherOrigin : ExchangeRefusal::None;
}

} // namespace tallimor
