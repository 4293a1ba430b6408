// Kills tallimor_crash_worker with SIGKILL at random moments while it writes through the
// repositories, then opens the file through the program's own open path and checks that it
// is sound, that the rules holding between transactions hold, and that every operation the
// worker reported as committed is there. 8 kills by default; more with
// TALLIMOR_CRASH_KILLS=<n> or --kills=<n>. Then kills it as often while it makes backups,
// and checks that the next start leaves only whole backups.
#include "core/clock.h"
#include "data/app_database.h"
#include "backups/backup_check.h"
#include "backups/backup_folder.h"
#include "data/database_error.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "data/repositories/billing_repository.h"
#include "backups/backup_service.h"
#include "crash_support.h"
#include "support/future_wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::crash;

namespace {

// Reads the killed worker's file and lists, one sentence each, what it finds broken.
class RuleCheck {
public:
    // Keeps only a reference, so the database must stay open for as long as the check is used.
    explicit RuleCheck(AppDatabase& db) : m_db(db) {}

    // Runs every rule even after one has failed, so a single kill reports all the damage at once.
    // reported must hold the lines of all runs so far in the order they were printed, because the
    // payment rules compare positions. Findings are added to m_broken and not cleared, so use a
    // new object for each check.
    QStringList broken(const QStringList& reported)
    {
        fileIsSound();
        rentedItemsAreHeldOnce();
        invoiceAmountsFollowTheirLinesAndPayments();
        invoiceNumbersAreNeverReused();
        reportedOperationsAreThere(reported);
        return m_broken;
    }

private:
    // integrity_check answers with a single row reading ok when the file is sound, and with the
    // problems otherwise. It does not cover foreign keys, so those are asked about separately;
    // there, no rows means that every reference holds.
    void fileIsSound()
    {
        const Rows integrity = m_db.rawQuery(QStringLiteral("PRAGMA integrity_check"));
        expect(integrity.size() == 1 && integrity.first().value(QStringLiteral("integrity_check")) == QStringLiteral("ok"),
               QStringLiteral("integrity_check is not ok"));
        expect(m_db.rawQuery(QStringLiteral("PRAGMA foreign_key_check")).isEmpty(),
               QStringLiteral("foreign_key_check reports rows"));
    }

    // Looks at each item in an active rental: it must be there once and be marked rented. The LEFT
    // JOIN keeps items whose inventory row is missing; their status comes back null, which is not
    // rented, so they are reported instead of dropping out of the result.
    void rentedItemsAreHeldOnce()
    {
        const Rows held = m_db.rawQuery(QStringLiteral(
            "SELECT ri.item_id AS item, COUNT(*) AS holders, i.status AS status FROM rental_items ri "
            "JOIN rentals r ON r.id = ri.rental_id LEFT JOIN inventory_items i ON i.id = ri.item_id "
            "WHERE r.status = 'active' GROUP BY ri.item_id"));
        for (const Row& row : held) {
            const QString item = row.value(QStringLiteral("item")).toString();
            expect(row.value(QStringLiteral("holders")).toLongLong() == 1,
                   QStringLiteral("item %1 is held by several active rentals").arg(item));
            expect(row.value(QStringLiteral("status")).toString() == QStringLiteral("rented"),
                   QStringLiteral("item %1 of an active rental is %2").arg(item, row.value(QStringLiteral("status")).toString()));
        }
    }

    // Works out each invoice again from its stored lines with BillingRepository::computeTotals and
    // compares the outcome with the stored totals. An invoice committed without some of its lines,
    // or with totals from before a change, would show up here.
    void invoiceAmountsFollowTheirLinesAndPayments()
    {
        const qint64 taxRateBps = value(QStringLiteral("SELECT tax_rate_bps AS v FROM business_profile WHERE id = 1"));
        for (const Row& row : m_db.rawQuery(QStringLiteral("SELECT * FROM invoices"))) {
            const Invoice invoice = Invoice::fromMap(row);
            QList<DraftLine> lines;
            for (const Row& line : m_db.rawQuery(QStringLiteral("SELECT * FROM invoice_lines WHERE invoice_id = ?"), {invoice.id})) {
                const InvoiceLine read = InvoiceLine::fromMap(line);
                lines << DraftLine{read.description, read.quantity, read.unitPriceCents, read.kind};
            }
            // Taxed at the rate it was issued at, or today's when it has none.
            const QVariant issuedRate = row.value(QStringLiteral("tax_rate_bps"));
            const BillingRepository::Totals expected = BillingRepository::computeTotals(
                lines, invoice.discountCents, issuedRate.isNull() ? taxRateBps : issuedRate.toLongLong());
            const BillingRepository::Totals stored{invoice.subtotalCents, invoice.taxCents, invoice.feesCents,
                                                   invoice.totalCents};
            expect(stored == expected, QStringLiteral("invoice %1 has totals its lines do not give").arg(invoice.number));

            // Refunds are stored as positive amounts with a flag, so they are subtracted here.
            // COALESCE covers an invoice without payments, where SUM gives null.
            const qint64 paid = value(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN is_refund = 1 THEN -amount_cents "
                                                     "ELSE amount_cents END), 0) AS v FROM payments WHERE invoice_id = ?"),
                                      {invoice.id});
            // The paid amount does not go below zero: payments of 5000 and refunds of 6000 sum to
            // -1000, and the invoice must then say 0.
            expect(invoice.paidCents == std::max<qint64>(paid, 0),
                   QStringLiteral("invoice %1 has paid %2 but payments less refunds of %3")
                       .arg(invoice.number)
                       .arg(invoice.paidCents)
                       .arg(paid));
        }
    }

