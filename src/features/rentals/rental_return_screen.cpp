/*
 * Fills, checks and sends the form that closes a rental. The rental's details arrive through the
 * body's follow(), and show() puts them on the page, remembers the amounts that limit the refund
 * and proposes fees on its first run. _submit() checks the money fields against those amounts,
 * packs everything into one request and has the repository complete the return. On success the
 * page says so and leaves.
 */
#include "features/rentals/rental_return_screen.h"

#include "navigation/router.h"
#include "core/money.h"
#include "data/models/composites.h"
#include "data/repositories/rental_repository.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "features/kit/unsaved_changes.h"
#include "features/rentals/return_proposal.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/rental_providers.h"
#include "widgets/busy_button.h"
#include "widgets/empty_state.h"
#include "widgets/form_field.h"
#include "widgets/money_field.h"
#include "widgets/plain_label.h"
#include "widgets/snack_bar.h"
#include "widgets/switch_row.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tallimor {

RentalReturnScreen::RentalReturnScreen(ProviderContainer& container, const QString& rentalId, QWidget* parent)
    : FormPage(container, QStringLiteral("Process return"), Body::Loaded, parent)
    , m_rentalId(rentalId)
    , m_customerName(makeLabel())
    , m_itemCount(makeLabel())
    , m_condition(FormField::multiLine(QStringLiteral("Condition on return (notes)"), 3))
    , m_lateFee(new MoneyField(QStringLiteral("Late fee"), MoneyField::Rule::ZeroOrMore))
    , m_damageFee(new MoneyField(QStringLiteral("Damage fee"), MoneyField::Rule::ZeroOrMore))
    , m_refund(new MoneyField(QStringLiteral("Deposit to refund"), MoneyField::Rule::ZeroOrMore))
    , m_toRepair(new SwitchRow(QStringLiteral("Send items to Unavailable / repair"),
                               QStringLiteral("Otherwise they return to Available.")))
    , m_complete(new BusyButton(QStringLiteral("Complete return")))
{
    setObjectName(QStringLiteral("rentalReturnScreen"));
    m_customerName->setObjectName(QStringLiteral("customerName"));
    m_customerName->setFont(textFont(TextRole::HeadlineSmall));
    m_customerName->setWordWrap(true);
    m_itemCount->setObjectName(QStringLiteral("itemCount"));
    m_condition->setObjectName(QStringLiteral("conditionIn"));
    m_lateFee->setObjectName(QStringLiteral("lateFee"));
    m_lateFee->setHelperText(QStringLiteral("Added to the rental invoice."));
    m_damageFee->setObjectName(QStringLiteral("damageFee"));
    m_refund->setObjectName(QStringLiteral("depositRefund"));
    m_toRepair->setObjectName(QStringLiteral("toRepair"));
    m_complete->setObjectName(QStringLiteral("completeReturn"));
    styleButton(m_complete, ButtonKind::Filled, QStringLiteral("check"));
    // Zero is the starting value of all three amounts. show() writes a late fee only when one is
    // proposed, so this "0" is what stands there otherwise.
    m_lateFee->setText(QStringLiteral("0"));
    m_damageFee->setText(QStringLiteral("0"));
    m_refund->setText(QStringLiteral("0"));

    QVBoxLayout* fields = column();
    fields->addWidget(m_customerName);
    fields->addWidget(m_itemCount);
    for (QWidget* field : {static_cast<QWidget*>(m_condition), static_cast<QWidget*>(m_lateFee),
                           static_cast<QWidget*>(m_damageFee), static_cast<QWidget*>(m_refund),
                           static_cast<QWidget*>(m_toRepair), static_cast<QWidget*>(m_complete)})
        fields->addWidget(field);
    fields->addStretch();
    body()->setEmptyState(new EmptyState(QStringLiteral("help"), QStringLiteral("Rental not found")));
    watchChanges();

    setSubmitButton(m_complete);
    connect(m_complete, &QPushButton::clicked, this, &RentalReturnScreen::_submit);
    // The last function catches details without a rental and leads to the empty state, which is
    // why show() can be given the dereferenced value.
    body()->follow<std::optional<RentalWithDetails>>(
        container.providers().rentals().rentalDetailsProvider(rentalId),
        [this](const std::optional<RentalWithDetails>& details) { show(*details); },
        [](const std::optional<RentalWithDetails>& details) { return !details.has_value(); });
}

