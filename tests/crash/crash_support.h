#pragma once
// What the crash tests share: how many kills, the worker's output, killing it, and what a
// backups folder holds besides whole backups.
#include "backups/backup_folder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>

namespace tallimor::crash {

// 8 kills by default; more with TALLIMOR_CRASH_KILLS=<n> or --kills=<n>.
inline int killCount()
{
    for (const QString& arg : QCoreApplication::arguments()) {
        if (arg.startsWith(QStringLiteral("--kills=")))
            return arg.mid(8).toInt();
    }
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("TALLIMOR_CRASH_KILLS", &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : 8;
}

// The complete lines of a worker's output; a line cut short by the kill is left out.
inline QStringList completeLines(const QByteArray& output)
{
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    lines.removeLast(); // empty after a final newline, else the cut line
    return lines;
}

// Whether every thread of process `pid` stands stopped (or the process is gone).
inline bool allThreadsStopped(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // the thread ended
        const QByteArray line = stat.readAll();
        const qsizetype name = line.lastIndexOf(')');
        const char state = name >= 0 && name + 2 < line.size() ? line.at(name + 2) : '?';
        if (state != 'T' && state != 't')
            return false;
    }
    return true;
}

// Starts the worker with `arguments` and kills it at a random moment up to `longestMs` after
// it printed "ready"; `output` gets all it printed. With `aim`, the kill comes instead as soon
// as `aim` holds (checked without pause, for windows of microseconds; at most `longestMs`
// later when it never does). With `landed` too, the worker is stopped when `aim` holds and
// killed only if `landed` holds while it stands still; otherwise it goes on and `aim` is asked
// again, since a loaded machine may run the worker past a window of microseconds between the
// aim and the kill.
inline void runUntilKilled(const QString& worker, const QStringList& arguments, QRandomGenerator& random, QByteArray& output,
                           int longestMs = 300, const std::function<bool()>& aim = {}, const std::function<bool()>& landed = {})
{
    QProcess process;
    process.start(worker, arguments);
    ASSERT_TRUE(process.waitForStarted(60000)) << process.errorString().toStdString();
    // The moment is counted from the worker being ready, not from a start that a loaded
    // machine may stretch past every moment chosen.
    while (!output.startsWith("ready\n")) {
        ASSERT_TRUE(process.waitForReadyRead(60000))
            << "the worker never got ready: " << process.readAllStandardError().toStdString();
        output += process.readAllStandardOutput();
    }
    if (aim) {
        QDeadlineTimer deadline(longestMs);
        for (;;) {
            while (!aim() && !deadline.hasExpired()) {
            }
            if (!landed || deadline.hasExpired())
                break;
            const qint64 pid = process.processId();
            ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
            const QDeadlineTimer stopping(60000);
            while (!allThreadsStopped(pid)) {
                ASSERT_FALSE(stopping.hasExpired()) << "the worker did not stop";
            }
            if (landed())
                break;
            ASSERT_EQ(::kill(pid_t(pid), SIGCONT), 0);
        }
    } else {
        QThread::msleep(5 + random.bounded(longestMs - 4));
    }
    process.kill();
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitStatus(), QProcess::CrashExit)
        << "the worker stopped on its own: " << process.readAllStandardError().toStdString();
    output += process.readAllStandardOutput();
}

// Everything in the backups folder that is not part of a whole backup.
inline QStringList notWholeBackups(const QString& folder)
{
    QStringList whole;
    for (const BackupEntry& entry : listBackups(folder))
        whole << entry.databasePath << entry.filesPath;
    QStringList others;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!whole.contains(info.filePath()))
            others << info.fileName();
    }
    return others;
}

} // namespace tallimor::crash
