/*
 * Lets a reservation be entered or edited, and saves it. m_form holds the days and lines, and the
 * widgets are refreshed from it: a picked day goes into m_form, _datesChanged writes both days
 * back to the fields, and _askAvailability looks up the free units, which _showAvailability puts
 * into m_free for the lines card to draw. An edit, or an opening with an item, first loads its
 * prefill behind a spinner. _save builds a request from the form and, when refused for a shortage,
 * can be run again with the shortage allowed.
 */
#include "features/reservations/reservation_editor_screen.h"

#include "core/clock.h"
#include "core/money.h"
#include "data/models/composites.h"
#include "data/repositories/reservation_repository.h"
#include "data/repositories/shortage_refused.h"
#include "features/kit/action_runner.h"
#include "features/kit/detail_parts.h"
#include "features/kit/route_parameters.h"
#include "features/kit/unsaved_changes.h"
#include "features/parts/reservation_prefill.h"
#include "features/parts/reservation_texts.h"
#include "features/parts/customer_choice_card.h"
#include "features/parts/form_checks.h"
#include "features/parts/item_lines_card.h"
#include "navigation/router.h"
#include "providers/when_finished.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/reservation_providers.h"
#include "widgets/app_bar.h"
#include "widgets/app_theme.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/circular_progress.h"
#include "widgets/confirm_dialog.h"
#include "widgets/date_field.h"
#include "widgets/enter_key.h"
#include "widgets/form_field.h"
#include "widgets/form_footer.h"
#include "widgets/item_lines_editor.h"
#include "widgets/plain_label.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <variant>