// Runs for each set of details that arrives. Name, item count, limits and the refund's help text
// are renewed every time, the proposed amounts are set only the first time.
void RentalReturnScreen::show(const RentalWithDetails& details)
{
    setShownText(m_customerName, details.customerName);
    m_itemCount->setText(QString::number(details.items.size()) + QStringLiteral(" item(s)"));
    // Both amounts are kept for _submit(), so a refund typed before a reload is judged by the
    // newest figures.
    m_heldCents = RentalRepository::depositHeldCents(details.rental);
    // No invoice is kept apart from an invoice with nothing paid: the first leaves "paid so far"
    // out of the help text, the second shows it with a zero amount.
    m_paidCents = details.invoice ? std::optional(details.invoice->paidCents) : std::nullopt;
    QString note = QStringLiteral("Held: ") + Money::format(details.rental.depositCents);
    if (m_paidCents)
        note += QStringLiteral(" \u00b7 paid so far: ") + Money::format(*m_paidCents);
    m_refund->setHelperText(note + QStringLiteral(". Recorded as a refund on the invoice."));
    if (m_prefilled)
        return;
    // Once: a reload after the owner typed must not write over what they typed.
    m_prefilled = true;
    const ReturnProposal proposal = proposeReturn(details);
    m_refund->setCents(proposal.depositRefundCents);
    if (proposal.lateFeeCents > 0)
        m_lateFee->setCents(proposal.lateFeeCents);
    changes()->markSaved(); // the proposals are the form as it opens
}

// Does nothing while an earlier action is still running, so that submitting twice in a row does
// not send the return twice.
void RentalReturnScreen::_submit()
{
    if (runner()->isBusy())
        return;
    bool passes = m_lateFee->check();
    // check() stands before passes on purpose. The other way round, a wrong late fee would end the
    // expression early and the damage fee would never be checked or show its error.
    passes = m_damageFee->check() && passes;
    // The refund is compared with the held and paid amounts only once it is a valid amount by
    // itself. An empty refusal means it is accepted.
    if (m_refund->check()) {
        const QString refusal = RentalRepository::refundRefusal(m_refund->cents(), m_heldCents, m_paidCents);
        m_refund->setError(refusal);
        passes = refusal.isEmpty() && passes;
    } else {
        passes = false;
    }
    if (!passes) {
        focusFirstError({m_lateFee, m_damageFee, m_refund});
        return;
    }
    // Read from the fields now and copied into the job, so later typing cannot alter what is sent.
    // Notes made only of spaces become empty.
    const ReturnRequest request{m_rentalId, m_condition->text().trimmed(), m_lateFee->cents(), m_damageFee->cents(),
                                m_refund->cents(), m_toRepair->isChecked()};
    Providers& providers = container().providers();
    runner()->runVoid(
        [&providers, request] {
            return providers.onDatabase(providers.rentalRepoProvider,
                                        [request](RentalRepository& repo) { repo.completeReturn(request); });
        },
        [self = QPointer<RentalReturnScreen>(this)] {
            // The page may have been closed while the database was working; the return is then
            // done, but there is nothing left to show it on.
            if (!self)
                return;
            showSnack(self, QStringLiteral("Return completed."));
            // Leaves only if this page is still the current one. If another was opened meanwhile,
            // pop() would close that one instead.
            if (Router* router = Router::of(self); router && router->currentPage() == self)
                router->pop();
        });
}

} // namespace tallimor
