/*
 * Sends inventory, customer and invoice data through the CSV export and import and checks what
 * comes out at the other end. Most tests hand bytes to one helper, which decodes, parses, matches
 * the header to the import's fields and checks the rows, giving accepted records on one side and
 * refused rows with reasons on the other. The tests that store records pass the accepted ones on
 * to a repository and read them back or count them. Nothing is shared between tests: each that
 * needs a database opens its own. One item full of characters that CSV and spreadsheets treat
 * specially serves as the sample, with a field-by-field comparison to match.
 */
#include "core/clock.h"
#include "core/csv.h"
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/models/text_bounds.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "documents/spreadsheet_export.h"
#include "documents/spreadsheet_import.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QElapsedTimer>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// The rows of an exported file as the import reads them, matched by its own header.
template <typename Record>
spreadsheet::CheckedRows<Record> reimport(const QByteArray& file, const spreadsheet::RecordImport<Record>& import)
{
    // On an empty file value(0) and mid(1) give empty results instead of reading out of range, so
    // the test fails at the expectation below and does not crash.
    const csv::Table table = csv::parse(csv::decode(file).text);
    EXPECT_FALSE(table.records.isEmpty());
    const QList<int> match = spreadsheet::matchColumns(table.records.value(0).fields, import.fields);
    // The header is cut off here, yet refusals still count it as row 1: the first record after it
    // is reported as row 2.
    return spreadsheet::checkRows(import, table.records.mid(1), match);
}

// Text that starts with =, - or @, and text holding commas, quotes, a line break or an accented
// letter, so that a slip in quoting, neutralising or encoding changes some field. Quantity, rate
// unit and condition differ from the import's defaults (1, per day, "Good"), so a lost column
// shows up too.
InventoryItem awkwardItem()
{
    InventoryItem item;
    item.name = QStringLiteral("=HYPERLINK(\"x\")");
    item.sku = QStringLiteral("-SKU-7");
    item.category = QStringLiteral("Tents, large");
    item.quantity = 3;
    item.rentalRateCents = 4550;
    item.rateUnit = RateUnit::week;
    item.salePriceCents = 123456;
    item.depositCents = 0;
    item.condition = QStringLiteral("Scratched \"lid\"");
    item.status = ItemStatus::available;
    item.location = QStringLiteral("@shelf 2");
    item.notes = QStringLiteral("two\nlines, Café");
    return item;
}

// What an import keeps of an item: everything but its id and times.
void expectSameItem(const InventoryItem& got, const InventoryItem& want)
{
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.sku, want.sku);
    EXPECT_EQ(got.category, want.category);
    EXPECT_EQ(got.quantity, want.quantity);
    EXPECT_EQ(got.rentalRateCents, want.rentalRateCents);
    EXPECT_EQ(got.rateUnit, want.rateUnit);
    EXPECT_EQ(got.salePriceCents, want.salePriceCents);
    EXPECT_EQ(got.depositCents, want.depositCents);
    EXPECT_EQ(got.condition, want.condition);
    // Compared with a constant, not with want: an item exported as rented must still pass, because
    // the import does not carry that status over.
    EXPECT_EQ(got.status, ItemStatus::available);
    EXPECT_EQ(got.location, want.location);
    EXPECT_EQ(got.notes, want.notes);
}

