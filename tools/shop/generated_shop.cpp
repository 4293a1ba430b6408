/*
 * Fills a database with three years of made-up stock, customers, rentals and sales, and keeps the
 * finished file for reuse. ensureShopFile() opens the file and hands it to buildShop(), which
 * works in a fixed order: items and customers first, because rentals and sales pick from their
 * ids, then rentals, then sales of what the rentals left on the shelf. The picks come from one
 * seeded generator, and Clock is moved to the date of each rental, return or sale before the
 * repositories record it.
 */
#include "shop/generated_shop.h"

#include "core/clock.h"
#include "data/app_database.h"
#include "data/models/customer.h"
#include "data/models/inventory_item.h"
#include "data/repositories/agreement_repository.h"
#include "shop/database_files.h"
#include "shop/shop_repositories.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace tallimor::shop {
namespace {

const QStringList kWords = {
    QStringLiteral("Drill"), QStringLiteral("Tent"), QStringLiteral("Ladder"), QStringLiteral("Camera"),
    QStringLiteral("Projector"), QStringLiteral("Kayak"), QStringLiteral("Speaker"), QStringLiteral("Bike"),
    QStringLiteral("Saw"), QStringLiteral("Generator"), QStringLiteral("Lens"), QStringLiteral("Table"),
    QStringLiteral("Chair"), QStringLiteral("Heater"), QStringLiteral("Stove"), QStringLiteral("Lantern")};
const QStringList kCategories = {
    QStringLiteral("Tools"), QStringLiteral("Camping"), QStringLiteral("Photo"), QStringLiteral("Audio"),
    QStringLiteral("Party"), QStringLiteral("Outdoor"), QStringLiteral("Garden")};

} // namespace

