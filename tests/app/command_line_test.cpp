// The program's command line, run as a person runs it from a terminal: the real binary, in a
// home folder of the test's own, with no display.
#include "program_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

using tallimor::test::Child;
using tallimor::test::Home;
using tallimor::test::kWithinMs;

namespace {

struct Answer {
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

Answer run(const Home& home, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(home.environment());
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(TALLIMOR_PROGRAM), arguments);
    Answer answer;
    if (!process.waitForFinished(kWithinMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return answer;
    }
    answer.ms = clock.elapsed();
    answer.exitCode = process.exitCode();
    answer.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    answer.err = QString::fromLocal8Bit(process.readAllStandardError());
    return answer;
}

// Nothing of the shop may come into being for an answer on the terminal.
bool shopTouched(const Home& home)
{
    return !QDir(home.shopFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty();
}

struct AnswerCase {
    const char* name;
    QStringList arguments;
    const char* printed;
};

class AnswersWithoutWindow : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswersWithoutWindow, ExitsAtOnceWithoutDisplayOrShop)
{
    Home home;
    home.withoutDisplay();
    const Answer answer = run(home, GetParam().arguments);
    ASSERT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains(QLatin1String(GetParam().printed))) << answer.out.toStdString();
    EXPECT_TRUE(answer.err.isEmpty()) << answer.err.toStdString();
    EXPECT_FALSE(shopTouched(home));
    // A debug build on a loaded machine; the answer itself takes a few milliseconds.
    EXPECT_LT(answer.ms, 5000);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, AnswersWithoutWindow,
    ::testing::Values(AnswerCase{"version", {QStringLiteral("--version")}, "Tallimor 0.1.4\n"},
                      AnswerCase{"shortVersion", {QStringLiteral("-v")}, "Tallimor 0.1.4\n"},
                      AnswerCase{"help", {QStringLiteral("--help")}, "Usage: "},
                      AnswerCase{"shortHelp", {QStringLiteral("-h")}, "-v, --version"},
                      AnswerCase{"helpAll", {QStringLiteral("--help-all")}, "  -platform <value>\n"},
                      // Qt's own options beside an answer do not stop it.
                      AnswerCase{"versionWithQtOption",
                                 {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")},
                                 "Tallimor 0.1.4\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpNamesTheProgramAndHidesQtOptions)
{
    Home home;
    home.withoutDisplay();
    const Answer answer = run(home, {QStringLiteral("--help")});
    ASSERT_EQ(answer.exitCode, 0);
    EXPECT_TRUE(answer.out.contains(QLatin1String("rental and sales business"))) << answer.out.toStdString();
    EXPECT_FALSE(answer.out.contains(QLatin1String("-platform"))) << answer.out.toStdString();
}

struct RefusedCase {
    const char* name;
    QStringList arguments;
    const char* said;
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, IsAnErrorWithTheUsage)
{
    Home home;
    home.withoutDisplay();
    const Answer answer = run(home, GetParam().arguments);
    EXPECT_EQ(answer.exitCode, 2);
    EXPECT_TRUE(answer.err.contains(QLatin1String(GetParam().said))) << answer.err.toStdString();
    EXPECT_TRUE(answer.err.contains(QLatin1String("Usage: "))) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.isEmpty());
    EXPECT_FALSE(shopTouched(home));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedCommandLine,
    ::testing::Values(RefusedCase{"unknownLong", {QStringLiteral("--frobnicate")}, "Unknown option 'frobnicate'"},
                      RefusedCase{"unknownShort", {QStringLiteral("-x")}, "Unknown option 'x'"},
                      RefusedCase{"argument", {QStringLiteral("shop.db")}, "Unexpected argument 'shop.db'"},
                      RefusedCase{"qtOptionWithoutValue", {QStringLiteral("-platform")}, "Missing value after '-platform'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt reads its own options after the program's parser let them through: the platform named on
// the command line is the one the window starts on, where there is no display at all.
TEST(CommandLine, QtOptionsStillReachTheToolkit)
{
    Home home;
    home.withoutDisplay();
    Child program = Child::program(
        home, {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"), QStringLiteral("Fusion")});
    EXPECT_TRUE(program.runsAndMakes(home.lockFile()));
}

} // namespace
