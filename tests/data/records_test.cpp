/*
 * Checks the record types on their own: how they turn into table rows and back, what they make of
 * odd or absent columns, and the small calculations they offer. The RecordRoundTrip fixture writes
 * records through toMap into a temporary SQLite database and rebuilds them with fromMap, while the
 * plain tests build rows or records in memory. Where a result depends on the present time, a
 * ScopedFixedClock sets it until the end of its scope. Enum values are stored by name, so the
 * tests on names and fallbacks also describe what a stored row may hold.
 */
#include "core/clock.h"
#include "data/models/agreement_template.h"
#include "data/models/business_profile.h"
#include "data/models/composites.h"
#include "data/models/customer.h"
#include "data/models/inventory_filter.h"
#include "data/models/inventory_item.h"
#include "data/models/row_reader.h"
#include "data/models/signed_agreement.h"
#include "data/app_database.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;

using test::localTime;

TEST(Enums, NamesLabelsAndOrder)
{
    // Both lists are filled in enumValues order, so the comparisons pin the order as well as the
    // spelling. The names must stay as they are, because enumFromName matches stored text against
    // them.
    QStringList names, labels;
    for (ItemStatus s : enumValues<ItemStatus>()) {
        names << name(s);
        labels << label(s);
    }
    EXPECT_EQ(names, QStringList({"available", "rented", "forSale", "sold", "unavailable"}));
    EXPECT_EQ(labels, QStringList({"Available", "Rented", "For sale", "Sold", "Unavailable / repair"}));

    QStringList methods;
    for (PaymentMethod m : enumValues<PaymentMethod>())
        methods << name(m) + QLatin1Char('=') + label(m);
    EXPECT_EQ(methods, QStringList({"cash=Cash", "card=Card", "check=Check", "bankTransfer=Bank transfer",
                                    "digitalWallet=Venmo / Cash App", "other=Other"}));

    QStringList units;
    for (RateUnit u : enumValues<RateUnit>())
        units << label(u);
    EXPECT_EQ(units, QStringList({"per hour", "per day", "per week", "flat rate"}));
    EXPECT_EQ(label(InvoiceStatus::partial), QStringLiteral("Partial"));
    EXPECT_EQ(label(RentalStatus::cancelled), QStringLiteral("Cancelled"));
}

TEST(Enums, FromNameIsExactAndFallsBack)
{
    EXPECT_EQ(enumFromName<ItemStatus>(QStringLiteral("forSale")), ItemStatus::forSale);
    // Matching is case-sensitive, so "forsale" is an unknown name and gives the fallback, not
    // forSale.
    EXPECT_EQ(enumFromName<ItemStatus>(QStringLiteral("forsale")), ItemStatus::available);
    EXPECT_EQ(enumFromName<ItemStatus>(QStringLiteral("ForSale")), ItemStatus::available);
    // The fallback is chosen for each enum and need not be its first value: RateUnit starts with
    // the hourly rate but falls back to day.
    EXPECT_EQ(enumFromName<RateUnit>(QStringLiteral("month")), RateUnit::day);
    EXPECT_EQ(enumFromName<RentalStatus>(QString()), RentalStatus::active);
    EXPECT_EQ(enumFromName<SaleStatus>(QStringLiteral("returned")), SaleStatus::completed);
    EXPECT_EQ(enumFromName<InvoiceStatus>(QStringLiteral("void")), InvoiceStatus::draft);
    EXPECT_EQ(enumFromName<InvoiceSource>(QStringLiteral("import")), InvoiceSource::manual);
    EXPECT_EQ(enumFromName<PaymentMethod>(QStringLiteral("crypto")), PaymentMethod::cash);
    // Going through all statuses shows that each name reads back as its own value and that no two
    // share a name.
    for (InvoiceStatus s : enumValues<InvoiceStatus>())
        EXPECT_EQ(enumFromName<InvoiceStatus>(name(s)), s);
}

