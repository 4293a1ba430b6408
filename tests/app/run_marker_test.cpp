// The note of a run that closed unexpectedly, across real processes: the program killed with
// SIGKILL leaves its marker and the next start says so once; a clean end says nothing, and a
// later start on a shop that is running leaves that run's marker alone; an older version's
// marker is said once and goes.
#include "program_home.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using tallimor::ShopInstance;
using tallimor::test::Child;
using tallimor::test::Home;
using tallimor::test::kWithinMs;

namespace {

QString markerOf(const Home& home)
{
    return QFileInfo(home.documents()).path() + QStringLiteral("/data/Tallimor/Tallimor/running-")
           + ShopInstance::serverName(home.shopFile());
}

Child markerWorker(const Home& home)
{
    return Child(home, QStringLiteral(TALLIMOR_RUN_MARKER_WORKER));
}

// One start of the worker to its clean end; answers what it printed.
QByteArray startAndEndCleanly(const Home& home)
{
    Child child = markerWorker(home);
    EXPECT_TRUE(child.printed("note"));
    child.process().closeWriteChannel();
    EXPECT_EQ(child.exitCode(), 0);
    return child.output();
}

TEST(RunMarker, CleanRunsLeaveNoNote)
{
    Home home;
    EXPECT_TRUE(startAndEndCleanly(home).contains("no note"));
    EXPECT_FALSE(QFile::exists(markerOf(home)));
    EXPECT_TRUE(startAndEndCleanly(home).contains("no note"));
}

TEST(RunMarker, KilledProgramIsNotedOnceAtTheNextStart)
{
    Home home;
    {
        Child program = Child::program(home);
        ASSERT_TRUE(program.runsAndMakes(markerOf(home)));
        program.process().kill(); // SIGKILL: nothing of the program runs after it
        ASSERT_TRUE(program.process().waitForFinished(kWithinMs));
    }
    const QByteArray first = startAndEndCleanly(home);
    EXPECT_TRUE(first.contains("note: Tallimor 0.1.4 (Qt ")) << first.constData();
    EXPECT_TRUE(first.contains(" | Started 20")) << first.constData();
    EXPECT_TRUE(startAndEndCleanly(home).contains("no note"));
}

TEST(RunMarker, StaleMarkerOfAnOlderVersionIsNotedOnce)
{
    Home home;
    QFile stale(markerOf(home));
    ASSERT_TRUE(QFileInfo(stale).dir().mkpath(QStringLiteral(".")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray("pid=4242\x01\x02\nversion 0.0.9\n") + QByteArray(10000, 'x'));
    stale.close();
    const QByteArray first = startAndEndCleanly(home);
    EXPECT_TRUE(first.contains("note: pid=4242   | version 0.0.9 | xxx")) << first.constData();
    // What an unknown file holds is cut, not copied whole.
    EXPECT_LT(first.size(), 4000);
    EXPECT_TRUE(startAndEndCleanly(home).contains("no note"));
}

TEST(RunMarker, LaterStartOnARunningShopLeavesItsMarkerAlone)
{
    Home home;
    Child running = Child::program(home);
    ASSERT_TRUE(running.runsAndMakes(home.shopFile()));
    QFile marker(markerOf(home));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    const QByteArray written = marker.readAll();
    marker.close();
    Child later = Child::program(home);
    EXPECT_EQ(later.exitCode(), 0) << later.output().constData();
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), written) << "the later start took the running one's marker for its own";
}

} // namespace
