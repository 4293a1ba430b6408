// The crash test's child: tallimor_crash_worker <database file> <seed>
// Opens the file the way the program does and writes through the repositories until it is
// killed. It prints "ready" once the file is open, then one line per operation after it has
// committed, so every line it printed names something the file must still hold.
// tallimor_crash_worker backups <shop folder> backs the shop in that folder up, one backup
// after another, until it is killed; it prints "ready" before the first. So do
// "restore <shop folder>" (into the open shop), "startup-restore <shop folder>" and
// "import <database file> <seed>" (see restore_worker.h).
#include "restore_worker.h"

#include "core/clock.h"
#include "data/app_database.h"
#include "backups/backup_maker.h"
#include "data/ids.h"
#include "data/models/business_profile.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/models/rental.h"
#include "data/repositories/agreement_repository.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <exception>

namespace {

using namespace tallimor;

// Every choice comes from the one seeded generator, and an operation that finds nothing to work on
// hands over to another: deletePayment to pay, pay to checkOut, checkOut to restock. restock needs
// no existing rows, so the chain ends there and each roll still attempts a write.
class Worker {
public:
    Worker(AppDatabase& db, quint32 seed) : m_db(db), m_random(seed) {}

    // Leaves only by a kill or by an exception, which passes through to main.
    [[noreturn]] void run()
    {
        prepareShop();
        for (;;) {
            // The limits below are cumulative, so each share is the gap to the limit before it. A
            // roll of 37 fails "< 35" and passes "< 40", which makes cancel 5 rolls in 100; 92 to
            // 99 leave 8 for restock.
            const int roll = int(m_random.bounded(100));
            if (roll < 20)
                checkOut();
            else if (roll < 35)
                giveBack();
            else if (roll < 40)
                cancel();
            else if (roll < 50)
                sell();
            else if (roll < 65)
                pay();
            else if (roll < 70)
                deletePayment();
            else if (roll < 80)
                changeStatus();
            else if (roll < 88)
                saveTemplate();
            else if (roll < 92)
                fillAgreement();
            else
                restock();
        }
    }

    // Static because main and backUpUntilKilled print through it with no Worker at hand.
    static void report(const QString& line)
    {
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
        // Stdout into a pipe is fully buffered and SIGKILL runs no exit handlers, so without the
        // flush the lines of committed work would die with the process.
        std::fflush(stdout);
    }

private:
    // Customers, stock and a tax rate, once per file; every invoice is made after the rate.
    void prepareShop()
    {
        const BusinessProfile profile = m_settings.get();
        // A zero rate marks a file not yet prepared; a later run on the same file finds 825 and
        // leaves the profile alone.
        if (profile.taxRateBps == 0) {
            BusinessProfile::Changes changes;
            changes.taxRateBps = 825;
            m_settings.save(profile.copyWith(changes));
        }
        // Counts rows in the file instead of loop turns, so a run killed halfway is topped up by
        // the next: with 3 customers there, 2 more are made.
        while (count(QStringLiteral("SELECT COUNT(*) AS n FROM customers")) < 5) {
            Customer customer;
            customer.name = QStringLiteral("Customer %1").arg(m_random.bounded(1000));
            // create has returned before report is entered, so the line cannot get ahead of the
            // write.
            report(QStringLiteral("customer ") + m_customers.create(customer).id);
        }
        while (count(QStringLiteral("SELECT COUNT(*) AS n FROM inventory_items")) < 12)
            restock();
    }

    void restock()
    {
        InventoryItem item;
        item.name = QStringLiteral("Item %1").arg(m_random.bounded(100000));
        // bounded excludes its upper limit, so this gives 500 to 5499. Rate and sale price always
        // come out above zero, which keeps new items within the ">= 1" filters of checkOut and
        // sell.
        item.rentalRateCents = 500 + m_random.bounded(5000);
        item.salePriceCents = 1000 + m_random.bounded(20000);
        item.quantity = 1 + m_random.bounded(2);
        report(QStringLiteral("item ") + m_inventory.create(item).id);
    }

