/*
 * Runs sales through a repository on a temporary database and checks what they leave behind: the
 * sale, its invoice and payment, item statuses and their history, and the invoice counter. Each
 * test starts from a freshly seeded customer, lamp and camera, and often reads results back
 * through the other repositories or plain SQL instead of trusting the returned record. A sale uses
 * up its items, so tests that sell the same ones repeatedly put them back in stock first. Time
 * stands still throughout, which lets dates be compared exactly.
 */
#include "core/clock.h"
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/models/business_profile.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Fixture for the tests below. The order of the members matters: db refers into temp, repo is
// built on the three repositories above it, and the seeding needs an open database.
class SaleRepositoryTest : public ::testing::Test {
protected:
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository inventory{db};
    BillingRepository billing{db};
    SettingsRepository settings{db};
    SaleRepository repo{db, inventory, billing, settings};

    // This moment is a day later than the sale date in lampAndCameras, so a test can tell a field
    // taken from the clock from one taken from the request.
    ScopedFixedClock clock{localTime(2025, 6, 2, 14, 30)};
    Customer customer = seedCustomer(db, QStringLiteral("Ben Ortiz"));
    InventoryItem lamp = seedItem(db, QStringLiteral("Lamp"));
    // The camera starts as forSale and the lamp with the default status, so one request covers
    // both statuses an item can be sold from.
    InventoryItem camera = seedItem(db, QStringLiteral("Camera"), ItemStatus::forSale);

    // One lamp at 2000 and three cameras at 4500.
    SaleRequest lampAndCameras() const
    {
        // The subtotal is 2000 + 3 × 4500 = 15500, the figure the expected totals start from. No
        // discount or payment is set here; tests add them to their copy.
        SaleRequest r;
        r.customerId = customer.id;
        r.lines = {{lamp.id, lamp.name, 1, 2000}, {camera.id, camera.name, 3, 4500}};
        r.saleDate = localTime(2025, 6, 1, 9, 0);
        return r;
    }

    // Gives the status changes of one item, oldest first by rowid, each as "from>to: reason", for
    // example "available>sold: Sale " and the sale's id. An item with no recorded change gives an
    // empty list.
    QStringList historyOf(const QString& itemId)
    {
        QStringList out;
        for (const Row& row : db.rawQuery(QStringLiteral("SELECT from_status, to_status, reason FROM item_status_history "
                                                         "WHERE item_id = ? ORDER BY rowid"), {itemId}))
            out << row.value(QStringLiteral("from_status")).toString() + QLatin1Char('>')
                    + row.value(QStringLiteral("to_status")).toString() + QStringLiteral(": ")
                    + row.value(QStringLiteral("reason")).toString();
        return out;
    }

    // The same lamp and cameras on the shelf again, for another sale of them.
    void restock() { db.execute(QStringLiteral("UPDATE inventory_items SET status = 'available'")); }

    // Starts from the stored profile and changes two fields, so saving carries the rest over as it
    // was. The rate is in hundredths of a percent: 825 means 8.25 %.
    void setProfile(qint64 taxRateBps, const QString& terms)
    {
        BusinessProfile profile = settings.get();
        profile.taxRateBps = taxRateBps;
        profile.invoiceTerms = terms;
        settings.save(profile);
    }
};

