#pragma once
// Runs one of the built tools to its end (header-only: the folder builds *_test.cpp files
// only). The tools' paths come from the build; a tool that is not there fails the test.
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tallimor::test {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline ::testing::AssertionResult toolBuilt(const QString& path)
{
    if (QFileInfo(path).isExecutable())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.toStdString() << " is not built";
}

// Waits at most `timeoutMs` for the tool; one that has not finished by then is killed and
// answers exit code -1.
inline ToolRun runTool(const QString& path, const QStringList& arguments, int timeoutMs,
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    ToolRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not finish in time: ") + QString::fromUtf8(process.readAllStandardError());
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace tallimor::test