    // Besides looking for duplicates, this checks that the counter is ahead of every number
    // issued. With a counter of 8, number 7 passes but 8 fails, because the next invoice would
    // take it again. Numbers are compared using the current prefix, so the rule holds only while
    // the prefix stays the same.
    void invoiceNumbersAreNeverReused()
    {
        expect(m_db.rawQuery(QStringLiteral("SELECT number FROM invoices GROUP BY number HAVING COUNT(*) > 1")).isEmpty(),
               QStringLiteral("an invoice number is used twice"));
        const Row profile = m_db.rawQuery(QStringLiteral("SELECT invoice_prefix, next_invoice_number FROM business_profile")).first();
        const QString prefix = profile.value(QStringLiteral("invoice_prefix")).toString();
        const qint64 next = profile.value(QStringLiteral("next_invoice_number")).toLongLong();
        for (const Row& row : m_db.rawQuery(QStringLiteral("SELECT number FROM invoices"))) {
            const QString number = row.value(QStringLiteral("number")).toString();
            expect(number.startsWith(prefix) && number.mid(prefix.size()).toLongLong() < next,
                   QStringLiteral("invoice number %1 is not below the counter %2").arg(number).arg(next));
        }
    }

    // Goes through the worker's lines twice: first to collect the payments announced for deletion,
    // then to look for each operation in the database. After a deleting line the kill may have
    // come before or after the commit, so the payment may be there or not, and its payment line
    // proves nothing any more. A later kept or unpay line settles which it is.
    void reportedOperationsAreThere(const QStringList& reported)
    {
        QSet<QString> beingDeleted;
        // A payment kept once may be deleted by a later try, once its refunds are gone.
        QHash<QString, qsizetype> lastDeleting;
        for (qsizetype at = 0; at < reported.size(); ++at) {
            if (reported[at].startsWith(QStringLiteral("deleting "))) {
                beingDeleted.insert(reported[at].section(QLatin1Char(' '), 1, 1));
                // A later insert replaces the earlier one, so the position of the last attempt
                // remains. With deleting at 5, kept at 6 and deleting again at 9, the kept line is
                // not checked, as 9 is not below 6. Without the last attempt, 5 is below 6 and the
                // payment must exist.
                lastDeleting.insert(reported[at].section(QLatin1Char(' '), 1, 1), at);
            }
        }
        for (qsizetype at = 0; at < reported.size(); ++at) {
            const QString& line = reported[at];
            const QStringList words = line.split(QLatin1Char(' '));
            const QString& kind = words.first();
            // value gives an empty string when there is no second word, as in the ready line,
            // where indexing would be out of range.
            const QString id = words.value(1);
            if (kind == QStringLiteral("ready") || kind == QStringLiteral("deleting"))
                continue;
            // Lines from earlier runs are checked again after later changes, so some queries ask
            // for what stays true: a status change is looked up in the history and not on the
            // item, and a template's version may have grown. Checkout and sale join the invoice,
            // so both records and the link between them must be there. The conditions on payment
            // and kept sit in the chain itself; lines they exclude reach the last branch, which
            // lets these two kinds pass and reports any unknown word.
            if (kind == QStringLiteral("customer"))
                expectRow(line, QStringLiteral("SELECT 1 FROM customers WHERE id = ?"), {id});
            else if (kind == QStringLiteral("item"))
                expectRow(line, QStringLiteral("SELECT 1 FROM inventory_items WHERE id = ?"), {id});
            else if (kind == QStringLiteral("checkout"))
                expectRow(line, QStringLiteral("SELECT 1 FROM rentals r JOIN invoices i ON i.id = r.invoice_id "
                                               "WHERE r.id = ? AND i.id = ?"), {id, words.value(2)});
            else if (kind == QStringLiteral("return"))
                expectRow(line, QStringLiteral("SELECT 1 FROM rentals WHERE id = ? AND status = 'completed' "
                                               "AND returned_at IS NOT NULL"), {id});
            else if (kind == QStringLiteral("cancel"))
                expectRow(line, QStringLiteral("SELECT 1 FROM rentals WHERE id = ? AND status = 'cancelled'"), {id});
            else if (kind == QStringLiteral("sale"))
                expectRow(line, QStringLiteral("SELECT 1 FROM sales s JOIN invoices i ON i.id = s.invoice_id WHERE s.id = ? "
                                               "AND i.id = ? AND NOT EXISTS (SELECT 1 FROM sale_items si JOIN "
                                               "inventory_items it ON it.id = si.item_id WHERE si.sale_id = s.id "
                                               "AND it.status <> 'sold')"), {id, words.value(2)});
            else if (kind == QStringLiteral("payment") && !beingDeleted.contains(id))
                expectRow(line, QStringLiteral("SELECT 1 FROM payments WHERE id = ?"), {id});
            else if (kind == QStringLiteral("kept") && lastDeleting.value(id, -1) < at)
                expectRow(line, QStringLiteral("SELECT 1 FROM payments WHERE id = ?"), {id});
            else if (kind == QStringLiteral("unpay"))
                expect(m_db.rawQuery(QStringLiteral("SELECT 1 FROM payments WHERE id = ?"), {id}).isEmpty(),
                       QStringLiteral("reported but not there: ") + line);
            else if (kind == QStringLiteral("status"))
                expectRow(line, QStringLiteral("SELECT 1 FROM item_status_history WHERE item_id = ? AND to_status = ? "
                                               "AND reason = ?"), {id, words.value(2), QString(QStringLiteral("Manual change ") + words.value(3))});
            else if (kind == QStringLiteral("template"))
                expectRow(line, QStringLiteral("SELECT 1 FROM agreement_templates WHERE id = ? AND version >= ?"),
                          {id, words.value(2).toLongLong()});
            else if (kind == QStringLiteral("agreement"))
                expectRow(line, QStringLiteral("SELECT 1 FROM signed_agreements WHERE id = ?"), {id});
            else if (kind != QStringLiteral("payment") && kind != QStringLiteral("kept"))
                expect(false, QStringLiteral("the worker reported something unknown: ") + line);
        }
        // This rule belongs to no single line. A change of default that was only half applied
        // would leave two templates flagged; having none is accepted.
        expect(value(QStringLiteral("SELECT COUNT(*) AS v FROM agreement_templates WHERE is_default = 1")) <= 1,
               QStringLiteral("more than one default template"));
    }

