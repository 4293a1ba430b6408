// One window per shop, with real processes: the program itself and tallimor_instance_worker,
// each on a home folder of the test's own (HOME and the XDG folders, so QStandardPaths finds
// the documents folder there), as a second start, a run that was killed, another documents
// folder and two starts at once would meet.
#include "app/shop_instance.h"
#include "program_home.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace tallimor;
using tallimor::test::Child;
using tallimor::test::Home;
using tallimor::test::kWithinMs;

namespace {

// Counts the times a file is opened (inotify), as a later start reads a held lock's owner.
class OpenCount {
public:
    explicit OpenCount(const QString& path)
        : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
        , m_watch(m_fd < 0 ? -1 : inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN))
    {
    }
    ~OpenCount()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_watch >= 0; }

    // Waits until the file has been opened `times` times since the watch began.
    bool reaches(int times)
    {
        const QDeadlineTimer deadline(kWithinMs);
        while (m_opened < times && !deadline.hasExpired()) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0)
                continue;
            alignas(inotify_event) char events[4096];
            const ssize_t length = ::read(m_fd, events, sizeof events);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                m_opened += (event->mask & IN_OPEN) != 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_opened >= times;
    }

private:
    int m_fd;
    int m_watch;
    int m_opened = 0;
};

bool shopFileMade(const Home& home)
{
    return QFile::exists(home.shopFile()) || QFile::exists(home.shopFile() + QStringLiteral("-wal"));
}

class ShopInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* path : {TALLIMOR_INSTANCE_WORKER, TALLIMOR_PROGRAM})
            ASSERT_TRUE(QFileInfo(QString::fromUtf8(path)).isExecutable()) << path << " is missing";
    }
};

} // namespace

// The second start asks the first window to come forward and ends with 0, without opening
// the shop's file: the first (the worker) never makes one, and none appears.
TEST_F(ShopInstanceTest, ASecondStartOnTheSameShopBringsTheFirstWindowForwardAndEnds)
{
    const Home home;
    Child first = Child::worker(home);
    ASSERT_TRUE(first.printed("ours"));
    // A window open for an hour still has its shop.
    QFile lock(home.lockFile());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();

    Child second = Child::program(home);
    EXPECT_EQ(second.exitCode(), 0) << second.output().constData();
    EXPECT_TRUE(first.printed("forward"));
    EXPECT_FALSE(first.output().contains("still minimized"));
    EXPECT_FALSE(shopFileMade(home)) << "the second start opened the shop";
}

// A run killed with SIGKILL leaves its lock file and socket; the next start takes both over,
// runs on the shop, and is the one a later start then brings forward.
TEST_F(ShopInstanceTest, TheLockOfAKilledRunIsTakenOver)
{
    const Home home;
    {
        Child killed = Child::worker(home);
        ASSERT_TRUE(killed.printed("ours"));
        killed.process().kill();
        ASSERT_TRUE(killed.process().waitForFinished(kWithinMs));
        ASSERT_EQ(killed.process().exitStatus(), QProcess::CrashExit);
    }
    ASSERT_TRUE(QFile::exists(home.lockFile())) << "the killed run left its lock";

    Child next = Child::program(home);
    ASSERT_TRUE(next.runsAndMakes(home.shopFile()));
    Child later = Child::worker(home);
    EXPECT_TRUE(later.printed("raised"));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_EQ(next.process().state(), QProcess::Running);
}

// The demo shop lives in a documents folder of its own: a start there runs beside a run on
// the real shop and leaves that one alone.
TEST_F(ShopInstanceTest, AStartOnAnotherDocumentsFolderRunsBesideTheFirst)
{
    const Home real;
    const Home demo;
    Child first = Child::worker(real);
    ASSERT_TRUE(first.printed("ours"));

    Child beside = Child::program(demo);
    ASSERT_TRUE(beside.runsAndMakes(demo.shopFile()));
    Child later = Child::worker(demo);
    EXPECT_TRUE(later.printed("raised")) << "the demo run answers for its own shop";
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_EQ(first.process().state(), QProcess::Running);
    EXPECT_FALSE(QByteArray(first.output() + first.process().readAll()).contains("forward"))
        << "the real shop's window was not asked";
    EXPECT_FALSE(shopFileMade(real));
}

// A run that holds the shop but never answers (still opening a large file, or hung) keeps a
// later start off the shop all the same: after its wait, it says so and opens nothing.
TEST_F(ShopInstanceTest, ALaterStartThatGetsNoAnswerSaysSoAndOpensNothing)
{
    const Home home;
    Child deaf = Child::worker(home, {QStringLiteral("--deaf")});
    ASSERT_TRUE(deaf.printed("ours"));

    Child later = Child::program(home);
    EXPECT_TRUE(later.printed("Tallimor is already open on this shop, but its window did not come forward."));
    EXPECT_FALSE(shopFileMade(home));
    EXPECT_EQ(later.process().state(), QProcess::Running) << "the message waits for the owner";
}

// A run that has the shop but does not listen yet (still starting, or closing): the later
// start keeps trying rather than giving up, and once that run lets the shop go it takes
// the shop and runs. The test holds the lock itself, as such a run would.
TEST_F(ShopInstanceTest, ALaterStartKeepsTryingWhileTheRunThatHasTheShopDoesNotListen)
{
    const Home home;
    QLockFile held(home.lockFile());
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0));
    OpenCount reads(home.lockFile());
    ASSERT_TRUE(reads.watching());

    Child later = Child::program(home);
    ASSERT_TRUE(later.process().waitForStarted(kWithinMs));
    // One look at the lock opens it once or twice: these are several tries.
    ASSERT_TRUE(reads.reaches(6)) << later.output().constData();
    EXPECT_EQ(later.process().state(), QProcess::Running);
    EXPECT_FALSE(shopFileMade(home));
    held.unlock();
    EXPECT_TRUE(later.runsAndMakes(home.shopFile()));
}

// Two starts at the same moment: exactly one gets the shop and the other brings it forward,
// whichever of them is first to the lock, and however far the first has got with listening.
TEST_F(ShopInstanceTest, TwoStartsAtOnceMakeOneWindow)
{
    const Home home;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        Child a = Child::worker(home, {QStringLiteral("--wait-for-go")});
        Child b = Child::worker(home, {QStringLiteral("--wait-for-go")});
        ASSERT_TRUE(a.process().waitForStarted(kWithinMs) && b.process().waitForStarted(kWithinMs));
        a.process().write("go\n");
        b.process().write("go\n");
        ASSERT_TRUE(a.printed("\n") && b.printed("\n"));
        const bool aHolds = a.output().startsWith("ours");
        Child& holder = aHolds ? a : b;
        Child& raiser = aHolds ? b : a;
        ASSERT_TRUE(holder.output().startsWith("ours")) << holder.output().constData();
        EXPECT_TRUE(raiser.output().startsWith("raised")) << raiser.output().constData();
        EXPECT_EQ(raiser.exitCode(), 0);
        EXPECT_TRUE(holder.printed("forward"));
        // Its input ends: it closes as a window is closed, and gives the shop up.
        holder.process().closeWriteChannel();
        EXPECT_EQ(holder.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(home.lockFile()));
    }
}
