/*
 * Runs the account service as a child process for tests and talks to it on the loopback address.
 * start() writes a seed file with three accounts, launches the program and waits for the line that
 * reports its port; baseUrl() and setSimulation() then use that port. The temporary directory and
 * the port belong to the object and outlast stop(), so a later start() uses the same database file
 * and asks for the same port. All waiting blocks the caller and needs no running event loop.
 */
#include "support/account_service_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

namespace tallimor::test {

// Goes into the seed as the publishable key, so clients under test must present the same value the
// service was given.
const QString AccountServiceProcess::kKey = QStringLiteral("test-publishable-key");
const AccountServiceProcess::Account AccountServiceProcess::kOwner{
    QStringLiteral("5f0c2b1e-8a4d-4c7b-9e21-6d3a0f9b8c14"), QStringLiteral("owner@tallimor.test"), QStringLiteral("correct horse")};
const AccountServiceProcess::Account AccountServiceProcess::kUnconfirmed{
    QStringLiteral("a1e3c5d7-2b4f-4a6c-8e0d-9f1b3c5d7e9a"), QStringLiteral("unconfirmed@tallimor.test"), QStringLiteral("waiting-1")};
const AccountServiceProcess::Account AccountServiceProcess::kNoProfile{
    QStringLiteral("0b9d7f5e-3c1a-4e8b-a6d4-2f0e8c6a4b2d"), QStringLiteral("bare@tallimor.test"), QStringLiteral("bare-password")};

namespace {

// Leaves out the profile; a caller that wants one adds it, and kNoProfile is seeded exactly as
// returned here.
QJsonObject seedAccount(const AccountServiceProcess::Account& account, bool confirmed)
{
    return QJsonObject{{QStringLiteral("id"), account.id},
                       {QStringLiteral("email"), account.email},
                       {QStringLiteral("password"), account.password},
                       {QStringLiteral("email_confirmed"), confirmed}};
}

QByteArray testSeed()
{
    QJsonObject owner = seedAccount(AccountServiceProcess::kOwner, true);
    // The tax rate has a fraction and the invoice terms are an explicit JSON null, so code that
    // reads this profile meets both cases.
    owner.insert(QStringLiteral("profile"), QJsonObject{
        {QStringLiteral("email"), AccountServiceProcess::kOwner.email},
        {QStringLiteral("display_name"), QStringLiteral("Olive Owner")},
        {QStringLiteral("business_name"), QStringLiteral("Olive's Rentals")},
        {QStringLiteral("business_address"), QStringLiteral("1 Main Street")},
        {QStringLiteral("business_phone"), QStringLiteral("555-0100")},
        {QStringLiteral("business_email"), QStringLiteral("shop@tallimor.test")},
        {QStringLiteral("tax_rate_bps"), 825.9},
        {QStringLiteral("invoice_prefix"), QStringLiteral("OR-")},
        {QStringLiteral("invoice_terms"), QJsonValue()},
    });
    QJsonObject unconfirmed = seedAccount(AccountServiceProcess::kUnconfirmed, false);
    const QJsonObject root{
        {QStringLiteral("publishable_key"), AccountServiceProcess::kKey},
        {QStringLiteral("accounts"), QJsonArray{owner, unconfirmed, seedAccount(AccountServiceProcess::kNoProfile, true)}},
    };
    return QJsonDocument(root).toJson();
}

} // namespace

AccountServiceProcess::AccountServiceProcess() = default;

// Stops the child so that it does not outlive the test object.
AccountServiceProcess::~AccountServiceProcess()
{
    stop();
}

QString AccountServiceProcess::executablePath()
{
    // The environment variable wins when it is set and not empty; otherwise the program is looked
    // for relative to the directory of the test executable.
    const QString overridden = qEnvironmentVariable("TALLIMOR_ACCOUNT_SERVICE_BIN");
    if (!overridden.isEmpty())
        return overridden;
    return QFileInfo(QCoreApplication::applicationDirPath()
                     + QStringLiteral("/../tools/account-service/tallimor-account-service"))
        .absoluteFilePath();
}

// nullopt means the program can be started; otherwise the text tells the reader what to build or
// set.
std::optional<QString> AccountServiceProcess::missingReason()
{
    const QString path = executablePath();
    if (QFileInfo(path).isExecutable())
        return std::nullopt;
    return QStringLiteral("tallimor-account-service is not built (looked for %1); build the target "
                          "tallimor-account-service or set TALLIMOR_ACCOUNT_SERVICE_BIN").arg(path);
}

QString AccountServiceProcess::databasePath() const
{
    return m_dir.filePath(QStringLiteral("account-service.db"));
}

QUrl AccountServiceProcess::baseUrl() const
{
    // Until a start() has succeeded the port is 0, so the address is usable only after that.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

bool AccountServiceProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

bool AccountServiceProcess::start(const QStringList& extraArguments)
{
    // Calling start() on a running service therefore restarts it.
    stop();
    const QString seedPath = m_dir.filePath(QStringLiteral("seed.json"));
    QFile seed(seedPath);
    if (!seed.open(QIODevice::WriteOnly) || seed.write(testSeed()) < 0) {
        m_error = QStringLiteral("cannot write the seed file");
        return false;
    }
    seed.close();

    m_process = std::make_unique<QProcess>();
    // The port is read from standard output. Keeping error output apart stops log text from mixing
    // with that line and leaves it available for the failure message.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(executablePath(), QStringList{
        QStringLiteral("--database"), databasePath(),
        QStringLiteral("--seed"), seedPath,
        QStringLiteral("--port"), QString::number(m_port), // 0 the first time: any free port
        QStringLiteral("--pbkdf2-iterations"), QStringLiteral("1000"), // keeps tests fast
    } + extraArguments);
    // This only shows that the program was launched; it may not be listening yet.
    if (!m_process->waitForStarted(10000)) {
        m_error = m_process->errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Ends when a whole line has arrived, the process has exited or 20 seconds have passed. The
    // short waits let the other conditions be checked again about every 200 ms.
    while (!m_process->canReadLine() && m_process->state() == QProcess::Running && clock.elapsed() < 20000)
        m_process->waitForReadyRead(200);
    const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
    const auto match = QRegularExpression(QStringLiteral("^listening 127\\.0\\.0\\.1:(\\d+)$")).match(line);
    if (!match.hasMatch()) {
        // The error output has to be read before stop(), which destroys the process object.
        m_error = QStringLiteral("the service did not report its port: %1 %2")
                      .arg(line, QString::fromUtf8(m_process->readAllStandardError()));
        stop();
        return false;
    }
    // Kept for the next start(), so a restarted service is asked for the address clients already
    // have.
    m_port = match.captured(1).toUShort();
    return true;
}

// Asks the process to end and kills it if it is still there after 5 seconds. Does nothing when no
// process was created, so repeated calls are harmless.
void AccountServiceProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

// Changes the delay and hang settings of the running service by a hand-written HTTP request.
// Returns true only for a 200 answer; a failed connection or no answer gives false.
bool AccountServiceProcess::setSimulation(int delayMs, bool hang, const QString& hangPath)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    if (!socket.waitForConnected(5000))
        return false;
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("delay_ms"), delayMs},
                                                      {QStringLiteral("hang"), hang},
                                                      {QStringLiteral("hang_path"), hangPath}})
                                .toJson(QJsonDocument::Compact);
    // Content-Length counts bytes, which is why the size is taken from the encoded body and not
    // from a QString.
    socket.write("POST /_control/simulation HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                 "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    QByteArray answer;
    // Reads up to the blank line that ends the headers, since only the status line matters. The 5
    // seconds apply to each wait, not to the whole answer.
    while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer.startsWith("HTTP/1.1 200");
}

} // namespace tallimor::test