    void checkOut()
    {
        // One or two different items; an empty list means the stock is used up, and new stock is
        // made instead.
        const QStringList itemIds = ids(QStringLiteral("SELECT id FROM inventory_items WHERE status = 'available' "
                                                       "AND rental_rate_cents >= 1"), 2);
        if (itemIds.isEmpty())
            return restock();
        CheckoutRequest request;
        request.customerId = anyCustomer();
        // Every unit of the item, so it goes out whole and reads Rented.
        for (const QString& itemId : itemIds) {
            // first() relies on the row being there: the id was read from this table a moment ago,
            // and no operation here deletes items.
            const qint64 units = m_db.rawQuery(QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"), {itemId})
                                     .first().value(QStringLiteral("quantity")).toLongLong();
            request.lines << CheckoutLine{itemId, QStringLiteral("Rented"), units, 500 + m_random.bounded(3000), RateUnit::day};
        }
        request.startDate = Clock::now();
        request.units = 1 + m_random.bounded(5);
        // The lines are priced by the day, so the due date lies as many days ahead as units are
        // charged: 3 units fall due three days after the start.
        request.dueDate = request.startDate.addDays(request.units);
        // One of 0, 2500 or 5000, so rentals with and without a deposit both occur.
        request.depositCents = m_random.bounded(3) * 2500;
        request.discountCents = m_random.bounded(2) * 500;
        request.paidNow = m_random.bounded(2) == 0;
        const Rental rental = m_rentals.checkout(request);
        // A rental without an invoice prints an empty last field, so the line then ends in a
        // space.
        report(QStringLiteral("checkout %1 %2").arg(rental.id, rental.invoiceId.value_or(QString())));
    }

    void giveBack()
    {
        const std::optional<Rental> rental = anyActiveRental();
        if (!rental)
            return checkOut();
        // What the return screen would offer: the deposit, as far as it was paid.
        const std::optional<qint64> paid =
            rental->invoiceId ? std::optional(m_billing.paidCents(*rental->invoiceId)) : std::nullopt;
        // Half of the returns refund nothing. Otherwise the amount is worked out from the deposit
        // held and the invoice's payments, where an absent value means there is no invoice, which
        // differs from an invoice with 0 paid.
        const qint64 refund = m_random.bounded(2) == 0
            ? RentalRepository::refundableCents(RentalRepository::depositHeldCents(*rental), paid)
            : 0;
        // A braced list is evaluated left to right, so the random draws keep a fixed order; moving
        // them into separate statements in another order would change what a seed produces.
        m_rentals.completeReturn({rental->id, QStringLiteral("Fine"), m_random.bounded(2) * 1000,
                                  m_random.bounded(4) == 0 ? 2000 : 0, refund, m_random.bounded(5) == 0});
        report(QStringLiteral("return ") + rental->id);
    }

    void cancel()
    {
        const std::optional<Rental> rental = anyActiveRental();
        if (!rental)
            return checkOut();
        m_rentals.cancel(rental->id);
        report(QStringLiteral("cancel ") + rental->id);
    }

    void sell()
    {
        // Takes items marked for sale as well as available ones, so changeStatus feeds this
        // operation too.
        const QStringList itemIds = ids(QStringLiteral("SELECT id FROM inventory_items WHERE status IN "
                                                       "('available', 'forSale') AND sale_price_cents >= 1"), 2);
        if (itemIds.isEmpty())
            return restock();
        SaleRequest request;
        request.customerId = anyCustomer();
        for (const QString& itemId : itemIds)
            request.lines << SaleLine{itemId, QStringLiteral("Sold"), 1 + m_random.bounded(3), 1000 + m_random.bounded(9000)};
        request.saleDate = Clock::now();
        // Either 0 or 300, below the 1000 that is the least price drawn for a line.
        request.discountCents = m_random.bounded(2) * 300;
        request.paidNow = m_random.bounded(2) == 0;
        request.method = m_random.bounded(2) == 0 ? PaymentMethod::cash : PaymentMethod::card;
        const Sale sale = m_sales.create(request);
        report(QStringLiteral("sale %1 %2").arg(sale.id, sale.invoiceId.value_or(QString())));
    }

    // A part of what is owed, or now and then a refund of part of what was paid.
    void pay()
    {
        // Refunded invoices are left out, so neither a payment nor a further refund is tried on
        // them.
        const QStringList invoiceIds = ids(QStringLiteral("SELECT id FROM invoices WHERE status <> 'refunded'"), 1);
        if (invoiceIds.isEmpty())
            return checkOut();
        const Invoice invoice = *m_billing.byId(invoiceIds.first());
        Payment payment;
        // The id is made here, so the line after the write can name the payment without reading it
        // back.
        payment.id = newId();
        payment.invoiceId = invoice.id;
        // A refund needs something paid; this also keeps the room below at 1 or more.
        payment.isRefund = invoice.paidCents > 0 && m_random.bounded(4) == 0;
        // A settled invoice has no balance left, so the floor of 100 still lets a small payment
        // through and may take the invoice past its total.
        const qint64 room = payment.isRefund ? invoice.paidCents : std::max<qint64>(invoice.balanceCents(), 100);
        // bounded(n) gives 0 to n - 1, and the added 1 makes that 1 to n: a balance of 4200 gives
        // 1 to 4200, a balance of 0 gives 1 to 100. The cap keeps the room within quint32 before
        // the cast.
        payment.amountCents = 1 + qint64(m_random.bounded(quint32(std::min<qint64>(room, 1000000))));
        payment.method = PaymentMethod::card;
        payment.paidAt = Clock::now();
        m_billing.addPayment(payment);
        report(QStringLiteral("payment ") + payment.id);
    }

    // Announced first: a kill before the report may or may not have taken the payment away.
    void deletePayment()
    {
        const QStringList paymentIds = ids(QStringLiteral("SELECT id FROM payments"), 1);
        if (paymentIds.isEmpty())
            return pay();
        // Read before the delete, which needs the invoice id and takes away the row that holds it.
        const QString invoiceId = m_db.rawQuery(QStringLiteral("SELECT invoice_id FROM payments WHERE id = ?"),
                                                {paymentIds.first()}).first().value(QStringLiteral("invoice_id")).toString();
        report(QStringLiteral("deleting ") + paymentIds.first());
        try {
            // Only a RefusedChange is an expected outcome here. A "deleting" line is followed by
            // "kept", by "unpay", or by neither if the worker stops in between.
            m_billing.deletePayment(paymentIds.first(), invoiceId);
        } catch (const RefusedChange&) {
            // Refunds were paid out of it: it stays, as the owner would be told.
            report(QStringLiteral("kept ") + paymentIds.first());
            return;
        }
        report(QStringLiteral("unpay ") + paymentIds.first());
    }

    // Only items no rental or sale holds, as the shop would.
    void changeStatus()
    {
        const QList<ItemStatus> free{ItemStatus::available, ItemStatus::forSale, ItemStatus::unavailable};
        const QStringList itemIds = ids(QStringLiteral("SELECT id FROM inventory_items WHERE status IN "
                                                       "('available', 'forSale', 'unavailable')"), 1);
        if (itemIds.isEmpty())
            return restock();
        const InventoryItem item = *m_inventory.byId(itemIds.first());
        ItemStatus target = item.status;
        // Draws again until the status differs, so a real change is written. It ends because the
        // list always holds two other statuses.
        while (target == item.status)
            target = free.at(int(m_random.bounded(free.size())));
        // The token goes into both the stored reason and the printed line, so the line points at
        // one particular change even when the same item takes the same status again.
        const QString token = newId();
        m_inventory.setStatus(item.id, target, QStringLiteral("Manual change ") + token);
        report(QStringLiteral("status %1 %2 %3").arg(item.id, name(target), token));
    }

    void saveTemplate()
    {
        const QList<AgreementTemplate> templates = m_agreements.templates();
        AgreementTemplate tmpl;
        // Adds a template only while there are fewer than 4, and then one time in three; otherwise
        // an existing one is saved again. That other branch needs the list to hold at least one
        // template.
        if (templates.size() < 4 && m_random.bounded(3) == 0) {
            tmpl.name = QStringLiteral("Template %1").arg(m_random.bounded(1000));
            tmpl.body = QStringLiteral("{{customer_name}} rents {{item_name}}.");
        } else {
            tmpl = templates.at(int(m_random.bounded(templates.size())));
        }
        // Default two times in three. A save may also leave the flag off, and fillAgreement copes
        // with finding no default.
        tmpl.isDefault = m_random.bounded(3) != 0;
        const AgreementTemplate saved = m_agreements.saveTemplate(tmpl);
        // Id and version come from the returned template, not from the one passed in, which for a
        // new template had neither set here.
        report(QStringLiteral("template %1 %2").arg(saved.id).arg(saved.version));
    }

    void fillAgreement()
    {
        const QStringList rentalIds = ids(QStringLiteral("SELECT id FROM rentals"), 1);
        const std::optional<AgreementTemplate> tmpl = m_agreements.defaultTemplate();
        if (rentalIds.isEmpty() || !tmpl)
            return checkOut();
        const RentalWithDetails details = *m_rentals.details(rentalIds.first());
        const Customer customer = *m_customers.byId(details.rental.customerId);
        // A rental without an invoice is filled in with a total of 0.
        const SignedAgreement agreement =
            m_agreements.generateForRental(m_settings.get(), customer, details.invoice ? details.invoice->totalCents : 0,
                                           details.items, details.rental, *tmpl);
        report(QStringLiteral("agreement ") + agreement.id);
    }

    // first() is sound because prepareShop has made at least five customers before the loop
    // starts, and no operation here deletes one.
    QString anyCustomer() { return ids(QStringLiteral("SELECT id FROM customers"), 1).first(); }

    // An empty result tells giveBack and cancel to check something out instead.
    std::optional<Rental> anyActiveRental()
    {
        const QStringList rentalIds = ids(QStringLiteral("SELECT id FROM rentals WHERE status = 'active'"), 1);
        if (rentalIds.isEmpty())
            return std::nullopt;
        return m_rentals.details(rentalIds.first())->rental;
    }

    // Up to `limit` ids of the query's rows, chosen at random.
    QStringList ids(const QString& sql, int limit)
    {
        // The query must return a column named id. takeAt removes what it picks, so the ids never
        // repeat; one matching row with a limit of 2 gives one id, and no rows give an empty list.
        QStringList all;
        for (const Row& row : m_db.rawQuery(sql))
            all << row.value(QStringLiteral("id")).toString();
        QStringList chosen;
        while (!all.isEmpty() && chosen.size() < limit)
            chosen << all.takeAt(int(m_random.bounded(all.size())));
        return chosen;
    }

    // The query must name its result n. COUNT(*) returns a row even for an empty table, so first()
    // always has one.
    qint64 count(const QString& sql) { return m_db.rawQuery(sql).first().value(QStringLiteral("n")).toLongLong(); }

    // A reference only: the database must outlive the worker.
    AppDatabase& m_db;
    QRandomGenerator m_random;
    InventoryRepository m_inventory{m_db};
    BillingRepository m_billing{m_db};
    SettingsRepository m_settings{m_db};
    CustomerRepository m_customers{m_db};
    AgreementRepository m_agreements{m_db};
    // Members are built in the order declared, so this and m_sales must stay below the
    // repositories they are given.
    RentalRepository m_rentals{m_db, m_inventory, m_billing, m_settings};
    SaleRepository m_sales{m_db, m_inventory, m_billing, m_settings};
};

// A shop big enough that a kill lands inside a backup, not between two.
[[noreturn]] void backUpUntilKilled(const QString& folder)
{
    const ShopPaths paths{QDir(folder).filePath(QStringLiteral("tallimor.db")), QDir(folder).filePath(QStringLiteral("files")),
                          QDir(folder).filePath(QStringLiteral("backups"))};
    {
        // The inner block closes this connection before the first backup begins.
        const std::unique_ptr<AppDatabase> db = AppDatabase::openAt(paths.database, AppDatabase::Mode::Inline);
        db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ballast (bytes BLOB)"));
        // One row is enough to count as filled, so a second run on the same folder does not grow
        // the file. Filling adds 16 blobs of 1 MiB, random so that they do not compress.
        if (db->rawQuery(QStringLiteral("SELECT 1 FROM ballast")).isEmpty()) {
            for (int i = 0; i < 16; ++i)
                db->execute(QStringLiteral("INSERT INTO ballast VALUES (randomblob(1048576))"));
        }
    }
    QDir().mkpath(paths.files);
    // WriteOnly truncates, so repeated runs leave the same three images of 256 KiB each.
    for (int i = 0; i < 3; ++i) {
        QFile image(QDir(paths.files).filePath(QStringLiteral("sig-%1.png").arg(i)));
        if (image.open(QIODevice::WriteOnly))
            image.write(QByteArray(256 * 1024, 'p'));
    }
    // Printed only after the shop is filled, so a kill timed from this line falls among the
    // backups and not in the preparation.
    Worker::report(QStringLiteral("ready"));
    // The path is printed once makeBackup has returned; a backup cut short leaves no line.
    for (;;)
        Worker::report(QStringLiteral("made ") + makeBackup(paths, QDateTime::currentDateTime()).databasePath);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // With fewer than two arguments the mode stays empty and control falls through to the usage
    // message.
    const QString mode = args.size() >= 3 ? args.at(1) : QString();
    if (mode == QStringLiteral("backups") || mode == QStringLiteral("restore") || mode == QStringLiteral("startup-restore")
        || mode == QStringLiteral("import")) {
        // The import seed is read with value(), which gives an empty string when the argument is
        // missing, so the seed becomes 0 instead of an out-of-range access.
        try {
            if (mode == QStringLiteral("backups"))
                backUpUntilKilled(args.at(2));
            else if (mode == QStringLiteral("restore"))
                crash::restoreIntoOpenShopUntilKilled(args.at(2));
            else if (mode == QStringLiteral("startup-restore"))
                crash::restoreAtStartupUntilKilled(args.at(2));
            else
                crash::importUntilKilled(args.at(2), args.value(3).toUInt());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "crash worker stopped: %s\n", error.what());
        }
        // The worker is meant to end by a kill, so ending by itself counts as a failure.
        return 1;
    }
    if (args.size() != 3) {
        std::fputs("usage: tallimor_crash_worker <database file> <seed>\n", stderr);
        return 2;
    }
    try {
        // Declared before the Worker that refers to it, so it is still open when an exception
        // unwinds the worker.
        const std::unique_ptr<AppDatabase> db = AppDatabase::openAt(args.at(1), AppDatabase::Mode::Inline);
        // Comes before prepareShop runs, so a kill may also land while the first customers and
        // items are being made.
        Worker::report(QStringLiteral("ready"));
        Worker(*db, args.at(2).toUInt()).run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crash worker stopped: %s\n", error.what());
    }
    // Reached only after an exception, since run never returns.
    return 1;
}
