#pragma once
// A home folder of a test's own and the real program (or a worker) started in it, for the
// tests that run Tallimor as a person would start it.
#include "app/shop_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tallimor::test {

constexpr int kWithinMs = 60000; // a start of a debug build on a loaded machine

// A home folder whose documents folder holds one shop, "Documents/Tallimor/tallimor.db".
class Home {
public:
    Home()
    {
        EXPECT_TRUE(m_dir.isValid());
        const QString home = m_dir.path();
        for (const char* sub : {"config", "data", "cache", "runtime", "Documents"})
            QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile dirs(home + QStringLiteral("/config/user-dirs.dirs"));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), home);
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The shop folder exists before the first start, as the program makes it.
        QDir().mkpath(shopFolder());
    }
    // A socket a killed run left behind goes with the folder.
    ~Home() { QLocalServer::removeServer(ShopInstance::serverName(shopFile())); }

    QString documents() const { return m_dir.filePath(QStringLiteral("Documents")); }
    QString shopFolder() const { return documents() + QStringLiteral("/Tallimor"); }
    QString shopFile() const { return shopFolder() + QStringLiteral("/tallimor.db"); }
    QString lockFile() const { return shopFolder() + QStringLiteral("/tallimor.lock"); }
    const QProcessEnvironment& environment() const { return m_env; }
    // A start from a terminal with no display at all.
    void withoutDisplay()
    {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            m_env.remove(QLatin1String(name));
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

// A started child and all it has printed. Killed and waited for when it goes.
class Child {
public:
    Child(const Home& home, const QString& program, const QStringList& arguments = {})
    {
        m_process.setProcessEnvironment(home.environment());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWithinMs);
        }
    }

    static Child worker(const Home& home, const QStringList& arguments = {})
    {
        return Child(home, QStringLiteral(TALLIMOR_INSTANCE_WORKER), arguments);
    }
    static Child program(const Home& home, const QStringList& arguments = {})
    {
        return Child(home, QStringLiteral(TALLIMOR_PROGRAM), arguments);
    }

    Child(Child&&) = delete;

    // Waits until a printed line holds `text`, or the child ends without printing it.
    ::testing::AssertionResult printed(const QByteArray& text)
    {
        const QDeadlineTimer deadline(kWithinMs);
        for (;;) {
            m_output += m_process.readAll();
            if (m_output.contains(text))
                return ::testing::AssertionSuccess();
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return ::testing::AssertionFailure() << "no \"" << text.constData() << "\" in: " << m_output.constData();
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        }
    }

    // Waits for the child to end on its own and answers its exit code (-1: it crashed or ran on).
    int exitCode()
    {
        if (!m_process.waitForFinished(kWithinMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_output += m_process.readAll();
        return m_process.exitCode();
    }

    // Waits until `path` exists while the child runs on.
    ::testing::AssertionResult runsAndMakes(const QString& path)
    {
        const QDeadlineTimer deadline(kWithinMs);
        while (!QFile::exists(path)) {
            // Waiting on the child's end: it must not come before the file.
            if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(25) || deadline.hasExpired())
                return ::testing::AssertionFailure() << path.toStdString() << " never appeared; the child printed: "
                                                     << QByteArray(m_output + m_process.readAll()).constData();
        }
        if (m_process.state() != QProcess::Running)
            return ::testing::AssertionFailure() << "the child ended";
        return ::testing::AssertionSuccess();
    }

    QProcess& process() { return m_process; }
    QByteArray output() const { return m_output; }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace tallimor::test
