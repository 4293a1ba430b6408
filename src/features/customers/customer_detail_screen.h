#pragma once
#include "data/models/customer.h"
#include "data/models/invoice.h"
#include "data/models/rental.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace tallimor {

class ActionRunner;
class AsyncView;
class ProviderContainer;
template <typename T> class AsyncProvider;

// One customer: what they owe, how to reach them, their notes, their rentals and invoices,
// and "Delete customer", which refuses while any history is on file.
class CustomerDetailScreen : public QWidget {
    Q_OBJECT
public:
    CustomerDetailScreen(ProviderContainer& container, const QString& customerId, QWidget* parent = nullptr);

    AsyncView* body() const { return m_body; }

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
    void _open(const QString& location);

    ProviderContainer& m_container;
    QString m_customerId;
    AsyncProvider<std::optional<Customer>>* m_customer;
    AsyncProvider<qint64>* m_balance;
    AsyncProvider<QList<Rental>>* m_rentals;
    AsyncProvider<QList<Invoice>>* m_invoices;
    AsyncView* m_body;
    ActionRunner* m_runner;
    std::optional<Shown> m_shown;
};

} // namespace tallimor
