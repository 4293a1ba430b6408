#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <optional>

class QProcess;

namespace tallimor::test {

// The built tallimor-account-service, started for one test on a free loopback port with a
// temporary database and the test seed below, and stopped when this object goes.
//
// The executable is found next to the test binaries: <build>/tests/<test binary> →
// <build>/tools/account-service/tallimor-account-service. TALLIMOR_ACCOUNT_SERVICE_BIN
// overrides that path. A test that needs the service fails when missingReason() answers
// something: a suite that silently skips it would pass without testing anything.
class AccountServiceProcess {
public:
    struct Account {
        QString id;
        QString email;
        QString password;
    };
    static const QString kKey;          // the publishable key the service expects
    static const Account kOwner;        // confirmed, with a full profile row
    static const Account kUnconfirmed;  // e-mail not confirmed
    static const Account kNoProfile;    // confirmed, no `accounts` row

    AccountServiceProcess();
    ~AccountServiceProcess();
    AccountServiceProcess(const AccountServiceProcess&) = delete;
    AccountServiceProcess& operator=(const AccountServiceProcess&) = delete;

    static QString executablePath();
    // Why the service cannot be used here (executable missing), or none.
    static std::optional<QString> missingReason();

    // Starts (or, after stop(), restarts on the same port and database) the service.
    // False, with errorString(), when it did not come up.
    bool start(const QStringList& extraArguments = {});
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    QUrl baseUrl() const;
    QString databasePath() const;
    QString errorString() const { return m_error; }

    // Sets the simulation switches through the service's control endpoint (blocking; test
    // code only). With `hangPath`, only requests under that path hang. False when the
    // service did not confirm.
    bool setSimulation(int delayMs, bool hang, const QString& hangPath = QString());

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace tallimor::test
