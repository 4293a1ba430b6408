/*
 * Builds and runs the form that turns a customer, item lines, a period and charges into a stored
 * rental, from scratch or filled from a reservation. m_form holds the lines, dates and units;
 * _linesChanged and _datesChanged both renew the holds and end in _refreshFigures, which
 * recomputes the summary and the button's amount. Deposit and discount live only in their fields.
 * _submit checks the input, hands a request to submitCheckout through the runner, and then opens
 * the new rental or asks about shortages and submits again.
 */
#include "features/rentals/rental_checkout_screen.h"

#include "navigation/router.h"
#include "core/clock.h"
#include "core/money.h"
#include "core/money_bounds.h"
#include "features/kit/action_runner.h"
#include "features/kit/route_parameters.h"
#include "features/kit/unsaved_changes.h"
#include "features/rentals/checkout_holds.h"
#include "features/rentals/checkout_submission.h"
#include "features/parts/reservation_prefill.h"
#include "features/parts/shortage_dialogs.h"
#include "providers/when_finished.h"
#include "features/parts/customer_choice_card.h"
#include "features/parts/form_checks.h"
#include "features/parts/item_lines_card.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_theme.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/date_field.h"
#include "widgets/form_field.h"
#include "widgets/form_footer.h"
#include "widgets/icons.h"
#include "widgets/item_lines_editor.h"
#include "widgets/money_field.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar.h"
#include "widgets/summary_rows.h"
#include "widgets/switch_row.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"
#include "widgets/unhandled_error.h"
#include "widgets/whole_number_field.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {
RentalCheckoutScreen::RentalCheckoutScreen(ProviderContainer& container, const std::optional<QString>& reservationId,
                                           QWidget* parent)
    : FormPage(container, reservationId ? QStringLiteral("Check out reservation") : QStringLiteral("New rental"),
               Body::Shown, parent)
    , m_reservationId(reservationId)
    , m_form(Clock::now())
    , m_holds(new CheckoutHolds(container, reservationId, this))
    , m_customer(new CustomerChoiceCard(container, CustomerChoiceCard::Shows::NameAndContact))
    , m_lines(new ItemLinesCard(container, ItemSheet::RentalCheckout, m_form.formLines(),
                                [this](const FormLines::Line& line) {
                                    ItemLineView view{line.item.name,
                                                      Money::format(line.unitCents) + QLatin1Char(' ')
                                                          + label(line.item.rateUnit),
                                                      line.quantity, std::nullopt};
                                    // Has no value until the holds have been read; their changed
                                    // signal then redraws the lines with the limit.
                                    view.maxQuantity = m_holds->freeNow(line.item.id);
                                    return view;
                                }))
    , m_start(new DateField(QString(), QStringLiteral("Start: ")))
    , m_due(new DateField(QString(), QStringLiteral("Due: ")))
    , m_units(new WholeNumberField(QStringLiteral("Billed units (days/weeks/etc. per item)"), 1))
    , m_deposit(new MoneyField(QStringLiteral("Deposit"), MoneyField::Rule::ZeroOrMore))
    , m_discount(new MoneyField(QStringLiteral("Discount"), MoneyField::Rule::ZeroOrMore))
    , m_condition(FormField::multiLine(QStringLiteral("Condition on checkout (notes)"), 2))
    , m_summary(new SummaryRows)
    , m_attachAgreement(new SwitchRow(QStringLiteral("Attach rental agreement for signature")))
    , m_recordPayment(new SwitchRow(QStringLiteral("Record full payment now (cash)")))
{
    setObjectName(QStringLiteral("rentalCheckoutScreen"));
    m_start->setObjectName(QStringLiteral("startDate"));
    m_due->setObjectName(QStringLiteral("dueDate"));
    m_units->setObjectName(QStringLiteral("units"));
    m_units->requireBetween(QStringLiteral("Billed units"), 1, Money::kMaxQuantity);
    m_deposit->setObjectName(QStringLiteral("deposit"));
    m_discount->setObjectName(QStringLiteral("discount"));
    m_condition->setObjectName(QStringLiteral("conditionOut"));
    m_attachAgreement->setObjectName(QStringLiteral("attachAgreement"));
    m_attachAgreement->setChecked(true);
    m_recordPayment->setObjectName(QStringLiteral("recordPayment"));

    QVBoxLayout* content = column();
    content->addWidget(m_customer);
    content->addWidget(m_lines);

    // The opening values come from m_form: start now, due three days later, 3 units. Widgets and
    // form must agree from the start, since _refreshFigures later reads the units field back into
    // the form.
    m_start->setValue(m_form.start());
    m_due->setValue(m_form.due());
    m_units->setText(m_form.unitsText());
    m_deposit->setText(QStringLiteral("0"));
    m_discount->setText(QStringLiteral("0"));
    auto* period = new SectionCard(QStringLiteral("Period & pricing"),
                                   formColumn({formRow(m_start, m_due), m_units, m_deposit, m_discount, m_condition}));
    period->setObjectName(QStringLiteral("periodSection"));
    content->addWidget(period);

    // The rows are kept because _refreshFigures writes their amounts anew on each change.
    m_subtotalRow = m_summary->addRow(QStringLiteral("Rental subtotal"));
    m_discountRow = m_summary->addRow(QStringLiteral("Discount"));
    m_depositRow = m_summary->addRow(QStringLiteral("Deposit"));
    m_summary->addDivider();
    m_totalRow = m_summary->addTotal(QStringLiteral("Estimated total"));
    m_summary->addNote(QStringLiteral("Tax is applied on the invoice using your Settings rate."));
    m_summary->setObjectName(QStringLiteral("summary"));
    auto* summary = new SectionCard(QStringLiteral("Summary"), m_summary);
    summary->setObjectName(QStringLiteral("summarySection"));
    content->addWidget(summary);
    content->addWidget(m_attachAgreement);
    content->addWidget(m_recordPayment);
    content->addStretch();
    addFooter(QString())->setBusyText(QStringLiteral("Creating\u2026"));
    styleButton(footer()->button(), ButtonKind::Filled, QStringLiteral("check"));

    // Connected only once the fields are filled and the summary rows exist, so no handler can run
    // on a half-built screen.
    connect(m_lines, &ItemLinesCard::linesChanged, this, &RentalCheckoutScreen::_linesChanged);
    connect(m_start, &DateField::picked, this, [this](const QDateTime& day) {
        m_form.pickStart(day);
        _datesChanged();
    });
    connect(m_due, &DateField::picked, this, [this](const QDateTime& day) {
        m_form.pickDue(day);
        _datesChanged();
    });
    // The casts give the list one element type; the three fields are of different classes.
    for (FormField* field : {static_cast<FormField*>(m_units), static_cast<FormField*>(m_deposit),
                             static_cast<FormField*>(m_discount)})
        connect(field, &FormField::edited, this, &RentalCheckoutScreen::_refreshFigures);
    connect(footer(), &FormFooter::submitted, this, [this] { _submit(); });
    connect(m_holds, &CheckoutHolds::changed, m_lines, &ItemLinesCard::showLines);

    // An empty form keeps the deposit's "0"; items it opens with set it as any change would.
    if (m_form.lines().isEmpty())
        _refreshFigures();
    else
        _linesChanged();
    // The watched state is made of the customer and the lines alone; dates, amounts and notes do
    // not enter it.
    watchChanges([this] { return choiceState(*m_customer, m_form.formLines()); });
    if (m_reservationId)
        _fillFromReservation();
    // An empty form has not followed anything yet, as only _linesChanged and _datesChanged do so.
    // After _linesChanged the query is the same, and follow returns early if it gets the same
    // entry.
    _followHolds();
}

