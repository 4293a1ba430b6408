#include "features/rentals/rental_detail_screen.h"

#include "core/dates.h"
#include "core/money.h"
#include "data/repositories/rental_repository.h"
#include "data/repositories/shortage_refused.h"
#include "features/common/action_runner.h"
#include "features/common/async_view.h"
#include "features/common/detail_parts.h"
#include "features/common/route_parameters.h"
#include "features/rentals/rental_texts.h"
#include "features/reservations/shortage_dialogs.h"
#include "features/shared/billed_items_card.h"
#include "features/shared/invoice_card.h"
#include "features/shared/invoice_export.h"
#include "registry/providers.h"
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


QWidget* periodRows(const Rental& rental)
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
    // The invoice card below counts in the same column.
    return makeDetailRows(rows, kInvoiceLabelWidth);
}

QWidget* mutedText(const QString& text)
{
    auto* label = makeLabel(text);
    label->setWordWrap(true);
    label->setFont(textFont(TextRole::BodyMedium));
    return label;
}

} // namespace

RentalDetailScreen::RentalDetailScreen(ProviderContainer& container, const QString& rentalId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Rental"), QStringLiteral("Rental not found"), parent)
    , m_rentalId(rentalId)
    , m_details(container.providers().rentalDetailsProvider(rentalId))
    , m_agreement(container.providers().rentalAgreementProvider(rentalId))
{
    setObjectName(QStringLiteral("rentalDetailScreen"));
    // The agreement card and the actions show only once both are read.
    need(m_details);
    need(m_agreement);
    showWhenLoaded([this] { render(); }, [this] { return !m_details->state().data()->has_value(); });
}

void RentalDetailScreen::render()
{
    const RentalWithDetails& details = **m_details->state().data();
    const std::optional<SignedAgreement>& signedAgreement = *m_agreement->state().data();
    const Rental& rental = details.rental;
    const bool active = rental.status == RentalStatus::active;
    QVBoxLayout* column = startPage();
    QList<QWidget*> controls;

    auto* chip = rental.isOverdue() ? new StatusChip(QStringLiteral("Overdue"), ColorRole::of(ColorRole::Kind::Danger))
                                    : new StatusChip(label(rental.status), ColorRole::of(ColorRole::Kind::Primary));
    chip->setObjectName(QStringLiteral("rentalStatus"));
    column->addWidget(makeHeadline({details.customerName, QStringLiteral("customerName")}, {chip}));

    auto* period = new SectionCard(QStringLiteral("Period"), periodRows(rental));
    period->setObjectName(QStringLiteral("periodSection"));
    column->addWidget(period);

    QList<BilledItemRow> rows;
    for (const RentalItem& item : details.items)
        rows.append({item.itemId, item.itemName, rentalLineText(item), rentalLineAmountCents(item)});
    column->addWidget(makeBilledItemsCard(rows, QStringLiteral("rentalLine"),
                                          [this](const QString& location) { open(location); }));

    if (const std::optional<Invoice>& invoice = details.invoice)
        column->addWidget(makeInvoiceCard(this, container(), *invoice, InvoiceFigures::Totals,
                                          [this](const QString& location) { open(location); }));

    auto* agreementContent = new QWidget;
    auto* agreementRow = new QHBoxLayout(agreementContent);
    agreementRow->setContentsMargins(0, 0, 0, 0);
    agreementRow->setSpacing(12);
    QString agreementText = QStringLiteral("No agreement attached.");
    QString agreementAction = QStringLiteral("Create");
    if (signedAgreement) {
        auto* icon = makeLabel();
        if (signedAgreement->isSigned()) {
            bindToTheme(icon, [icon] {
                icon->setPixmap(icons::pixmap(QStringLiteral("verified"), 22,
                                              roleColor(ColorRole::of(ColorRole::Kind::Success))));
            });
            agreementText = QStringLiteral("Signed by ") + signedAgreement->signerName;
            agreementAction = QStringLiteral("View");
        } else {
            bindToTheme(icon, [icon] { icon->setPixmap(icons::pixmap(QStringLiteral("description"), 22, scheme().primary)); });
            agreementText = QStringLiteral("Prepared \u2014 not signed");
            agreementAction = QStringLiteral("Sign");
        }
        agreementRow->addWidget(icon);
    }
    auto* agreementLabel = mutedText(agreementText);
    agreementLabel->setObjectName(QStringLiteral("agreementText"));
    agreementRow->addWidget(agreementLabel, 1);
    auto* agreementButton = makeButton(ButtonKind::Tonal, agreementAction);
    agreementButton->setObjectName(QStringLiteral("agreementAction"));
    connect(agreementButton, &QPushButton::clicked, this,
            [this] { open(locationOf(QStringLiteral("/rentals/"), m_rentalId) + QStringLiteral("/agreement")); });
    agreementRow->addWidget(agreementButton);
    auto* agreement = new SectionCard(QStringLiteral("Agreement"), agreementContent);
    agreement->setObjectName(QStringLiteral("agreementSection"));
    column->addWidget(agreement);

    if (active) {
        auto* processReturn = makeButton(ButtonKind::Filled, QStringLiteral("Process return"), nullptr,
                                         QStringLiteral("assignment"));
        processReturn->setObjectName(QStringLiteral("processReturn"));
        connect(processReturn, &QPushButton::clicked, this,
                [this] { open(locationOf(QStringLiteral("/rentals/"), m_rentalId) + QStringLiteral("/return")); });
        auto* extend = makeButton(ButtonKind::Outlined, QStringLiteral("Extend due date"), nullptr,
                                  QStringLiteral("update"));
        extend->setObjectName(QStringLiteral("extendDueDate"));
        connect(extend, &QPushButton::clicked, this, &RentalDetailScreen::_extendDueDate);
        column->addWidget(makeActionRow({processReturn, extend}));
        controls << processReturn << extend;
    }
    if (const std::optional<Invoice>& invoice = details.invoice) {
        auto* exportPdf = makeButton(ButtonKind::Outlined, QStringLiteral("Export invoice PDF"), nullptr,
                                     QStringLiteral("picture_as_pdf"));
        exportPdf->setObjectName(QStringLiteral("exportInvoicePdf"));
        connect(exportPdf, &QPushButton::clicked, this,
                [this, id = invoice->id] { exportInvoicePdf(this, container(), id); });
        column->addWidget(exportPdf, 0, Qt::AlignLeft);
    }
    if (active) {
        auto* cancel = makeButton(ButtonKind::Text, QStringLiteral("Cancel rental"));
        cancel->setObjectName(QStringLiteral("cancelRental"));
        showAsDanger(cancel, QStringLiteral("cancel"));
        connect(cancel, &QPushButton::clicked, this,
                [this, paid = details.invoice ? details.invoice->paidCents : 0] { _cancel(paid); });
        column->addWidget(cancel, 0, Qt::AlignLeft);
        controls << cancel;
    }
    column->addStretch();
    showPage(controls);
}

void RentalDetailScreen::_extendDueDate()
{
    const std::optional<RentalWithDetails>* details = m_details->state().data();
    if (!details || !details->has_value())
        return;
    const QDate due = (*details)->rental.dueDate.toDateTime().date();
    pickDate(this, due.addDays(1), due, QDate(2100, 1, 1),
             [self = QPointer<RentalDetailScreen>(this)](std::optional<QDate> picked) {
                 if (!self || !picked)
                     return;
                 self->_extendTo(QDateTime(*picked, QTime(0, 0)), false);
             });
}

void RentalDetailScreen::_extendTo(const QDateTime& due, bool allowShortage)
{
    Providers& providers = container().providers();
    runner()->run<QList<ItemAvailability>>(
        [&providers, id = m_rentalId, due, allowShortage] {
            return providers.onDatabase(providers.rentalRepoProvider, [id, due, allowShortage](RentalRepository& repo) {
                try {
                    repo.extendDueDate(id, due, allowShortage);
                } catch (const ShortageRefused& refused) {
                    return refused.shortages();
                }
                return QList<ItemAvailability>();
            });
        },
        [self = QPointer<RentalDetailScreen>(this), due](const QList<ItemAvailability>& shortages) {
            if (self && !shortages.isEmpty())
                askExtendAnyway(self, shortages, [self, due] {
                    if (self)
                        self->_extendTo(due, true);
                });
        });
}

void RentalDetailScreen::_cancel(qint64 paidCents)
{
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
