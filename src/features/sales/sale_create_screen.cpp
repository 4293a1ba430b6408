/*
 * Builds the sale form, keeps its estimate current and turns its content into a stored sale. Line
 * and discount edits run one refresh, which writes the same figure to the summary and the button.
 * Submitting passes the checks on the form, then a question about reserved items that comes back
 * into the same method, and only then copies the form into a request for the database. Once
 * stored, the new sale's page takes the form's place.
 */
#include "features/sales/sale_create_screen.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/money_saturated.h"
#include "data/repositories/sale_repository.h"
#include "features/kit/action_runner.h"
#include "features/kit/route_parameters.h"
#include "features/parts/customer_choice_card.h"
#include "features/parts/sale_reservation_check.h"
#include "features/parts/form_checks.h"
#include "features/parts/item_lines_card.h"
#include "navigation/router.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/form_footer.h"
#include "widgets/money_field.h"
#include "widgets/payment_method_field.h"
#include "widgets/section_card.h"
#include "widgets/summary_rows.h"
#include "widgets/switch_row.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tallimor {

// Members initialise in the order the header declares them, so m_lines exists before the items
// card receives it; moving it below m_items would hand the card an unbuilt object.
SaleCreateScreen::SaleCreateScreen(ProviderContainer& container, QWidget* parent)
    : FormPage(container, QStringLiteral("Record sale"), Body::Shown, parent)
    , m_saleDate(Clock::now())
    , m_customer(new CustomerChoiceCard(container, CustomerChoiceCard::Shows::Name))
    , m_items(new ItemLinesCard(container, ItemSheet::Sale, m_lines,
                                [](const FormLines::Line& line) {
                                    return ItemLineView{line.item.name, QString(), line.quantity, line.amountCents()};
                                }))
    , m_discount(new MoneyField(QStringLiteral("Discount")))
    , m_paidNow(new SwitchRow(QStringLiteral("Paid now")))
    , m_method(new PaymentMethodField)
    , m_summary(new SummaryRows)
{
    setObjectName(QStringLiteral("saleCreateScreen"));
    m_discount->setObjectName(QStringLiteral("discount"));
    m_discount->setText(QStringLiteral("0"));
    m_paidNow->setObjectName(QStringLiteral("paidNow"));
    // Switched on before `toggled` is connected, so the method field gets no signal and simply
    // stays visible, which matches. Starting with the switch off would mean hiding that field here
    // as well.
    m_paidNow->setChecked(true);
    m_method->setObjectName(QStringLiteral("paymentMethod"));
    m_summary->setObjectName(QStringLiteral("summary"));
    m_totalRow = m_summary->addTotal(QStringLiteral("Estimated total"));
    m_summary->addNote(QStringLiteral("Tax added on the invoice using your Settings rate."));

    QVBoxLayout* content = column();
    content->addWidget(m_customer);
    content->addWidget(m_items);

    QWidget* payment = formColumn({m_discount, m_paidNow, m_method});
    auto* paymentColumn = static_cast<QVBoxLayout*>(payment->layout());
    paymentColumn->addSpacing(8);
    paymentColumn->addWidget(m_summary);
    auto* paymentCard = new SectionCard(QStringLiteral("Payment"), payment);
    paymentCard->setObjectName(QStringLiteral("paymentSection"));
    content->addWidget(paymentCard);
    content->addStretch();
    // The label stays empty until the first refresh fills it in. The footer has to be added before
    // the lines below that use footer().
    styleButton(addFooter(QString())->button(), ButtonKind::Filled, QStringLiteral("check"));

    connect(m_items, &ItemLinesCard::linesChanged, this, &SaleCreateScreen::_refreshFigures);
    connect(m_discount, &FormField::edited, this, &SaleCreateScreen::_refreshFigures);
    connect(m_paidNow, &SwitchRow::toggled, m_method, &QWidget::setVisible);
    connect(footer(), &FormFooter::submitted, this, [this] { _submit(); });
    _refreshFigures();
    watchChanges([this] { return choiceState(*m_customer, m_lines); });
}

std::optional<Customer> SaleCreateScreen::customer() const { return m_customer->customer(); }

// Adds up the lines, takes off the discount and holds the result between 0 and kMaxEstimate. Lines
// of 5000 cents with a discount of 1200 give 3800; lines of 1000 with a discount of 1500 give 0.
qint64 SaleCreateScreen::estimatedTotalCents() const
{
    return Money::saturatedSum({m_lines.totalCents()}, {Money::parse(m_discount->text())}, 0, FormLines::kMaxEstimate);
}

void SaleCreateScreen::_refreshFigures()
{
    const qint64 total = estimatedTotalCents();
    m_summary->setAmount(m_totalRow, total);
    footer()->setLabel(QStringLiteral("Complete sale \u2022 ") + Money::format(total));
}

// Runs twice for one sale: the first pass ends at the reservation question, whose callback calls
// again with true. The second pass repeats the checks above the question, since the form may have
// changed or a run may have begun in between.
void SaleCreateScreen::_submit(bool reservedAsked)
{
    // The customer check must come first: the request below dereferences the chosen customer
    // without testing it again.
    if (runner()->isBusy() || !hasCustomerAndLines(this, *m_customer, m_lines))
        return;
    if (!m_discount->check()) {
        focusFirstError({m_discount});
        return;
    }
    if (!reservedAsked) {
        // The callback may run after the screen is gone, hence the QPointer rather than a bare
        // `this`.
        sellUnlessReserved(this, container(), m_lines.itemIds(), [self = QPointer<SaleCreateScreen>(this)] {
            if (self)
                self->_submit(true);
        });
        return;
    }
    SaleRequest request;
    request.customerId = m_customer->customer()->id;
    for (const FormLines::Line& line : m_lines.lines())
        request.lines.append({line.item.id, line.item.name, line.quantity, line.unitCents});
    request.saleDate = m_saleDate;
    request.discountCents = m_discount->cents();
    request.paidNow = m_paidNow->isChecked();
    request.method = m_method->method();

    Providers& providers = container().providers();
    // The work holds its own copy of the request and touches no widget, so edits made while it
    // runs cannot change what is stored.
    runner()->run<Sale>(
        [&providers, request] {
            return providers.onDatabase(providers.saleRepoProvider,
                                        [request](SaleRepository& repo) { return repo.create(request); });
        },
        [self = QPointer<SaleCreateScreen>(this)](const Sale& sale) {
            // The form leaves the history: back from the new sale leads to the list.
            if (Router* router = self ? Router::of(self) : nullptr)
                router->go(locationOf(QStringLiteral("/sales/"), sale.id));
        });
}

} // namespace tallimor