// Every record written with toMap and read back from a real SQLite file is unchanged.
class RecordRoundTrip : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the rows of one test are not there
    // in the next.
    test::TempDatabase temp;
    AppDatabase& db() { return *temp.db; }

    // Inserts the record and reads it back by its own id, so the table needs an id column and the
    // id must be new to it. The caller compares the result with what it passed in.
    template <typename R>
    R roundTrip(const QString& table, const R& record)
    {
        db().insert(table, record.toMap());
        const Rows rows = db().query(table, {.where = QStringLiteral("id = ?"), .whereArgs = {record.toMap().value(QStringLiteral("id"))}});
        // This expectation does not stop the test. With no row found, value(0) yields an empty
        // row, and fromMap then gives defaults or throws.
        EXPECT_EQ(rows.size(), 1);
        return R::fromMap(rows.value(0));
    }
};

TEST_F(RecordRoundTrip, EveryRecordReadsBackAsWritten)
{
    // The 250 milliseconds are deliberate: a stored text cut to whole seconds would make the
    // comparison fail.
    const QDateTime created = localTime(2025, 5, 3, 9, 30, 15, 250);
    Customer customer{QStringLiteral("c1"), QStringLiteral("Ada"), QStringLiteral("Ada Co"), QStringLiteral("555"),
                      QStringLiteral("ada@example.com"), QStringLiteral("1 Main St"), QStringLiteral("vip"), created};
    EXPECT_EQ(roundTrip(QStringLiteral("customers"), customer), customer);

    InventoryItem item;
    item.id = QStringLiteral("i1");
    item.name = QStringLiteral("Tent");
    item.sku = QStringLiteral("T-1");
    // The values differ from what an absent column reads as: quantity 2 and not 1, week and not
    // day, "Worn" and not "Good", forSale and not available. With the defaults, a column lost on
    // the way would still compare equal.
    item.quantity = 2;
    item.rentalRateCents = 1500;
    item.rateUnit = RateUnit::week;
    item.salePriceCents = 25000;
    item.depositCents = 5000;
    item.condition = QStringLiteral("Worn");
    item.status = ItemStatus::forSale;
    item.createdAt = created;
    item.updatedAt = created.addSecs(60);
    EXPECT_EQ(roundTrip(QStringLiteral("inventory_items"), item), item);

    Invoice invoice;
    invoice.id = QStringLiteral("inv1");
    invoice.number = QStringLiteral("INV-1001");
    invoice.customerId = customer.id;
    invoice.source = InvoiceSource::rental;
    // The invoice names rental r1 before that rental is stored, while the rental below names this
    // invoice. The invoice therefore has to be written first.
    invoice.sourceId = QStringLiteral("r1");
    invoice.status = InvoiceStatus::partial;
    invoice.issueDate = created;
    invoice.dueDate = localTime(2025, 5, 10);
    invoice.subtotalCents = 12500;
    invoice.discountCents = 500;
    invoice.taxCents = 578;
    // The amounts agree with each other, 12500 - 500 + 578 = 12578, though the round trip only
    // stores and reads them.
    invoice.totalCents = 12578;
    invoice.paidCents = 100;
    invoice.notes = QStringLiteral("Payment due on receipt.");
    invoice.createdAt = created;
    EXPECT_EQ(roundTrip(QStringLiteral("invoices"), invoice), invoice);

    Rental rental;
    rental.id = QStringLiteral("r1");
    rental.customerId = customer.id;
    rental.invoiceId = invoice.id;
    rental.status = RentalStatus::completed;
    rental.startDate = created;
    rental.dueDate = localTime(2025, 5, 6, 17);
    rental.returnedAt = localTime(2025, 5, 7, 8, 1, 2, 3);
    rental.depositCents = 5000;
    rental.depositRefundedCents = 4000;
    rental.conditionOut = QStringLiteral("fine");
    rental.conditionIn = QStringLiteral("scratched");
    rental.createdAt = created;
    EXPECT_EQ(roundTrip(QStringLiteral("rentals"), rental), rental);

    // An open rental has neither invoice nor return time. Both empty optionals must come back
    // empty, not as empty text or as the present time.
    Rental open = rental;
    open.id = QStringLiteral("r2");
    open.invoiceId.reset();
    open.returnedAt.reset();
    EXPECT_EQ(roundTrip(QStringLiteral("rentals"), open), open);

    const RentalItem rentalItem{QStringLiteral("ri1"), rental.id, item.id, QStringLiteral("Tent"), 2, 1500, RateUnit::hour, 3};
    EXPECT_EQ(roundTrip(QStringLiteral("rental_items"), rentalItem), rentalItem);

    const Sale sale{QStringLiteral("s1"), customer.id, std::nullopt, SaleStatus::cancelled, created, QString(), created};
    EXPECT_EQ(roundTrip(QStringLiteral("sales"), sale), sale);
    const SaleItem saleItem{QStringLiteral("si1"), sale.id, item.id, QStringLiteral("Tent"), 3, 999};
    EXPECT_EQ(roundTrip(QStringLiteral("sale_items"), saleItem), saleItem);

    const InvoiceLine line{QStringLiteral("l1"), invoice.id, QStringLiteral("Late return fee"), 1, 1000, QStringLiteral("fee")};
    EXPECT_EQ(roundTrip(QStringLiteral("invoice_lines"), line), line);
    const Payment payment{QStringLiteral("p1"), invoice.id, 5000, PaymentMethod::digitalWallet, QStringLiteral("ref"),
                          QStringLiteral("Deposit refund"), created, true};
    EXPECT_EQ(roundTrip(QStringLiteral("payments"), payment), payment);

    const AgreementTemplate tmpl{QStringLiteral("t1"), QStringLiteral("Short"), QStringLiteral("Hi {{customer_name}}"), 4, true, created};
    EXPECT_EQ(roundTrip(QStringLiteral("agreement_templates"), tmpl), tmpl);
    SignedAgreement agreement{QStringLiteral("a1"), rental.id, customer.id, tmpl.id, tmpl.name, 4, QStringLiteral("Hi Ada"),
                              QStringLiteral("Ada"), QStringLiteral("/x/sig-a1.png"), created, created};
    EXPECT_EQ(roundTrip(QStringLiteral("signed_agreements"), agreement), agreement);

    BusinessProfile profile = BusinessProfile().copyWith({.businessName = QStringLiteral("Rent-a-lot"), .taxRateBps = 825,
                                                          .invoicePrefix = QStringLiteral("R"), .onboardingComplete = true});
    // The profile has the fixed id 1 and the read below takes the first row it finds, so the table
    // is cleared before the insert.
    db().remove(QStringLiteral("business_profile"), QString(), {});
    db().insert(QStringLiteral("business_profile"), profile.toMap());
    EXPECT_EQ(BusinessProfile::fromMap(db().query(QStringLiteral("business_profile")).value(0)), profile);
}

