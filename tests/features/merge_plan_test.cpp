/*
 * Checks planMerge, which turns the rows a list holds into the rows just read through remove,
 * move, insert and update steps. The planner sees only counts and row numbers, so the tests keep
 * the ids themselves, translate them with heldRowsOf and replay the plan on a list of strings with
 * applied. One test compares the exact steps for chosen cases. The other builds random reads and
 * compares the final list with one worked out independently.
 */
#include "features/kit/merge_plan.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace tallimor {
namespace {

// Rows as letters: "abc" holds rows a, b and c.
QStringList rowsOf(const char* letters)
{
    QStringList rows;
    for (const char* letter = letters; *letter; ++letter)
        rows << QString(QLatin1Char(*letter));
    return rows;
}

std::string text(const QStringList& rows) { return rows.join(QLatin1Char(',')).toStdString(); }

// For each row read, gives its index among the rows held, or -1 if it is new: held "ad" and read
// "abcd" give 0, -1, -1, 1. Ids must be unique, as indexOf finds just the first.
QList<int> heldRowsOf(const QStringList& held, const QStringList& read)
{
    QList<int> rows;
    for (const QString& id : read)
        rows << int(held.indexOf(id));
    return rows;
}

// Takes the plan's steps on `held` as a model would, checking each against the rows as they
// stand (what QAbstractItemModel's begin… calls would refuse); `described` receives them.
QStringList applied(QStringList held, const QStringList& read, const MergePlan& plan, QStringList& described)
{
    // Each step's row numbers refer to the list as the steps before it left it, so the order
    // cannot be changed.
    for (const MergeStep& step : plan.steps) {
        if (const auto* removal = std::get_if<RemoveRows>(&step)) {
            EXPECT_TRUE(0 <= removal->first && removal->first <= removal->last && removal->last < held.size());
            described << QStringLiteral("remove %1-%2").arg(removal->first).arg(removal->last);
            // Both ends are included, so "remove 2-5" takes four rows.
            held.remove(removal->first, removal->last - removal->first + 1);
        } else if (const auto* move = std::get_if<MoveRow>(&step)) {
            // The destination is the row to land in front of, counted while the moving row is
            // still in place. Both from and from + 1 would leave it where it is, so they are
            // refused.
            EXPECT_TRUE(0 <= move->from && move->from < held.size() && 0 <= move->destination
                        && move->destination <= held.size() && move->destination != move->from
                        && move->destination != move->from + 1);
            described << QStringLiteral("move %1 before %2").arg(move->from).arg(move->destination);
            // QList::move wants the final index, which is one less when the row moves down: "move
            // 0 before 2" on "ab" becomes move(0, 1) and gives "ba".
            held.move(move->from, move->from < move->destination ? move->destination - 1 : move->destination);
        } else if (const auto* insertion = std::get_if<InsertRows>(&step)) {
            EXPECT_TRUE(0 <= insertion->row && insertion->row <= held.size() && insertion->count > 0);
            described << QStringLiteral("insert %1 at %2").arg(insertion->count).arg(insertion->row);
            for (int k = 0; k < insertion->count; ++k)
                held.insert(insertion->row + k, read[insertion->firstRead + k]);
        } else if (const auto* update = std::get_if<UpdateRow>(&step)) {
            // An update refreshes a row already in its final place, so the ids must match by the
            // time it runs.
            EXPECT_EQ(held.value(update->row).toStdString(), read.value(update->read).toStdString());
            described << QStringLiteral("update %1").arg(update->row);
        }
    }
    // plan.firstRead can be smaller than the start asked for. With "abcdef" held and "daef" read
    // from 3, row a leaves its place above, so the read rows begin at 2.
    EXPECT_EQ(text(held.mid(plan.firstRead, read.size())), text(read));
    return held;
}

TEST(MergePlan, TurnsTheRowsHeldIntoTheRowsReadWithTheFewestSteps)
{
    const struct {
        const char* what;
        const char* held;
        const char* read;
        // The held row at which the read began. Rows above it stay unless they turn up in the
        // read.
        int start;
        // Asks to leave the rows after the last one read again, but reachedEnd overrides it, since
        // nothing can follow the end of the data.
        bool keepsTail;
        bool reachedEnd;
        // Expected steps in order: removals from the bottom up, so that the numbers of earlier
        // runs stay valid, then moves, then inserts and updates from the top down. Inserted rows
        // get no update: "ad" to "abcd" updates just rows 0 and 3.
        QStringList steps;
        const char* after;
    } cases[] = {
        {"read again unchanged", "abc", "abc", 0, false, true, {"update 0", "update 1", "update 2"}, "abc"},
        {"a row gone", "abcd", "abd", 0, false, true, {"remove 2-2", "update 0", "update 1", "update 2"}, "abd"},
        {"rows gone in two runs, the later first", "abcdef", "ad", 0, false, true,
         {"remove 4-5", "remove 1-2", "update 0", "update 1"}, "ad"},
        {"new rows in one run", "ad", "abcd", 0, false, true, {"update 0", "insert 2 at 1", "update 3"}, "abcd"},
        {"the last row to the front is one move", "abcde", "eabcd", 0, false, true,
         {"move 4 before 0", "update 0", "update 1", "update 2", "update 3", "update 4"}, "eabcd"},
        {"a swap is one move", "ab", "ba", 0, false, true, {"move 0 before 2", "update 0", "update 1"}, "ba"},
        {"reversed is all but one moved", "abcd", "dcba", 0, false, true,
         {"move 2 before 4", "move 1 before 4", "move 0 before 4", "update 0", "update 1", "update 2", "update 3"},
         "dcba"},
        {"a read of nothing empties the list", "abc", "", 0, false, true, {"remove 0-2"}, ""},
        {"what is held after the read goes", "abcdef", "ab", 0, false, false,
         {"remove 2-5", "update 0", "update 1"}, "ab"},
        {"a window deep in the list", "abcdef", "cXdf", 2, false, true,
         {"remove 4-4", "update 2", "insert 1 at 3", "update 4", "update 5"}, "abcXdf"},
        {"a row held above the window is put in its new place", "abcdef", "daef", 3, false, true,
         {"remove 0-0", "update 2", "insert 1 at 3", "update 4", "update 5"}, "bcdaef"},
        {"kept tail: the rows after the last read stay", "abcdef", "bc", 1, true, false,
         {"update 1", "update 2"}, "abcdef"},
        {"kept tail: a row gone between the ones read", "abcdef", "bd", 1, true, false,
         {"remove 2-2", "update 1", "update 2"}, "abdef"},
        {"kept tail, but the read reached the end", "abcdef", "e", 4, true, true, {"remove 5-5", "update 4"}, "abcde"},
        {"a start past the rows held appends", "abc", "xy", 5, false, true, {"insert 2 at 3"}, "abcxy"},
    };
    for (const auto& c : cases) {
        const QStringList held = rowsOf(c.held);
        const QStringList read = rowsOf(c.read);
        const MergePlan plan = planMerge(int(held.size()), heldRowsOf(held, read), c.start, c.keepsTail, c.reachedEnd);
        QStringList described;
        EXPECT_EQ(text(applied(held, read, plan, described)), text(rowsOf(c.after))) << c.what;
        // Must follow the check above, whose call to applied fills the descriptions.
        EXPECT_EQ(text(described), text(c.steps)) << c.what;
    }
}

TEST(MergePlan, AnyReadLeavesTheRowsBeforeTheReadOnesAndKeepsTheTailOnlyWhenAsked)
{
    // A fixed seed, so a failing round comes up again on the next run.
    QRandomGenerator random(29);
    for (int round = 0; round < 500; ++round) {
        const int heldCount = random.bounded(12);
        QStringList held;
        for (int i = 0; i < heldCount; ++i)
            held << QStringLiteral("h%1").arg(i);
        QStringList read;
        for (const QString& id : held) {
            // Keeps about two of three held rows; up to three new ones join them below.
            if (random.bounded(3) > 0)
                read << id;
        }
        for (int i = random.bounded(4); i > 0; --i)
            read << QStringLiteral("n%1").arg(i);
        // Shuffles the read, so that held rows also come back in another order and need moves.
        for (qsizetype i = read.size() - 1; i > 0; --i)
            read.swapItemsAt(i, random.bounded(int(i) + 1));
        // Reaches from 0 to one past the row count, so appending beyond the end is tried too.
        const int start = random.bounded(heldCount + 2);
        const bool keepsTail = random.bounded(2) == 1;
        const bool reachedEnd = random.bounded(2) == 1;

        // Before the read: the rows above `start` not read again. After it, when the tail is
        // kept: the rows after the last one read again.
        const int from = std::min(start, heldCount);
        int end = heldCount;
        if (keepsTail && !reachedEnd) {
            end = from;
            // Finds the end of the stretch the read replaces. With "abcdef" held and "bd" read
            // from 1, d at row 3 makes it 4: c is dropped and "ef" stays. If no row from the start
            // on was read again, the whole stretch stays after the read.
            for (int row = from; row < heldCount; ++row) {
                if (read.contains(held[row]))
                    end = row + 1;
            }
        }
        QStringList expected;
        // A row above the start that was read again is left out here, or it would appear twice.
        for (int row = 0; row < from; ++row) {
            if (!read.contains(held[row]))
                expected << held[row];
        }
        expected << read;
        if (keepsTail && !reachedEnd)
            expected << held.mid(end);

        const MergePlan plan = planMerge(heldCount, heldRowsOf(held, read), start, keepsTail, reachedEnd);
        QStringList described;
        // Stops at the first failing round and prints its input, which can then be added to the
        // cases above.
        ASSERT_EQ(text(applied(held, read, plan, described)), text(expected))
            << "held " << text(held) << " read " << text(read) << " from "
            << start << (keepsTail ? " keeping the tail" : "") << (reachedEnd ? " to the end" : "");
    }
}

} // namespace
} // namespace tallimor
