#pragma once
#include <QList>
#include <variant>

namespace tallimor {

// The steps that turn the rows a list holds into the rows read again from one of them, in
// the order a model announces them to its views. Rows are counted as they stand when the
// step is taken.
struct RemoveRows {
    int first = 0;
    int last = 0;
    bool operator==(const RemoveRows&) const = default;
};
// `destination` as QAbstractItemModel::beginMoveRows takes it: the row it goes before,
// counted before the move.
struct MoveRow {
    int from = 0;
    int destination = 0;
    bool operator==(const MoveRow&) const = default;
};
// Rows read `firstRead` onwards, new to the list, go in at `row`.
struct InsertRows {
    int row = 0;
    int firstRead = 0;
    int count = 0;
    bool operator==(const InsertRows&) const = default;
};
// The held row is the read one again; its content may have changed.
struct UpdateRow {
    int row = 0;
    int read = 0;
    bool operator==(const UpdateRow&) const = default;
};
using MergeStep = std::variant<RemoveRows, MoveRow, InsertRows, UpdateRow>;

struct MergePlan {
    QList<MergeStep> steps;
    // Where the rows read stand once the steps are taken, one after another.
    int firstRead = 0;
};

// What a read of rows again from `start` asks for. `heldRowOf[i]` is the row holding the
// record of row i read, or -1 for a record not held. The rows held from `start` up to the
// last one read again are replaced: rows gone are removed, rows read that are held above
// `start` are taken out and put back in their new place, only the rows that left their
// order move (the fewest moves), new rows are inserted in runs. Unless `keepsTail` (and the
// read did not reach the end) the rows held after the ones read go too.
MergePlan planMerge(int heldCount, const QList<int>& heldRowOf, int start, bool keepsTail, bool reachedEnd);

} // namespace tallimor
