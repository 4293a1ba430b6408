#include "features/customers/customer_detail_screen.h"

#include "core/money.h"
#include "data/error_sentence.h"
#include "data/repositories/customer_repository.h"
#include "features/common/action_runner.h"
#include "features/common/detail_parts.h"
#include "features/common/route_parameters.h"
#include "features/customers/customer_history_rows.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_theme.h"
#include "widgets/card.h"
#include "widgets/history_row.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// Sections list this many of the customer's records; their titles count them all.
constexpr int kHistoryRows = 10;

QString orDash(const QString& value) { return value.isEmpty() ? QStringLiteral("\u2014") : value; }

QWidget* balanceCard(qint64 balanceCents)
{
    auto* card = new Card;
    card->setObjectName(QStringLiteral("outstandingBalance"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(16);
    auto* icon = makeLabel();
    row->addWidget(icon);
    auto* title = makeLabel(QStringLiteral("Outstanding balance"));
    title->setFont(textFont(TextRole::TitleMedium));
    row->addWidget(title, 1);
    auto* amount = makeLabel(Money::format(balanceCents));
    amount->setObjectName(QStringLiteral("outstandingBalanceAmount"));
    amount->setFont(textFont(TextRole::TitleMedium, QFont::Bold));
    row->addWidget(amount);
    // A pale tint on the light page, a deep one on the dark page.
    bindToTheme(card, [card, icon, title, amount] {
        const ContainerColors colors = containerColors(ColorRole::of(ColorRole::Kind::Danger));
        card->setStyleSheet(QStringLiteral("#outstandingBalance { background: %1; }").arg(colors.container.name()));
        icon->setPixmap(icons::pixmap(QStringLiteral("warning"), 24, colors.accent));
        setForeground(title, colors.text);
        setForeground(amount, colors.accent);
    });
    return card;
}

// The rows, or the sentence saying there are none.
template <typename Record, typename MakeRow, typename OnClick>
QWidget* historyList(const QList<Record>& records, const QString& none, MakeRow makeRow, OnClick onClick)
{
    if (records.isEmpty()) {
        auto* text = makeLabel(none);
        text->setFont(textFont(TextRole::BodyMedium));
        bindToTheme(text, [text] { setForeground(text, scheme().onSurfaceVariant); });
        return text;
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < std::min<qsizetype>(records.size(), kHistoryRows); ++i) {
        HistoryRow* row = makeRow(records[i]);
        QObject::connect(row, &QAbstractButton::clicked, row, [onClick, id = records[i].id] { onClick(id); });
        column->addWidget(row);
    }
    return list;
}

QString countedTitle(const QString& name, qsizetype count)
{
    return name + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

} // namespace

CustomerDetailScreen::CustomerDetailScreen(ProviderContainer& container, const QString& customerId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Customer"), QStringLiteral("Customer not found"), parent)
    , m_customerId(customerId)
    , m_customer(container.providers().customerProvider(customerId))
    , m_balance(container.providers().customerBalanceProvider(customerId))
    , m_rentals(container.providers().customerRentalsProvider(customerId))
    , m_invoices(container.providers().customerInvoicesProvider(customerId))
{
    setObjectName(QStringLiteral("customerDetailScreen"));
    runner()->setErrorSubject(HeldRecord::Customer);
    addEditAction(QStringLiteral("editCustomer"), locationOf(QStringLiteral("/customers/"), m_customerId) + QStringLiteral("/edit"));

    need(m_customer);
    need(m_balance);
    need(m_rentals);
    need(m_invoices);
    showWhenLoaded([this] { _update(); }, [this] { return !m_customer->state().data()->has_value(); });
}

void CustomerDetailScreen::_update()
{
    // Every entry holds data here (showWhenLoaded).
    const Shown shown{**m_customer->state().data(), *m_balance->state().data(), *m_rentals->state().data(),
                      *m_invoices->state().data()};
    if (m_shown != shown)
        render(shown);
}

void CustomerDetailScreen::render(const Shown& shown)
{
    m_shown = shown;
    const Customer& customer = shown.customer;
    QVBoxLayout* column = startPage();

    column->addWidget(makeHeadline({customer.name, QStringLiteral("customerName")}, {},
                                   {customer.businessName, QStringLiteral("customerBusinessName")}));
    if (shown.balanceCents > 0)
        column->addWidget(balanceCard(shown.balanceCents));

    auto* contact = new SectionCard(QStringLiteral("Contact"), makeDetailRows({
                                                                   {QStringLiteral("Phone"), orDash(customer.phone)},
                                                                   {QStringLiteral("Email"), orDash(customer.email)},
                                                                   {QStringLiteral("Address"), orDash(customer.address)},
                                                               }));
    contact->setObjectName(QStringLiteral("contactSection"));
    column->addWidget(contact);

    if (!customer.notes.isEmpty()) {
        auto* notes = makeLabel(customer.notes);
        notes->setWordWrap(true);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* section = new SectionCard(QStringLiteral("Notes"), notes);
        section->setObjectName(QStringLiteral("notesSection"));
        column->addWidget(section);
    }

    const auto opener = [this](const QString& prefix) {
        return [this, prefix](const QString& id) { open(locationOf(prefix, id)); };
    };
    auto* rentals = new SectionCard(countedTitle(QStringLiteral("Rentals"), shown.rentals.size()),
                                    historyList(shown.rentals, QStringLiteral("No rentals yet."), &makeRentalRow,
                                                opener(QStringLiteral("/rentals/"))));
    rentals->setObjectName(QStringLiteral("rentalsSection"));
    column->addWidget(rentals);
    auto* invoices = new SectionCard(countedTitle(QStringLiteral("Invoices"), shown.invoices.size()),
                                     historyList(shown.invoices, QStringLiteral("No invoices yet."), &makeInvoiceRow,
                                                 opener(QStringLiteral("/invoices/"))));
    invoices->setObjectName(QStringLiteral("invoicesSection"));
    column->addWidget(invoices);

    auto* remove = makeDeleteButton(QStringLiteral("Delete customer"));
    remove->setObjectName(QStringLiteral("deleteCustomer"));
    connect(remove, &QPushButton::clicked, this, &CustomerDetailScreen::_delete);
    column->addWidget(remove, 0, Qt::AlignLeft);
    column->addStretch();
    showPage({remove});
}

void CustomerDetailScreen::_delete()
{
    Providers& providers = container().providers();
    confirmAndRun(
        {QStringLiteral("Delete customer?"),
         QStringLiteral("Blocked if the customer has rentals or invoices. Otherwise this cannot be undone."),
         QStringLiteral("Delete"), true, true},
        [&providers, id = m_customerId] {
            return providers.onDatabase(providers.customerRepoProvider,
                                        [id](CustomerRepository& repository) { repository.remove(id); });
        },
        [this] {
            // The history as this page has it; one it has not read yet makes the database refuse.
            if (!m_shown->rentals.isEmpty() || !m_shown->invoices.isEmpty()) {
                showSnack(this, QStringLiteral("Cannot delete: customer has history on file."));
                return false;
            }
            return true;
        });
}

} // namespace tallimor