void RentalCheckoutScreen::_fillFromReservation()
{
    // Off until the reservation has been read, so that a form still missing its customer and lines
    // cannot be submitted from the button.
    footer()->button()->setEnabled(false);
    Providers& providers = container().providers();
    const PrefillReaders readers = prefillReaders(providers);
    auto future = providers.appDatabase().run(
        [readers, id = m_reservationId](AppDatabase&) { return readPrefill(readers, id, std::nullopt); });
    whenFinished(future, this, [this](QFuture<Prefill> done) {
        footer()->button()->setEnabled(true);
        Prefill prefill;
        try {
            prefill = done.takeResult();
        } catch (...) {
            reportUnhandledError(window(), errorSentence(std::current_exception()));
            return;
        }
        if (prefill.customer)
            m_customer->setCustomer(*prefill.customer, true);
        if (prefill.reservation) {
            // Out from now, due back at midnight of the return day, billed the reservation's days.
            m_form.pickDue(QDateTime(prefill.reservation->lastDay, QTime(0, 0)));
            // Must come after pickDue, which writes its own count: from May 3, 14:00 to midnight
            // of May 5 is 34 hours, so 1 unit. The reservation's days replace that. _datesChanged
            // then has to copy the text into the field before the figures are refreshed, or the
            // field's old text would overwrite it.
            m_form.setUnitsText(QString::number(prefill.reservation->days()));
            _datesChanged();
        }
        addPrefillLines(m_form.formLines(), prefill);
        // The lines went straight into the form, past the card, so it is told to show them;
        // _linesChanged then sets the deposit and asks for the holds of the new items.
        m_lines->showLines();
        _linesChanged();
        // Comes last, so that the filled-in customer and lines become the saved state and do not
        // count as the user's changes.
        changes()->markSaved();
    });
}

void RentalCheckoutScreen::_followHolds()
{
    // Takes days without times, so a start that carries the current time asks for the same stretch
    // all day long.
    m_holds->follow(m_form.formLines().itemIds(), {m_form.start().date(), m_form.due().date()});
}

