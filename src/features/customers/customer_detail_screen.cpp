/*
 * Shows one customer from four provider entries: the record, the balance, the rentals and the
 * invoices. Once they are loaded, _update() gathers them into one Shown value and calls render()
 * only if it differs from the value last drawn. render() asks for each part of the page by key, so
 * widgets that still belong are kept and given new values, while makers run for the missing ones.
 * Makers therefore set up names, fonts and click handlers, and whatever depends on the data is set
 * after them on every pass. Deleting checks the history on the page first, then runs on the
 * database.
 */
#include "features/customers/customer_detail_screen.h"

#include "core/money.h"
#include "data/error_sentence.h"
#include "data/repositories/customer_repository.h"
#include "features/kit/action_runner.h"
#include "features/kit/detail_parts.h"
#include "features/kit/kept_parts.h"
#include "features/kit/route_parameters.h"
#include "features/customers/customer_history_rows.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/customer_providers.h"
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

// Keeps a row in place when its value is empty: an empty phone shows as a dash.
QString orDash(const QString& value) { return value.isEmpty() ? QStringLiteral("\u2014") : value; }

// The card of what the customer owes; its amount is set by showBalance().
QWidget* makeBalanceCard()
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
    auto* amount = makeLabel();
    amount->setObjectName(QStringLiteral("outstandingBalanceAmount"));
    amount->setFont(textFont(TextRole::TitleMedium, QFont::Bold));
    row->addWidget(amount);
    // A pale tint on the light page, a deep one on the dark page.
    bindToTheme(card, [card, icon, title, amount] {
        const ContainerColors colors = containerColors(ColorRole::of(ColorRole::Kind::Danger));
        // The selector is the card's object name, so the background stays off the labels inside.
        // Rename the card and this selector must follow.
        card->setStyleSheet(QStringLiteral("#outstandingBalance { background: %1; }").arg(colors.container.name()));
        icon->setPixmap(icons::pixmap(QStringLiteral("warning"), 24, colors.accent));
        setForeground(title, colors.text);
        setForeground(amount, colors.accent);
    });
    return card;
}

void showBalance(QWidget* card, qint64 balanceCents)
{
    // Finds the label by the object name makeBalanceCard() gave it, so the two names must stay the
    // same. The amount is in cents.
    setShownText(card->findChild<QLabel*>(QStringLiteral("outstandingBalanceAmount")), Money::format(balanceCents));
}

// A history card, filled by showHistory().
SectionCard* makeHistoryCard(const QString& objectName)
{
    // The empty column is what showHistory() later reaches through card->child() and fills. The
    // title starts empty because render() sets it, with the count, on every pass.
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* card = new SectionCard(QString(), list);
    card->setObjectName(objectName);
    return card;
}

// The first rows of `records`, or the sentence saying there are none. A row is kept as long
// as its record is listed (its click opens that record) and shows the record anew.
template <typename Record, typename OnClick>
void showHistory(SectionCard* card, const QList<Record>& records, const QString& none,
                 HistoryRow* (*makeRow)(const Record&), void (*showRow)(HistoryRow*, const Record&), OnClick onClick)
{
    // Rows are asked for between begin() and end(), keyed by record id; one not asked for in this
    // pass belongs to a record no longer listed and is not kept.
    KeptParts* rows = KeptParts::of(card->child());
    rows->begin();
    if (records.isEmpty()) {
        rows->part<QLabel>(QStringLiteral("none"), [&none] {
            auto* text = makeLabel(none);
            text->setFont(textFont(TextRole::BodyMedium));
            bindToTheme(text, [text] { setForeground(text, scheme().onSurfaceVariant); });
            return text;
        });
    }
    // With 14 records the bound is min(14, 10) = 10, so rows 0 to 9 are shown; with 3 it is 3, and
    // with none the loop is skipped and only the sentence above stands.
    for (qsizetype i = 0; i < std::min<qsizetype>(records.size(), kHistoryRows); ++i) {
        const Record& record = records[i];
        HistoryRow* row = rows->part<HistoryRow>(record.id, [&] {
            HistoryRow* made = makeRow(record);
            // Connected in the maker, so a kept row does not gain a second handler on each pass
            // and open its record twice. The id is copied because `record` refers into a list that
            // the row outlives.
            QObject::connect(made, &QAbstractButton::clicked, made, [onClick, id = record.id] { onClick(id); });
            return made;
        });
        // Runs for kept and new rows alike, since a record can change while its id stays the same.
        showRow(row, record);
    }
    rows->end();
}

QString countedTitle(const QString& name, qsizetype count)
{
    // Takes the full count, not the rows shown: "Rentals" with 14 records gives "Rentals (14)"
    // above ten rows.
    return name + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

} // namespace