TEST_F(RecordRoundTrip, OddStoredValuesReadByTheRules)
{
    // SQLite keeps what it is given; these are rows an older or newer program might leave.
    db().insert(QStringLiteral("customers"), {{"id", "c1"}, {"name", "Ada"}, {"created_at", "not a time"}});
    // Plain SQL goes around toMap, which would write proper enum names and numbers. SQLite keeps
    // the text 'many' in the quantity column because it cannot be converted to a number, and
    // reading it gives the default of 1.
    db().execute(QStringLiteral("INSERT INTO inventory_items (id, name, status, rate_unit, quantity, created_at, updated_at) "
                                "VALUES ('i1', 'Tent', 'forsale', 'fortnight', 'many', 'x', 'y')"));
    const InventoryItem item = InventoryItem::fromMap(db().query(QStringLiteral("inventory_items")).value(0));
    EXPECT_EQ(item.status, ItemStatus::available);
    EXPECT_EQ(item.rateUnit, RateUnit::day);
    EXPECT_EQ(item.quantity, 1);

    db().execute(QStringLiteral("INSERT INTO invoices (id, number, customer_id, issue_date, due_date, created_at) "
                                "VALUES ('inv1', 'INV-1', 'c1', '2025-05-03', '2025-05-04', '2025-05-03')"));
    // The refund flag is stored as 2. Only 1 counts as true, so the payment reads as an ordinary
    // one.
    db().execute(QStringLiteral("INSERT INTO payments (id, invoice_id, amount_cents, paid_at, is_refund) "
                                "VALUES ('p1', 'inv1', 100, '2025-05-03', 2)"));
    EXPECT_FALSE(Payment::fromMap(db().query(QStringLiteral("payments")).value(0)).isRefund);

    // An unreadable return time is taken as absent, so the rental still loads. The invoice_id
    // column is not set and reads as absent too.
    db().execute(QStringLiteral("INSERT INTO rentals (id, customer_id, start_date, due_date, returned_at, created_at) "
                                "VALUES ('r1', 'c1', '2025-05-03', '2025-05-04', 'whenever', '2025-05-03')"));
    const Rental rental = Rental::fromMap(db().query(QStringLiteral("rentals")).value(0));
    EXPECT_FALSE(rental.returnedAt.has_value());
    EXPECT_FALSE(rental.invoiceId.has_value());

    // The start date is required, so here the same kind of bad text makes fromMap throw. The row
    // is fetched by id because r1 is still in the table.
    db().execute(QStringLiteral("INSERT INTO rentals (id, customer_id, start_date, due_date, created_at) "
                                "VALUES ('r2', 'c1', 'soon', '2025-05-04', '2025-05-03')"));
    const Rows bad = db().query(QStringLiteral("rentals"), {.where = QStringLiteral("id = 'r2'")});
    EXPECT_THROW(Rental::fromMap(bad.value(0)), RecordError);
}

