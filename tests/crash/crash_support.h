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

// Starts the worker with `arguments` and kills it at a random moment up to `longestMs` after
// it printed "ready"; `output` gets all it printed. With `aim`, the kill comes instead as soon
// as `aim` holds (checked without pause, for windows of microseconds; at most `longestMs`
// later when it never does).
inline void runUntilKilled(const QString& worker, const QStringList& arguments, QRandomGenerator& random, QByteArray& output,
                           int longestMs = 300, const std::function<bool()>& aim = {})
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
        while (!aim() && !deadline.hasExpired()) {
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
