#include "app/shop_instance.h"

#include "core/file_store.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QWidget>
#include <QtDebug>

namespace tallimor {
namespace {

const QByteArray kRaise = QByteArrayLiteral("raise");
const QByteArray kRaised = QByteArrayLiteral("raised");
// Between two tries while the run that has the lock is not listening yet.
constexpr int kRetryAfterMs = 100;

QString lockFilePath(const QString& shopFile)
{
    const QFileInfo file(shopFile);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".lock"));
}

// Asks the run listening at `name` to bring its window forward; true once it said it did.
bool askToRaise(const QString& name, const QDeadlineTimer& deadline)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(kRaise + '\n');
    while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    return socket.canReadLine() && socket.readLine().trimmed() == kRaised;
}

} // namespace

ShopInstance::ShopInstance(const QString& shopFile, QObject* parent) : QObject(parent), m_shopFile(shopFile) {}

ShopInstance::~ShopInstance() = default;

std::unique_ptr<ShopInstance> ShopInstance::forStartupShop()
{
    QString shopFile;
    try {
        shopFile = databaseFilePath();
    } catch (const FileStoreError&) {
        // Start-up meets the same failure and shows it.
    }
    return std::make_unique<ShopInstance>(shopFile);
}

QString ShopInstance::serverName(const QString& shopFile)
{
    const QFileInfo file(shopFile);
    QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty()) {
        // A shop not made yet: its folder is there, the file not.
        const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
        canonical = (folder.isEmpty() ? file.absolutePath() : folder) + QLatin1Char('/') + file.fileName();
    }
    const QByteArray digest = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("tallimor-") + QString::fromLatin1(digest.left(32));
}

ShopInstance::Claim ShopInstance::claim()
{
    if (m_shopFile.isEmpty() || m_lock)
        return Claim::Ours;
    m_lock = std::make_unique<QLockFile>(lockFilePath(m_shopFile));
    // A window stays open for days: only a run that is gone leaves a lock to take over.
    m_lock->setStaleLockTime(0);
    const QString name = serverName(m_shopFile);
    const QDeadlineTimer deadline(kAnswerWithinMs);
    for (int wait = 0;; wait = kRetryAfterMs) {
        if (m_lock->tryLock(wait)) {
            listen();
            return Claim::Ours;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            // A folder that cannot be written to holds no shop either; start-up says why.
            qWarning().noquote() << QStringLiteral("No lock on %1: error %2").arg(m_lock->fileName()).arg(m_lock->error());
            m_lock.reset();
            m_shopFile.clear();
            return Claim::Ours;
        }
        if (askToRaise(name, deadline))
            return Claim::Raised;
        // The run that has the lock may not listen yet, or may have just ended.
        if (deadline.hasExpired())
            return Claim::Unanswered;
    }
}

bool ShopInstance::listen()
{
    m_server = new QLocalServer(this);
    // For the owner alone. With access options, Qt binds the socket beside its place and
    // renames it there, which also replaces a socket left by a run that died.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName(m_shopFile))) {
        qWarning().noquote() << QStringLiteral("Later starts cannot reach this window: %1").arg(m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &ShopInstance::answer);
    return true;
}

void ShopInstance::answer()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine().trimmed() == kRaise) {
                bringForward();
                socket->write(kRaised + '\n');
            }
            socket->disconnectFromServer(); // after the answer is written
        });
    }
}

void ShopInstance::setWindow(QWidget* window)
{
    m_window = window;
}

void ShopInstance::bringForward()
{
    if (!m_window)
        return;
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    Q_EMIT broughtForward();
}

int ShopInstance::leave(Claim claim)
{
    if (claim != Claim::Unanswered)
        return 0;
    const QString text = QStringLiteral("Tallimor is already open on this shop, but its window did not come forward. "
                                        "Switch to it, or close it and start Tallimor again.");
    qWarning().noquote() << text;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tallimor"), text, QMessageBox::Ok);
    box.exec();
    return 1;
}

} // namespace tallimor
