#pragma once
// Fixtures of the account tests: clients with their own session files and short limits,
// and the real local account service on a free port.
#include "auth/supabase_client.h"
#include "support/account_service_process.h"
#include "support/future_wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sys/stat.h>

QT_BEGIN_NAMESPACE
// Readable failure messages for QString comparisons.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tallimor::test {

inline mode_t fileMode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

class ClientFixture : public ::testing::Test {
protected:
    QString sessionPath() const { return m_dir.filePath(QStringLiteral("config/account-session.json")); }

    SupabaseClient::Options clientOptions(const QUrl& baseUrl) const
    {
        using namespace std::chrono_literals;
        SupabaseClient::Options options;
        options.baseUrl = baseUrl;
        options.publishableKey = AccountServiceProcess::kKey;
        options.sessionFilePath = sessionPath();
        // Roomy: a test that needs a limit to pass makes the service hang, so the limit
        // is the only thing that can end the request; every other request must get its
        // answer also on a loaded machine.
        options.tableReadLimit = m_tableReadLimit;
        options.authRequestLimit = 10000ms;
        return options;
    }

    // A session an earlier run left in the session file, for user "u1".
    void leaveSession(qint64 expiresAt) const
    {
        ASSERT_TRUE(session_file::save(sessionPath(), SupabaseSession{QStringLiteral("old-access"), QStringLiteral("old-refresh"),
                                                                       expiresAt,
                                                                       SupabaseUser{QStringLiteral("u1"), QStringLiteral("a@b.test")}}));
    }

    std::unique_ptr<SupabaseClient> makeClient(const SupabaseClient::Options& options) const
    {
        return std::make_unique<SupabaseClient>(options);
    }
    std::unique_ptr<SupabaseClient> makeClient(const QUrl& baseUrl) const { return makeClient(clientOptions(baseUrl)); }

    QTemporaryDir m_dir;
    std::chrono::milliseconds m_tableReadLimit{5000};
};

class ServiceFixture : public ClientFixture {
protected:
    void SetUp() override
    {
        if (const auto missing = AccountServiceProcess::missingReason())
            FAIL() << missing->toStdString();
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        m_client = makeClient(m_service.baseUrl());
    }

    SupabaseSession signIn(SupabaseClient& client, const AccountServiceProcess::Account& account)
    {
        auto future = client.signInWithPassword(account.email, account.password);
        EXPECT_TRUE(waitForFuture(future));
        return future.result();
    }

    // Another client that starts from `session`, as if an earlier run had left it behind.
    std::unique_ptr<SupabaseClient> clientRestoredFrom(const SupabaseSession& session)
    {
        SupabaseClient::Options options = clientOptions(m_service.baseUrl());
        options.sessionFilePath = m_dir.filePath(QStringLiteral("restored-%1/account-session.json").arg(++m_restored));
        EXPECT_TRUE(session_file::save(options.sessionFilePath, session));
        return makeClient(options);
    }

    AccountServiceProcess m_service;
    std::unique_ptr<SupabaseClient> m_client;
    int m_restored = 0;
};

} // namespace tallimor::test
