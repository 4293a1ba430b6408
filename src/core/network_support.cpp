/*
 * Decides from the host text alone, without a name lookup, whether a URL stays on this machine,
 * and if so turns the manager's proxy off.
 */
#include "core/network_support.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QUrl>

namespace tallimor {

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

} // namespace tallimor