TEST(Records, MissingTimestampsReadAsTheTimeOfReading)
{
    // The id is there and created_at is NULL, so the creation time has to come from the clock.
    const Row row{{QStringLiteral("id"), QStringLiteral("c1")}, {QStringLiteral("created_at"), QVariant(QMetaType::fromType<QString>())}};
    Customer first, second;
    {
        // The braces end the first fixed clock before the second starts. The same row read an hour
        // later gives another createdAt, so such a record does not compare equal between reads.
        ScopedFixedClock clock(localTime(2025, 1, 1, 10));
        first = Customer::fromMap(row);
    }
    {
        ScopedFixedClock clock(localTime(2025, 1, 1, 11));
        second = Customer::fromMap(row);
    }
    EXPECT_EQ(first.createdAt, localTime(2025, 1, 1, 10));
    EXPECT_NE(first.createdAt, second.createdAt);
}

TEST(Records, DefaultsOfAnEmptyRow)
{
    const Row onlyId{{QStringLiteral("id"), QStringLiteral("x")}};
    const InventoryItem item = InventoryItem::fromMap(onlyId);
    EXPECT_EQ(item.condition, QStringLiteral("Good"));
    EXPECT_EQ(item.quantity, 1);
    EXPECT_EQ(InvoiceLine::fromMap({{"id", "l"}, {"invoice_id", "i"}}).kind, QStringLiteral("rental"));
    // A profile can be read from a row with no columns at all: prefix and counter take their
    // defaults instead of throwing.
    const BusinessProfile profile = BusinessProfile::fromMap({});
    EXPECT_EQ(profile.invoicePrefix, QStringLiteral("INV-"));
    EXPECT_EQ(profile.nextInvoiceNumber, 1001);
    EXPECT_EQ(profile.invoiceTerms, QString()); // stored terms are read as stored
    // A newly made profile starts with standard terms, while one read from a row without terms has
    // none. Using the constructor's default when reading would bring back terms that had been
    // cleared.
    EXPECT_EQ(BusinessProfile().invoiceTerms, QStringLiteral("Payment due on receipt."));
    // An id alone is not enough for these two, since their required columns are missing. Unlike
    // the inventory item above, they are refused.
    EXPECT_THROW(Rental::fromMap(onlyId), RecordError);
    EXPECT_THROW(Payment::fromMap(onlyId), RecordError);
}