// The whole path: store, export, check, store in a second database, read back. Both refusal lists
// must be empty, since a refused row would be missing from the new shop.
TEST(SpreadsheetTest, ExportThenImportIntoAnEmptyShopGivesTheSameItemsAndCustomers)
{
    TempDatabase shop;
    InventoryRepository items(*shop.db);
    CustomerRepository customers(*shop.db);
    InventoryItem rented = awkwardItem();
    rented.name = QStringLiteral("Folding chair");
    rented.status = ItemStatus::rented; // arrives available in the new shop
    rented.rateUnit = RateUnit::flat;
    items.create(awkwardItem());
    items.create(rented);
    Customer customer;
    customer.name = QStringLiteral("Ada \"The Countess\" Lovelace");
    // This value, the phone and the notes start with a plus or a minus, so they must come back
    // without any apostrophe the export put before them.
    customer.businessName = QStringLiteral("+Analytical, Ltd");
    customer.phone = QStringLiteral("+1 555 0100");
    customer.email = QStringLiteral("ada@example.test");
    customer.address = QStringLiteral("12 St James's Square\nLondon");
    customer.notes = QStringLiteral("-");
    customers.create(customer);

    const auto checkedItems = reimport(spreadsheet::inventoryCsv(items.all()), spreadsheet::itemImport());
    const auto checkedCustomers = reimport(spreadsheet::customersCsv(customers.all()), spreadsheet::customerImport());
    EXPECT_TRUE(checkedItems.refused.isEmpty());
    EXPECT_TRUE(checkedCustomers.refused.isEmpty());

    TempDatabase empty;
    InventoryRepository newItems(*empty.db);
    CustomerRepository newCustomers(*empty.db);
    newItems.createAll(checkedItems.records);
    newCustomers.createAll(checkedCustomers.records);

    // Items are compared by position, which needs all() to list both databases in the same order.
    // The two items have different names, so a swap would fail.
    const QList<InventoryItem> before = items.all();
    const QList<InventoryItem> after = newItems.all();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        expectSameItem(after[i], before[i]);
    const QList<Customer> imported = newCustomers.all();
    ASSERT_EQ(imported.size(), 1);
    const Customer& same = imported[0];
    EXPECT_EQ(same.name, customer.name);
    EXPECT_EQ(same.businessName, customer.businessName);
    EXPECT_EQ(same.phone, customer.phone);
    EXPECT_EQ(same.email, customer.email);
    EXPECT_EQ(same.address, customer.address);
    EXPECT_EQ(same.notes, customer.notes);
}

// A text cell that starts like a formula gets an apostrophe in front, so a spreadsheet does not
// evaluate it. Amounts are written from cents as plain decimals: 4550 becomes 45.50.
TEST(SpreadsheetTest, TextIsNeutralisedAndAmountsStayNumbers)
{
    InventoryItem item = awkwardItem();
    // The minus sign makes this the telling case: the SKU "-SKU-7" gains an apostrophe, while -500
    // cents must come out as a bare -5.00.
    item.depositCents = -500; // not what a form allows, but an amount is written as a number
    // Parsed directly and not through reimport, because the import takes the added apostrophes off
    // again and they would not be seen.
    const csv::Table table = csv::parse(QString::fromUtf8(spreadsheet::inventoryCsv({item})));
    ASSERT_EQ(table.records.size(), 2);
    const QStringList header = table.records[0].fields;
    const QStringList row = table.records[1].fields;
    // Finds a cell by its column's name, so the order of columns does not matter here. For an
    // unknown name indexOf gives -1 and value() an empty string, which fails the comparison.
    const auto cell = [&](const char* column) { return row.value(header.indexOf(QString::fromUtf8(column))); };
    EXPECT_EQ(cell("Name"), QStringLiteral("'=HYPERLINK(\"x\")"));
    EXPECT_EQ(cell("SKU"), QStringLiteral("'-SKU-7"));
    EXPECT_EQ(cell("Location"), QStringLiteral("'@shelf 2"));
    EXPECT_EQ(cell("Rental rate"), QStringLiteral("45.50"));
    EXPECT_EQ(cell("Sale price"), QStringLiteral("1234.56"));
    EXPECT_EQ(cell("Deposit"), QStringLiteral("-5.00"));
    EXPECT_EQ(cell("Rate unit"), QStringLiteral("per week"));
    EXPECT_EQ(cell("Quantity"), QStringLiteral("3"));
}