TEST_F(SaleRepositoryTest, CreateBillsEachLineAndMarksTheItemsSold)
{
    // Without tax the invoice total is the plain subtotal of 15500.
    setProfile(0, QStringLiteral("Thank you"));
    const Sale sale = repo.create(lampAndCameras());

    EXPECT_EQ(sale.status, SaleStatus::completed);
    EXPECT_EQ(sale.saleDate, localTime(2025, 6, 1, 9, 0));
    EXPECT_EQ(sale.createdAt, Clock::now());
    EXPECT_EQ(repo.all(), QList<Sale>{sale});

    const auto details = repo.details(sale.id);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->customerName, QStringLiteral("Ben Ortiz"));
    ASSERT_EQ(details->items.size(), 2);
    EXPECT_EQ(details->items[0].itemName, QStringLiteral("Lamp"));
    EXPECT_EQ(details->items[0].priceCents, 2000);
    EXPECT_EQ(details->items[1].quantity, 3);
    EXPECT_EQ(details->items[1].priceCents, 4500);

    ASSERT_TRUE(details->invoice.has_value());
    const Invoice& invoice = *details->invoice;
    EXPECT_EQ(sale.invoiceId, invoice.id);
    EXPECT_EQ(invoice.source, InvoiceSource::sale);
    EXPECT_EQ(invoice.sourceId, sale.id);
    EXPECT_EQ(invoice.issueDate, Clock::now());
    // The invoice is issued now but falls due on the sale date, here the day before. It is still
    // stored as sent, not overdue.
    EXPECT_EQ(invoice.dueDate, sale.saleDate);
    EXPECT_EQ(invoice.notes, QStringLiteral("Thank you"));
    EXPECT_EQ(invoice.totalCents, 15500);
    EXPECT_EQ(invoice.status, InvoiceStatus::sent);
    EXPECT_TRUE(billing.paymentsFor(invoice.id).isEmpty());

    const QList<InvoiceLine> lines = billing.linesFor(invoice.id);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].description, QStringLiteral("Lamp"));
    EXPECT_EQ(lines[0].quantity, 1);
    // A quantity above one is also written into the description, while the single lamp keeps its
    // bare name.
    EXPECT_EQ(lines[1].description, QStringLiteral("Camera (qty 3)"));
    EXPECT_EQ(lines[1].quantity, 3);
    EXPECT_EQ(lines[1].unitPriceCents, 4500);
    for (const InvoiceLine& line : lines)
        EXPECT_EQ(line.kind, QStringLiteral("sale"));

    // Comparing the whole list also shows that each item got just one history row, and that it
    // names the status the item really had before.
    EXPECT_EQ(historyOf(lamp.id), QStringList{"available>sold: Sale " + sale.id});
    EXPECT_EQ(historyOf(camera.id), QStringList{"forSale>sold: Sale " + sale.id});
    EXPECT_EQ(inventory.byId(camera.id)->status, ItemStatus::sold);
}

TEST_F(SaleRepositoryTest, AnItemSoldOrOutOnARentalIsRefusedAndNothingIsWritten)
{
    const InventoryItem sold = seedItem(db, QStringLiteral("Old stock"), ItemStatus::sold);
    const InventoryItem rented = seedItem(db, QStringLiteral("Tent"), ItemStatus::rented);
    // A rental line ties the item to a rental that is still open, which is what the refusal for a
    // rented item speaks of.
    seedRentalLine(db, seedRental(db, customer.id).id, rented.id);
    // Set back to available by hand while the customer still has it.
    const InventoryItem markedBack = seedItem(db, QStringLiteral("Kayak"), ItemStatus::available);
    seedRentalLine(db, seedRental(db, customer.id).id, markedBack.id);
    // Its only rental is over: it may be sold.
    const InventoryItem returned = seedItem(db, QStringLiteral("Bike"), ItemStatus::available);
    seedRentalLine(db, seedRental(db, customer.id, localTime(2025, 5, 4, 17), RentalStatus::completed).id, returned.id);

    struct Case {
        // A reference, so the items seeded above must outlive the table of cases.
        const InventoryItem& item;
        const char* refusal; // empty when the sale goes through
    };
    const Case cases[] = {
        {sold, "Old stock is no longer available (Sold). Remove it and choose another item."},
        {rented, "Tent is out on a rental. Return it before selling it."},
        {markedBack, "Kayak is out on a rental. Return it before selling it."},
        {returned, ""},
    };
    // The case that succeeds has to stay last. It sells the lamp and cameras too, so a case after
    // it would start with those already gone.
    for (const Case& c : cases) {
        SaleRequest request = lampAndCameras();
        // The item under test comes after two lines that can be sold, so a refusal has to hold
        // back the whole sale and not just its own line.
        request.lines << SaleLine{c.item.id, c.item.name, 1, 100};
        // Counts and history are taken before the attempt, so the checks after a refusal compare
        // against the state just before it.
        const qint64 sales = countRows(db, QStringLiteral("sales"));
        const QStringList history = historyOf(c.item.id);
        if (!*c.refusal) {
            repo.create(request);
            EXPECT_EQ(inventory.byId(c.item.id)->status, ItemStatus::sold);
            continue;
        }
        try {
            repo.create(request);
            // Reached only when create returns without throwing, which for this case is the
            // failure.
            ADD_FAILURE() << c.refusal << ": sold";
        } catch (const RefusedChange& refused) {
            EXPECT_EQ(refused.message(), QString::fromUtf8(c.refusal));
        }
        EXPECT_EQ(countRows(db, QStringLiteral("sales")), sales) << c.refusal;
        EXPECT_EQ(historyOf(c.item.id), history) << c.refusal;
        // The lamp stood earlier in the same request. Had the lines been marked sold one by one
        // and left so, it would no longer be available.
        EXPECT_EQ(inventory.byId(lamp.id)->status, ItemStatus::available) << c.refusal;
    }
}