CustomerDetailScreen::CustomerDetailScreen(ProviderContainer& container, const QString& customerId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Customer"), QStringLiteral("Customer not found"), parent)
    , m_customerId(customerId)
    , m_customer(container.providers().customers().customerProvider(customerId))
    , m_balance(container.providers().customers().customerBalanceProvider(customerId))
    , m_rentals(container.providers().customers().customerRentalsProvider(customerId))
    , m_invoices(container.providers().customers().customerInvoicesProvider(customerId))
{
    setObjectName(QStringLiteral("customerDetailScreen"));
    runner()->setErrorSubject(HeldRecord::Customer);
    addEditAction(QStringLiteral("editCustomer"), locationOf(QStringLiteral("/customers/"), m_customerId) + QStringLiteral("/edit"));

    // _update() dereferences the data of all four entries without a check, so any entry it reads
    // has to be named here, before showWhenLoaded().
    need(m_customer);
    need(m_balance);
    need(m_rentals);
    need(m_invoices);
    // The customer entry can be loaded and still hold an empty optional, when no customer has this
    // id. The second function tells that case apart; _update() relies on it, as it dereferences
    // the optional too.
    showWhenLoaded([this] { _update(); }, [this] { return !m_customer->state().data()->has_value(); });
}

void CustomerDetailScreen::_update()
{
    // Every entry holds data here (showWhenLoaded).
    const Shown shown{**m_customer->state().data(), *m_balance->state().data(), *m_rentals->state().data(),
                      *m_invoices->state().data()};
    // An empty m_shown differs from any value, so the first call renders. Later calls with equal
    // data leave the page untouched.
    if (m_shown != shown)
        render(shown);
}

void CustomerDetailScreen::render(const Shown& shown)
{
    // Stored before the delete part is made, so _delete() can dereference m_shown whenever its
    // button is there to press.
    m_shown = shown;
    const Customer& customer = shown.customer;
    KeptParts& page = startKeptPage();

    auto* headline = page.part<Headline>(QStringLiteral("headline"), [] {
        return makeHeadline({QString(), QStringLiteral("customerName")}, {},
                            {QString(), QStringLiteral("customerBusinessName")});
    });
    // Set outside the maker, as a kept headline would otherwise go on showing the old name after
    // an edit. The balance card below is asked for only above zero: at 0 or a negative balance the
    // page has none.
    headline->setTitle(customer.name);
    headline->setSubtitle(customer.businessName);
    if (shown.balanceCents > 0)
        showBalance(page.part<QWidget>(QStringLiteral("outstandingBalance"), &makeBalanceCard), shown.balanceCents);

    auto* contact = page.part<SectionCard>(QStringLiteral("contactSection"), [] {
        auto* card = new SectionCard(QStringLiteral("Contact"), new DetailRows);
        card->setObjectName(QStringLiteral("contactSection"));
        return card;
    });
    // The cast is unchecked and rests on the maker above, which gives this card a DetailRows as
    // its child.
    static_cast<DetailRows*>(contact->child())
        ->setRows({
            {QStringLiteral("Phone"), orDash(customer.phone)},
            {QStringLiteral("Email"), orDash(customer.email)},
            {QStringLiteral("Address"), orDash(customer.address)},
        });

    if (!customer.notes.isEmpty()) {
        auto* notes = page.part<SectionCard>(QStringLiteral("notesSection"), [] {
            auto* text = makeLabel();
            text->setWordWrap(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            auto* section = new SectionCard(QStringLiteral("Notes"), text);
            section->setObjectName(QStringLiteral("notesSection"));
            return section;
        });
        setShownText(static_cast<QLabel*>(notes->child()), customer.notes);
    }

    // Works in two steps: given a prefix such as "/rentals/", it returns the click handler that
    // takes a record's id and opens the location made of both.
    const auto opener = [this](const QString& prefix) {
        return [this, prefix](const QString& id) { open(locationOf(prefix, id)); };
    };
    auto* rentals = page.part<SectionCard>(QStringLiteral("rentalsSection"),
                                           [] { return makeHistoryCard(QStringLiteral("rentalsSection")); });
    rentals->setTitle(countedTitle(QStringLiteral("Rentals"), shown.rentals.size()));
    showHistory(rentals, shown.rentals, QStringLiteral("No rentals yet."), &makeRentalRow, &showRentalRow,
                opener(QStringLiteral("/rentals/")));
    auto* invoices = page.part<SectionCard>(QStringLiteral("invoicesSection"),
                                            [] { return makeHistoryCard(QStringLiteral("invoicesSection")); });
    invoices->setTitle(countedTitle(QStringLiteral("Invoices"), shown.invoices.size()));
    showHistory(invoices, shown.invoices, QStringLiteral("No invoices yet."), &makeInvoiceRow, &showInvoiceRow,
                opener(QStringLiteral("/invoices/")));

    showKeptPage({deletePart(page, QStringLiteral("Delete customer"), QStringLiteral("deleteCustomer"),
                             [this] { _delete(); })});
}

// Hands confirmAndRun() the question, the work and a check. The check answers false, with a
// message, if either history list holds a record, and true only when both are empty.
void CustomerDetailScreen::_delete()
{
    Providers& providers = container().providers();
    confirmAndRun(
        {QStringLiteral("Delete customer?"),
         QStringLiteral("Blocked if the customer has rentals or invoices. Otherwise this cannot be undone."),
         QStringLiteral("Delete"), true, true},
        [&providers, id = m_customerId] {
            // The id is copied into both functions, so the removal does not read this screen's
            // members from the database's side.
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