TEST(Records, BusinessProfileCopyKeepsIdAndCounter)
{
    BusinessProfile p;
    // The counter is moved off its default of 1001, so a copy that started afresh would be
    // noticed. Such a copy, once saved, would give out invoice numbers already in use.
    p.nextInvoiceNumber = 1042;
    const BusinessProfile copy = p.copyWith({.email = QStringLiteral("a@b.c"), .invoiceTerms = QStringLiteral("Net 30")});
    EXPECT_EQ(copy.id, 1);
    EXPECT_EQ(copy.nextInvoiceNumber, 1042);
    EXPECT_EQ(copy.email, QStringLiteral("a@b.c"));
    EXPECT_EQ(copy.invoiceTerms, QStringLiteral("Net 30"));
    EXPECT_EQ(copy.invoicePrefix, QStringLiteral("INV-"));
}

TEST(Records, InvoiceCopyReplacesOnlyWhatIsGiven)
{
    Invoice i;
    i.totalCents = 100;
    i.notes = QStringLiteral("keep");
    // Fields not named in the argument keep their value. totalCents stays 100 and the notes stay
    // "keep", even though paidCents is set to the same 100.
    const Invoice copy = i.copyWith({.status = InvoiceStatus::paid, .paidCents = 100});
    EXPECT_EQ(copy.status, InvoiceStatus::paid);
    EXPECT_EQ(copy.paidCents, 100);
    EXPECT_EQ(copy.totalCents, 100);
    EXPECT_EQ(copy.notes, QStringLiteral("keep"));
}

TEST(Rental, OverdueOnlyAfterTheLastSecondOfTheDueDay)
{
    Rental r;
    r.status = RentalStatus::active;
    // Due at nine in the morning, yet the hour plays no part below: at 23:59:59 on that day the
    // rental is still on time.
    r.dueDate = localTime(2025, 5, 3, 9);
    // The days are a difference of calendar dates, not of elapsed time: one second before midnight
    // on 2 May there is 1 day left, and on 6 May it is 3 - 6 = -3. The two answers part in the
    // last second of the due day, when the rental is already overdue while the count is still 0.
    const struct { QDateTime now; bool overdue; int days; } cases[] = {
        {localTime(2025, 5, 2, 23, 59, 59), false, 1},
        {localTime(2025, 5, 3, 0, 0, 0), false, 0},
        {localTime(2025, 5, 3, 23, 59, 59), false, 0},
        {localTime(2025, 5, 3, 23, 59, 59, 999), true, 0}, // after 23:59:59 exactly
        {localTime(2025, 5, 4, 0, 0, 0), true, -1},
        {localTime(2025, 5, 6, 12), true, -3},
    };
    for (const auto& c : cases) {
        ScopedFixedClock clock(c.now);
        EXPECT_EQ(r.isOverdue(), c.overdue) << c.now.toString().toStdString();
        EXPECT_EQ(r.daysUntilDue(), c.days) << c.now.toString().toStdString();
    }
}

TEST(Rental, ClosedRentalsAreNeverOverdueOrDueButStillCountDays)
{
    for (RentalStatus status : {RentalStatus::completed, RentalStatus::cancelled}) {
        Rental r;
        r.status = status;
        r.dueDate = localTime(2025, 5, 3, 9);
        // A week after the due date, an active rental would be overdue. The closed ones are not,
        // but the count still runs, 3 - 10 = -7.
        ScopedFixedClock clock(localTime(2025, 5, 10));
        EXPECT_FALSE(r.isOverdue());
        EXPECT_FALSE(r.isDueOn(localTime(2025, 5, 3, 18)));
        EXPECT_EQ(r.daysUntilDue(), -7);
    }
    // No status is set, so this relies on a new Rental being active.
    Rental active;
    active.dueDate = localTime(2025, 5, 3, 9);
    // Only the dates are compared, so 23:59 matches a rental due at nine, and midnight one minute
    // later does not.
    EXPECT_TRUE(active.isDueOn(localTime(2025, 5, 3, 23, 59)));
    EXPECT_FALSE(active.isDueOn(localTime(2025, 5, 4, 0, 0)));
}

