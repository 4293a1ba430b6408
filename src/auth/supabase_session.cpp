/*
 * Turns a session into JSON and back, and keeps that JSON in one file between runs. Saving goes
 * from toJson() through compact text into a QSaveFile; loading goes the other way and ends in
 * fromJson(), whose checks decide whether the content counts as a session. An absent result from
 * load() does not tell a missing file from a damaged one.
 */
#include "auth/supabase_session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tallimor {

bool SupabaseSession::isExpired(const QDateTime& now, int marginSeconds) const
{
    // With the default margin of 10, a token whose expiresAt is 1000 counts as expired from second
    // 990 on.
    return now.toSecsSinceEpoch() + marginSeconds >= expiresAt;
}

QJsonObject SupabaseSession::toJson() const
{
    return QJsonObject{
        {QStringLiteral("access_token"), accessToken},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("expires_at"), expiresAt},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), user.id}, {QStringLiteral("email"), user.email}}},
    };
}

std::optional<SupabaseSession> SupabaseSession::fromJson(const QJsonObject& object)
{
    const QJsonValue access = object.value(QStringLiteral("access_token"));
    const QJsonValue refresh = object.value(QStringLiteral("refresh_token"));
    const QJsonValue expires = object.value(QStringLiteral("expires_at"));
    const QJsonObject user = object.value(QStringLiteral("user")).toObject();
    const QJsonValue id = user.value(QStringLiteral("id"));
    const QJsonValue email = user.value(QStringLiteral("email"));
    if (!access.isString() || !refresh.isString() || !expires.isDouble() || !id.isString()
        || !(email.isString() || email.isUndefined() || email.isNull()))
        return std::nullopt;
    // A missing or null e-mail becomes an empty string here. An expires_at with a fraction cannot
    // be held as an integer and becomes 0, which isExpired() takes as long past.
    SupabaseSession session{access.toString(), refresh.toString(), expires.toInteger(), {id.toString(), email.toString()}};
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || session.user.id.isEmpty())
        return std::nullopt;
    return session;
}

namespace session_file {

std::optional<SupabaseSession> load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return SupabaseSession::fromJson(document.object());
}

bool save(const QString& path, const SupabaseSession& session)
{
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    file.write(QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact));
    // QSaveFile remembers a failed write, so commit() then returns false and the previous file
    // stays in place.
    return file.commit();
}

void remove(const QString& path)
{
    QFile::remove(path);
}

} // namespace session_file
} // namespace tallimor
