#pragma once

class QNetworkAccessManager;
class QUrl;

namespace tallimor {

// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackUrl(const QUrl& url);

// Requests to the loopback interface never go through a proxy (the local account service
// and the test servers live there); everything else keeps the manager's proxy settings.
void bypassProxyForLoopback(QNetworkAccessManager& manager, const QUrl& url);

} // namespace tallimor
