#pragma once
#include "data/models/customer.h"
#include "data/models/invoice.h"
#include "data/models/rental.h"

#include "features/kit/detail_screen.h"

#include <QList>
#include <optional>

namespace tallimor {

template <typename T> class AsyncProvider;

// One customer: what they owe, how to reach them, their notes, their rentals and invoices,
// and "Delete customer", which refuses while any history is on file.
class CustomerDetailScreen : public DetailScreen {
    Q_OBJECT
public:
    CustomerDetailScreen(ProviderContainer& container, const QString& customerId, QWidget* parent = nullptr);

private:
    // What the page shows; it is built again only when this changes.
    struct Shown {
        Customer customer;
        qint64 balanceCents = 0;
        QList<Rental> rentals;   // this customer's, earliest due first
        QList<Invoice> invoices; // this customer's, newest first

        bool operator==(const Shown&) const = default;
    };

    void _update();
    void render(const Shown& shown);
    void _delete();

    QString m_customerId;
    AsyncProvider<std::optional<Customer>>* m_customer;
    AsyncProvider<qint64>* m_balance;
    AsyncProvider<QList<Rental>>* m_rentals;
    AsyncProvider<QList<Invoice>>* m_invoices;
    std::optional<Shown> m_shown;
};

} // namespace tallimor
