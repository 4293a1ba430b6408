#include "documents/spreadsheet_import.h"

#include "core/money.h"
#include "core/money_bounds.h"
#include "data/models/enums.h"
#include "data/models/text_bounds.h"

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

// A cell as a reason shows it: a long one cut short, so a reason stays a sentence.
QString quoted(const QString& text)
{
    constexpr int kShown = 40;
    return QStringLiteral("\u201C%1\u201D").arg(text.size() > kShown ? text.left(kShown) + u'\u2026' : text);
}

// The text of a cell at most `bound` characters long; a longer one is refused by its
// field's name and never kept.
QString boundedText(const QString& fieldLabel, const QString& text, int bound, QStringList& problems)
{
    if (text.size() <= bound)
        return text;
    problems.append(QStringLiteral("%1 is longer than %2 characters.").arg(fieldLabel).arg(bound));
    return QString();
}

QString requiredName(const QString& text, QStringList& problems)
{
    if (!TextBounds::hasVisibleText(text)) {
        problems.append(text.isEmpty() ? QStringLiteral("The name is missing.")
                                       : QStringLiteral("The name has nothing but blanks or control characters."));
        return QString();
    }
    return boundedText(QStringLiteral("The name"), text, TextBounds::kName, problems);
}

// An amount of 0 or more, read exactly as the editors' amount fields read one; empty
// text is 0.
qint64 amountOf(const QString& fieldLabel, const QString& text, QStringList& problems)
{
    const QString shown = quoted(text);
    const auto refuse = [&](const QString& why) {
        problems.append(QStringLiteral("%1 %2 %3").arg(fieldLabel, shown, why));
        return 0;
    };
    switch (Money::typedAmountProblem(text)) {
    case Money::AmountProblem::None:
        break;
    case Money::AmountProblem::NotAnAmount:
        return refuse(QStringLiteral("is not an amount."));
    case Money::AmountProblem::TooManyDecimals:
        return refuse(QStringLiteral("has more than two decimals."));
    case Money::AmountProblem::BadGrouping:
        return refuse(QStringLiteral("has its commas out of place; write it as 1,250.00 or 1250.00."));
    case Money::AmountProblem::OutOfRange:
        return refuse(text.contains(u'-') ? QStringLiteral("is below zero.")
                                          : QStringLiteral("is more than %1.").arg(Money::plain(Money::kMaxAmountCents)));
    }
    const qint64 cents = Money::parse(text);
    if (cents < 0)
        return refuse(QStringLiteral("is below zero."));
    return cents;
}

qint64 quantityOf(const QString& text, QStringList& problems)
{
    if (text.isEmpty())
        return 1;
    bool isNumber = false;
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

QString normalizedHeader(const QString& header)
{
    QString normalized;
    for (const QChar c : header) {
        if (c.isLetterOrNumber())
            normalized += c.toLower();
    }
    return normalized;
}

QList<int> matchColumns(const QStringList& header, const QList<ImportField>& fields)
{
    QList<int> match(fields.size(), -1);
    QList<bool> taken(header.size(), false);
    for (qsizetype f = 0; f < fields.size(); ++f) {
        QStringList names = fields[f].headerNames;
        names.prepend(fields[f].label);
        for (const QString& wanted : names) {
            const QString key = normalizedHeader(wanted);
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
    return std::any_of(match.cbegin(), match.cend(), [](int column) { return column >= 0; });
}

FieldValues fieldValues(const csv::Record& record, const QList<int>& match)
{
    FieldValues values;
    values.reserve(match.size());
    for (const int column : match) {
        values.append(csv::unguardFormula(column >= 0 ? record.fields.value(column) : QString()));
    }
    return values;
}

const RecordImport<InventoryItem>& itemImport()
{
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
            item.name = requiredName(valueAt(values, Name), problems);
            item.sku = boundedText(QStringLiteral("The SKU"), valueAt(values, Sku), TextBounds::kSku, problems);
            item.category =
                boundedText(QStringLiteral("The category"), valueAt(values, Category), TextBounds::kCategory, problems);
            item.quantity = quantityOf(valueAt(values, Quantity), problems);
            item.rentalRateCents = amountOf(QStringLiteral("Rental rate"), valueAt(values, RentalRate), problems);
            item.rateUnit = rateUnitOf(valueAt(values, RateUnitField), problems);
            item.salePriceCents = amountOf(QStringLiteral("Sale price"), valueAt(values, SalePrice), problems);
            item.depositCents = amountOf(QStringLiteral("Deposit"), valueAt(values, Deposit), problems);
            const QString condition =
                boundedText(QStringLiteral("The condition"), valueAt(values, Condition), TextBounds::kCondition, problems);
            item.condition = condition.isEmpty() ? QStringLiteral("Good") : condition;
            item.status = ItemStatus::available;
            item.location =
                boundedText(QStringLiteral("The location"), valueAt(values, Location), TextBounds::kLocation, problems);
            item.notes = boundedText(QStringLiteral("The notes"), valueAt(values, Notes), TextBounds::kNotes, problems);
            return item;
        },
    };
    return import;
}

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
            customer.name = requiredName(valueAt(values, Name), problems);
            customer.businessName = boundedText(QStringLiteral("The business name"), valueAt(values, BusinessName),
                                                TextBounds::kName, problems);
            customer.phone =
                boundedText(QStringLiteral("The phone"), valueAt(values, Phone), TextBounds::kPhone, problems);
            customer.email =
                boundedText(QStringLiteral("The email"), valueAt(values, Email), TextBounds::kEmail, problems);
            customer.address =
                boundedText(QStringLiteral("The address"), valueAt(values, Address), TextBounds::kAddress, problems);
            customer.notes =
                boundedText(QStringLiteral("The notes"), valueAt(values, Notes), TextBounds::kNotes, problems);
            return customer;
        },
    };
    return import;
}

} // namespace tallimor::spreadsheet
