#include "core/update_check.h"

#include "config.h"
#include "core/network_support.h"
#include "core/vendor_site.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>

namespace tallimor {
namespace {

// A manifest is three short texts; anything much larger is not the vendor's.
constexpr qint64 kMaxManifestBytes = 64 * 1024;

// A text field of the manifest: absent (or null) gives an empty text, another JSON type
// makes the manifest unusable.
std::optional<QString> textField(const QJsonObject& manifest, const QString& key)
{
    const QJsonValue value = manifest.value(key);
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString().trimmed();
}

// A version is printable text: a NUL or another control character means the manifest was
// not written by the vendor's tools, and is not read past.
bool isPrintable(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// An optional sign and ASCII digits only; Qt's own reading would stop at a NUL and
// accept what came before it.
std::optional<int> decimalInteger(const QString& piece)
{
    const qsizetype start = piece.startsWith(u'+') || piece.startsWith(u'-') ? 1 : 0;
    if (piece.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < piece.size(); ++i) {
        if (piece[i] < u'0' || piece[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int number = piece.toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Only a page of the vendor's own site, fetched over TLS, may be offered: a manifest
// changed on its way must not send the owner to someone else's "update". Plain http is
// accepted on the loopback interface, where tests serve their pages.
bool isSafeDownloadUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http"))
        return isLoopbackUrl(url);
    const QUrl vendor(vendorPageUrl(QStringLiteral("/")));
    return scheme == QStringLiteral("https") && url.host().compare(vendor.host(), Qt::CaseInsensitive) == 0;
}

// One run of the check: owns its network manager and ends, by deleting itself, after the
// answer or the first limit that passes.
class UpdateCheck : public QObject {
public:
    explicit UpdateCheck(const UpdateCheckOptions& options)
        : QObject(QCoreApplication::instance()), m_options(options), m_network(new QNetworkAccessManager(this))
    {
        m_promise.start();
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    }

    QFuture<std::optional<AppUpdate>> start()
    {
        QFuture<std::optional<AppUpdate>> future = m_promise.future();
        bypassProxyForLoopback(*m_network, m_options.manifestUrl);
        QNetworkRequest request(m_options.manifestUrl);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        const ExchangeLimits limits{kMaxManifestBytes,
                                    m_options.connectLimit + m_options.responseLimit + m_options.bodyLimit};
        m_reply = sendGuarded(*m_network, request, QByteArrayLiteral("GET"), QByteArray(), limits);
        connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_timer.start(m_options.responseLimit); });
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { m_timer.start(m_options.bodyLimit); });
        connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::readAnswer);
        m_timer.start(m_options.connectLimit);
        return future;
    }

private:
    void readAnswer()
    {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_reply->error() != QNetworkReply::NoError || status != 200) {
            finish(std::nullopt);
            return;
        }
        finish(parseUpdateManifest(m_reply->readAll()));
    }

    void finish(const std::optional<AppUpdate>& update)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        if (m_reply) {
            disconnect(m_reply, nullptr, this, nullptr);
            m_reply->abort();
        }
        m_promise.addResult(update);
        m_promise.finish();
        deleteLater(); // takes the network manager and its connections with it
    }

    UpdateCheckOptions m_options;
    QNetworkAccessManager* m_network; // owned (child)
    QNetworkReply* m_reply = nullptr; // owned by m_network
    QTimer m_timer;
    QPromise<std::optional<AppUpdate>> m_promise;
    bool m_finished = false;
};

} // namespace

QUrl UpdateCheckOptions::updateManifestUrl()
{
    return QUrl(vendorPageUrl(QStringLiteral("/downloads/latest.json")));
}

QFuture<std::optional<AppUpdate>> checkForUpdate(const UpdateCheckOptions& options)
{
    return (new UpdateCheck(options))->start();
}

std::optional<AppUpdate> parseUpdateManifest(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject manifest = document.object();

    const auto version = textField(manifest, QStringLiteral("version"));
    const auto url = textField(manifest, QStringLiteral("url"));
    if (!version || !url || version->isEmpty() || url->isEmpty() || !isPrintable(*version))
        return std::nullopt;
    if (!isNewerVersion(*version) || !isSafeDownloadUrl(*url))
        return std::nullopt;
    const auto notes = textField(manifest, QStringLiteral("notes"));
    if (!notes)
        return std::nullopt;
    return AppUpdate{*version, *url, notes->isEmpty() ? std::nullopt : std::optional<QString>(*notes)};
}

std::array<int, 3> segments(const QString& version)
{
    const QStringList pieces = version.section(u'+', 0, 0).split(u'.');
    std::array<int, 3> numbers{0, 0, 0};
    for (qsizetype i = 0; i < 3 && i < pieces.size(); ++i) {
        numbers[i] = decimalInteger(pieces[i].trimmed()).value_or(0);
    }
    return numbers;
}

bool isNewerVersion(const QString& remote)
{
    return segments(remote) > segments(QString::fromUtf8(config::kAppVersion));
}

} // namespace tallimor