TEST_F(SaleRepositoryTest, PaidAtThePointOfSaleRecordsTheWholeTotal)
{
    // The tax applies after the discount, so the discount cases below change the tax as well as
    // the sum.
    setProfile(825, QString());
    struct Case {
        const char* name;
        qint64 discountCents;
        // For the first case 15500 + 1238 - 500 = 16238. A discount equal to or above the subtotal
        // leaves nothing to tax and a total of 0, never a negative one.
        qint64 expectedTotal;
        InvoiceStatus expectedStatus;
    };
    const Case cases[] = {
        // Taxed base 15500 - 500 = 15000 at 8.25 % is 1237.5, rounded up.
        {"discount below the subtotal", 500, 15500 + 1238 - 500, InvoiceStatus::paid},
        {"discount equal to the subtotal", 15500, 0, InvoiceStatus::sent},
        {"discount above the subtotal", 99999, 0, InvoiceStatus::sent},
    };
    for (const Case& c : cases) {
        // The pass before sold both items, and a sold item is refused.
        restock();
        SaleRequest request = lampAndCameras();
        request.saleDate = Clock::now(); // due today, so a zero total is not yet overdue
        request.discountCents = c.discountCents;
        request.paidNow = true;
        request.method = PaymentMethod::card;
        const Sale sale = repo.create(request);

        // Both dereferences rely on the sale having an invoice. It is read back from the database,
        // so the checks see what was stored.
        const Invoice invoice = *billing.byId(*sale.invoiceId);
        EXPECT_EQ(invoice.totalCents, c.expectedTotal) << c.name;
        EXPECT_EQ(invoice.paidCents, c.expectedTotal) << c.name;
        EXPECT_EQ(invoice.status, c.expectedStatus) << c.name;
        // The status worked out from the invoice's fields has to agree with the stored one, also
        // for a total of 0, which counts as sent and not as paid.
        EXPECT_EQ(invoice.deriveStatus(), c.expectedStatus) << c.name;
        const QList<Payment> payments = billing.paymentsFor(invoice.id);
        // One payment is recorded even when the total is 0, with an amount of 0.
        ASSERT_EQ(payments.size(), 1) << c.name;
        EXPECT_EQ(payments[0].amountCents, c.expectedTotal) << c.name;
        EXPECT_EQ(payments[0].method, PaymentMethod::card) << c.name;
        EXPECT_EQ(payments[0].note, QStringLiteral("Paid at point of sale")) << c.name;
        EXPECT_EQ(payments[0].paidAt, Clock::now()) << c.name;
    }
}

