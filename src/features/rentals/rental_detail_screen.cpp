/*
 * Builds the page of one rental from two providers, the rental with its details and its agreement,
 * and runs the actions offered there. Once both are read, render() asks for each part of the page
 * by key and then writes the current values into it, so builders make the widgets and leave
 * changing texts to the code after them. Extending goes from the date picker to _extendTo(), which
 * may ask about shortages and run once more; cancelling asks first. Neither action touches the
 * widgets: the page changes when render() runs on newly read data.
 */
#include "features/rentals/rental_detail_screen.h"

#include "core/dates.h"
#include "core/money.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/shortage_refused.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "features/kit/detail_parts.h"
#include "features/kit/kept_parts.h"
#include "features/kit/route_parameters.h"
#include "features/rentals/rental_texts.h"
#include "features/parts/shortage_dialogs.h"
#include "features/parts/billed_items_card.h"
#include "features/parts/invoice_card.h"
#include "features/parts/invoice_export.h"
#include "registry/providers.h"
#include "registry/agreement_providers.h"
#include "registry/rental_providers.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/date_picker.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/section_card.h"
#include "widgets/status_chip.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {


// Start, Due and Deposit always have a row, the deposit even at zero; the others come only when
// there is something to tell. An active rental without notes or refund gives exactly those three,
// and a returned one with a refund of 5000 cents gets "Returned" and "Deposit refunded" as well.
QList<std::pair<QString, QString>> periodRows(const Rental& rental)
{
    QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Start"), dates::formatDayDate(rental.startDate)},
        {QStringLiteral("Due"), dates::formatDayDate(rental.dueDate)},
    };
    if (rental.returnedAt)
        rows.append({QStringLiteral("Returned"), dates::formatDayDate(*rental.returnedAt)});
    rows.append({QStringLiteral("Deposit"), Money::format(rental.depositCents)});
    if (rental.depositRefundedCents > 0)
        rows.append({QStringLiteral("Deposit refunded"), Money::format(rental.depositRefundedCents)});
    if (!rental.conditionOut.isEmpty())
        rows.append({QStringLiteral("Condition out"), rental.conditionOut});
    if (!rental.conditionIn.isEmpty())
        rows.append({QStringLiteral("Condition in"), rental.conditionIn});
    return rows;
}

QLabel* mutedText(const QString& text)
{
    auto* label = makeLabel(text);
    label->setWordWrap(true);
    label->setFont(textFont(TextRole::BodyMedium));
    return label;
}

// What the agreement card says of the rental's agreement: none, prepared, or signed.
enum class AgreementState { None, Prepared, Signed };

// Tells a missing agreement from an unsigned one. render() also uses the result as part of the
// agreement card's key, so a new state here means another card, not just another text.
AgreementState agreementState(const std::optional<SignedAgreement>& agreement)
{
    if (!agreement)
        return AgreementState::None;
    return agreement->isSigned() ? AgreementState::Signed : AgreementState::Prepared;
}

// The card "Agreement" for `state`, without its texts (set on every render).
SectionCard* makeAgreementCard(AgreementState state, const std::function<void()>& openAgreement)
{
    // The layout makes this widget the parent of the icon, text and button, so they are deleted
    // along with it.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Without an agreement there is no icon at all. The state thus decides which widgets the card
    // has, and a card made for one state cannot be turned into another by changing its texts.
    if (state != AgreementState::None) {
        auto* icon = makeLabel();
        if (state == AgreementState::Signed) {
            // A pixmap has its colour drawn in, so it is made inside the theme binding and not
            // just once here.
            bindToTheme(icon, [icon] {
                icon->setPixmap(icons::pixmap(QStringLiteral("verified"), 22,
                                              roleColor(ColorRole::of(ColorRole::Kind::Success))));
            });
        } else {
            bindToTheme(icon, [icon] { icon->setPixmap(icons::pixmap(QStringLiteral("description"), 22, scheme().primary)); });
        }
        row->addWidget(icon);
    }
    auto* text = mutedText(QString());
    // showAgreement() finds the text and the button by these object names. Both must change
    // together: findChild() gives null for an unknown name, and the result is used there without a
    // check.
    text->setObjectName(QStringLiteral("agreementText"));
    row->addWidget(text, 1);
    auto* button = makeButton(ButtonKind::Tonal, QString());
    button->setObjectName(QStringLiteral("agreementAction"));
    // With the content as context, the connection ends when the card's content is deleted.
    QObject::connect(button, &QPushButton::clicked, content, openAgreement);
    row->addWidget(button);
    auto* card = new SectionCard(QStringLiteral("Agreement"), content);
    card->setObjectName(QStringLiteral("agreementSection"));
    return card;
}

