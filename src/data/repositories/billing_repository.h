#pragma once
#include "data/models/enums.h"
#include "data/models/invoice.h"
#include "data/models/invoice_list_entry.h"
#include "data/models/invoice_line.h"
#include "data/models/monthly_revenue.h"
#include "data/models/payment.h"
#include "data/repositories/draft_line.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace tallimor {

class AppDatabase;
class Executor;

// Owns invoices, invoice_lines and payments: totals, tax, payments, status.
class BillingRepository {
public:
    struct Totals {
        qint64 subtotalCents = 0;
        qint64 taxCents = 0;
        qint64 feesCents = 0;
        qint64 totalCents = 0;
        bool operator==(const Totals&) const = default;
    };

    struct NewInvoice {
        QString customerId;
        qint64 discountCents = 0;
        QDateTime dueDate;
        QDateTime issueDate;
        QList<DraftLine> lines;
        QString notes;
        QString number;
        InvoiceSource source = InvoiceSource::manual;
        QString sourceId;
        qint64 taxRateBps = 0;
    };

    explicit BillingRepository(AppDatabase& database) : m_db(database) {}

    // Inside the caller's open transaction (given the database itself, in one of its own);
    // stored as sent with nothing paid.
    Invoice createInvoice(const NewInvoice& request, Executor& txn) const;
    // The one place an invoice gets a line, inside the caller's open transaction; the caller
    // recomputes the invoice once its lines are in.
    static void addLine(Executor& txn, const QString& invoiceId, const DraftLine& draft);
    // Totals from the lines, paid from the payments, status derived; at the tax rate the
    // invoice was issued at (the profile's current rate when none is stored). A missing
    // invoice is no error.
    void recompute(const QString& invoiceId, Executor* txn = nullptr) const;
    static Totals computeTotals(const QList<DraftLine>& lines, qint64 discountCents, qint64 taxRateBps);

    // Each writes the payment and recomputes the invoice in one transaction. A refund above
    // what was paid, or deleting a payment that refunds were paid out of, is refused with
    // RefusedChange and nothing is written.
    void addPayment(const Payment& payment) const;
    void deletePayment(const QString& paymentId, const QString& invoiceId) const;
    // Payments less refunds on file, on `txn` when given.
    qint64 paidCents(const QString& invoiceId, Executor* txn = nullptr) const;
    // Only the stored status, on `txn` when given; nothing is recomputed.
    void setStatus(const QString& invoiceId, InvoiceStatus status, Executor* txn = nullptr) const;

    QList<Invoice> all(const std::optional<InvoiceStatus>& status = std::nullopt) const;
    // One customer's invoices, in the order of all().
    QList<Invoice> forCustomer(const QString& customerId) const;
    // A page of the invoice list: newest issue date first, then the highest number. With a
    // status, only the invoices whose derived status it is on `today` (an unpaid invoice
    // stored as sent is overdue once its due day has passed).
    QList<InvoiceListEntry> page(const std::optional<InvoiceStatus>& derivedStatus, const QDate& today,
                                 const std::optional<PageCursor>& after, int limit) const;
    static PageCursor cursorOf(const InvoiceListEntry& entry) { return entry.cursor; }
    std::optional<Invoice> byId(const QString& invoiceId) const;
    QList<InvoiceLine> linesFor(const QString& invoiceId) const;
    QList<Payment> paymentsFor(const QString& invoiceId) const;
    // What all customers owe together: the sum of their balances.
    qint64 unpaidTotalCents() const;
    // Payments minus refunds of each of `months` calendar months up to and including the
    // month of `lastDay`, oldest first; a month without payments is there with zeros.
    QList<MonthlyRevenue> monthlyRevenue(const QDate& lastDay, int months) const;
    // The same figures for the one month starting on `month`, read from that month's payments
    // alone: cheaper than the months' read when few months are wanted.
    MonthlyRevenue monthRevenue(const QDate& month) const;

private:
    AppDatabase& m_db;
};

} // namespace tallimor