void buildShop(AppDatabase& db, const ShopSize& size)
{
    // Building only: the benchmark's own connection skips fsync while it fills the file.
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db.rawQuery(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    db.execute(QStringLiteral("PRAGMA cache_size = -262144")); // 256 MiB while filling
    Repositories repos(db);
    // All picks below draw on this one sequence, so adding, dropping or reordering a draw changes
    // the data generated after it.
    QRandomGenerator random(42);
    BusinessProfile profile = repos.settings.get();
    BusinessProfile::Changes changes;
    changes.businessName = QStringLiteral("Bench Rentals");
    // Basis points: 825 is 8.25 %.
    changes.taxRateBps = 825;
    repos.settings.save(profile.copyWith(changes));

    // Read once, so all dates are measured from the same instant. They move with the day of the
    // build, while the picks do not.
    const QDateTime today = QDateTime::currentDateTime();
    const QDateTime start = today.addDays(-3 * 365);

    QStringList rentalPool, salePool;
    QHash<QString, QString> names;
    for (int i = 0; i < size.items; ++i) {
        InventoryItem item;
        item.name = kWords.at(random.bounded(kWords.size())) + QLatin1Char(' ') + QString::number(i);
        item.sku = QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0'));
        item.category = kCategories.at(random.bounded(kCategories.size()));
        item.rentalRateCents = 500 + random.bounded(10000);
        item.salePriceCents = 1000 + random.bounded(50000);
        item.depositCents = random.bounded(4) * 2500;
        // Odd numbers are for sale, even ones for rent: five items give 0, 2 and 4 to rentalPool,
        // 1 and 3 to salePool.
        const bool forSale = i % 2 == 1;
        item.status = forSale ? ItemStatus::forSale : ItemStatus::available;
        const InventoryItem stored = repos.inventory.create(item);
        (forSale ? salePool : rentalPool) << stored.id;
        names.insert(stored.id, stored.name);
    }
    QStringList customerIds;
    QHash<QString, Customer> customers;
    for (int i = 0; i < size.customers; ++i) {
        Customer c;
        c.name = QStringLiteral("Customer %1").arg(i);
        c.phone = QStringLiteral("555-%1").arg(i, 6, 10, QLatin1Char('0'));
        c.email = QStringLiteral("customer%1@example.com").arg(i);
        const Customer stored = repos.customers.create(c);
        customerIds << stored.id;
        customers.insert(stored.id, stored);
    }

    // Still out: the last two weeks of check-outs, as many as the shop's pace gives; those
    // past their due day are overdue.
    const int active = std::max(1, size.rentals * 14 / (3 * 365));
    // Used below only as a switch: with fewer than 50 rentals it is 0 and none is cancelled, not
    // even rental 0.
    const int cancelled = size.rentals / 50;
    // Every rental's agreement is filled and signed at check-out, as the counter does it.
    AgreementRepository agreements(db);
    const std::optional<AgreementTemplate> agreementTemplate = agreements.defaultTemplate();
    profile = repos.settings.get();
    QSet<QString> offShelf;
    for (int i = 0; i < size.rentals; ++i) {
        const bool stillOut = i >= size.rentals - active;
        // Finished rentals are spread evenly: 100,000 of them start 946 seconds apart. The product
        // needs 64 bits, as 23 * 94,608,000 already exceeds an int. Running ones started 0 to 13
        // days ago for 1 to 7 days, so one from 10 days ago for 3 days is a week overdue.
        const QDateTime when = stillOut ? today.addDays(-random.bounded(14))
                                        : start.addSecs(qint64(i) * (3LL * 365 * 86400) / size.rentals);
        Clock::setFixed(when);
        CheckoutRequest request;
        request.customerId = customerIds.at(random.bounded(customerIds.size()));
        for (int line = 0; line < 2; ++line) {
            // Only what is on the shelf: not out on a rental still running, not in repair.
            QString itemId;
            // Ends only while some rental item is still on the shelf, so the pool must be well
            // larger than what is out or in repair.
            do
                itemId = rentalPool.at(random.bounded(rentalPool.size()));
            while (offShelf.contains(itemId));
            request.lines << CheckoutLine{itemId, names.value(itemId), 1, 1500, RateUnit::day};
        }
        request.startDate = when;
        request.units = 1 + random.bounded(7);
        request.dueDate = when.addDays(request.units);
        request.depositCents = 5000;
        request.paidNow = random.bounded(10) < 7;
        const Rental rental = repos.rentals.checkout(request);
        if (agreementTemplate) {
            const Customer& customer = customers[request.customerId];
            const auto invoice = rental.invoiceId ? repos.billing.byId(*rental.invoiceId) : std::nullopt;
            const SignedAgreement agreement = agreements.generateForRental(
                profile, customer, invoice ? invoice->totalCents : 0, repos.rentals.itemsFor(rental.id), rental,
                *agreementTemplate);
            // Only a path is recorded here; no image is written.
            agreements.attachSignature(agreement.id, QStringLiteral("signatures/%1.png").arg(agreement.id), customer.name);
        }
        if (stillOut) {
            for (const CheckoutLine& line : request.lines)
                offShelf.insert(line.itemId);
            continue;
        }
        // Each rental is finished before the next is checked out, so the clock jumps ahead to the
        // due date here and may step back on the next pass.
        Clock::setFixed(request.dueDate);
        // Cancelled items skip offShelf and can be rented again at once.
        if (i % 50 == 0 && cancelled > 0) {
            repos.rentals.cancel(rental.id);
            continue;
        }
        // The deposit goes back when it was paid; a return to repair keeps the items off the shelf.
        const bool toRepair = random.bounded(40) == 0;
        repos.rentals.completeReturn({rental.id, QStringLiteral("Fine"), random.bounded(20) == 0 ? 1000 : 0, 0,
                                      request.paidNow ? 5000 : 0, toRepair});
        if (toRepair) {
            for (const CheckoutLine& line : request.lines)
                offShelf.insert(line.itemId);
        }
    }
    // Each item is sold once: the stock for sale first, in a random order, then rental
    // stock that is on the shelf when there are more sales than items for sale.
    std::shuffle(salePool.begin(), salePool.end(), random);
    // Appended after the shuffle, so rental stock is reached only once the stock for sale is used
    // up.
    for (const QString& itemId : std::as_const(rentalPool)) {
        if (!offShelf.contains(itemId))
            salePool << itemId;
    }
    // Stops early when the stock runs out, leaving fewer sales than size.sales.
    for (int i = 0; i < size.sales && i < salePool.size(); ++i) {
        const QDateTime when = start.addSecs(qint64(i) * (3LL * 365 * 86400) / size.sales);
        Clock::setFixed(when);
        const QString itemId = salePool.at(i);
        SaleRequest sale;
        sale.customerId = customerIds.at(random.bounded(customerIds.size()));
        sale.lines << SaleLine{itemId, names.value(itemId), 1, 2000};
        sale.saleDate = when;
        sale.paidNow = random.bounded(10) < 9;
        sale.method = PaymentMethod::card;
        repos.sales.create(sale);
    }
    // The fixed time outlives this function unless cleared; later code would otherwise still see
    // the last sale's date.
    Clock::setFixed(std::nullopt);
    db.execute(QStringLiteral("PRAGMA cache_size = -2000"));
    db.execute(QStringLiteral("PRAGMA synchronous = FULL"));
    db.rawQuery(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

ShopSize largeShopSize()
{
    // Half the items are for sale, so 30,000 sales use up those 25,000 and take 5,000 from rental
    // stock.
    return {QStringLiteral("large"), 50000, 20000, 100000, 30000};
}

bool ensureShopFile(const QString& path, const ShopSize& size)
{
    const QString marker = path + QStringLiteral(".built");
    // The size is not compared: a finished file built with other counts is kept too.
    if (QFileInfo::exists(path) && QFileInfo::exists(marker))
        return false;
    removeDatabaseFiles(path);
    {
        auto db = AppDatabase::openAt(path, AppDatabase::Mode::Inline);
        buildShop(*db, size);
    }
    // Written last, and only its existence counts: if buildShop() throws, there is no marker and
    // the next call starts over.
    QFile(marker).open(QIODevice::WriteOnly);
    return true;
}

} // namespace tallimor::shop
