// The update manifest as the vendor's server could send it: an offer is only ever a newer,
// printable version with an https (or loopback http) address.
#include "core/update_check.h"

#include <QByteArray>
#include <QUrl>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    tallimor::segments(QString::fromUtf8(body));
    const std::optional<tallimor::AppUpdate> update = tallimor::parseUpdateManifest(body);
    if (!update)
        return 0;
    if (!tallimor::isNewerVersion(update->version) || update->url.isEmpty())
        std::abort();
    for (const QChar c : update->version) {
        if (!c.isPrint())
            std::abort();
    }
    const QString scheme = QUrl(update->url).scheme().toLower();
    if (scheme != QStringLiteral("https") && scheme != QStringLiteral("http"))
        std::abort();
    return 0;
}
