/*
 * Counts revenue changes per paid day inside the database, through SQLite triggers on payments and
 * invoices, and adds the counts up by month for a reader. The expected tables and triggers are
 * built as text here, and that same text serves both to create them and to check what the file
 * holds. ensure repairs a file that differs by calling rebuild, while read makes the same check
 * but changes nothing and answers nullopt. A count says how often a day was touched, not how much
 * money moved.
 */
#include "data/revenue_changes.h"

#include "data/app_database.h"
#include "data/executor.h"

#include <QHash>
#include <QRandomGenerator>

namespace tallimor::revenue_changes {
namespace {

const QString kChanges = QStringLiteral("revenue_changes");
const QString kOrigin = QStringLiteral("revenue_changes_origin");

// A day's count goes up by one. The key is the paid date's first ten characters: whatever
// text a payment holds, a month's range of paid dates takes exactly the keys in that range.
QString countDay(const QString& row)
{
    return QStringLiteral("INSERT INTO %1(day, changes) VALUES (substr(%2.paid_at, 1, 10), 1) "
                          "ON CONFLICT(day) DO UPDATE SET changes = changes + 1; ")
        .arg(kChanges, row);
}

// Every day an invoice's payments fall on: what they count as follows its source.
QString countInvoiceDays(const QString& ids)
{
    // Adds one for each payment, so an invoice with three payments on one day raises that day by
    // 3. The WHERE also keeps SQLite from parsing ON CONFLICT as the ON of a join.
    return QStringLiteral("INSERT INTO %1(day, changes) SELECT substr(paid_at, 1, 10), 1 FROM payments "
                          "WHERE invoice_id IN (%2) ON CONFLICT(day) DO UPDATE SET changes = changes + 1; ")
        .arg(kChanges, ids);
}

struct Trigger {
    QString name;
    QString statement;
};

const QList<Trigger>& triggers()
{
    static const QList<Trigger> all = [] {
        const auto make = [](const QString& name, const QString& when, const QString& body) {
            return Trigger{name, QStringLiteral("CREATE TRIGGER %1 %2 BEGIN %3END").arg(name, when, body)};
        };
        // An update counts both the old and the new row: a payment moved from 2024-01-31 to
        // 2024-02-01 marks both months, and a changed amount on an unmoved day adds 2. For an
        // invoice whose id stays the same, IN sees one id twice and still counts each payment
        // once.
        return QList<Trigger>{
            make(QStringLiteral("payments_revenue_insert"), QStringLiteral("AFTER INSERT ON payments"),
                 countDay(QStringLiteral("new"))),
            make(QStringLiteral("payments_revenue_update"),
                 QStringLiteral("AFTER UPDATE OF invoice_id, amount_cents, paid_at, is_refund ON payments"),
                 countDay(QStringLiteral("old")) + countDay(QStringLiteral("new"))),
            make(QStringLiteral("payments_revenue_delete"), QStringLiteral("AFTER DELETE ON payments"),
                 countDay(QStringLiteral("old"))),
            // With foreign keys on, an invoice comes and goes with no payment of its own; where
            // they were off, a payment can outlive its invoice and count as a rental's.
            make(QStringLiteral("invoices_revenue_insert"), QStringLiteral("AFTER INSERT ON invoices"),
                 countInvoiceDays(QStringLiteral("new.id"))),
            make(QStringLiteral("invoices_revenue_update"), QStringLiteral("AFTER UPDATE OF id, source ON invoices"),
                 countInvoiceDays(QStringLiteral("old.id, new.id"))),
            make(QStringLiteral("invoices_revenue_delete"), QStringLiteral("AFTER DELETE ON invoices"),
                 countInvoiceDays(QStringLiteral("old.id"))),
        };
    }();
    return all;
}

QString tableStatement()
{
    return QStringLiteral("CREATE TABLE %1 (day TEXT PRIMARY KEY, changes INTEGER NOT NULL) WITHOUT ROWID").arg(kChanges);
}

QString originStatement() { return QStringLiteral("CREATE TABLE %1 (stamp INTEGER NOT NULL)").arg(kOrigin); }

// Every object as this program writes it, with its one origin row.
bool isIntact(Executor& executor)
{
    // Names and statements are paired by position below, so objectNames and createStatements must
    // keep the same order: changes table, origin table, then the triggers.
    const QStringList names = objectNames();
    const QStringList statements = createStatements();
    QStringList marks;
    QVariantList args;
    for (const QString& name : names) {
        marks << QStringLiteral("?");
        args << name;
    }
    QHash<QString, QString> found;
    executor.forEachResult(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE name IN (%1)").arg(marks.join(QStringLiteral(", "))), args,
        [&](const ResultRow& row) { found.insert(row.text(0), row.text(1)); });
    // SQLite keeps the text of a CREATE statement, so this compares character by character. Even a
    // changed space in a statement above makes existing files differ, and the next ensure resets
    // their counts. A missing object gives a null string, which differs too.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (found.value(names[i]) != statements[i])
            return false;
    }
    // Asked only after the loop has shown that the origin table exists.
    const Rows origins = executor.rawQuery(QStringLiteral("SELECT count(*) AS n FROM %1").arg(kOrigin));
    return !origins.isEmpty() && origins.first().value(QStringLiteral("n")).toInt() == 1;
}

bool followsThisProgram(Executor& executor)
{
    const Rows version = executor.rawQuery(QStringLiteral("PRAGMA user_version"));
    return !version.isEmpty() && version.first().value(QStringLiteral("user_version")).toInt() <= AppDatabase::kSchemaVersion;
}

} // namespace

