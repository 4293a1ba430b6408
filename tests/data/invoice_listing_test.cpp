// The invoice list's status chips are queries over the stored columns: each must list
// exactly the invoices whose derived status is that chip's on the day given.
#include "core/clock.h"
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// A small shop whose invoices go by readable labels. The invoice method stores one and remembers
// its label under its id; listed reads a chip page by page and turns the ids back into labels, so
// a failed comparison names the cases.
struct InvoiceShop {
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    BillingRepository billing{db};
    Customer ann = seedCustomer(db, QStringLiteral("Ann Lee"));
    const QDate today{2025, 5, 10};
    QHash<QString, QString> names;
    int issued = 0;

    // Due days count from 10 May and must stay within that month: -9 gives 1 May. Issue dates run
    // through April from the 1st, which leaves room for 30 invoices in one shop.
    void invoice(const QString& label, InvoiceStatus stored, qint64 total, qint64 paid, int dueInDays, int dueHour = 9)
    {
        // Each one issued a day later than the one before, so the list's order is known.
        ++issued;
        const Invoice invoice = seedInvoice(db, ann.id,
                                            {total, paid, stored, localTime(2025, 4, issued, 10),
                                             localTime(2025, 5, 10 + dueInDays, dueHour)});
        names.insert(invoice.id, label);
    }

    QStringList listed(const std::optional<InvoiceStatus>& chip, int pageSize = 200)
    {
        QStringList labels;
        std::optional<PageCursor> after;
        for (;;) {
            const QList<InvoiceListEntry> page = billing.page(chip, today, after, pageSize);
            for (const InvoiceListEntry& entry : page)
                labels << names.value(entry.invoice.id);
            // A short page is the last one. Four invoices read in twos take three reads, the third
            // being empty, and this return keeps last() from being called on an empty page. The
            // page size must be above zero.
            if (page.size() < pageSize)
                return labels;
            after = page.last().cursor;
        }
    }
};

TEST(InvoiceListing, EachChipListsTheInvoicesWhoseDerivedStatusItIsNewestFirst)
{
    InvoiceShop shop;
    shop.invoice(QStringLiteral("draft before its due day"), InvoiceStatus::draft, 5000, 0, 3);
    shop.invoice(QStringLiteral("draft past due"), InvoiceStatus::draft, 5000, 0, -1);
    // Due at midnight and read at noon, it still counts as sent: lateness goes by the day, not the
    // hour.
    shop.invoice(QStringLiteral("sent, due today"), InvoiceStatus::sent, 5000, 0, 0, 0);
    // Due at 23:00 the day before, only 13 hours before noon, and already overdue.
    shop.invoice(QStringLiteral("stored sent, a day late"), InvoiceStatus::sent, 5000, 0, -1, 23);
    shop.invoice(QStringLiteral("stored paid, nothing paid yet"), InvoiceStatus::paid, 5000, 0, 2);
    // A part payment outweighs lateness, so this belongs to the partial chip and not to the
    // overdue one.
    shop.invoice(QStringLiteral("part paid and late"), InvoiceStatus::sent, 5000, 100, -4);
    shop.invoice(QStringLiteral("paid in full"), InvoiceStatus::sent, 5000, 5000, -4);
    shop.invoice(QStringLiteral("overpaid, stored overdue"), InvoiceStatus::overdue, 5000, 6000, -4);
    shop.invoice(QStringLiteral("nothing to pay"), InvoiceStatus::sent, 0, 0, 1);
    // With a total of zero there is nothing to be late with, so it stays sent six days after its
    // due date.
    shop.invoice(QStringLiteral("nothing to pay, past its day"), InvoiceStatus::sent, 0, 0, -6);
    // The stored refund wins over both the full payment and the passed due date.
    shop.invoice(QStringLiteral("refunded though paid"), InvoiceStatus::refunded, 5000, 5000, -9);

    struct Case {
        std::optional<InvoiceStatus> chip;
        QStringList expected;
    };
    // The lists run in reverse order of entry. The six chips hold 1, 4, 1, 2, 2 and 1 invoices,
    // together all eleven, so none is missing or listed twice.
    const Case cases[] = {
        {std::nullopt,
         {"refunded though paid", "nothing to pay, past its day", "nothing to pay", "overpaid, stored overdue", "paid in full", "part paid and late",
          "stored paid, nothing paid yet", "stored sent, a day late", "sent, due today", "draft past due",
          "draft before its due day"}},
        {InvoiceStatus::draft, {"draft before its due day"}},
        {InvoiceStatus::sent,
         {"nothing to pay, past its day", "nothing to pay", "stored paid, nothing paid yet", "sent, due today"}},
        {InvoiceStatus::partial, {"part paid and late"}},
        {InvoiceStatus::paid, {"overpaid, stored overdue", "paid in full"}},
        {InvoiceStatus::overdue, {"stored sent, a day late", "draft past due"}},
        {InvoiceStatus::refunded, {"refunded though paid"}},
    };
    // The query is told the day, but deriveStatus takes no date and goes by the clock, so both
    // must stand on the same day.
    const ScopedFixedClock noon(QDateTime(shop.today, QTime(12, 0)));
    for (const Case& c : cases) {
        const QString chip = c.chip ? name(*c.chip) : QStringLiteral("all");
        EXPECT_EQ(shop.listed(c.chip), c.expected) << chip.toStdString();
        // Read two at a time, the pages join up without a gap or a repeat.
        EXPECT_EQ(shop.listed(c.chip, 2), c.expected) << chip.toStdString() << " in pages of two";
        // The query and the rule the cards show agree.
        if (c.chip) {
            for (const InvoiceListEntry& entry : shop.billing.page(c.chip, shop.today, std::nullopt, 200))
                EXPECT_EQ(entry.invoice.deriveStatus(), *c.chip) << shop.names.value(entry.invoice.id).toStdString();
        }
    }
}

TEST(InvoiceListing, InvoicesIssuedAtTheSameMomentPageByNumberThenEntryOrder)
{
    InvoiceShop shop;
    QStringList expected;
    for (int i = 0; i < 5; ++i) {
        const Invoice invoice = seedInvoice(shop.db, shop.ann.id, {});
        shop.names.insert(invoice.id, invoice.id);
        // Prepending puts the latest entry first, the order expected once issue time and number
        // are equal.
        expected.prepend(invoice.id);
    }
    // With one number for all five, only the entry order can separate them. Pages of two then
    // break inside the tie, where a cursor holding just time and number would skip or repeat
    // invoices.
    shop.db.execute(QStringLiteral("UPDATE invoices SET number = 'INV-7'"));
    EXPECT_EQ(shop.listed(std::nullopt, 2), expected);
}

} // namespace