// Bad rows do not stop the good ones: of the five rows with content, 3 and 4 are refused and the
// other three are imported. The empty row 5 is neither, but it still counts in the numbering. The
// headers are also not the export's own, so matching has to accept "Qty" for Quantity and "Price"
// for Sale price.
TEST(SpreadsheetTest, RefusedRowsAreNamedWithTheirReasons)
{
    const QString file = QStringLiteral(
        "Item name,Qty,Rate,Unit,Price\n"
        "Tent,2,10.00,day,\n"        // row 2
        ",1,5,,\n"                   // row 3: no name
        "Chair,two,abc,fortnight,-3\n" // row 4: four problems
        "\n"                         // row 5, empty
        "\"Table\nlarge\",1,\"$1,200.50\",per week,USD 40\n" // row 6
        "Lamp\n");                   // row 7: short row, defaults
    const csv::Table table = csv::parse(file);
    const auto& import = spreadsheet::itemImport();
    const QList<int> match = spreadsheet::matchColumns(table.records[0].fields, import.fields);
    const auto checked = spreadsheet::checkRows(import, table.records.mid(1), match);

    ASSERT_EQ(checked.refused.size(), 2);
    EXPECT_EQ(checked.refused[0].row, 3);
    EXPECT_EQ(checked.refused[0].reason, QStringLiteral("The name is missing."));
    EXPECT_EQ(checked.refused[1].row, 4);
    // All the problems of a row are gathered into one reason, in the order of the fields, so the
    // owner can mend the row in one go.
    EXPECT_EQ(checked.refused[1].reason,
              QStringLiteral("Quantity “two” is not a whole number. Rental rate “abc” is not an amount. "
                             "Rate unit “fortnight” is not one of per hour, per day, per week, flat rate. "
                             "Sale price “-3” is below zero."));
    ASSERT_EQ(checked.records.size(), 3);
    EXPECT_EQ(checked.records[1].name, QStringLiteral("Table\nlarge"));
    // "$1,200.50" loses its dollar sign and comma and becomes 120050 cents; "USD 40" below becomes
    // 4000.
    EXPECT_EQ(checked.records[1].rentalRateCents, 120050);
    EXPECT_EQ(checked.records[1].rateUnit, RateUnit::week);
    EXPECT_EQ(checked.records[1].salePriceCents, 4000);
    // The Lamp row has a name and nothing else, so its missing cells take the defaults. Condition
    // has no column in this file at all and is filled in the same way.
    EXPECT_EQ(checked.records[2].quantity, 1);
    EXPECT_EQ(checked.records[2].rateUnit, RateUnit::day);
    EXPECT_EQ(checked.records[2].condition, QStringLiteral("Good"));
}

