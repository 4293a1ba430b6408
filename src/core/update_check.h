#pragma once
#include <QFuture>
#include <QString>
#include <QUrl>
#include <array>
#include <chrono>
#include <optional>

class QByteArray;

namespace tallimor {

// A newer version offered by the vendor's update manifest.
struct AppUpdate {
    QString version;
    QString url;                  // the download page: https (http only on the loopback interface)
    std::optional<QString> notes; // trimmed; absent when empty
};

struct UpdateCheckOptions {
    QUrl manifestUrl = updateManifestUrl();
    // Connection opened (request sent), response started, body read; their sum also bounds
    // the whole exchange, redirects included.
    std::chrono::milliseconds connectLimit{5000};
    std::chrono::milliseconds responseLimit{5000};
    std::chrono::milliseconds bodyLimit{5000};

    // The vendor site of config.h + "/downloads/latest.json".
    static QUrl updateManifestUrl();
};

// Asks the vendor's manifest whether a newer version exists. Never fails: every network,
// status, format or time-limit problem, a redirect to another server, a body larger than a
// manifest can be, and a version that is not newer, yield none. The
// request has its own network manager, closed (with its connections) when the check ends.
QFuture<std::optional<AppUpdate>> checkForUpdate(const UpdateCheckOptions& options = {});

// Reads a manifest body (UTF-8 JSON object with "version", "url", "notes"); none unless it
// offers a newer version with a download URL on the vendor site's host over https.
std::optional<AppUpdate> parseUpdateManifest(const QByteArray& body);

// The first three dotted numbers of `version` before any "+"; a missing or non-numeric
// piece counts as 0.
std::array<int, 3> segments(const QString& version);

// Whether `remote` is newer than the built-in version.
bool isNewerVersion(const QString& remote);

} // namespace tallimor
