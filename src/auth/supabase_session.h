#pragma once
#include <QString>
#include <optional>

class QDateTime;
class QJsonObject;

namespace tallimor {

// The signed-in user as the sign-in service knows it.
struct SupabaseUser {
    QString id;
    QString email; // may be empty
};

// What the client keeps of a sign-in: the token pair, when the access token expires, and
// the user. Secrets: never print, log or show it.
struct SupabaseSession {
    QString accessToken;
    QString refreshToken;
    qint64 expiresAt = 0; // seconds since the epoch
    SupabaseUser user;

    // True when the access token has expired or will within `marginSeconds` of `now`, so a
    // request never leaves with a token that dies on the way.
    bool isExpired(const QDateTime& now, int marginSeconds = 10) const;

    QJsonObject toJson() const;
    // Absent when a field is missing or of the wrong type.
    static std::optional<SupabaseSession> fromJson(const QJsonObject& object);
};

// The session file between runs. It is readable by its owner only: the permissions are
// set on the temporary file before any content is written, then the file is moved into
// place in one step (QSaveFile), so no reader ever sees a partial or world-readable file.
namespace session_file {
// Absent when there is no file or it cannot be read as a session.
std::optional<SupabaseSession> load(const QString& path);
bool save(const QString& path, const SupabaseSession& session);
void remove(const QString& path);
} // namespace session_file

} // namespace tallimor
