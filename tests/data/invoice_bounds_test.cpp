/*
 * Holds billing to its limits on amounts, counts and tax rates, so that integer arithmetic cannot
 * wrap around into a plausible bill. The first tests call computeTotals directly, with values just
 * inside and far outside the limits, and compare results and messages. The fixture then sends the
 * same kinds of values through sales, check-outs, returns and payments on a temporary database.
 * After each group of refusals it looks at the stored rows, since a refusal that left half an
 * operation behind would be as wrong as a bad total.
 */
#include "auth/auth_user.h"
#include "core/clock.h"
#include "core/money.h"
#include "core/money_bounds.h"
#include "data/app_database.h"
#include "data/models/business_profile.h"
#include "data/models/payment.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/settings_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// The bound itself is still accepted; one cent more is refused. At 100,000,000,000 cents it lies
// far below the qint64 limit.
constexpr qint64 kMax = Money::kMaxAmountCents;
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();

DraftLine sale(qint64 quantity, qint64 unitPriceCents)
{
    return {QStringLiteral("Item"), quantity, unitPriceCents, lineKind::sale()};
}

// The rate an account row carrying `json` as its tax_rate_bps hands to the profile.
qint64 accountRate(const char* json)
{
    // The text goes in without quotes, so 1e300 arrives as a JSON number, which a double can hold
    // and a qint64 cannot. The tests thus use whatever rate fromAccount makes of it.
    const QByteArray row = QByteArray(R"({"tax_rate_bps":)") + json + '}';
    return AuthUser::fromAccount(QStringLiteral("u1"), QString(), QJsonDocument::fromJson(row).object()).taxRateBps;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits,
// without spaces.
struct RefusedTotals {
    const char* name;
    QList<DraftLine> lines;
    qint64 discountCents;
    qint64 taxRateBps;
};

class RefusedTotalsTest : public ::testing::TestWithParam<RefusedTotals> {};

// Each of these once wrapped around to a negative subtotal or tax and billed nothing.
TEST_P(RefusedTotalsTest, ThrowsInsteadOfWrappingAround)
{
    const RefusedTotals& c = GetParam();
    EXPECT_THROW(BillingRepository::computeTotals(c.lines, c.discountCents, c.taxRateBps), Money::AmountOutOfRange);
}

// 46116860184273879.04 dollars is 2^62 cents, so twice that is 2^63, one more than a qint64 holds.
// The most negative quantity times -1 gives the same 2^63. Other cases fit the integer but not the
// bound: 1,000,000 × 100,001 is 100,001,000,000 cents. In the last one the subtotal is exactly at
// the bound, and a rate of 0.01 % adds 10,000,000 cents of tax.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTotalsTest,
    ::testing::Values(
        RefusedTotals{"HugeUnitPriceTimesTwo", {sale(2, Money::parse(QStringLiteral("46116860184273879.04")))}, 0, 825},
        RefusedTotals{"HugeNegativeDiscount", {sale(1, 1000)}, Money::parse(QStringLiteral("-90000000000000000")), 825},
        RefusedTotals{"HugeDiscount", {sale(1, 1000)}, kInt64Max, 825},
        RefusedTotals{"AbsurdAccountRate", {sale(1, 1000)}, 0, accountRate("1e300")},
        RefusedTotals{"NegativeRate", {sale(1, 1000)}, 0, -1},
        RefusedTotals{"RateAboveAHundredPercent", {sale(1, 1000)}, 0, 10001},
        RefusedTotals{"UnitPriceJustAboveTheBound", {sale(1, kMax + 1)}, 0, 0},
        RefusedTotals{"LineAboveTheBound", {sale(1'000'000, 100'001)}, 0, 0},
        RefusedTotals{"ProductOverflowsInt64", {sale(kInt64Max, 2)}, 0, 0},
        RefusedTotals{"MostNegativeQuantity", {sale(kInt64Min, -1)}, 0, 0},
        RefusedTotals{"LinesAddUpBeyondTheBound", {sale(1, kMax), sale(1, 1)}, 0, 0},
        RefusedTotals{"TaxPushesTheTotalBeyond", {sale(1, kMax)}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvoiceBounds, AmountsUpToTheBoundAreBilledExactly)
{
    // One billion dollars is the largest total; the tax rounds halves up in integers.
    EXPECT_EQ(BillingRepository::computeTotals({sale(1, kMax)}, 0, 0),
              (BillingRepository::Totals{kMax, 0, 0, kMax}));
    // A rate of 10000 is 100 %, the highest accepted, so the tax equals the subtotal and the two
    // halves meet the bound exactly.
    EXPECT_EQ(BillingRepository::computeTotals({sale(1, kMax / 2)}, 0, 10000),
              (BillingRepository::Totals{kMax / 2, kMax / 2, 0, kMax}));
    // The discount works out at -1,000,000 cents. Taking a negative discount away raises the
    // total: 99,999,000,000 + 1,000,000 is exactly the bound.
    EXPECT_EQ(BillingRepository::computeTotals({sale(1'000'000, 99'999)}, -kMax + 99'999'000'000, 0).totalCents, kMax);
    // 33,333,333,333 × 8.25 % = 2,749,999,999.9725 and 7000 × 8.25 % = 577.5, both rounded up.
    EXPECT_EQ(BillingRepository::computeTotals({sale(3, 11'111'111'111)}, 0, 825).taxCents, 2'750'000'000);
    // 7000 × 825 / 10,000 leaves a remainder of exactly half; cutting it off would give 577.
    EXPECT_EQ(BillingRepository::computeTotals({sale(1, 7000)}, 0, 825).taxCents, 578);
}

TEST(InvoiceBounds, RefusalSaysWhatIsWrong)
{
    // EXPECT_THROW checks only the type, so the message is read in a catch block, and FAIL reports
    // a call that returns normally.
    try {
        BillingRepository::computeTotals({sale(2, Money::parse(QStringLiteral("46116860184273879.04")))}, 0, 0);
        FAIL() << "not refused";
    } catch (const Money::AmountOutOfRange& e) {
        EXPECT_STREQ(e.what(), "The amount is too large.");
    }
    try {
        BillingRepository::computeTotals({sale(1, 100)}, 0, accountRate("1e300"));
        FAIL() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The tax rate must be between 0 and 100 %.");
    }
}

// Refused requests write nothing at all, not even the reserved invoice number.
class BoundedWritesTest : public ::testing::Test {
protected:
    // Members are built in the order written: the database comes first, and the sale and rental
    // repositories follow the ones they are given.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    InventoryRepository inventory{db};
    BillingRepository billing{db};
    SettingsRepository settings{db};
    SaleRepository sales{db, inventory, billing, settings};
    RentalRepository rentals{db, inventory, billing, settings};

    // Stands before the seeded records so that they too are made under the fixed time.
    ScopedFixedClock clock{localTime(2025, 6, 2, 14, 30)};
    Customer customer = seedCustomer(db);
    InventoryItem tent = seedItem(db, QStringLiteral("Tent"));

    SaleRequest saleOf(qint64 quantity, qint64 priceCents, qint64 discountCents = 0) const
    {
        SaleRequest r;
        r.customerId = customer.id;
        r.lines = {{tent.id, tent.name, quantity, priceCents}};
        r.saleDate = localTime(2025, 6, 1, 9, 0);
        r.discountCents = discountCents;
        r.paidNow = true;
        return r;
    }

    // Units are the billed days and quantity the number of tents; both multiply the daily rate.
    // The deposit of 5000 cents comes on top.
    CheckoutRequest checkoutOf(qint64 units, qint64 quantity, qint64 rateCents) const
    {
        CheckoutRequest r;
        r.customerId = customer.id;
        r.lines = {{tent.id, tent.name, quantity, rateCents, RateUnit::day}};
        r.startDate = localTime(2025, 6, 2, 9, 0);
        r.dueDate = localTime(2025, 6, 5, 17, 0);
        r.units = units;
        r.depositCents = 5000;
        r.paidNow = true;
        return r;
    }

    // Reads the stored profile first and changes one field, so saving it keeps the rest, such as
    // the next invoice number.
    void setRate(qint64 bps)
    {
        BusinessProfile profile = settings.get();
        profile.taxRateBps = bps;
        settings.save(profile);
    }

    // Holds only while the test has completed no sale or check-out: every table must be empty and
    // 1001 is the first number of a fresh database.
    void expectNothingWritten()
    {
        for (const char* table : {"sales", "sale_items", "rentals", "rental_items", "invoices", "invoice_lines",
                                  "payments", "item_status_history"})
            EXPECT_EQ(countRows(db, QString::fromLatin1(table)), 0) << table;
        EXPECT_EQ(inventory.byId(tent.id)->status, ItemStatus::available);
        EXPECT_EQ(settings.get().nextInvoiceNumber, 1001);
    }
};

TEST_F(BoundedWritesTest, SaleBeyondTheBoundsIsRefused)
{
    EXPECT_THROW(sales.create(saleOf(2, Money::parse(QStringLiteral("46116860184273879.04")))), Money::AmountOutOfRange);
    EXPECT_THROW(sales.create(saleOf(1, 1000, Money::parse(QStringLiteral("-90000000000000000")))),
                 Money::AmountOutOfRange);
    EXPECT_THROW(sales.create(saleOf(kInt64Max, 1000)), Money::AmountOutOfRange);
    EXPECT_THROW(sales.create(saleOf(0, 1000)), Money::AmountOutOfRange);
    // The rate stays in force from here on, so it is set last. The sale that follows has ordinary
    // amounts and can be refused for its rate alone.
    setRate(accountRate("1e300"));
    EXPECT_THROW(sales.create(saleOf(1, 1000)), Money::AmountOutOfRange);
    expectNothingWritten();
}

TEST_F(BoundedWritesTest, CheckoutBeyondTheBoundsIsRefused)
{
    // units × quantity once overflowed before any amount was looked at.
    EXPECT_THROW(rentals.checkout(checkoutOf(qint64(1) << 32, qint64(1) << 32, 1)), Money::AmountOutOfRange);
    // Each bound says which count is out of it.
    const auto refusal = [&](const CheckoutRequest& request) -> std::string {
        try {
            rentals.checkout(request);
        } catch (const Money::AmountOutOfRange& refused) {
            return refused.what();
        }
        // No refusal reads like this, so a check-out wrongly accepted shows up as a failed
        // comparison.
        return "taken";
    };
    EXPECT_EQ(refusal(checkoutOf(1'000'001, 1, 1)), "Billed units must be between 1 and 1,000,000.");
    EXPECT_EQ(refusal(checkoutOf(1, 1'000'001, 1)), "The quantity must be between 1 and 1,000,000.");
    // Both counts are at their highest allowed value, so only the product is refused: 10^15 cents
    // fits a qint64 but exceeds the bound.
    EXPECT_THROW(rentals.checkout(checkoutOf(1'000'000, 1'000'000, 1000)), Money::AmountOutOfRange);
    CheckoutRequest deposit = checkoutOf(3, 1, 1000);
    deposit.depositCents = kInt64Max;
    EXPECT_THROW(rentals.checkout(deposit), Money::AmountOutOfRange);
    setRate(accountRate("1e300"));
    EXPECT_THROW(rentals.checkout(checkoutOf(3, 1, 1000)), Money::AmountOutOfRange);
    expectNothingWritten();

    // The same check-out at an ordinary rate goes through.
    setRate(825);
    // 3 units × 1 tent × 1000 cents is 3000. Tax at 8.25 % is 247.5, rounded up to 248, and the
    // deposit is not taxed, which makes 8248.
    const Rental rental = rentals.checkout(checkoutOf(3, 1, 1000));
    EXPECT_EQ(billing.byId(*rental.invoiceId)->totalCents, 3000 + 248 + 5000);
}

TEST_F(BoundedWritesTest, HugeFeesAndPaymentsAreRefusedAndTheInvoiceStays)
{
    // This check-out has to succeed, because the refusals below are measured against its invoice,
    // with two lines and one payment.
    const Rental rental = rentals.checkout(checkoutOf(3, 1, 1000));
    const Invoice before = *billing.byId(*rental.invoiceId);

    ReturnRequest hugeFee;
    hugeFee.rentalId = rental.id;
    hugeFee.lateFeeCents = Money::parse(QStringLiteral("46116860184273879.04"));
    EXPECT_THROW(rentals.completeReturn(hugeFee), Money::AmountOutOfRange);

    Payment payment;
    payment.invoiceId = before.id;
    // The lowest qint64 has no positive counterpart, so even taking its absolute value would
    // overflow.
    payment.amountCents = kInt64Min;
    payment.method = PaymentMethod::cash;
    payment.paidAt = Clock::now();
    EXPECT_THROW(billing.addPayment(payment), Money::AmountOutOfRange);

    EXPECT_EQ(billing.linesFor(before.id).size(), 2);
    EXPECT_EQ(billing.paymentsFor(before.id).size(), 1);
    EXPECT_EQ(billing.byId(before.id)->totalCents, before.totalCents);
    EXPECT_EQ(billing.byId(before.id)->paidCents, before.paidCents);
    // The refused return must not have released the tent: the fee and the item's status change
    // together or not at all.
    EXPECT_EQ(inventory.byId(tent.id)->status, ItemStatus::rented);
}

} // namespace
