/*
 * Turns rows of text cells into records, adding a sentence for each refused cell instead of
 * stopping at the first. importOf builds from a record's table the list of fields and a reader
 * that expects its values in that same order. matchColumns finds each field's column in the
 * header, fieldValues reorders a row by that match, and the reader passes each value to take(),
 * which picks the check. A refused cell still yields some value, so a record is fit for use only
 * if the problems list stayed empty.
 */
#include "documents/spreadsheet_import.h"

#include "core/money.h"
#include "core/money_bounds.h"
#include "data/models/enums.h"
#include "data/models/record_table.h"
#include "data/models/text_bounds.h"

#include <QLocale>
#include <algorithm>

namespace tallimor::spreadsheet {
namespace {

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

// How a reason names a field: "The SKU", "The business name".
QString phraseOf(const QString& label)
{
    // A capital second letter, as in SKU, leaves the label alone; otherwise its first letter is
    // lowered. The label must not be empty, since its first character is read unchecked.
    const bool acronym = label.size() > 1 && label.at(1).isUpper();
    return QStringLiteral("The ") + (acronym ? label : label.at(0).toLower() + label.mid(1));
}

// Cells arrive trimmed, so one holding only blanks counts as missing; the other wording is for
// text that trimming leaves but hasVisibleText rejects. Length is checked last, so a cell gets one
// reason at most.
QString requiredText(const QString& phrase, const QString& text, int bound, QStringList& problems)
{
    if (!TextBounds::hasVisibleText(text)) {
        problems.append(text.isEmpty() ? QStringLiteral("%1 is missing.").arg(phrase)
                                       : QStringLiteral("%1 has nothing but blanks or control characters.").arg(phrase));
        return QString();
    }
    return boundedText(phrase, text, bound, problems);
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
        // OutOfRange alone does not tell which end was passed, so a minus sign in the text decides
        // the wording.
        return refuse(text.contains(u'-') ? QStringLiteral("is below zero.")
                                          : QStringLiteral("is more than %1.").arg(Money::plain(Money::kMaxAmountCents)));
    }
    // Parsed only once the text is known to be an amount. The sign is tested on the result, so no
    // negative amount is returned whatever the check above lets through.
    const qint64 cents = Money::parse(text);
    if (cents < 0)
        return refuse(QStringLiteral("is below zero."));
    return cents;
}

qint64 wholeNumberOf(const QString& fieldLabel, const QString& text, QStringList& problems)
{
    bool isNumber = false;
    // Text such as "1,000" or "2.5" fails here, and so does a number too large for 64 bits; all
    // are reported as not whole.
    const qint64 number = text.toLongLong(&isNumber);
    if (!isNumber) {
        problems.append(QStringLiteral("%1 %2 is not a whole number.").arg(fieldLabel, quoted(text)));
        return 0;
    }
    // A number out of range is reported and still returned; the added problem is what marks the
    // record as refused.
    if (number < 0 || number > Money::kMaxQuantity)
        problems.append(QStringLiteral("%1 %2 is not between 0 and %3.")
                            .arg(fieldLabel, quoted(text),
                                 QLocale(QLocale::English, QLocale::UnitedStates).toString(Money::kMaxQuantity)));
    return number;
}

// By stored name ("day") or label ("per day"), in any letter case.
QString choiceOf(const QString& fieldLabel, const QString& text, const QList<ColumnChoice>& choices,
                 QStringList& problems)
{
    QStringList labels;
    for (const ColumnChoice& choice : choices) {
        // A match on the label also returns the stored name, so the field is assigned the same
        // text either way.
        if (text.compare(choice.name, Qt::CaseInsensitive) == 0 || text.compare(choice.label, Qt::CaseInsensitive) == 0)
            return choice.name;
        labels.append(choice.label);
    }
    problems.append(QStringLiteral("%1 %2 is not one of %3.").arg(fieldLabel, quoted(text), labels.join(QStringLiteral(", "))));
    return QString();
}

// A cell read into the field's member; an empty one leaves the record's default.
template <typename Record>
void take(const Field<Record>& field, const QString& label, const QString& text, Record& record, QStringList& problems)
{
    // The order matters. Money comes first, so even an empty cell is assigned what amountOf makes
    // of it; required fields come before the empty test, so an empty one is refused instead of
    // skipped.
    if (field.kind == schema::ColumnKind::Money) {
        field.assign(record, amountOf(label, text, problems));
        return;
    }
    if (field.csv.required) {
        field.assign(record, requiredText(phraseOf(label), text, field.csv.bound, problems));
        return;
    }
    if (text.isEmpty())
        return;
    switch (field.kind) {
    case schema::ColumnKind::Integer:
        field.assign(record, wholeNumberOf(label, text, problems));
        break;
    case schema::ColumnKind::Name:
        field.assign(record, choiceOf(label, text, field.choices(), problems));
        break;
    default:
        field.assign(record, boundedText(phraseOf(label), text, field.csv.bound, problems));
        break;
    }
}

// New records from the columns their table imports, in the table's order.
template <typename Record>
RecordImport<Record> importOf(const RecordTable<Record>& table)
{
    RecordImport<Record> import;
    // Position i here, in import.fields and in the values given to the reader is the same field.
    // The reader keeps its own copy of this list because it outlives this call, and the table's
    // fields must live as long as the reader does.
    QList<std::pair<const Field<Record>*, QString>> imported; // with its label
    for (const Field<Record>& field : table.fields()) {
        if (!field.csv.label || !field.csv.imported)
            continue;
        // The other names come as one string parted by "|". Splitting an empty string would give
        // one empty name, which would match a header cell without letters or digits.
        const QString otherNames = QString::fromUtf8(field.csv.otherNames);
        import.fields.append({QString::fromUtf8(field.csv.label),
                              otherNames.isEmpty() ? QStringList() : otherNames.split(u'|'), field.csv.required});
        imported.append({&field, import.fields.last().label});
    }
    import.read = [imported](const FieldValues& values, QStringList& problems) {
        Record record;
        for (qsizetype i = 0; i < imported.size(); ++i)
            take(*imported[i].first, imported[i].second, valueAt(values, int(i)), record, problems);
        return record;
    };
    return import;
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
    // Fields choose in list order, and a column once taken is closed to later fields. A field's
    // label is tried on all columns before its other names: for a field labelled "Price" with
    // "Cost" as another name, the header "Cost, Price" gives column 1, not 0.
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
    // Built on the first call; later calls return a reference to the same object.
    static const RecordImport<InventoryItem> import = importOf(InventoryItem::table());
    return import;
}

const RecordImport<Customer>& customerImport()
{
    static const RecordImport<Customer> import = importOf(Customer::table());
    return import;
}

} // namespace tallimor::spreadsheet