TEST_F(SaleRepositoryTest, FailedSaleLeavesNothingButTheUsedInvoiceNumber)
{
    SaleRequest request = lampAndCameras();
    // No customer has this id, so the sale fails in the database. That is a DatabaseError, unlike
    // the RefusedChange for an item that can't be sold.
    request.customerId = QStringLiteral("no-such-customer");
    // Asking for payment as well brings the payments table into the sale that has to be undone.
    request.paidNow = true;

    EXPECT_THROW(repo.create(request), DatabaseError);

    // The database is new and the fixture makes no sales, so every one of these tables must be
    // empty and not merely unchanged.
    for (const char* table : {"sales", "sale_items", "invoices", "invoice_lines", "payments", "item_status_history"})
        EXPECT_EQ(countRows(db, QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(inventory.byId(lamp.id)->status, ItemStatus::available);
    EXPECT_EQ(inventory.byId(camera.id)->status, ItemStatus::forSale);
    // The counter stays moved on although the sale was undone, so invoice numbers may have gaps.
    EXPECT_EQ(settings.get().nextInvoiceNumber, 1002);
}

TEST_F(SaleRepositoryTest, AllListsNewestSaleDateFirst)
{
    EXPECT_TRUE(repo.all().isEmpty());
    QMap<int, QString> idByDay;
    // Made in the order 3, 9, 5, so that neither the order of creation nor its reverse gives the
    // expected 9, 5, 3.
    for (const int day : {3, 9, 5}) {
        restock();
        SaleRequest request = lampAndCameras();
        request.saleDate = localTime(2025, 6, day, 12, 0);
        idByDay[day] = repo.create(request).id;
    }
    const QStringList expected{idByDay[9], idByDay[5], idByDay[3]};
    QStringList ids;
    for (const Sale& sale : repo.all())
        ids << sale.id;
    EXPECT_EQ(ids, expected);
}

// Pages read in turn, small enough that their boundaries fall inside runs of equal dates,
// against the order the list promises: newest stored date first, then highest id.
TEST_F(SaleRepositoryTest, PagesTogetherAreEverySaleNewestFirst)
{
    EXPECT_TRUE(repo.page(std::nullopt, 10).isEmpty());
    // Dates as another program may have written them: microseconds that a record drops.
    const char* stored[] = {"2025-06-03T12:00:00.000", "2025-06-01T09:00:00.000456", "2025-06-03T12:00:00.000",
                            "2025-06-05T08:00:00.000", "2025-06-01T09:00:00.000123", "2025-06-03T12:00:00.000",
                            "2025-06-01T09:00:00.000"};
    QList<std::pair<QString, QString>> expected; // (date, id)
    for (const char* date : stored) {
        const Sale sale = seedSale(db, customer.id);
        // Writes the date text straight into the row, because going through a sale record would
        // lose the microseconds.
        db.update(QStringLiteral("sales"), {{QStringLiteral("sale_date"), QString::fromLatin1(date)}},
                  QStringLiteral("id = ?"), {sale.id});
        expected.append({QString::fromLatin1(date), sale.id});
    }
    // Sorts by date text and then id, both descending. The texts share one layout, so comparing
    // them as text follows time, and a shorter one sorts below a longer one that it begins. On 1
    // June the order is therefore .000456, .000123, .000.
    std::sort(expected.begin(), expected.end(), std::greater<>());
    QStringList expectedIds;
    for (const auto& [date, id] : expected)
        expectedIds << id;

    // Sorted, the three sales of 3 June stand second to fourth. Page sizes 1, 2 and 3 each end a
    // page inside that run, while 50 takes all seven at once.
    for (const int pageSize : {1, 2, 3, 50}) {
        QStringList ids;
        std::optional<PageCursor> after;
        // The longest run is page size 1, with seven full pages and an empty one. The cap stops a
        // cursor that doesn't move on, so the test fails on the ids instead of hanging.
        for (int guard = 0; guard < 20; ++guard) {
            const QList<SaleListEntry> page = repo.page(after, pageSize);
            for (const SaleListEntry& entry : page)
                ids << entry.sale.id;
            // A page that isn't full is the last. When the rows fill the last page exactly, one
            // more read comes back empty and ends the loop.
            if (page.size() < pageSize)
                break;
            // The page is full here and so not empty, which last() needs.
            after = SaleRepository::cursorOf(page.last());
        }
        EXPECT_EQ(ids, expectedIds) << "page size " << pageSize;
    }
    const QList<SaleListEntry> first = repo.page(std::nullopt, 1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].sale.saleDate, localTime(2025, 6, 5, 8, 0));
    EXPECT_EQ(first[0].sale.customerId, customer.id);
}

TEST_F(SaleRepositoryTest, DetailsOfUnknownSaleAndOfOneWhoseCustomerIsGone)
{
    EXPECT_FALSE(repo.details(QStringLiteral("no-such-sale")).has_value());

    const Sale sale = seedSale(db, customer.id);
    // Only possible with the foreign keys off, as an older file might hold it.
    db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // With the foreign keys on, the sale that refers to this customer would stand in the way of
    // the delete.
    db.remove(QStringLiteral("customers"), QStringLiteral("id = ?"), {customer.id});
    // SQLite doesn't check existing rows when the keys are turned on again, so the sale keeps its
    // missing customer.
    db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));

    const auto details = repo.details(sale.id);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->sale, sale);
    // A missing customer doesn't hide the sale; a placeholder takes the place of the name.
    EXPECT_EQ(details->customerName, QStringLiteral("Unknown"));
    EXPECT_TRUE(details->items.isEmpty());
    EXPECT_FALSE(details->invoice.has_value());
}

} // namespace
