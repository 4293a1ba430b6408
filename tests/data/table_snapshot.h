#pragma once
#include "data/executor.h"

#include <QStringList>
#include <string>

namespace tallimor::test {

// Every row of every table as text, one line per row, table by table in rowid order: two
// snapshots are equal exactly when nothing was written in between.
inline std::string tableSnapshot(Executor& db)
{
    QStringList lines;
    for (const Row& table : db.rawQuery(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                                       "AND name NOT LIKE 'sqlite_%' ORDER BY name"))) {
        const QString name = table.value(QStringLiteral("name")).toString();
        // A table without rowid (the search index keeps one) comes in its key's order.
        const bool withoutRowid = table.value(QStringLiteral("sql")).toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
        for (const Row& row : db.rawQuery(QStringLiteral("SELECT * FROM ") + name + (withoutRowid ? QString() : QStringLiteral(" ORDER BY rowid")))) {
            QStringList cells;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                cells << it.key() + QLatin1Char('=') + (it.value().isNull() ? QStringLiteral("NULL") : it.value().toString());
            cells.sort(); // a hash has no column order
            lines << name + QStringLiteral(": ") + cells.join(QStringLiteral(", "));
        }
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace tallimor::test