QStringList createStatements()
{
    QStringList statements{tableStatement(), originStatement()};
    for (const Trigger& trigger : triggers())
        statements << trigger.statement;
    return statements;
}

QStringList objectNames()
{
    QStringList names{kChanges, kOrigin};
    for (const Trigger& trigger : triggers())
        names << trigger.name;
    return names;
}

void ensure(Executor& executor)
{
    if (!isIntact(executor))
        rebuild(executor);
}

void rebuild(Executor& executor)
{
    // The triggers hang on payments and invoices, so dropping the two tables below would leave
    // them in place, and their plain CREATE would then fail on the existing name.
    for (const Trigger& trigger : triggers())
        executor.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger.name));
    executor.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kChanges));
    executor.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kOrigin));
    for (const QString& statement : createStatements())
        executor.execute(statement);
    // The shift clears the top bit, so the number fits a signed 64-bit integer and is never
    // negative.
    const auto origin = qint64(QRandomGenerator::system()->generate64() >> 1);
    executor.execute(QStringLiteral("INSERT INTO %1(stamp) VALUES (?)").arg(kOrigin), {origin});
}

std::optional<Marks> read(Executor& executor, const QDate& firstMonth, int count)
{
    if (!followsThisProgram(executor) || !isIntact(executor))
        return std::nullopt;
    Marks marks;
    // first() needs a row here: isIntact has just found exactly one.
    marks.origin = executor.rawQuery(QStringLiteral("SELECT stamp FROM %1").arg(kOrigin)).first().value(QStringLiteral("stamp")).toLongLong();
    marks.months = QList<qint64>(count, 0);
    // One start more than there are months: for 3 months from 2024-01-01 the last is 2024-04-01,
    // the excluded end. ISO dates sort as text in calendar order, so strings are enough for the
    // comparisons.
    QStringList starts;
    for (int i = 0; i <= count; ++i)
        starts << firstMonth.addMonths(i).toString(Qt::ISODate);
    // Rows come in day order, so the month only moves forward. With those 3 months, a first row of
    // 2024-03-05 steps from 0 to 2, and the months passed over keep 0.
    qsizetype month = 0;
    executor.forEachResult(QStringLiteral("SELECT day, changes FROM %1 WHERE day >= ? AND day < ? ORDER BY day").arg(kChanges),
                           {starts.first(), starts.last()}, [&](const ResultRow& row) {
                               const QString day = row.text(0);
                               while (month + 1 < count && day >= starts[month + 1])
                                   ++month;
                               marks.months[month] += row.integer(1);
                           });
    return marks;
}

} // namespace tallimor::revenue_changes
