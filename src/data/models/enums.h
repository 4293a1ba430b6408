#pragma once
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace tallimor {

// Stored by member name (case-sensitive); an unknown name reads as the enum's fallback,
// so rows written by a later version still load.
enum class ItemStatus { available, rented, forSale, sold, unavailable };
enum class RateUnit { hour, day, week, flat };
enum class RentalStatus { active, completed, cancelled };
enum class SaleStatus { completed, cancelled };
enum class InvoiceStatus { draft, sent, partial, paid, overdue, refunded };
enum class InvoiceSource { rental, sale, manual };
enum class PaymentMethod { cash, card, check, bankTransfer, digitalWallet, other };
// A reservation's stored status; overbooked, pickup today, late and missed follow from its
// days and the clock.
enum class ReservationStatus { reserved, pickedUp, cancelled };

// Every member in declaration order: the order choice lists and filters offer them.
template <typename E> const QList<E>& enumValues();
// The first member whose stored name equals `text` exactly, else the fallback.
template <typename E> E enumFromName(const QString& text);
// The same for the name's UTF-8 bytes, as a row holds them.
template <typename E> E enumFromName(QByteArrayView utf8);

QString name(ItemStatus value);
QString name(RateUnit value);
QString name(RentalStatus value);
QString name(SaleStatus value);
QString name(InvoiceStatus value);
QString name(InvoiceSource value);
QString name(PaymentMethod value);
QString name(ReservationStatus value);

QString label(ItemStatus value);
QString label(RateUnit value);
QString label(RentalStatus value);
QString label(SaleStatus value);
QString label(InvoiceStatus value);
QString label(PaymentMethod value);
QString label(ReservationStatus value);

} // namespace tallimor
