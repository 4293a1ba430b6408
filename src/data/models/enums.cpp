/*
 * Translates the model enums to and from their stored names, and to the labels people see. Each
 * enum has one constexpr array of entries, which table<E>() selects at compile time; the generic
 * functions below all work from it. Reading goes from text to value and falls back to a fixed
 * member when no name matches, while writing and labelling go from value to entry.
 */
#include "data/models/enums.h"

#include <algorithm>
#include <array>

namespace tallimor {
namespace {

template <typename E>
struct Entry {
    E value;
    // Rows hold this text, so renaming an entry makes rows that carry the old name read as the
    // enum's fallback.
    const char* name;
    const char* label;
};

// Entry order is what enumValues returns, so in each of these arrays it has to follow the
// declaration order in the header.
constexpr std::array<Entry<ItemStatus>, 5> kItemStatus{{
    {ItemStatus::available, "available", "Available"},
    {ItemStatus::rented, "rented", "Rented"},
    {ItemStatus::forSale, "forSale", "For sale"},
    {ItemStatus::sold, "sold", "Sold"},
    {ItemStatus::unavailable, "unavailable", "Unavailable / repair"},
}};
constexpr std::array<Entry<RateUnit>, 4> kRateUnit{{
    {RateUnit::hour, "hour", "per hour"},
    {RateUnit::day, "day", "per day"},
    {RateUnit::week, "week", "per week"},
    {RateUnit::flat, "flat", "flat rate"},
}};
constexpr std::array<Entry<RentalStatus>, 3> kRentalStatus{{
    {RentalStatus::active, "active", "Active"},
    {RentalStatus::completed, "completed", "Completed"},
    {RentalStatus::cancelled, "cancelled", "Cancelled"},
}};
constexpr std::array<Entry<SaleStatus>, 2> kSaleStatus{{
    {SaleStatus::completed, "completed", "Completed"},
    {SaleStatus::cancelled, "cancelled", "Cancelled"},
}};
constexpr std::array<Entry<InvoiceStatus>, 6> kInvoiceStatus{{
    {InvoiceStatus::draft, "draft", "Draft"},
    {InvoiceStatus::sent, "sent", "Sent"},
    {InvoiceStatus::partial, "partial", "Partial"},
    {InvoiceStatus::paid, "paid", "Paid"},
    {InvoiceStatus::overdue, "overdue", "Overdue"},
    {InvoiceStatus::refunded, "refunded", "Refunded"},
}};
// No label overload takes an InvoiceSource, so the third column is not read here; choicesOf in
// record_table.h offers the stored name as the label instead.
constexpr std::array<Entry<InvoiceSource>, 3> kInvoiceSource{{
    {InvoiceSource::rental, "rental", ""},
    {InvoiceSource::sale, "sale", ""},
    {InvoiceSource::manual, "manual", ""},
}};
constexpr std::array<Entry<PaymentMethod>, 6> kPaymentMethod{{
    {PaymentMethod::cash, "cash", "Cash"},
    {PaymentMethod::card, "card", "Card"},
    {PaymentMethod::check, "check", "Check"},
    {PaymentMethod::bankTransfer, "bankTransfer", "Bank transfer"},
    {PaymentMethod::digitalWallet, "digitalWallet", "Venmo / Cash App"},
    {PaymentMethod::other, "other", "Other"},
}};
constexpr std::array<Entry<ReservationStatus>, 3> kReservationStatus{{
    {ReservationStatus::reserved, "reserved", "Reserved"},
    {ReservationStatus::pickedUp, "pickedUp", "Picked up"},
    {ReservationStatus::cancelled, "cancelled", "Cancelled"},
}};

// Declared without a body: an enum that lacks a specialisation here fails to build instead of
// getting an empty table.
template <typename E> constexpr const auto& table();
template <> constexpr const auto& table<ItemStatus>() { return kItemStatus; }
template <> constexpr const auto& table<RateUnit>() { return kRateUnit; }
template <> constexpr const auto& table<RentalStatus>() { return kRentalStatus; }
template <> constexpr const auto& table<SaleStatus>() { return kSaleStatus; }
template <> constexpr const auto& table<InvoiceStatus>() { return kInvoiceStatus; }
template <> constexpr const auto& table<InvoiceSource>() { return kInvoiceSource; }
template <> constexpr const auto& table<PaymentMethod>() { return kPaymentMethod; }
template <> constexpr const auto& table<ReservationStatus>() { return kReservationStatus; }

// The specialisations differ only in return type, so callers have to name the enum, as in
// fallback<E>().
template <typename E> constexpr E fallback();
template <> constexpr ItemStatus fallback() { return ItemStatus::available; }
template <> constexpr RateUnit fallback() { return RateUnit::day; }
template <> constexpr RentalStatus fallback() { return RentalStatus::active; }
template <> constexpr SaleStatus fallback() { return SaleStatus::completed; }
// An unknown stored status starts as draft, yet Invoice::deriveStatus still shows it as paid,
// partial or overdue when the amounts and due date say so.
template <> constexpr InvoiceStatus fallback() { return InvoiceStatus::draft; }
template <> constexpr InvoiceSource fallback() { return InvoiceSource::manual; }
template <> constexpr PaymentMethod fallback() { return PaymentMethod::cash; }
// A name from a newer program keeps holding its items: a missed booking costs more than an
// extra "Reserve anyway".
template <> constexpr ReservationStatus fallback() { return ReservationStatus::reserved; }

// Relies on every enumerator having an entry in its array, because the search result is
// dereferenced directly. Add a new enumerator to the enum and its array together.
template <typename E>
const Entry<E>& entry(E value)
{
    const auto& entries = table<E>();
    return *std::find_if(entries.begin(), entries.end(), [value](const auto& e) { return e.value == value; });
}

} // namespace

template <typename E>
const QList<E>& enumValues()
{
    // Built on the first call for each enum and shared afterwards, so the returned reference stays
    // valid for the rest of the run.
    static const QList<E> values = [] {
        QList<E> list;
        for (const auto& e : table<E>())
            list.append(e.value);
        return list;
    }();
    return values;
}

// The comparison is exact: "forSale" gives ItemStatus::forSale, while "ForSale" or a label such as
// "For sale" matches nothing and gives available.
template <typename E>
E enumFromName(const QString& text)
{
    for (const auto& e : table<E>()) {
        if (text == QLatin1String(e.name))
            return e.value;
    }
    return fallback<E>();
}

// Compares the bytes directly, without building a QString for each value read. It must use the
// same names and fallback as the overload above, or a value would depend on how it was read.
template <typename E>
E enumFromName(QByteArrayView utf8)
{
    for (const auto& e : table<E>()) {
        if (utf8 == QByteArrayView(e.name))
            return e.value;
    }
    return fallback<E>();
}

// The templates are defined in this source file and only declared in the header, so other files
// can link to them only through these explicit instantiations. A new enum needs a line below as
// well as its array, table and fallback.
#define TALLIMOR_ENUM_FUNCTIONS(E)                                                      \
    template const QList<E>& enumValues<E>();                                           \
    template E enumFromName<E>(const QString&);                                         \
    template E enumFromName<E>(QByteArrayView);                                         \
    QString name(E value) { return QString::fromLatin1(entry(value).name); }
TALLIMOR_ENUM_FUNCTIONS(ItemStatus)
TALLIMOR_ENUM_FUNCTIONS(RateUnit)
TALLIMOR_ENUM_FUNCTIONS(RentalStatus)
TALLIMOR_ENUM_FUNCTIONS(SaleStatus)
TALLIMOR_ENUM_FUNCTIONS(InvoiceStatus)
TALLIMOR_ENUM_FUNCTIONS(InvoiceSource)
TALLIMOR_ENUM_FUNCTIONS(PaymentMethod)
TALLIMOR_ENUM_FUNCTIONS(ReservationStatus)
#undef TALLIMOR_ENUM_FUNCTIONS

QString label(ItemStatus value) { return QString::fromUtf8(entry(value).label); }
QString label(RateUnit value) { return QString::fromUtf8(entry(value).label); }
QString label(RentalStatus value) { return QString::fromUtf8(entry(value).label); }
QString label(SaleStatus value) { return QString::fromUtf8(entry(value).label); }
QString label(InvoiceStatus value) { return QString::fromUtf8(entry(value).label); }
QString label(PaymentMethod value) { return QString::fromUtf8(entry(value).label); }
QString label(ReservationStatus value) { return QString::fromUtf8(entry(value).label); }

} // namespace tallimor