std::optional<Customer> RentalCheckoutScreen::customer() const { return m_customer->customer(); }

void RentalCheckoutScreen::_linesChanged()
{
    _followHolds();
    // Every change of the lines sets the deposit to what the items ask, over anything typed.
    m_deposit->setCents(m_form.itemsDepositCents());
    _refreshFigures();
}

void RentalCheckoutScreen::_datesChanged()
{
    // The due date's refusal is about both dates: a new start may have settled it.
    m_due->clearError();
    // Both dates and the units are written back whichever date was picked: a new start can move
    // the due date, and either can change the units. The units field must be current before
    // _refreshFigures reads it into the form.
    m_start->setValue(m_form.start());
    m_due->setValue(m_form.due());
    m_units->setText(m_form.unitsText());
    _followHolds();
    _refreshFigures();
}

void RentalCheckoutScreen::_refreshFigures()
{
    m_form.setUnitsText(m_units->text());
    const qint64 deposit = m_deposit->cents();
    const qint64 discount = m_discount->cents();
    const qint64 total = m_form.estimatedTotalCents(deposit, discount);
    m_summary->setAmount(m_subtotalRow, m_form.rentalSubtotalCents());
    m_summary->setAmount(m_discountRow, -discount);
    m_summary->setAmount(m_depositRow, deposit);
    m_summary->setAmount(m_totalRow, total);
    footer()->setLabel(QStringLiteral("Create rental \u2022 ") + Money::format(total));
}

// Runs up to twice for one rental: first as the footer asks, then with allowShortage when the user
// accepts the shortages. The second run starts from the top, checks again and reads the fields as
// they stand by then.
void RentalCheckoutScreen::_submit(bool allowShortage)
{
    // A running submission blocks a second one, which would store another rental. The customer
    // check also has to come first, because the customer is dereferenced below without another
    // test.
    if (runner()->isBusy() || !hasCustomerAndLines(this, *m_customer, m_form.formLines()))
        return;
    const QList<FormField*> checked{m_units, m_deposit, m_discount, m_due};
    bool passes = m_units->check();
    // check() stands left of && so that it runs even after an earlier failure, and each wrong
    // field shows its error at once. The other way round, the first failure would skip the rest.
    passes = m_deposit->check() && passes;
    passes = m_discount->check() && passes;
    // Compares days, so a rental due on its start day passes.
    if (m_form.dueBeforeStart()) {
        m_due->setError(QStringLiteral("The due date cannot be before the start."));
        passes = false;
    }
    if (!passes) {
        focusFirstError(checked);
        return;
    }

    CheckoutRequest request;
    request.customerId = m_customer->customer()->id;
    // Each line bills line.unitCents, the rate taken when the item was added, and not the rate the
    // item carries.
    for (const CheckoutForm::Line& line : m_form.lines())
        request.lines.append({line.item.id, line.item.name, line.quantity, line.unitCents, line.item.rateUnit});
    request.startDate = m_form.start();
    request.dueDate = m_form.due();
    request.units = m_form.billedUnits();
    request.depositCents = m_deposit->cents();
    request.discountCents = m_discount->cents();
    request.conditionOut = m_condition->text().trimmed();
    request.paidNow = m_recordPayment->isChecked();

    Providers& providers = container().providers();
    // Customer, switch and target are copied now, so the submission does not depend on what the
    // widgets hold later.
    runner()->run<CheckoutOutcome>(
        [&providers, request, customer = *m_customer->customer(), agreement = m_attachAgreement->isChecked(),
         target = CheckoutTarget{m_reservationId, allowShortage}] {
            return submitCheckout(providers, request, customer, agreement, target);
        },
        [self = QPointer<RentalCheckoutScreen>(this)](const CheckoutOutcome& outcome) {
            // The screen may be gone by the time the answer comes. What was stored stays stored;
            // only the reaction on screen is skipped.
            if (!self)
                return;
            // With shortages the outcome holds no stored rental, so this has to return before
            // anything uses its id.
            if (!outcome.shortages.isEmpty()) {
                askRentAnyway(self, outcome.shortages, [self] {
                    if (self)
                        self->_submit(true);
                });
                return;
            }
            if (self->m_reservationId) {
                self->changes()->markSaved();
                showSnack(self, QStringLiteral("Reservation checked out."));
            }
            // Router and window are looked up before go(), since the navigation can take this
            // screen away; the window is still needed to report a failed agreement.
            Router* router = Router::of(self);
            QWidget* window = self->window();
            // The rental is stored: land on it whatever came after, and say what failed.
            if (router)
                router->go(locationOf(QStringLiteral("/rentals/"), outcome.rental.id));
            if (outcome.agreementError)
                reportUnhandledError(window, QStringLiteral("Rental created, but its agreement could not be prepared: ")
                                                 + errorText(outcome.agreementError)
                                                 + QStringLiteral(" Create it from the rental's Agreement card."));
        });
}

} // namespace tallimor
