// The session file as it could be found on disk (truncated, edited, another program's):
// read through the real loader, and a session it accepts reads back the same once saved.
#include "auth/supabase_session.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("session.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const std::optional<tallimor::SupabaseSession> session = tallimor::session_file::load(path);
    if (!session)
        return 0;
    if (session->accessToken.isEmpty() || session->refreshToken.isEmpty() || session->user.id.isEmpty())
        std::abort();
    // What save writes, read back in memory: the disk round trip would only add fsyncs.
    const QByteArray saved = QJsonDocument(session->toJson()).toJson(QJsonDocument::Compact);
    const std::optional<tallimor::SupabaseSession> again =
        tallimor::SupabaseSession::fromJson(QJsonDocument::fromJson(saved).object());
    if (!again || again->accessToken != session->accessToken || again->refreshToken != session->refreshToken
        || again->expiresAt != session->expiresAt || again->user.id != session->user.id
        || again->user.email != session->user.email)
        std::abort();
    return 0;
}
