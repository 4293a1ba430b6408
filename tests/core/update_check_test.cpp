/*
 * Tests the update check from its version comparison up to whole HTTP exchanges with a local
 * scripted server. Manifests are first rewritten to name this build's vendor site, then either
 * parsed directly or served to checkForUpdate, which delivers an optional AppUpdate through a
 * future. Refused manifests, timeouts and failed connections all end as an empty optional, so the
 * network tests use request counts and elapsed time to tell why nothing came back. The time limits
 * are shortened to 300 ms each, which the timing bounds rely on.
 */
#include "config.h"
#include "core/update_check.h"
#include "core/vendor_site.h"
#include "support/future_wait.h"
#include "support/scripted_http_server.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tallimor {
namespace {

using test::ScriptedHttpServer;
using test::waitForFuture;

// Manifests below are written against a stand-in host; as served they name this build's
// vendor site, the only host an update may be offered from.
QByteArray onVendorSite(QByteArray manifest)
{
    return manifest.replace("https://tallimor.test", vendorPageUrl(QString()).toUtf8());
}

// segments is the expected reading as three numbers, where a missing or unreadable piece counts as
// 0. newer is the expected answer against the built-in version.
struct VersionRow {
    QString manifestVersion;
    std::array<int, 3> segments;
    bool newer;
};

class VersionTableTest : public ::testing::TestWithParam<VersionRow> {};

TEST_P(VersionTableTest, ComparesWithTheBuiltInVersion)
{
    // Raising kAppVersion means rewriting the rows: once the program itself is 0.1.5, the first
    // row no longer describes a newer version.
    ASSERT_STREQ(config::kAppVersion, "0.1.4") << "the table is written against 0.1.4";
    const VersionRow& row = GetParam();
    EXPECT_EQ(segments(row.manifestVersion), row.segments);
    // Pieces compare as numbers, so 0.1.10 is newer than 0.1.4 although it sorts before it as
    // text. A suffix after + does not count, so 0.1.4+2 is the same version.
    EXPECT_EQ(isNewerVersion(row.manifestVersion), row.newer);
}

// The lengths 10 and 6 passed to fromUtf8 keep the embedded zero character, which would otherwise
// end the text and leave a valid 0.1.5. 99999999999 does not fit a 32-bit int, so that piece reads
// as 0 and the version is not newer.
INSTANTIATE_TEST_SUITE_P(Rows, VersionTableTest,
                         ::testing::Values(VersionRow{QStringLiteral("0.1.5"), {0, 1, 5}, true},
                                           VersionRow{QStringLiteral("0.2"), {0, 2, 0}, true},
                                           VersionRow{QStringLiteral("1.0.0+7"), {1, 0, 0}, true},
                                           VersionRow{QStringLiteral("0.1.10"), {0, 1, 10}, true},
                                           VersionRow{QStringLiteral("0.1.4"), {0, 1, 4}, false},
                                           VersionRow{QStringLiteral("0.1.4+2"), {0, 1, 4}, false},
                                           VersionRow{QStringLiteral("0.1.3"), {0, 1, 3}, false},
                                           VersionRow{QStringLiteral("0.1"), {0, 1, 0}, false},
                                           VersionRow{QStringLiteral("0.1.x"), {0, 1, 0}, false},
                                           VersionRow{QStringLiteral("0.2.0-beta"), {0, 2, 0}, true},
                                           // Pieces are trimmed; a fourth piece is ignored.
                                           VersionRow{QStringLiteral(" 0 . 1 . 5 "), {0, 1, 5}, true},
                                           VersionRow{QStringLiteral("0.1.4.9"), {0, 1, 4}, false},
                                           // Only an optional sign and ASCII digits make a number.
                                           VersionRow{QString::fromUtf8("0.1.5\0more", 10), {0, 1, 0}, false},
                                           VersionRow{QString::fromUtf8("0.1.5\0", 6), {0, 1, 0}, false},
                                           VersionRow{QStringLiteral("0.1.\u0665"), {0, 1, 0}, false},
                                           VersionRow{QStringLiteral("0.1.99999999999"), {0, 1, 0}, false}));

// A control character anywhere in the version is a malformed manifest, even where the
// numbers before it would be newer.
TEST(ParseUpdateManifest, VersionWithAControlCharacterMeansNoUpdate)
{
    const QByteArray bodies[] = {
        R"({"version":"0.1.5\u0000more","url":"https://tallimor.test/download/"})",
        R"({"version":"0.2.0\u0000","url":"https://tallimor.test/download/"})",
        R"({"version":"0.2.0\u0007","url":"https://tallimor.test/download/"})",
        R"({"version":"0.2\u0000.0","url":"https://tallimor.test/download/"})",
    };
    for (const QByteArray& body : bodies)
        EXPECT_FALSE(parseUpdateManifest(onVendorSite(body)).has_value()) << body.constData();
    // The same manifest without the control character is an update.
    EXPECT_TRUE(parseUpdateManifest(onVendorSite(R"({"version":"0.2.0","url":"https://tallimor.test/download/"})")).has_value());
}

TEST(UpdateManifestUrl, IsTheVendorSitesLatestJson)
{
    const QUrl url = UpdateCheckOptions::updateManifestUrl();
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    // Only the end of the path is compared, so the vendor site may itself sit below some path.
    EXPECT_TRUE(url.path().endsWith(QStringLiteral("/downloads/latest.json"))) << url.toString().toStdString();
}

// Each phase gets 300 ms, 900 ms together. The lower bound in the response limit test and the
// request range in the redirect chain test are chosen for these values, so change them together.
UpdateCheckOptions shortLimits(const QUrl& manifestUrl)
{
    UpdateCheckOptions options;
    options.manifestUrl = manifestUrl;
    options.connectLimit = 300ms;
    options.responseLimit = 300ms;
    options.bodyLimit = 300ms;
    return options;
}

// Runs one check to its end and hands back its result. The ten seconds are far above the 900 ms
// that the limits allow in total, so the wait fails only if the check does not end by itself.
// Exactly one request is expected even when the check fails, which rules out retries; exchanges
// with redirects therefore call checkForUpdate directly.
std::optional<AppUpdate> checkAgainst(ScriptedHttpServer& server)
{
    auto future = checkForUpdate(shortLimits(server.url(QStringLiteral("/downloads/latest.json"))));
    EXPECT_TRUE(waitForFuture(future, 10000));
    EXPECT_EQ(server.requestCount(), 1);
    return future.result();
}

// One served reply and the update it should yield. name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct ManifestCase {
    const char* name;
    int status;
    QByteArray body;
    std::optional<AppUpdate> expected;
};

class ManifestTest : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestTest, YieldsTheUpdateOrNone)
{
    const ManifestCase& c = GetParam();
    ScriptedHttpServer server;
    server.setReply({c.status, onVendorSite(c.body)});
    const auto update = checkAgainst(server);

    // This has to stop the test on a mismatch, because the comparisons below dereference update,
    // which would be empty if an expected update did not come.
    ASSERT_EQ(update.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_EQ(update->version, c.expected->version);
        EXPECT_EQ(update->url, c.expected->url);
        EXPECT_EQ(update->notes, c.expected->notes);
    }
    // The space after the path is the separator in the HTTP request line, so this also shows that
    // no query was added to the address.
    EXPECT_TRUE(server.requests().first().startsWith("GET /downloads/latest.json "));
}

// Built by a call of its own, so it also checks that the rewritten manifests lead to the address
// vendorPageUrl gives for this path.
const QString kDownload = vendorPageUrl(QStringLiteral("/download/"));

// Values are trimmed, and blank or null notes become no notes, while notes of another type reject
// the whole manifest. The 304 and 404 rows carry a good manifest, so the status alone decides.
// Oversized adds 1 MiB of spaces inside the object, which is still valid JSON, so only its size
// can rule it out. ScriptUrl needs the j delimiter because its text contains a parenthesis
// followed by a quote, which would end a plain raw string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestTest,
    ::testing::Values(
        ManifestCase{"NewerWithNotes", 200, R"({"version":" 0.2.0 ","url":" https://tallimor.test/download/ ","notes":" Faster. "})",
                     AppUpdate{QStringLiteral("0.2.0"), kDownload, QStringLiteral("Faster.")}},
        ManifestCase{"NotesOnlySpaces", 200, R"({"version":"0.1.5","url":"https://tallimor.test/download/","notes":"   "})",
                     AppUpdate{QStringLiteral("0.1.5"), kDownload, std::nullopt}},
        ManifestCase{"NotesNull", 200, R"({"version":"0.1.5","url":"https://tallimor.test/download/","notes":null})",
                     AppUpdate{QStringLiteral("0.1.5"), kDownload, std::nullopt}},
        ManifestCase{"LoopbackHttpUrl", 200, R"({"version":"0.1.5","url":"http://127.0.0.1:8080/get"})",
                     AppUpdate{QStringLiteral("0.1.5"), QStringLiteral("http://127.0.0.1:8080/get"), std::nullopt}},
        ManifestCase{"SameVersion", 200, R"({"version":"0.1.4","url":"https://tallimor.test/download/"})", std::nullopt},
        ManifestCase{"UrlOnlySpaces", 200, R"({"version":"0.2.0","url":"   "})", std::nullopt},
        ManifestCase{"UrlMissing", 200, R"({"version":"0.2.0"})", std::nullopt},
        ManifestCase{"VersionIsANumber", 200, R"({"version":1.0,"url":"https://tallimor.test/download/"})", std::nullopt},
        ManifestCase{"NotesIsANumber", 200, R"({"version":"0.2.0","url":"https://tallimor.test/download/","notes":3})", std::nullopt},
        // Another https host, one that merely starts like the vendor's, and one hidden
        // behind a user name: none is the vendor's site.
        ManifestCase{"OtherHttpsHost", 200, R"({"version":"0.2.0","url":"https://downloads.example.com/tallimor/"})", std::nullopt},
        ManifestCase{"LookalikeHost", 200, R"({"version":"0.2.0","url":"https://tallimor.test.example.com/download/"})", std::nullopt},
        ManifestCase{"HostAfterUserName", 200, R"({"version":"0.2.0","url":"https://tallimor.test@example.com/download/"})", std::nullopt},
        // A manifest is a few hundred bytes; one padded past any sensible size is not read.
        ManifestCase{"Oversized", 200,
                     R"({"version":"0.2.0","url":"https://tallimor.test/download/")" + QByteArray(1 << 20, ' ') + "}",
                     std::nullopt},
        ManifestCase{"PlainHttpUrl", 200, R"({"version":"0.2.0","url":"http://tallimor.test/download/"})", std::nullopt},
        ManifestCase{"ScriptUrl", 200, R"j({"version":"0.2.0","url":"javascript:alert(1)"})j", std::nullopt},
        ManifestCase{"FileUrl", 200, R"({"version":"0.2.0","url":"file:///etc/passwd"})", std::nullopt},
        ManifestCase{"NotModified", 304, R"({"version":"0.2.0","url":"https://tallimor.test/download/"})", std::nullopt},
        ManifestCase{"NotFound", 404, R"({"version":"0.2.0","url":"https://tallimor.test/download/"})", std::nullopt},
        ManifestCase{"NotAnObject", 200, R"(["0.2.0","https://tallimor.test/download/"])", std::nullopt},
        ManifestCase{"MalformedJson", 200, R"({"version":"0.2.0",)", std::nullopt},
        ManifestCase{"MalformedUtf8", 200, "{\"version\":\"0.2.0\",\"url\":\"https://tallimor.test/d\",\"notes\":\"\xff\xfe\"}",
                     std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Read in full, this is a valid update, so an empty result in the tests below comes from the
// exchange and not from the manifest.
const QByteArray kNewerManifest = onVendorSite(R"({"version":"0.2.0","url":"https://tallimor.test/download/"})");

TEST(CheckForUpdate, ServerThatNeverAnswersEndsAtTheResponseLimit)
{
    ScriptedHttpServer server;
    server.setReply({200, kNewerManifest, ScriptedHttpServer::Behaviour::NeverAnswer});
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(checkAgainst(server));
    // The lower bound shows that the check waited for its 300 ms limit instead of failing at once,
    // with 50 ms of slack. The upper bound leaves room for a loaded machine.
    EXPECT_GE(elapsed.elapsed(), 250);
    EXPECT_LT(elapsed.elapsed(), 3000);
}

TEST(CheckForUpdate, BodyThatStopsHalfwayEndsAtTheBodyLimit)
{
    ScriptedHttpServer server;
    server.setReply({200, kNewerManifest, ScriptedHttpServer::Behaviour::StallBody});
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(checkAgainst(server));
    EXPECT_LT(elapsed.elapsed(), 3000);
}

TEST(CheckForUpdate, RedirectIsFollowedOnlyWithinTheManifestsServer)
{
    ScriptedHttpServer elsewhere; // another port: another origin
    elsewhere.setReply({200, kNewerManifest});
    ScriptedHttpServer server;
    // The target would deliver a valid update, so an empty result together with no request there
    // means that the redirect itself was refused.
    server.setReply({302, QByteArray(), ScriptedHttpServer::Behaviour::Answer,
                     elsewhere.url(QStringLiteral("/downloads/latest.json")).toEncoded()});
    auto away = checkForUpdate(shortLimits(server.url(QStringLiteral("/downloads/latest.json"))));
    ASSERT_TRUE(waitForFuture(away, 10000));
    EXPECT_FALSE(away.result());
    EXPECT_EQ(elsewhere.requestCount(), 0) << "nothing is asked of the other server";

    // A move within the same server is still followed.
    ScriptedHttpServer moving;
    // The replies are used in order: the first request gets the redirect, the second the manifest.
    // The target is a bare path, which resolves against the server that sent it.
    moving.setReplies({{302, QByteArray(), ScriptedHttpServer::Behaviour::Answer, "/downloads/moved.json"},
                       {200, kNewerManifest}});
    auto moved = checkForUpdate(shortLimits(moving.url(QStringLiteral("/downloads/latest.json"))));
    ASSERT_TRUE(waitForFuture(moved, 10000));
    ASSERT_TRUE(moved.result());
    EXPECT_EQ(moved.result()->version, QStringLiteral("0.2.0"));
    ASSERT_EQ(moving.requestCount(), 2);
    EXPECT_TRUE(moving.requests().last().startsWith("GET /downloads/moved.json "));
}

TEST(CheckForUpdate, RedirectChainEndsAtTheSumOfTheLimits)
{
    // Every hop answers well within each phase limit, so only a limit on the whole
    // exchange ends the chain before Qt's cap of 50 hops (five seconds here).
    ScriptedHttpServer server;
    // Each hop takes 100 ms, well under the 300 ms of a phase, so 900 ms in total leaves room for
    // about nine requests, inside the range of 2 to 19 accepted below. Sixty replies are more than
    // Qt would follow, so the script does not run out first.
    QList<ScriptedHttpServer::Reply> hops;
    for (int hop = 1; hop <= 60; ++hop)
        hops.append({302, QByteArray(), ScriptedHttpServer::Behaviour::Answer, "/downloads/hop-" + QByteArray::number(hop), 100ms});
    server.setReplies(hops);
    QElapsedTimer elapsed;
    elapsed.start();
    auto future = checkForUpdate(shortLimits(server.url(QStringLiteral("/downloads/latest.json"))));
    // Longer than the five seconds that Qt's own cap would take, so a missing overall limit shows
    // up in the elapsed time below and not as a future that never finished.
    ASSERT_TRUE(waitForFuture(future, 15000));
    EXPECT_FALSE(future.result());
    EXPECT_LT(elapsed.elapsed(), 2500) << "the three 300 ms limits together";
    EXPECT_GE(server.requestCount(), 2) << "the chain was followed";
    EXPECT_LT(server.requestCount(), 20);
}

TEST(CheckForUpdate, RefusedConnectionYieldsNone)
{
    // A failed connection has to arrive as an ordinary empty result, since an exception stored in
    // the future would be thrown by result().
    auto future = checkForUpdate(shortLimits(
        QUrl(QStringLiteral("http://127.0.0.1:%1/downloads/latest.json").arg(ScriptedHttpServer::closedPort()))));
    ASSERT_TRUE(waitForFuture(future, 10000));
    EXPECT_FALSE(future.result());
}

} // namespace
} // namespace tallimor
