#include "data/models/enums.h"

#include <algorithm>
#include <array>

namespace tallimor {
namespace {

template <typename E>
struct Entry {
    E value;
    const char* name;
    const char* label;
    QRgb color;
};

constexpr std::array<Entry<ItemStatus>, 5> kItemStatus{{
    {ItemStatus::available, "available", "Available", 0xFF2E7D32},
    {ItemStatus::rented, "rented", "Rented", 0xFF1565C0},
    {ItemStatus::forSale, "forSale", "For sale", 0xFF7B1FA2},
    {ItemStatus::sold, "sold", "Sold", 0xFF546E7A},
    {ItemStatus::unavailable, "unavailable", "Unavailable / repair", 0xFFEF6C00},
}};
constexpr std::array<Entry<RateUnit>, 4> kRateUnit{{
    {RateUnit::hour, "hour", "per hour", 0},
    {RateUnit::day, "day", "per day", 0},
    {RateUnit::week, "week", "per week", 0},
    {RateUnit::flat, "flat", "flat rate", 0},
}};
constexpr std::array<Entry<RentalStatus>, 3> kRentalStatus{{
    {RentalStatus::active, "active", "Active", 0},
    {RentalStatus::completed, "completed", "Completed", 0},
    {RentalStatus::cancelled, "cancelled", "Cancelled", 0},
}};
constexpr std::array<Entry<SaleStatus>, 2> kSaleStatus{{
    {SaleStatus::completed, "completed", "Completed", 0},
    {SaleStatus::cancelled, "cancelled", "Cancelled", 0},
}};
constexpr std::array<Entry<InvoiceStatus>, 6> kInvoiceStatus{{
    {InvoiceStatus::draft, "draft", "Draft", 0xFF757575},
    {InvoiceStatus::sent, "sent", "Sent", 0xFF1565C0},
    {InvoiceStatus::partial, "partial", "Partial", 0xFFEF6C00},
    {InvoiceStatus::paid, "paid", "Paid", 0xFF2E7D32},
    {InvoiceStatus::overdue, "overdue", "Overdue", 0xFFC62828},
    {InvoiceStatus::refunded, "refunded", "Refunded", 0xFF6A1B9A},
}};
constexpr std::array<Entry<InvoiceSource>, 3> kInvoiceSource{{
    {InvoiceSource::rental, "rental", "", 0},
    {InvoiceSource::sale, "sale", "", 0},
    {InvoiceSource::manual, "manual", "", 0},
}};
constexpr std::array<Entry<PaymentMethod>, 6> kPaymentMethod{{
    {PaymentMethod::cash, "cash", "Cash", 0},
    {PaymentMethod::card, "card", "Card", 0},
    {PaymentMethod::check, "check", "Check", 0},
    {PaymentMethod::bankTransfer, "bankTransfer", "Bank transfer", 0},
    {PaymentMethod::digitalWallet, "digitalWallet", "Venmo / Cash App", 0},
    {PaymentMethod::other, "other", "Other", 0},
}};

template <typename E> constexpr const auto& table();
template <> constexpr const auto& table<ItemStatus>() { return kItemStatus; }
template <> constexpr const auto& table<RateUnit>() { return kRateUnit; }
template <> constexpr const auto& table<RentalStatus>() { return kRentalStatus; }
template <> constexpr const auto& table<SaleStatus>() { return kSaleStatus; }
template <> constexpr const auto& table<InvoiceStatus>() { return kInvoiceStatus; }
template <> constexpr const auto& table<InvoiceSource>() { return kInvoiceSource; }
template <> constexpr const auto& table<PaymentMethod>() { return kPaymentMethod; }

template <typename E> constexpr E fallback();
template <> constexpr ItemStatus fallback() { return ItemStatus::available; }
template <> constexpr RateUnit fallback() { return RateUnit::day; }
template <> constexpr RentalStatus fallback() { return RentalStatus::active; }
template <> constexpr SaleStatus fallback() { return SaleStatus::completed; }
template <> constexpr InvoiceStatus fallback() { return InvoiceStatus::draft; }
template <> constexpr InvoiceSource fallback() { return InvoiceSource::manual; }
template <> constexpr PaymentMethod fallback() { return PaymentMethod::cash; }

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
    static const QList<E> values = [] {
        QList<E> list;
        for (const auto& e : table<E>())
            list.append(e.value);
        return list;
    }();
    return values;
}

template <typename E>
E enumFromName(const QString& text)
{
    for (const auto& e : table<E>()) {
        if (text == QLatin1String(e.name))
            return e.value;
    }
    return fallback<E>();
}

template <typename E>
E enumFromName(QByteArrayView utf8)
{
    for (const auto& e : table<E>()) {
        if (utf8 == QByteArrayView(e.name))
            return e.value;
    }
    return fallback<E>();
}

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
#undef TALLIMOR_ENUM_FUNCTIONS

QString label(ItemStatus value) { return QString::fromUtf8(entry(value).label); }
QString label(RateUnit value) { return QString::fromUtf8(entry(value).label); }
QString label(RentalStatus value) { return QString::fromUtf8(entry(value).label); }
QString label(SaleStatus value) { return QString::fromUtf8(entry(value).label); }
QString label(InvoiceStatus value) { return QString::fromUtf8(entry(value).label); }
QString label(PaymentMethod value) { return QString::fromUtf8(entry(value).label); }

QColor color(ItemStatus value) { return QColor::fromRgba(entry(value).color); }
QColor color(InvoiceStatus value) { return QColor::fromRgba(entry(value).color); }

} // namespace tallimor
