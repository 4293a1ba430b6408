// Any file as the import reads it: decoded, parsed and every row checked for items and for
// customers. Each row is either a record the editors would accept or refused with a reason,
// and a record never holds what a form refuses.
#include "core/csv.h"
#include "core/money_bounds.h"
#include "data/models/text_bounds.h"
#include "documents/spreadsheet_import.h"

#include <cstdint>
#include <cstdlib>

using namespace tallimor;

namespace {

// Aborts itself instead of using assert, so a broken rule still stops the fuzzer in a build with
// NDEBUG.
void require(bool holds)
{
    if (!holds)
        std::abort();
}

bool amount(qint64 cents) { return cents >= 0 && cents <= Money::kMaxAmountCents; }

// Puts the table through one kind of import: settles the column match, sets a header row aside,
// checks that the outcome accounts for the rows, then hands each accepted record to check.
template <typename Record, typename Check>
void checkAll(const csv::Table& table, const spreadsheet::RecordImport<Record>& import, Check check)
{
    if (table.records.isEmpty())
        return;
    const bool header = spreadsheet::isHeader(table.records[0].fields, import.fields);
    QList<int> match = spreadsheet::matchColumns(table.records[0].fields, import.fields);
    if (!header) {
        // Overwrites whatever matchColumns found in the first row, which is data here: entry 2
        // becomes 2.
        for (qsizetype i = 0; i < match.size(); ++i)
            match[i] = int(i); // the owner's choice: the columns in order
    }
    // A header is not a record, so it must not count below: 5 records with a header leave 4 rows.
    const QList<csv::Record> rows = header ? table.records.mid(1) : table.records;
    const auto checked = spreadsheet::checkRows(import, rows, match);
    // Of 10 rows with 3 refused, exactly 7 must come back as records; a row dropped silently
    // breaks the sum.
    require(checked.records.size() + checked.refused.size() == rows.size());
    for (const spreadsheet::RefusedRow& refused : checked.refused)
        require(!refused.reason.isEmpty() && refused.row >= 1);
    for (const Record& record : checked.records)
        check(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const csv::Table table = csv::parse(csv::decode(bytes).text);
    if (table.unclosedQuoteLine || table.tooManyColumnsRow)
        return 0; // the file is refused whole
    // The parser flagged no row as too wide, so its records must bear that out.
    for (const csv::Record& record : table.records)
        require(record.fields.size() <= csv::kMaxColumns);

    // The same table goes through both imports whatever it holds, so a customer file is also tried
    // as items.
    checkAll(table, spreadsheet::itemImport(), [](const InventoryItem& item) {
        require(TextBounds::hasVisibleText(item.name) && item.name.size() <= TextBounds::kName);
        require(item.sku.size() <= TextBounds::kSku && item.category.size() <= TextBounds::kCategory);
        require(item.condition.size() <= TextBounds::kCondition && item.location.size() <= TextBounds::kLocation);
        require(item.notes.size() <= TextBounds::kNotes);
        require(item.quantity >= 0 && item.quantity <= Money::kMaxQuantity);
        require(amount(item.rentalRateCents) && amount(item.salePriceCents) && amount(item.depositCents));
    });
    // Only the name must have visible text; the other fields may be empty and are held to their
    // length alone.
    checkAll(table, spreadsheet::customerImport(), [](const Customer& customer) {
        require(TextBounds::hasVisibleText(customer.name) && customer.name.size() <= TextBounds::kName);
        require(customer.businessName.size() <= TextBounds::kName && customer.phone.size() <= TextBounds::kPhone);
        require(customer.email.size() <= TextBounds::kEmail && customer.address.size() <= TextBounds::kAddress);
        require(customer.notes.size() <= TextBounds::kNotes);
    });
    return 0;
}