namespace tallimor {
namespace {

const QDate kLastDay{2100, 1, 1};

QDateTime midnight(const QDate& day) { return QDateTime(day, QTime(0, 0)); }

// A save either stands, or was short of free units and wrote nothing.
using SaveOutcome = std::variant<Reservation, QList<ItemAvailability>>;

} // namespace

ReservationEditorScreen::ReservationEditorScreen(ProviderContainer& container, const Opening& opening, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_opening(opening)
    , m_form(Clock::now().date())
    , m_body(new QStackedWidget)
    , m_customer(new CustomerChoiceCard(container, CustomerChoiceCard::Shows::NameAndContact))
    , m_first(new DateField(QString(), QStringLiteral("Pickup: ")))
    , m_last(new DateField(QString(), QStringLiteral("Return: ")))
    , m_days(makeLabel())
    , m_lines(new ItemLinesCard(container, ItemSheet::Reservation, m_form.formLines(),
                                [this](const FormLines::Line& line) {
                                    // The card calls this for a line it shows, so it reads m_form
                                    // and m_free as they are at that moment. Both are declared
                                    // before m_lines and so already exist when the card is built.
                                    ItemLineView view{line.item.name, QString(), line.quantity, std::nullopt};
                                    // Without an answer for the item, its own quantity is the
                                    // limit, but at least 1: a quantity of 0 still gives 1.
                                    view.maxQuantity = std::max<qint64>(1, line.item.quantity);
                                    if (const auto found = m_free.constFind(line.item.id); found != m_free.constEnd()) {
                                        const AvailabilityLines shown = availabilityLines(
                                            *found, line.quantity, {m_form.firstDay(), m_form.lastDay()});
                                        view.detail = shown.main.text;
                                        view.detailTone = shown.main.tone;
                                        if (!shown.notes.isEmpty()) {
                                            QStringList notes;
                                            for (const ToneText& note : shown.notes)
                                                notes << note.text;
                                            // Several notes share one line and one colour, that of
                                            // the first note, so the order in which
                                            // availabilityLines returns them decides the tone.
                                            view.note = notes.join(QStringLiteral(" \u2022 "));
                                            view.noteTone = shown.notes.first().tone;
                                        }
                                        // Once there is an answer, its unit count replaces the
                                        // provisional limit set above.
                                        view.maxQuantity = found->units;
                                    }
                                    return view;
                                }))
    , m_notes(FormField::multiLine(QStringLiteral("Notes"), 3))
    , m_footer(new FormFooter(QStringLiteral("Save reservation")))
    , m_runner(new ActionRunner(this, container))
{
    setObjectName(QStringLiteral("reservationEditorScreen"));
    m_first->setObjectName(QStringLiteral("pickupDay"));
    m_last->setObjectName(QStringLiteral("returnDay"));
    m_days->setObjectName(QStringLiteral("reservationDays"));
    m_days->setFont(textFont(TextRole::BodyMedium));
    bindToTheme(m_days, [this] { setForeground(m_days, scheme().onSurfaceVariant); });
    m_notes->setObjectName(QStringLiteral("reservationNotes"));
    m_footer->setBusyText(QStringLiteral("Saving\u2026"));
    styleButton(m_footer->button(), ButtonKind::Filled, QStringLiteral("check"));
    // A callback rather than a value, because the days can change after the card is set up. It
    // hands over the same days and reservation id as the availability query.
    m_lines->setOfferDays([this] {
        return OfferDays{{m_form.firstDay(), m_form.lastDay()}, m_opening.reservationId};
    });

    auto* appBar = new AppBar(opening.reservationId ? QStringLiteral("Edit reservation") : QStringLiteral("New reservation"));
    QVBoxLayout* content = nullptr;
    QScrollArea* scroll = makeScrollingColumn(&content);
    content->addWidget(m_customer);

    QWidget* dateButtons = makeEvenRow({m_first, m_last});
    auto* datesColumn = new QWidget;
    auto* datesLayout = new QVBoxLayout(datesColumn);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->setSpacing(4);
    datesLayout->addWidget(dateButtons);
    datesLayout->addWidget(m_days);
    auto* dates = new SectionCard(QStringLiteral("Dates"), datesColumn);
    dates->setObjectName(QStringLiteral("datesSection"));
    content->addWidget(dates);
    content->addWidget(m_lines);
    content->addWidget(m_notes);
    content->addStretch();

    auto* form = new QWidget;
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);
    formColumn->addWidget(scroll, 1);
    formColumn->addWidget(m_footer);
    // The spinner is page 0, which a stacked widget shows first; _showForm switches to page 1, so
    // the order of these two calls matters.
    m_body->addWidget(makeCentred(new CircularProgress));
    m_body->addWidget(form);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(m_body, 1);

    m_runner->setControls({m_footer->button()});
    // The form may move the return day too: with the 10th to the 12th chosen, picking the 15th as
    // pickup makes both days the 15th. That is why _datesChanged rewrites both fields and not just
    // this one.
    connect(m_first, &DateField::picked, this, [this](const QDateTime& day) {
        m_form.pickFirst(day.date());
        _datesChanged();
    });
    connect(m_last, &DateField::picked, this, [this](const QDateTime& day) {
        m_form.pickLast(day.date());
        _datesChanged();
    });
    // An added or removed item changes what the query asks for, so a change of the lines looks up
    // availability again.
    connect(m_lines, &ItemLinesCard::linesChanged, this, &ReservationEditorScreen::_askAvailability);
    connect(m_footer, &FormFooter::submitted, this, [this] { _save(false); });
    setDefaultButton(this, m_footer->button());
    // Has to exist before the calls below, since _showForm marks the opening state through it. The
    // callback supplies the customer and the lines as state to compare.
    m_changes = new UnsavedChanges(scroll->widget(), [this] { return choiceState(*m_customer, m_form.formLines()); });

    if (opening.reservationId || opening.itemId)
        _load();
    else
        _showForm();
}

void ReservationEditorScreen::requestLeave(std::function<void()> leave) { m_changes->requestLeave(std::move(leave)); }

void ReservationEditorScreen::_load()
{
    Providers& providers = m_container.providers();
    const PrefillReaders readers = prefillReaders(providers);
    auto future = providers.appDatabase().run(
        [readers, opening = m_opening](AppDatabase&) { return readPrefill(readers, opening.reservationId, opening.itemId); });
    whenFinished(future, this, [this](QFuture<Prefill> done) {
        Prefill prefill;
        try {
            prefill = done.takeResult();
        } catch (...) {
            showSnack(this, errorSentence(std::current_exception()));
        }
        if (prefill.customer)
            m_customer->setCustomer(*prefill.customer);
        if (prefill.reservation) {
            // The days go into the form only; _showForm brings them to the date fields afterwards
            // through _datesChanged.
            m_form.setDays(prefill.reservation->firstDay, prefill.reservation->lastDay);
            m_notes->setText(prefill.reservation->notes);
        }
        addPrefillLines(m_form.formLines(), prefill);
        _showForm();
    });
}

// Both ways of opening end here, a prefilled one after its customer, notes and lines are in place.
// The date fields are filled before markSaved, so that the starting point is the finished form.
void ReservationEditorScreen::_showForm()
{
    m_body->setCurrentIndex(1);
    _datesChanged();
    // What it opened with is no change of the owner's.
    m_changes->markSaved();
}

void ReservationEditorScreen::_datesChanged()
{
    // For example, on the 10th a reservation with pickup on the 7th gets a range from the 7th.
    // After its pickup is moved to the 12th the range starts on the 10th, and the 7th can no
    // longer be chosen.
    const QDate today = Clock::now().date();
    // Pickup from today (an edited one already late keeps its day), return from the pickup.
    m_first->setRange(std::min(today, m_form.firstDay()), kLastDay);
    m_last->setRange(m_form.firstDay(), kLastDay);
    m_first->setValue(midnight(m_form.firstDay()));
    m_last->setValue(midnight(m_form.lastDay()));
    m_days->setText(m_form.daysText());
    _askAvailability();
}

void ReservationEditorScreen::_askAvailability()
{
    // Watching ends on the old entry first; otherwise its later changes would keep calling this
    // screen.
    if (m_availability)
        m_availability->unwatch(this);
    // The entry of the days and items shown now: an answer for days or items changed since
    // belongs to another entry and never reaches these lines.
    m_availability = m_container.providers().reservations().availabilityProvider(
        AvailabilityQuery{m_form.formLines().itemIds(), {m_form.firstDay(), m_form.lastDay()}, m_opening.reservationId});
    m_availability->watch(this, [this] { _showAvailability(); });
    // The watch covers later changes; this call shows what the entry holds already, or clears the
    // old figures if it has nothing yet.
    _showAvailability();
}

void ReservationEditorScreen::_showAvailability()
{
    // Emptied even when no data follows, so that figures for earlier days or items do not linger.
    // The lines then show no availability text until an answer arrives.
    m_free.clear();
    if (m_availability && m_availability->state().hasData()) {
        for (const ItemAvailability& item : *m_availability->state().data())
            m_free.insert(item.itemId, item);
    }
    m_lines->showLines();
}

void ReservationEditorScreen::_save(bool allowShortage)
{
    // A second submit during a save is dropped here. The customer is dereferenced below, so the
    // check for one has to come first.
    if (m_runner->isBusy() || !hasCustomerAndLines(this, *m_customer, m_form.formLines()))
        return;
    ReservationRequest request;
    request.customerId = m_customer->customer()->id;
    request.firstDay = m_form.firstDay();
    request.lastDay = m_form.lastDay();
    for (const FormLines::Line& line : m_form.formLines().lines())
        request.lines.append({line.item.id, line.item.name, line.quantity});
    request.notes = m_notes->text().trimmed();

    Providers& providers = m_container.providers();
    m_runner->run<SaveOutcome>(
        [&providers, request, id = m_opening.reservationId, allowShortage] {
            return providers.onDatabase(providers.reservationRepoProvider,
                                        [request, id, allowShortage](ReservationRepository& repo) -> SaveOutcome {
                                            try {
                                                return id ? repo.update(*id, request, allowShortage)
                                                          : repo.create(request, allowShortage);
                                            } catch (const ShortageRefused& refused) {
                                                // The refusal becomes an ordinary result here, so
                                                // the runner hands it to the callback below, where
                                                // the user can be asked, instead of meeting it as an
                                                // exception.
                                                return refused.shortages();
                                            }
                                        });
        },
        [self = QPointer<ReservationEditorScreen>(this)](const SaveOutcome& outcome) {
            if (!self)
                return;
            if (const auto* shortages = std::get_if<QList<ItemAvailability>>(&outcome)) {
                confirmDialog(self, QStringLiteral("Not enough free"), notEnoughFreeMessage(*shortages),
                              QStringLiteral("Change items"), QStringLiteral("Reserve anyway"), true,
                              [self](bool anyway) {
                                  // Runs the whole save again with shortages allowed, building the
                                  // request anew from the form. Any other answer leaves the form
                                  // as it is, with nothing saved.
                                  if (self && anyway)
                                      self->_save(true);
                              });
                return;
            }
            const Reservation& saved = std::get<Reservation>(outcome);
            // Comes before the navigation, so that leaving the saved form does not count as
            // leaving with changes.
            self->m_changes->markSaved();
            showSnack(self, QStringLiteral("Reservation saved."));
            if (Router* router = Router::of(self))
                router->go(locationOf(QStringLiteral("/rentals/reservations/"), saved.id));
        });
}

} // namespace tallimor
