#pragma once
#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

namespace tallimor {

class Executor;

// Change marks of the revenue: triggers count, per paid day, every payment written, moved or
// removed (and the payments of an invoice whose source changes), whoever writes: this
// connection, an import's, or a second counter on the same file. A reader that kept the
// figures of a closed month knows from its mark whether they still hold.
//
// The file's origin, a random number made with the marks, tells a file whose marks started
// elsewhere (a restored copy is given a new one), where equal counts would say nothing.
namespace revenue_changes {

QStringList createStatements();
QStringList objectNames();

// At every open of a file of this version or older: anything missing or not as this program
// writes it is made again, with a new origin.
void ensure(Executor& executor);
// A restored copy: made again with a new origin, whatever the file brought.
void rebuild(Executor& executor);

struct Marks {
    qint64 origin = 0;
    QList<qint64> months; // the changes counted in each month, from the first asked

    bool operator==(const Marks&) const = default;
};

// The marks of `count` months from `firstMonth` (a first day), or nothing when the file's
// marks cannot be relied on (a file of a newer program, or one altered elsewhere).
std::optional<Marks> read(Executor& executor, const QDate& firstMonth, int count);

} // namespace revenue_changes
} // namespace tallimor