    // Only whether the query finds a row matters. The message quotes the worker's whole line, so a
    // failure names the operation that was lost.
    void expectRow(const QString& line, const QString& sql, const QVariantList& args)
    {
        expect(!m_db.rawQuery(sql, args).isEmpty(), QStringLiteral("reported but not there: ") + line);
    }

    // The query must name its column v and return at least one row, as first() may not be called
    // on an empty list. COUNT and SUM without grouping give a row even over nothing; the tax rate
    // query depends on the profile row being there.
    qint64 value(const QString& sql, const QVariantList& args = {})
    {
        return m_db.rawQuery(sql, args).first().value(QStringLiteral("v")).toLongLong();
    }

    // Collects the sentence instead of failing at once, so the test can print all of them next to
    // the number of the kill.
    void expect(bool holds, const QString& otherwise)
    {
        if (!holds)
            m_broken << otherwise;
    }

    AppDatabase& m_db;
    QStringList m_broken;
};

// The same file goes through every round, so each worker starts from what the previous kill left
// behind. The reported lines pile up as well, which means that an operation from the first run
// must still be there after the last.
TEST(CrashTest, EveryKillLeavesASoundFileHoldingEveryReportedOperation)
{
    const QString worker = QStringLiteral(TALLIMOR_CRASH_WORKER);
    ASSERT_TRUE(QFileInfo(worker).isExecutable()) << "the crash worker is missing: " << worker.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("tallimor.db"));
    // The trace prints the seed with any failure. It fixes the numbers given to the workers and
    // the delays before the kills, but not how far a worker gets in that time, so the same seed
    // need not fail again.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);

    QStringList reported;
    const int kills = killCount();
    for (int kill = 1; kill <= kills; ++kill) {
        QByteArray output;
        runUntilKilled(worker, {file, QString::number(random.generate())}, random, output);
        // An ASSERT inside runUntilKilled only leaves that function, so the failure has to be
        // asked for here, or the loop would go on after a run that went wrong.
        if (testing::Test::HasFatalFailure())
            return;
        // Cut lines must stay out: an id that lost its last characters would name a different row,
        // and the check would report a loss that never happened.
        reported << completeLines(output);

        // Declared inside the loop, so the database is closed at the end of the round, before the
        // next worker opens the file.
        std::unique_ptr<AppDatabase> db;
        try {
            // Opening the file is also where SQLite undoes or completes what the kill interrupted,
            // so the rules are checked on the recovered state.
            db = AppDatabase::openAt(file, AppDatabase::Mode::Inline);
        } catch (const DatabaseError& error) {
            FAIL() << "kill " << kill << ": the file does not open: " << error.what();
        }
        const QStringList broken = RuleCheck(*db).broken(reported);
        ASSERT_TRUE(broken.isEmpty()) << "after kill " << kill << " of " << kills << ":\n"
                                      << broken.join(QLatin1Char('\n')).toStdString();
    }
    // Lines that claim no commit are left out of the count. If every kill came before the first
    // commit, the rules would hold for lack of anything to check, so a count of zero fails the
    // test.
    qsizetype operations = 0;
    for (const QString& line : std::as_const(reported))
        operations += line != QStringLiteral("ready") && !line.startsWith(QStringLiteral("deleting "));
    EXPECT_GT(operations, 0) << "no operation committed before any kill";
    std::printf("%d kills, %lld operations reported committed\n", kills, static_cast<long long>(operations));
}