// An amount is either read to the exact cent or refused, never rounded or guessed: "12,50" could
// mean 12.50 or 1250, so it is turned down.
TEST(SpreadsheetTest, AnAmountNotReadExactlyIsARefusedRow)
{
    // Each cell is pasted into the CSV line as it stands, so those with commas bring their own
    // quotes. The limit itself is allowed: 1000000000 gives 100000000000 cents, and one cent more
    // is refused. The long runs of nines exceed 64 bits and must be reported as too large or below
    // zero, not wrap round to some other amount.
    const struct {
        const char* cell;
        const char* reason; // null: imported
        qint64 cents;
    } cases[] = {
        {"99999999999999999999999", "Rental rate “99999999999999999999999” is more than 1000000000.00.", 0},
        {"\"12,50\"", "Rental rate “12,50” has its commas out of place; write it as 1,250.00 or 1250.00.", 0},
        {"\"1,2,3\"", "Rental rate “1,2,3” has its commas out of place; write it as 1,250.00 or 1250.00.", 0},
        {"12.345", "Rental rate “12.345” has more than two decimals.", 0},
        {"1e5", "Rental rate “1e5” is not an amount.", 0},
        {"1000000000.01", "Rental rate “1000000000.01” is more than 1000000000.00.", 0},
        {"-99999999999999999999999", "Rental rate “-99999999999999999999999” is below zero.", 0},
        {"\"1,250.00\"", nullptr, 125000},
        {"\"$1,000,000\"", nullptr, 100000000},
        {"1000000000", nullptr, 100000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const auto checked =
            reimport(QStringLiteral("Name,Rental rate\nTent,%1\n").arg(QString::fromUtf8(c.cell)).toUtf8(),
                     spreadsheet::itemImport());
        if (c.reason) {
            EXPECT_TRUE(checked.records.isEmpty());
            EXPECT_EQ(checked.refused, (QList<spreadsheet::RefusedRow>{{2, QString::fromUtf8(c.reason)}}));
        } else {
            EXPECT_TRUE(checked.refused.isEmpty());
            ASSERT_EQ(checked.records.size(), 1);
            EXPECT_EQ(checked.records[0].rentalRateCents, c.cents);
        }
    }    // A reason shows a long cell cut short.
    const auto longCell = reimport(("Name,Quantity\nTent," + QByteArray(1'000'000, 'x') + "\n"), spreadsheet::itemImport());
    ASSERT_EQ(longCell.refused.size(), 1);
    // Only the first 40 of the million characters are quoted, followed by an ellipsis.
    EXPECT_EQ(longCell.refused[0].reason,
              QStringLiteral("Quantity \u201C%1\u2026\u201D is not a whole number.").arg(QString(40, u'x')));
}

// Each text field takes up to its bound and refuses one character more, naming the field.
TEST(SpreadsheetTest, TextLongerThanItsFieldTakesIsARefusedRow)
{
    // The customer flag chooses which import reads the file. "Notes" stands here twice because
    // items and customers both have that field.
    const struct {
        const char* column;
        int bound;
        const char* named;
        bool customer;
    } cases[] = {
        {"Name", TextBounds::kName, "The name", false},
        {"SKU", TextBounds::kSku, "The SKU", false},
        {"Category", TextBounds::kCategory, "The category", false},
        {"Condition", TextBounds::kCondition, "The condition", false},
        {"Location", TextBounds::kLocation, "The location", false},
        {"Notes", TextBounds::kNotes, "The notes", false},
        {"Business name", TextBounds::kName, "The business name", true},
        {"Phone", TextBounds::kPhone, "The phone", true},
        {"Email", TextBounds::kEmail, "The email", true},
        {"Address", TextBounds::kAddress, "The address", true},
        {"Notes", TextBounds::kNotes, "The notes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromUtf8(c.column);
        // A row without a name is refused for that alone, so every other column is tested beside a
        // valid "Ada".
        const QString header = column == QStringLiteral("Name") ? column : QStringLiteral("Name,") + column;
        const auto file = [&](int length) {
            const QString cell = QString(length, u'x');
            return (header + u'\n' + (column == QStringLiteral("Name") ? cell : QStringLiteral("Ada,") + cell) + u'\n')
                .toUtf8();
        };
        // Returns just the refusals, because the two imports give results of different types that
        // one conditional expression could not join.
        const auto refused = [&](int length) {
            return c.customer ? reimport(file(length), spreadsheet::customerImport()).refused
                              : reimport(file(length), spreadsheet::itemImport()).refused;
        };
        EXPECT_TRUE(refused(c.bound).isEmpty());
        // Comparing the whole list also shows that there is one refusal, on row 2, with no second
        // reason attached.
        EXPECT_EQ(refused(c.bound + 1),
                  (QList<spreadsheet::RefusedRow>{
                      {2, QStringLiteral("%1 is longer than %2 characters.").arg(QString::fromUtf8(c.named)).arg(c.bound)}}));
    }
    // A field of ten million characters is refused as quickly as one of 201.
    const auto huge = reimport((QStringLiteral("Name\n") + QString(10'000'000, u'x')).toUtf8(), spreadsheet::itemImport());
    EXPECT_TRUE(huge.records.isEmpty());
    ASSERT_EQ(huge.refused.size(), 1);
    // The reason gives the field and its bound but none of the text.
    EXPECT_EQ(huge.refused[0].reason, QStringLiteral("The name is longer than 200 characters."));
}

// UTF-16 from a spreadsheet that wrote no byte-order mark: two customers, not six with NULs.
TEST(SpreadsheetTest, UnmarkedUtf16IsReadAsUtf16AndNamesOfControlCharactersAreRefused)
{
    const QString text = QStringLiteral("Name,Phone\r\nAda Lovelace,555 0100\r\nCharles Babbage,555 0101\r\n");
    // QStringEncoder writes no byte-order mark unless asked to, so the byte order has to be worked
    // out from the content. In this ASCII text every second byte is zero.
    for (const auto converter : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        auto encode = QStringEncoder(converter);
        const auto checked = reimport(QByteArray(encode(text)), spreadsheet::customerImport());
        EXPECT_TRUE(checked.refused.isEmpty());
        ASSERT_EQ(checked.records.size(), 2);
        EXPECT_EQ(checked.records[0].name, QStringLiteral("Ada Lovelace"));
        EXPECT_EQ(checked.records[1].phone, QStringLiteral("555 0101"));
    }

    // The length is passed explicitly because the data holds a NUL, where a plain C string would
    // end; the minus one drops the closing terminator. Rows 2 to 4 have names made of a NUL, of
    // two control characters and a tab, and of a quoted DEL.
    static constexpr char kFile[] = "Name,Phone\n\0,1\n\x01\x1f\t,2\n\"\x7f\",3\nAda\x01,4\n";
    const auto checked = reimport(QByteArray(kFile, sizeof kFile - 1), spreadsheet::customerImport());
    const QString reason = QStringLiteral("The name has nothing but blanks or control characters.");
    EXPECT_EQ(checked.refused, (QList<spreadsheet::RefusedRow>{{2, reason}, {3, reason}, {4, reason}}));
    ASSERT_EQ(checked.records.size(), 1);
    // A control character beside real letters is no ground for refusal, and it is kept as it was.
    EXPECT_EQ(checked.records[0].name, QStringLiteral("Ada\x01"));
}

// A text that really began with an apostrophe keeps it through an export and re-import.
TEST(SpreadsheetTest, ATypedApostropheSurvivesTheRoundTrip)
{
    // If the import stripped an apostrophe that the export had not added, "'=not a formula" would
    // come back as "=not a formula". The fields cover one apostrophe before =, + and -, two before
    // @, and one before an ordinary letter.
    InventoryItem item = awkwardItem();
    item.name = QStringLiteral("'=not a formula");
    item.sku = QStringLiteral("'+44");
    item.category = QStringLiteral("'-");
    item.location = QStringLiteral("''@shelf");
    item.notes = QStringLiteral("'quoted");
    const auto checked = reimport(spreadsheet::inventoryCsv({item}), spreadsheet::itemImport());
    EXPECT_TRUE(checked.refused.isEmpty());
    ASSERT_EQ(checked.records.size(), 1);
    expectSameItem(checked.records[0], item);
}

TEST(SpreadsheetTest, HeadersMatchWhateverTheirCaseAndEachColumnServesOneField)
{
    const auto& fields = spreadsheet::customerImport().fields;
    // The result has one entry per field, holding the index of its column or -1 for none.
    // "full_name" is column 1 and fills the first field; "Notes" at 3 is taken, and the second
    // "notes" at 4 serves nothing.
    EXPECT_EQ(spreadsheet::matchColumns({"E-MAIL", "full_name", "Company", "Notes", "notes"}, fields),
              (QList<int>{1, 2, -1, 0, -1, 3}));
    EXPECT_FALSE(spreadsheet::isHeader({"Ada", "555 0100"}, fields));
    // One recognised name is enough to make a row a header.
    EXPECT_TRUE(spreadsheet::isHeader({"Phone"}, fields));
}

// createAll is all or nothing: the three items before the duplicate id would go in without
// trouble, yet none may remain after the exception.
TEST(SpreadsheetTest, OneFailingInsertLeavesTheShopUntouched)
{
    TempDatabase shop;
    InventoryRepository items(*shop.db);
    QList<InventoryItem> batch(5, awkwardItem());
    for (qsizetype i = 0; i < batch.size(); ++i)
        batch[i].id = QStringLiteral("item-%1").arg(i);
    batch[3].id = batch[1].id; // the fourth insert fails
    EXPECT_THROW(items.createAll(batch), DatabaseError);
    EXPECT_EQ(countRows(*shop.db, QStringLiteral("inventory_items")), 0);
}

// Both invoices are stored as sent, and the export has to work out what they are on the day: part
// paid reads Partial even past its due date, and wholly unpaid reads Overdue.
TEST(SpreadsheetTest, InvoicesExportWithTheirTotalsAndTheStatusTheyDeriveTo)
{
    TempDatabase shop;
    const Customer customer = seedCustomer(*shop.db, QStringLiteral("=Bob"));
    // Sets today to 17 days after the due date, so the derived status does not depend on when the
    // test runs.
    const ScopedFixedClock now(localTime(2025, 6, 1, 12));
    InvoiceSeed late;
    late.totalCents = 10000;
    late.paidCents = 2500;
    late.status = InvoiceStatus::sent;
    late.dueDate = localTime(2025, 5, 15);
    seedInvoice(*shop.db, customer.id, late);
    InvoiceSeed unpaidLate = late;
    unpaidLate.paidCents = 0;
    seedInvoice(*shop.db, customer.id, unpaidLate);

    BillingRepository billing(*shop.db);
    const QByteArray file =
        spreadsheet::invoicesCsv(billing.all(), {{customer.id, customer.name}});
    const csv::Table table = csv::parse(QString::fromUtf8(file));
    ASSERT_EQ(table.records.size(), 3);
    const QStringList header = table.records[0].fields;
    EXPECT_EQ(header, (QStringList{"Number", "Customer", "Source", "Issued", "Due", "Subtotal", "Discount", "Tax",
                                   "Fees", "Total", "Paid", "Balance", "Status", "Notes"}));
    QStringList statuses;
    for (const csv::Record& record : table.records.mid(1)) {
        const auto cell = [&](const char* column) { return record.fields.value(header.indexOf(QString::fromUtf8(column))); };
        EXPECT_EQ(cell("Customer"), QStringLiteral("'=Bob"));
        EXPECT_EQ(cell("Total"), QStringLiteral("100.00"));
        EXPECT_EQ(cell("Due"), QStringLiteral("2025-05-15"));
        statuses.append(cell("Status") + QLatin1Char('/') + cell("Paid") + QLatin1Char('/') + cell("Balance"));
    }
    // Sorted so that the order in which the repository lists the two invoices does not matter. The
    // balance is total less paid: 100.00 - 25.00 = 75.00.
    statuses.sort();
    EXPECT_EQ(statuses, (QStringList{"Overdue/0.00/100.00", "Partial/25.00/75.00"}));
}

// Times reading and writing separately on a file built beforehand, so making the text is not
// counted.
TEST(SpreadsheetTest, AHundredThousandRowsImportInReasonableTime)
{
    constexpr int kRows = 100'000;
    QString file = QStringLiteral("Name,SKU,Category,Quantity,Rental rate,Rate unit,Sale price,Deposit\r\n");
    for (int i = 0; i < kRows; ++i)
        file += csv::recordLine({QStringLiteral("Item %1").arg(i), QStringLiteral("SKU-%1").arg(i),
                                 QStringLiteral("Tents, poles"), QStringLiteral("2"), QStringLiteral("12.50"),
                                 QStringLiteral("per day"), QStringLiteral("99.99"), QStringLiteral("20")});
    const QByteArray bytes = file.toUtf8();

    TempDatabase shop;
    InventoryRepository items(*shop.db);
    QElapsedTimer clock;
    clock.start();
    const auto checked = reimport(bytes, spreadsheet::itemImport());
    // restart() returns the time so far and starts again from zero, so the next figure covers
    // createAll alone.
    const qint64 readMs = clock.restart();
    items.createAll(checked.records);
    const qint64 writeMs = clock.elapsed();
    std::cout << "100,000 rows: decode, parse and check " << readMs << " ms, one transaction " << writeMs << " ms\n";

    EXPECT_TRUE(checked.refused.isEmpty());
    EXPECT_EQ(countRows(*shop.db, QStringLiteral("inventory_items")), kRows);
    // Generous: the figure printed above is what to watch; this only catches a collapse
    // (a sync per row would take many minutes).
    EXPECT_LT(readMs + writeMs, 120'000);
}

} // namespace