TEST(Rental, DaysUntilDueCountsCalendarDaysAcrossClockChanges)
{
    // From a Saturday to the Monday after a daylight-saving change is still two days.
    Rental r;
    // From Saturday 22:00 to Monday 08:00 is 34 hours, or 33 where the clocks go forward that
    // Sunday. Dividing by 24 would give 1 whole day; counting dates gives 2.
    r.dueDate = localTime(2025, 3, 10, 8);
    ScopedFixedClock clock(localTime(2025, 3, 8, 22));
    EXPECT_EQ(r.daysUntilDue(), 2);
}

TEST(Rental, CopyWithReplacesTheFourReturnFields)
{
    Rental r;
    r.id = QStringLiteral("r");
    r.conditionOut = QStringLiteral("ok");
    // The arguments are positional: status, return time, refunded deposit and condition on return.
    // conditionOut is not among them and must carry over.
    const Rental done = r.copyWith(RentalStatus::completed, localTime(2025, 1, 1), 500, QStringLiteral("dented"));
    EXPECT_EQ(done.status, RentalStatus::completed);
    EXPECT_EQ(done.returnedAt, localTime(2025, 1, 1));
    EXPECT_EQ(done.depositRefundedCents, 500);
    EXPECT_EQ(done.conditionIn, QStringLiteral("dented"));
    EXPECT_EQ(done.conditionOut, QStringLiteral("ok"));
}

TEST(SignedAgreement, SignedNeedsBothTimeAndImage)
{
    // The path is only tested for being empty. No image is created here, and "/f/sig.png" still
    // counts once there is a signing time.
    const struct { std::optional<QDateTime> signedAt; QString path; bool isSigned; } cases[] = {
        {std::nullopt, QString(), false},
        {std::nullopt, QStringLiteral("/f/sig.png"), false},
        {localTime(2025, 1, 1), QString(), false},
        {localTime(2025, 1, 1), QStringLiteral("/f/sig.png"), true},
    };
    for (const auto& c : cases) {
        SignedAgreement a;
        a.signedAt = c.signedAt;
        a.signaturePngPath = c.path;
        EXPECT_EQ(a.isSigned(), c.isSigned);
    }
}

TEST(Composites, SnapshotCountsDefaultToZero)
{
    DashboardSnapshot s;
    // Only one status gets an entry, as when the shop has no items in the others. The getters must
    // answer 0 for a key that is not in the hash.
    s.countsByStatus.insert(ItemStatus::rented, 3);
    EXPECT_EQ(s.rented(), 3);
    EXPECT_EQ(s.available(), 0);
    EXPECT_EQ(s.forSale(), 0);
    EXPECT_EQ(s.unavailable(), 0);
}

TEST(Composites, InventoryFiltersCompareByValue)
{
    const InventoryFilter a{QStringLiteral("drill"), ItemStatus::rented};
    const InventoryFilter b{QStringLiteral("drill"), ItemStatus::rented};
    EXPECT_EQ(a, b);
    // QHash finds a key by its hash first and compares afterwards, so filters that are equal must
    // also hash alike.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(InventoryFilter{}, InventoryFilter{});
    EXPECT_NE(a, (InventoryFilter{QStringLiteral("drill"), std::nullopt}));
    EXPECT_NE(InventoryFilter{}, (InventoryFilter{QString(), std::nullopt})); // empty text is not "no search"
    QHash<InventoryFilter, int> cache;
    cache.insert(a, 1);
    // The second insert finds the first key and replaces its value, which leaves one entry. With
    // unequal hashes there would be two.
    cache.insert(b, 2);
    EXPECT_EQ(cache.size(), 1);
}