// All rounds share one backups folder, so whole backups from earlier rounds must also survive the
// cleanup of later ones. Each round kills a worker in the middle of its backups and then runs the
// check for a due backup, as a start of the program would.
TEST(CrashTest, EveryKillDuringABackupLeavesOnlyWholeBackupsAfterTheNextStart)
{
    const QString worker = QStringLiteral(TALLIMOR_CRASH_WORKER);
    ASSERT_TRUE(QFileInfo(worker).isExecutable()) << "the crash worker is missing: " << worker.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The worker is given only the folder, so these three names have to match the ones it uses
    // there.
    const ShopPaths paths{dir.filePath(QStringLiteral("tallimor.db")), dir.filePath(QStringLiteral("files")),
                          dir.filePath(QStringLiteral("backups"))};
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);

    const int kills = killCount();
    int cutShort = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        QByteArray output;
        runUntilKilled(worker, {QStringLiteral("backups"), dir.path()}, random, output);
        if (testing::Test::HasFatalFailure())
            return;
        // Must be counted before the service runs, as that removes the leftovers. The comparison
        // adds 1 for a round that left any and 0 otherwise.
        cutShort += !notWholeBackups(paths.backups).isEmpty();

        // The next start, on a day already backed up: only the leftovers go.
        const QList<BackupEntry> before = listBackups(paths.backups);
        // With the clock set to the time of a listed backup, none is due and the service has only
        // the cleaning up to do. When no whole backup exists yet, the clock stays at the present
        // and a first one may be made.
        const ScopedFixedClock clock(before.isEmpty() ? QDateTime::currentDateTime() : before.first().takenAt);
        BackupService service(nullptr, [paths] { return paths; });
        auto due = service.backUpIfDue();
        ASSERT_TRUE(test::waitForFuture(due, 60000));
        EXPECT_EQ(notWholeBackups(paths.backups), QStringList()) << "after kill " << kill;
        // Every backup still listed is opened and checked, including those from earlier rounds.
        // Its files folder must hold exactly three files, so a copy that stopped early but is
        // listed as whole is noticed.
        for (const BackupEntry& entry : listBackups(paths.backups)) {
            EXPECT_NO_THROW(checkBackupFile(entry.databasePath)) << entry.databasePath.toStdString();
            EXPECT_EQ(QDir(entry.filesPath).entryList(QDir::Files).size(), 3) << entry.filesPath.toStdString();
        }
    }
    // A kill that falls between two backups leaves nothing to clean up, so without at least one
    // interrupted backup the cleanup was not tested at all.
    EXPECT_GT(cutShort, 0) << "no kill landed inside a backup";
    std::printf("%d kills during backups, %d left a backup cut short\n", kills, cutShort);
}

} // namespace