// Writes the texts that makeAgreementCard() left empty. It must run on every render, since the
// signer's name can change while the state, and with it the card, stays the same.
void showAgreement(SectionCard* card, const std::optional<SignedAgreement>& agreement)
{
    QString text = QStringLiteral("No agreement attached.");
    QString action = QStringLiteral("Create");
    // Signed is tested first because the second branch takes whatever agreement is left. The three
    // outcomes match those of agreementState(), so the icon and the words agree.
    if (agreement && agreement->isSigned()) {
        text = QStringLiteral("Signed by ") + agreement->signerName;
        action = QStringLiteral("View");
    } else if (agreement) {
        text = QStringLiteral("Prepared \u2014 not signed");
        action = QStringLiteral("Sign");
    }
    setShownText(card->findChild<QLabel*>(QStringLiteral("agreementText")), text);
    card->findChild<QPushButton*>(QStringLiteral("agreementAction"))->setText(action);
}

} // namespace

// Two kinds of absence are kept apart: details that were read but hold no rental lead to "Rental
// not found", while an empty agreement is an ordinary value that render() shows as "No agreement
// attached."
RentalDetailScreen::RentalDetailScreen(ProviderContainer& container, const QString& rentalId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Rental"), QStringLiteral("Rental not found"), parent)
    , m_rentalId(rentalId)
    , m_details(container.providers().rentals().rentalDetailsProvider(rentalId))
    , m_agreement(container.providers().agreements().rentalAgreementProvider(rentalId))
{
    setObjectName(QStringLiteral("rentalDetailScreen"));
    // The agreement card and the actions show only once both are read.
    need(m_details);
    need(m_agreement);
    // The second function dereferences the details' data unchecked, so it may run only after they
    // are read. It also keeps render() from being called without a rental.
    showWhenLoaded([this] { render(); }, [this] { return !m_details->state().data()->has_value(); });
}

// Needs both providers to hold data and the details to hold a rental, as nothing is checked here:
// in the details' line the first star reads the provider's data and the second opens the optional.
// Parts are asked for from the top of the page to its bottom.
void RentalDetailScreen::render()
{
    const RentalWithDetails& details = **m_details->state().data();
    const std::optional<SignedAgreement>& signedAgreement = *m_agreement->state().data();
    const Rental& rental = details.rental;
    const bool active = rental.status == RentalStatus::active;
    KeptParts& page = startKeptPage();
    // Collects the buttons that change the rental, which are return, extend and cancel, for
    // showKeptPage(). The PDF export is left out of it.
    QList<QWidget*> controls;

    // The builder takes no values from the rental. Title and status are set below on each render,
    // so a headline that was kept does not go on showing an old status.
    auto* headline = page.part<Headline>(QStringLiteral("headline"), [] {
        auto* chip = new StatusChip(QString(), ColorRole::of(ColorRole::Kind::Primary));
        chip->setObjectName(QStringLiteral("rentalStatus"));
        return makeHeadline({QString(), QStringLiteral("customerName")}, {chip});
    });
    headline->setTitle(details.customerName);
    auto* chip = headline->findChild<StatusChip*>(QStringLiteral("rentalStatus"));
    // Overdue takes the place of the status label, so an active rental past its due date does not
    // read as merely active.
    if (rental.isOverdue())
        chip->setStatus(QStringLiteral("Overdue"), ColorRole::of(ColorRole::Kind::Danger));
    else
        chip->setStatus(label(rental.status), ColorRole::of(ColorRole::Kind::Primary));

    auto* period = page.part<SectionCard>(QStringLiteral("periodSection"), [] {
        // The invoice card below counts in the same column.
        auto* card = new SectionCard(QStringLiteral("Period"), new DetailRows(kInvoiceLabelWidth));
        card->setObjectName(QStringLiteral("periodSection"));
        return card;
    });
    // The cast is unchecked and relies on the builder above having put a DetailRows into the card.
    // Change the two together.
    static_cast<DetailRows*>(period->child())->setRows(periodRows(rental));

    // Holds a pointer to the invoice inside the provider's data, not a copy, so it is meant for
    // this one render and must not be stored.
    Billing billing{{}, QStringLiteral("rentalLine"), &details.invoice, InvoiceFigures::Totals};
    for (const RentalItem& item : details.items)
        billing.rows.append({item.itemId, item.itemName, rentalLineText(item), rentalLineAmountCents(item)});
    showBilling(page, this, container(), billing, [this](const QString& location) { open(location); });

    const AgreementState agreementNow = agreementState(signedAgreement);
    // The state is passed as "0", "1" or "2" beside the name. When an agreement goes from prepared
    // to signed, "1" becomes "2" and a card with the other icon is called for. The texts are
    // written outside the builder, whichever card comes back.
    showAgreement(page.part<SectionCard>(QStringLiteral("agreementSection"), QString::number(int(agreementNow)),
                                         [this, agreementNow] {
                                             // Create, Sign and View all open the same location,
                                             // so the button needs no new connection when its text
                                             // changes.
                                             return makeAgreementCard(agreementNow, [this] {
                                                 open(locationOf(QStringLiteral("/rentals/"), m_rentalId)
                                                      + QStringLiteral("/agreement"));
                                             });
                                         }),
                  signedAgreement);

    // A rental that is not active gets neither this row nor the cancel button further down, and
    // what remains is to read it, open its agreement or export its invoice.
    if (active) {
        QWidget* actions = page.part<QWidget>(QStringLiteral("actionRow"), [this] {
            auto* processReturn = makeButton(ButtonKind::Filled, QStringLiteral("Process return"), nullptr,
                                             QStringLiteral("assignment"));
            processReturn->setObjectName(QStringLiteral("processReturn"));
            connect(processReturn, &QPushButton::clicked, this,
                    [this] { open(locationOf(QStringLiteral("/rentals/"), m_rentalId) + QStringLiteral("/return")); });
            auto* extend = makeButton(ButtonKind::Outlined, QStringLiteral("Extend due date"), nullptr,
                                      QStringLiteral("update"));
            extend->setObjectName(QStringLiteral("extendDueDate"));
            connect(extend, &QPushButton::clicked, this, &RentalDetailScreen::_extendDueDate);
            return makeActionRow({processReturn, extend});
        });
        controls << actions->findChild<QPushButton*>(QStringLiteral("processReturn"))
                 << actions->findChild<QPushButton*>(QStringLiteral("extendDueDate"));
    }
    // The click handler holds the invoice id it was built with. The id is therefore passed beside
    // the name as well, so that a button made for one invoice does not stand in for another.
    if (const std::optional<Invoice>& invoice = details.invoice) {
        page.part<QPushButton>(
            QStringLiteral("exportInvoicePdf"), invoice->id,
            [this, id = invoice->id] {
                auto* exportPdf = makeButton(ButtonKind::Outlined, QStringLiteral("Export invoice PDF"), nullptr,
                                             QStringLiteral("picture_as_pdf"));
                exportPdf->setObjectName(QStringLiteral("exportInvoicePdf"));
                connect(exportPdf, &QPushButton::clicked, this, [this, id] { exportInvoicePdf(this, container(), id); });
                return exportPdf;
            },
            0, Qt::AlignLeft);
    }
    // Tested again instead of joined with the block above, so that cancelling is asked for last,
    // after the export button.
    if (active) {
        controls << page.part<QPushButton>(
            QStringLiteral("cancelRental"),
            [this] {
                auto* cancel = makeButton(ButtonKind::Text, QStringLiteral("Cancel rental"));
                cancel->setObjectName(QStringLiteral("cancelRental"));
                showAsDanger(cancel, QStringLiteral("cancel"));
                connect(cancel, &QPushButton::clicked, this, [this] { _cancel(); });
                return cancel;
            },
            0, Qt::AlignLeft);
    }
    showKeptPage(controls);
}

// Reads the due date at the moment of the click and does nothing if no rental is loaded. Only the
// calendar day counts, the time of day is dropped; addDays() crosses month ends, so a due date of
// 31 March gives 1 April as the following day.
void RentalDetailScreen::_extendDueDate()
{
    const std::optional<RentalWithDetails>* details = m_details->state().data();
    if (!details || !details->has_value())
        return;
    const QDate due = (*details)->rental.dueDate.toDateTime().date();
    // The answer may come after the page is gone, hence the QPointer, and it may hold no date, in
    // which case nothing is changed. A picked day is sent on as its local midnight, first without
    // allowing a shortage.
    pickDate(this, due.addDays(1), due, QDate(2100, 1, 1),
             [self = QPointer<RentalDetailScreen>(this)](std::optional<QDate> picked) {
                 if (!self || !picked)
                     return;
                 self->_extendTo(QDateTime(*picked, QTime(0, 0)), false);
             });
}

// Works in up to two rounds. With allowShortage false, a refusal comes back as the list of short
// items and the user is asked; agreeing calls this method again with the same date and true. An
// empty list means the date was changed.
void RentalDetailScreen::_extendTo(const QDateTime& due, bool allowShortage)
{
    Providers& providers = container().providers();
    runner()->run<QList<ItemAvailability>>(
        [&providers, id = m_rentalId, due, allowShortage] {
            return providers.onDatabase(providers.rentalRepoProvider, [id, due, allowShortage](RentalRepository& repo) {
                // Only ShortageRefused becomes a result, because it leads to a question. Any other
                // exception leaves the job as it is and is not mistaken for an empty list.
                try {
                    repo.extendDueDate(id, due, allowShortage);
                } catch (const ShortageRefused& refused) {
                    return refused.shortages();
                }
                return QList<ItemAvailability>();
            });
        },
        [self = QPointer<RentalDetailScreen>(this), due](const QList<ItemAvailability>& shortages) {
            // The page is checked here and again inside the answer, since it can be closed while
            // the question is open.
            if (self && !shortages.isEmpty())
                askExtendAnyway(self, shortages, [self, due] {
                    if (self)
                        self->_extendTo(due, true);
                });
        });
}

void RentalDetailScreen::_cancel()
{
    // What was paid as the page shows it now.
    const std::optional<RentalWithDetails>* details = m_details->state().data();
    // Stays 0 when nothing is loaded, there is no rental or it has no invoice, and the sentence
    // about money is then left out. With 4500 cents paid, the amount is named in the question. It
    // serves only the message: the repository gets just the rental's id.
    const qint64 paidCents = details && details->has_value() && (*details)->invoice ? (*details)->invoice->paidCents : 0;
    Providers& providers = container().providers();
    QString message = QStringLiteral("Items return to Available and the invoice is marked refunded.");
    if (paidCents > 0)
        message += QStringLiteral(" ") + Money::format(paidCents) + QStringLiteral(" paid on this rental is refunded.");
    confirmAndRun({QStringLiteral("Cancel rental?"), message + QStringLiteral(" This cannot be undone."),
                   QStringLiteral("Cancel rental"), true, true},
                  [&providers, id = m_rentalId] {
                      return providers.onDatabase(providers.rentalRepoProvider,
                                                  [id](RentalRepository& repo) { repo.cancel(id); });
                  });
}

} // namespace tallimor
