#include "documents/spreadsheet_import.h"

#include "core/money.h"
#include "core/money_bounds.h"
#include "data/models/enums.h"

#include <QLocale>
#include <algorithm>

namespace tallimor::spreadsheet {
namespace {

ImportField field(const char* label, QStringList otherNames = {}, bool required = false)
{
    return {QString::fromUtf8(label), std::move(otherNames), required};
}

// The trimmed value of the field at `index`; quoted text keeps inner blanks.
QString valueAt(const FieldValues& values, int index) { return values.value(index).trimmed(); }

QString quoted(const QString& text) { return QStringLiteral("\u201C%1\u201D").arg(text); }

// Expects a trimmed name, so that a cell of blanks counts as missing.
void requireName(const QString& name, QStringList& problems)
{
    if (name.isEmpty())
        problems.append(QStringLiteral("The name is missing."));
}

// An amount of 0 or more, as the item editor takes one; empty text is 0.
qint64 amountOf(const QString& fieldLabel, const QString& text, QStringList& problems)
{
    // The form is checked before parsing, so unreadable text is reported as such and not as a
    // wrong amount.
    if (!Money::isPlainAmount(text)) {
        problems.append(QStringLiteral("%1 %2 is not an amount.").arg(fieldLabel, quoted(text)));
        return 0;
    }
    const qint64 cents = Money::parse(text);
    if (cents < 0)
        problems.append(QStringLiteral("%1 %2 is below zero.").arg(fieldLabel, quoted(text)));
    else if (cents > Money::kMaxAmountCents)
        problems.append(QStringLiteral("%1 %2 is more than %3.")
                            .arg(fieldLabel, quoted(text), Money::plain(Money::kMaxAmountCents)));
    // Also returned when out of bounds; the problem added above already refuses the row.
    return cents;
}

qint64 quantityOf(const QString& text, QStringList& problems)
{
    // An empty cell means one piece, while a written "0" is accepted as none.
    if (text.isEmpty())
        return 1;
    bool isNumber = false;
    // Takes plain digits with an optional sign: "2.5" and "1,000" both fail.
    const qint64 quantity = text.toLongLong(&isNumber);
    if (!isNumber) {
        problems.append(QStringLiteral("Quantity %1 is not a whole number.").arg(quoted(text)));
        return 1;
    }
    if (quantity < 0 || quantity > Money::kMaxQuantity)
        problems.append(QStringLiteral("Quantity %1 is not between 0 and %2.")
                            .arg(quoted(text), QLocale(QLocale::English, QLocale::UnitedStates).toString(Money::kMaxQuantity)));
    return quantity;
}

// By stored name ("day") or label ("per day"), in any letter case; empty is per day.
RateUnit rateUnitOf(const QString& text, QStringList& problems)
{
    if (text.isEmpty())
        return RateUnit::day;
    // Filled as the units fail to match, so once the loop runs out it lists every choice for the
    // message.
    QStringList labels;
    for (const RateUnit unit : enumValues<RateUnit>()) {
        if (text.compare(name(unit), Qt::CaseInsensitive) == 0 || text.compare(label(unit), Qt::CaseInsensitive) == 0)
            return unit;
        labels.append(label(unit));
    }
    problems.append(QStringLiteral("Rate unit %1 is not one of %2.").arg(quoted(text), labels.join(QStringLiteral(", "))));
    return RateUnit::day;
}

} // namespace

// A header without a letter or digit becomes empty text, which matches none of the fields below.
QString normalizedHeader(const QString& header)
{
    QString normalized;
    for (const QChar c : header) {
        if (c.isLetterOrNumber())
            normalized += c.toLower();
    }
    return normalized;
}

// Fields choose in list order, and each tries its label on all columns before its other names.
// With the item fields and the header "Item", "Name", the name field takes column 1 by its label
// and "Item" stays unused. Of two columns with the same header the left one wins.
QList<int> matchColumns(const QStringList& header, const QList<ImportField>& fields)
{
    QList<int> match(fields.size(), -1);
    QList<bool> taken(header.size(), false);
    for (qsizetype f = 0; f < fields.size(); ++f) {
        QStringList names = fields[f].headerNames;
        names.prepend(fields[f].label);
        for (const QString& wanted : names) {
            const QString key = normalizedHeader(wanted);
            // The test on `match[f]` also keeps a later name from replacing a column already
            // found.
            for (qsizetype column = 0; column < header.size() && match[f] < 0; ++column) {
                if (!taken[column] && normalizedHeader(header[column]) == key) {
                    match[f] = int(column);
                    taken[column] = true;
                }
            }
        }
    }
    return match;
}

bool isHeader(const QStringList& firstRecord, const QList<ImportField>& fields)
{
    const QList<int> match = matchColumns(firstRecord, fields);
    // One hit is enough, so unknown columns beside it do no harm: "Qty", "Colour" is a header for
    // items.
    return std::any_of(match.cbegin(), match.cend(), [](int column) { return column >= 0; });
}

FieldValues fieldValues(const csv::Record& record, const QList<int>& match)
{
    FieldValues values;
    values.reserve(match.size());
    for (const int column : match) {
        QString value = column >= 0 ? record.fields.value(column) : QString();
        // Asks `guardFormula` whether it would change the rest: "'=A1" loses its apostrophe, while
        // "'tis" keeps it because "tis" needs no guard. A lone apostrophe stays.
        if (value.size() > 1 && value[0] == u'\'' && csv::guardFormula(value.mid(1)) != value.mid(1))
            value.remove(0, 1);
        values.append(std::move(value));
    }
    return values;
}

// Built on the first call and kept for the rest of the run, so the reference may be held.
const RecordImport<InventoryItem>& itemImport()
{
    // These are places in the field list below, which `valueAt` uses as indexes. The two must keep
    // the same order: a field inserted in one alone would shift every later value into the wrong
    // member.
    enum { Name, Sku, Category, Quantity, RentalRate, RateUnitField, SalePrice, Deposit, Condition, Location, Notes };
    static const RecordImport<InventoryItem> import{
        {
            field("Name", {QStringLiteral("Item"), QStringLiteral("Item name")}, true),
            field("SKU", {QStringLiteral("Code"), QStringLiteral("Item code")}),
            field("Category"),
            field("Quantity", {QStringLiteral("Qty")}),
            field("Rental rate", {QStringLiteral("Rate")}),
            field("Rate unit", {QStringLiteral("Unit")}),
            field("Sale price", {QStringLiteral("Price")}),
            field("Deposit", {QStringLiteral("Default deposit")}),
            field("Condition"),
            field("Location"),
            field("Notes"),
        },
        [](const FieldValues& values, QStringList& problems) {
            InventoryItem item;
            item.name = valueAt(values, Name);
            requireName(item.name, problems);
            item.sku = valueAt(values, Sku);
            item.category = valueAt(values, Category);
            item.quantity = quantityOf(valueAt(values, Quantity), problems);
            item.rentalRateCents = amountOf(QStringLiteral("Rental rate"), valueAt(values, RentalRate), problems);
            item.rateUnit = rateUnitOf(valueAt(values, RateUnitField), problems);
            item.salePriceCents = amountOf(QStringLiteral("Sale price"), valueAt(values, SalePrice), problems);
            item.depositCents = amountOf(QStringLiteral("Deposit"), valueAt(values, Deposit), problems);
            const QString condition = valueAt(values, Condition);
            item.condition = condition.isEmpty() ? QStringLiteral("Good") : condition;
            // No field reads a Status column, so one in the file, such as the export writes, has
            // no effect.
            item.status = ItemStatus::available;
            item.location = valueAt(values, Location);
            item.notes = valueAt(values, Notes);
            return item;
        },
    };
    return import;
}

// Only a missing name refuses a customer; the other values are taken as written, trimmed. The enum
// follows the field list here too.
const RecordImport<Customer>& customerImport()
{
    enum { Name, BusinessName, Phone, Email, Address, Notes };
    static const RecordImport<Customer> import{
        {
            field("Name", {QStringLiteral("Customer"), QStringLiteral("Customer name"), QStringLiteral("Full name")},
                  true),
            field("Business name", {QStringLiteral("Business"), QStringLiteral("Company")}),
            field("Phone", {QStringLiteral("Telephone"), QStringLiteral("Phone number"), QStringLiteral("Mobile")}),
            field("Email", {QStringLiteral("Email address")}),
            field("Address"),
            field("Notes"),
        },
        [](const FieldValues& values, QStringList& problems) {
            Customer customer;
            customer.name = valueAt(values, Name);
            requireName(customer.name, problems);
            customer.businessName = valueAt(values, BusinessName);
            customer.phone = valueAt(values, Phone);
            customer.email = valueAt(values, Email);
            customer.address = valueAt(values, Address);
            customer.notes = valueAt(values, Notes);
            return customer;
        },
    };
    return import;
}

} // namespace tallimor::spreadsheet
