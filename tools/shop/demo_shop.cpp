/*
 * Fills a database with a demo shop: its profile, stock and customers, then months of rentals,
 * sales, payments and reservations set around the day it runs. The setup steps write at once,
 * while the calls that tell the story only record dated events; play() sorts these and runs each
 * through the repositories with the clock pinned at its time. Events find one another through
 * story keys, whose ids are stored as earlier events run, so an event must be dated after the one
 * it builds on. The ids of chosen records go back to the caller as a DemoShowcase.
 */
#include "shop/demo_shop.h"

#include "core/clock.h"
#include "data/app_database.h"
#include "data/repositories/agreement_repository.h"
#include "documents/signature_image.h"
#include "shop/demo_catalogue.h"
#include "shop/shop_repositories.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tallimor::shop {
namespace {

// One line of a rental or a sale: an item by its SKU and how many.
struct Take {
    QString sku;
    // The default lets a take be written as its SKU alone: {"CP-TNT-004"} is one tent,
    // {"CP-SLB-020", 2} is two of that item.
    qint64 quantity = 1;
};

// The shop's months as dated events, played in date order with the clock pinned at each
// one, so every row carries the time it would have been written at and invoice numbers
// follow the calendar.
class Story {
public:
    // The current time is read once and all offsets count from it, so the dates of one build agree
    // even if it runs past midnight. The fixed seed gives the same draws on each build; only the
    // dates move along.
    Story(AppDatabase& db, QString filesFolder)
        : m_repos(db), m_agreements(db), m_filesFolder(std::move(filesFolder)), m_now(Clock::now()), m_random(20240611)
    {
    }

    QDateTime day(int offset, int hour, int minute = 0) const
    {
        // Offset 0 is today and negative offsets are past days: day(-45, 15) is 15:00 forty-five
        // days ago. An hour on day 0 can lie before or after the present moment, so the story uses
        // day 0 for due times and not for events.
        return QDateTime(m_now.date().addDays(offset), QTime(hour, minute));
    }
    // A positive count always lies before the moment of the build, which a fixed hour today cannot
    // promise. Built at 01:00, hoursAgo(3) is 22:00 on the day before.
    QDateTime hoursAgo(int hours) const { return m_now.addSecs(-3600 * hours); }
    QRandomGenerator& random() { return m_random; }
    Repositories& repos() { return m_repos; }

    void openShop();
    void stock(const QDateTime& when);
    void enrol(const QDateTime& first);

    void rent(const QString& key, const QString& customer, const QList<Take>& takes, const QDateTime& start,
              const QDateTime& due, qint64 units, qint64 depositCents, bool paidNow, const QString& conditionOut);
    void giveBack(const QString& key, const QDateTime& when, const QString& conditionIn, qint64 lateFeeCents = 0,
                  qint64 damageFeeCents = 0, qint64 depositRefundCents = 0, bool toRepair = false);
    void cancel(const QString& key, const QDateTime& when);
    void sell(const QString& key, const QString& customer, const QList<Take>& takes, const QDateTime& when,
              qint64 discountCents, bool paidNow, PaymentMethod method = PaymentMethod::cash);
    // A payment on the invoice of rental or sale `key`; without an amount, what is still
    // owed (or, for a refund, all that was paid).
    void pay(const QString& key, const QDateTime& when, PaymentMethod method, const QString& reference,
             const QString& note, std::optional<qint64> amountCents = std::nullopt, bool isRefund = false);
    void markInvoice(const QString& key, const QDateTime& when, InvoiceStatus status);
    // A reservation made at `when` for the days `first` to `last` from today; `anyway`
    // saves it although not enough is free. pickUp checks it out at `when`, due back on its
    // return day; cancelReservation cancels it.
    void reserve(const QString& key, const QString& customer, const QList<Take>& takes, const QDateTime& when,
                 int first, int last, bool anyway = false, const QString& notes = {});
    void pickUp(const QString& key, const QDateTime& when, qint64 depositCents, bool paidNow);
    void cancelReservation(const QString& key, const QDateTime& when);
    // An unknown key gives an empty id, here and in rentalId(), saleId() and invoiceId(), whereas
    // item() and customer() throw. The ids are stored when events run, so these lookups belong
    // inside an event's function or after play().
    QString reservationId(const QString& key) const { return m_reservationIds.value(key); }
    void setItemStatus(const QString& sku, const QDateTime& when, ItemStatus status);
    void agreement(const QString& key, const QDateTime& when, bool signedOnScreen);

    // Plays every event, then brings each invoice's stored status up to today, as the next
    // payment recorded on it would.
    void play();

    const InventoryItem& item(const QString& sku) const;
    const Customer& customer(const QString& name) const;
    QString rentalId(const QString& key) const { return m_rentalIds.value(key); }
    QString saleId(const QString& key) const { return m_saleIds.value(key); }
    QString invoiceId(const QString& key) const { return m_invoiceIds.value(key); }

private:
    struct Event {
        QDateTime at;
        std::function<void()> run;
    };
    // Only records the event; nothing is written until play(). The recorded functions copy their
    // arguments but hold a bare `this`, so the Story has to stay in place until they have run.
    void at(const QDateTime& when, std::function<void()> run) { m_events.push_back({when, std::move(run)}); }
    QString drawSignature(const QString& agreementId);

    Repositories m_repos;
    AgreementRepository m_agreements;
    QString m_filesFolder;
    QDateTime m_now;
    QRandomGenerator m_random;
    std::vector<Event> m_events;
    // Copies of the items as they were when stocked. Later events change the stored items and not
    // these, so they serve for ids, names and prices, not for the current status.
    QHash<QString, InventoryItem> m_items;   // by SKU
    QHash<QString, Customer> m_customers;    // by name
    QHash<QString, QString> m_rentalIds;     // by story key
    QHash<QString, QString> m_saleIds;
    // Rentals and sales share this table, so no sale may reuse a rental's key: the later event
    // would replace the invoice id, and payments would go to the wrong invoice.
    QHash<QString, QString> m_invoiceIds;    // of rentals and sales, by story key
    QHash<QString, QString> m_reservationIds;
};

void Story::openShop()
{
    // Works from the stored profile rather than a new one, so only the settings the demo cares
    // about are named. Unlike the events, this is written at once and under no clock pinned in the
    // past.
    const BusinessProfile profile = m_repos.settings.get();
    m_repos.settings.save(profile.copyWith({
        .businessName = QStringLiteral("Maple & Main Rentals"),
        .ownerName = QStringLiteral("Dana Whitfield"),
        .email = QStringLiteral("hello@maplemain.example"),
        .phone = QStringLiteral("(555) 014-2290"),
        .address = QStringLiteral("218 Main Street, Cedar Falls, IA 50613"),
        .taxRateBps = 700,
        .invoicePrefix = QStringLiteral("MM-"),
        .invoiceTerms = QStringLiteral("Payment due on receipt. Late returns are billed per day at the item's rate."),
        .onboardingComplete = true,
    }));

    // The shop's own terms for event gear beside the standard text, revised once since.
    AgreementTemplate events;
    events.name = QStringLiteral("Event equipment terms");
    events.body = QStringLiteral(
        "EVENT EQUIPMENT RENTAL\n\n"
        "{{business_name}} rents to {{customer_name}}: {{item_name}}.\n"
        "Delivery on {{rental_start}}; collection on {{return_date}}.\n\n"
        "Tents stay staked and weighted as delivered. Chairs and tables are returned stacked.\n"
        "The deposit of {{deposit_amount}} is refunded once everything is back and checked.\n\n"
        "Total due: {{invoice_total}}. Signed on {{date_today}}.\n");
    // Takes back the repository's stored version, so the edited body is saved on that record and
    // not on the local draft. "stacked." occurs once in the text, so the replacement touches just
    // the sentence on chairs and tables.
    events = m_agreements.saveTemplate(events);
    events.body.replace(QStringLiteral("stacked."), QStringLiteral("stacked and wiped down."));
    m_agreements.saveTemplate(events);
}

void Story::stock(const QDateTime& when)
{
    int minute = 0;
    for (const InventoryItem& each : demoItems()) {
        // Moves the clock on by a minute per item: with `when` at 09:00 the first is created at
        // 09:00 and the second at 09:01. The pin ends with each pass of the loop.
        const ScopedFixedClock pin(when.addSecs(60 * minute++));
        // The stored copy is kept because it carries the id that rental and sale lines need. A
        // second item with the same SKU would take the first one's place in the table.
        const InventoryItem stored = m_repos.inventory.create(each);
        m_items.insert(stored.sku, stored);
    }
}

void Story::enrol(const QDateTime& first)
{
    int days = 0;
    for (const Customer& each : demoCustomers()) {
        // One customer joins per day, so the order of demoCustomers() decides the dates: counted
        // from day -175, the third joins on day -173.
        const ScopedFixedClock pin(first.addDays(days++));
        const Customer stored = m_repos.customers.create(each);
        m_customers.insert(stored.name, stored);
    }
}

const InventoryItem& Story::item(const QString& sku) const
{
    // A misspelled SKU stops the build instead of passing an empty id on. The returned reference
    // points into m_items and may not survive an insertion; history() holds two at a time, which
    // works because stock() has filled the table by then.
    const auto found = m_items.constFind(sku);
    if (found == m_items.constEnd())
        throw std::logic_error("The demo shop has no item " + sku.toStdString());
    return *found;
}

const Customer& Story::customer(const QString& name) const
{
    // Names must match demoCustomers() letter for letter. Events call this as they play, so a
    // wrong name surfaces in play() and not where the event was recorded.
    const auto found = m_customers.constFind(name);
    if (found == m_customers.constEnd())
        throw std::logic_error("The demo shop has no customer " + name.toStdString());
    return *found;
}

// Rates and names come from the stocked copies, but `units` is taken as given and not worked out
// from the dates: "stumps" passes 6 units for a rental due at noon tomorrow. A parameter called
// `customer` would hide the method the event calls, hence `customerName`.
void Story::rent(const QString& key, const QString& customerName, const QList<Take>& takes, const QDateTime& start,
                 const QDateTime& due, qint64 units, qint64 depositCents, bool paidNow, const QString& conditionOut)
{
    at(start, [=, this] {
        CheckoutRequest request;
        request.customerId = customer(customerName).id;
        for (const Take& take : takes) {
            const InventoryItem& rented = item(take.sku);
            request.lines << CheckoutLine{rented.id, rented.name, take.quantity, rented.rentalRateCents, rented.rateUnit};
        }
        request.startDate = start;
        request.dueDate = due;
        request.units = units;
        request.depositCents = depositCents;
        request.conditionOut = conditionOut;
        request.paidNow = paidNow;
        const Rental rental = m_repos.rentals.checkout(request);
        m_rentalIds.insert(key, rental.id);
        m_invoiceIds.insert(key, rental.invoiceId.value_or(QString()));
    });
}

// Both days count from today and not from `when`: "reunion" is booked on day -3 with 5 and 6, and
// holds days 5 and 6 from today. The lines carry no price; pickUp() reads the rates when the goods
// go out.
void Story::reserve(const QString& key, const QString& customerName, const QList<Take>& takes, const QDateTime& when,
                    int first, int last, bool anyway, const QString& notes)
{
    at(when, [=, this] {
        ReservationRequest request;
        request.customerId = customer(customerName).id;
        for (const Take& take : takes) {
            const InventoryItem& held = item(take.sku);
            request.lines << ReservationLine{held.id, held.name, take.quantity};
        }
        request.firstDay = m_now.date().addDays(first);
        request.lastDay = m_now.date().addDays(last);
        request.notes = notes;
        m_reservationIds.insert(key, m_repos.reservations.create(request, anyway).id);
    });
}

// Builds the checkout from the stored reservation, so customer, items, quantities and days need no
// repeating. The reservation must be made by an event that plays earlier, as its id is not known
// before.
void Story::pickUp(const QString& key, const QDateTime& when, qint64 depositCents, bool paidNow)
{
    at(when, [=, this] {
        const std::optional<ReservationWithDetails> details = m_repos.reservations.details(reservationId(key));
        if (!details)
            throw std::logic_error("The demo shop has no reservation " + key.toStdString());
        CheckoutRequest request;
        request.customerId = details->reservation.customerId;
        for (const ReservationItem& line : details->items) {
            // Read from the repository because a reservation line names its item by id, while
            // m_items is keyed by SKU.
            const InventoryItem held = *m_repos.inventory.byId(line.itemId);
            request.lines << CheckoutLine{held.id, held.name, line.quantity, held.rentalRateCents, held.rateUnit};
        }
        request.startDate = when;
        // The due time is the very start of the last reserved day: for "lights-shoot", booked up
        // to day -6, it is 00:00 on day -6.
        request.dueDate = QDateTime(details->reservation.lastDay, QTime(0, 0));
        request.units = details->reservation.days();
        request.depositCents = depositCents;
        request.paidNow = paidNow;
        const Rental rental = m_repos.rentals.checkoutReservation(reservationId(key), request);
        // The reservation's key now names a rental and an invoice as well, which lets giveBack()
        // and pay() follow a pick-up just as they follow rent().
        m_rentalIds.insert(key, rental.id);
        m_invoiceIds.insert(key, rental.invoiceId.value_or(QString()));
    });
}

void Story::cancelReservation(const QString& key, const QDateTime& when)
{
    at(when, [=, this] { m_repos.reservations.cancel(reservationId(key)); });
}

void Story::giveBack(const QString& key, const QDateTime& when, const QString& conditionIn, qint64 lateFeeCents,
                     qint64 damageFeeCents, qint64 depositRefundCents, bool toRepair)
{
    // The rental's id is looked up when the event runs, since it does not exist yet when the story
    // is told. The late fee is the caller's figure in cents and is not worked out from `when`.
    at(when, [=, this] {
        m_repos.rentals.completeReturn(
            {rentalId(key), conditionIn, lateFeeCents, damageFeeCents, depositRefundCents, toRepair});
    });
}

void Story::cancel(const QString& key, const QDateTime& when)
{
    at(when, [=, this] { m_repos.rentals.cancel(rentalId(key)); });
}

// Prices come from the stocked copies, and the discount is one amount for the whole sale:
// "generator" takes 5000 cents off. A sale made with `paidNow` false needs a pay() event to be
// settled; "ex-rental-tent" has none and stays unpaid.
void Story::sell(const QString& key, const QString& customerName, const QList<Take>& takes, const QDateTime& when,
                 qint64 discountCents, bool paidNow, PaymentMethod method)
{
    at(when, [=, this] {
        SaleRequest request;
        request.customerId = customer(customerName).id;
        for (const Take& take : takes) {
            const InventoryItem& sold = item(take.sku);
            request.lines << SaleLine{sold.id, sold.name, take.quantity, sold.salePriceCents};
        }
        request.saleDate = when;
        request.discountCents = discountCents;
        request.paidNow = paidNow;
        request.method = method;
        const Sale sale = m_repos.sales.create(request);
        m_saleIds.insert(key, sale.id);
        m_invoiceIds.insert(key, sale.invoiceId.value_or(QString()));
    });
}

void Story::pay(const QString& key, const QDateTime& when, PaymentMethod method, const QString& reference,
                const QString& note, std::optional<qint64> amountCents, bool isRefund)
{
    at(when, [=, this] {
        Payment payment;
        payment.invoiceId = invoiceId(key);
        // The amount is settled when the event runs, so it takes in what earlier events did to the
        // invoice. "generator" passes 20000 cents as a part payment; "tent-weekend" passes none
        // and pays the balance found ten minutes after the return. With neither an amount nor an
        // invoice, the payment keeps its default amount.
        if (amountCents) {
            payment.amountCents = *amountCents;
        } else if (const std::optional<Invoice> invoice = m_repos.billing.byId(payment.invoiceId)) {
            payment.amountCents = isRefund ? invoice->paidCents : invoice->balanceCents();
        }
        payment.method = method;
        payment.reference = reference;
        payment.note = note;
        payment.paidAt = when;
        payment.isRefund = isRefund;
        m_repos.billing.addPayment(payment);
    });
}

void Story::markInvoice(const QString& key, const QDateTime& when, InvoiceStatus status)
{
    at(when, [=, this] { m_repos.billing.setStatus(invoiceId(key), status); });
}

void Story::setItemStatus(const QString& sku, const QDateTime& when, ItemStatus status)
{
    at(when, [=, this] { m_repos.inventory.setStatus(item(sku).id, status, QStringLiteral("Manual change")); });
}

void Story::agreement(const QString& key, const QDateTime& when, bool signedOnScreen)
{
    at(when, [=, this] {
        const std::optional<RentalWithDetails> details = m_repos.rentals.details(rentalId(key));
        const std::optional<AgreementTemplate> tmpl = m_agreements.defaultTemplate();
        // The customer is asked for only if the rental was found, as the id to look up comes from
        // the rental. The check below then reports a missing rental, customer or template alike.
        const std::optional<Customer> signer = details ? m_repos.customers.byId(details->rental.customerId) : std::nullopt;
        if (!details || !tmpl || !signer)
            throw std::logic_error("The demo shop's agreement needs its rental, its customer and a template");
        const SignedAgreement filled = m_agreements.generateForRental(
            m_repos.settings.get(), *signer, details->invoice ? details->invoice->totalCents : 0, details->items,
            details->rental, *tmpl);
        // The agreement is generated first because its id goes into the name of the signature
        // file. Without this step it stays filled in but unsigned, as for "garden-party" and
        // "church-night".
        if (signedOnScreen)
            m_agreements.attachSignature(filled.id, drawSignature(filled.id), signer->name);
    });
}

// A hand-written looking line of loops with a flourish beneath, as the signature pad
// would have captured it.
QString Story::drawSignature(const QString& agreementId)
{
    QImage image(720, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Two words of slanted letters: tall loops, small humps and the odd descender.
    QPainterPath stroke;
    // x is where the next letter starts, on a baseline at y = 150. The twelve letters are 22 to 43
    // wide and each word adds 34, so x ends between 368 and 620, inside the 720 pixels of the
    // image.
    qreal x = 36;
    for (const int letters : {5, 7}) {
        stroke.moveTo(x, 150);
        for (int letter = 0; letter < letters; ++letter) {
            // Kind 0 is a tall loop, 3 gets a descender, and 1 and 2 are small humps. The first
            // letter of a word is always tall and takes no draw for its kind.
            const int kind = letter == 0 ? 0 : int(m_random.bounded(4));
            const qreal width = 22 + m_random.bounded(22);
            // Tall letters are 85 to 119 high and the others 28 to 45, so no control point lies
            // above y = 31. Descenders aim no lower than 215, which keeps the strokes within the
            // 240 rows.
            const qreal height = kind == 0 ? 85 + m_random.bounded(35) : 28 + m_random.bounded(18);
            // Each letter is two curves: one up and back to the baseline, then a tail. With no
            // moveTo() in between, the next letter starts where the tail ended, which joins the
            // letters of a word.
            stroke.cubicTo(x + width * 0.4 + 14, 150 - height, x + width + 10, 150 - height * 0.8, x + width * 0.55, 150);
            if (kind == 3)
                stroke.cubicTo(x + width * 0.4, 205, x + width * 0.1, 215, x + width * 0.9, 152);
            else
                stroke.cubicTo(x + width * 0.4, 166, x + width * 0.9, 170, x + width * 1.1, 146);
            x += width;
        }
        x += 34;
    }
    stroke.moveTo(48, 196);
    // The flourish ends 10 short of the final x, so its length follows the width of the letters
    // drawn above it.
    stroke.cubicTo(220, 176, 430, 206, x - 10, 182);
    {
        // The inner braces end the painter before the image is saved, so that all drawing is
        // complete by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x1a, 0x23, 0x3a), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(stroke);
    }
    if (!QDir().mkpath(m_filesFolder))
        throw std::runtime_error("Could not create " + m_filesFolder.toStdString());
    const QString path = QDir(m_filesFolder).filePath(signatureFileName(agreementId));
    if (!image.save(path, "PNG"))
        throw std::runtime_error("Could not write " + path.toStdString());
    return path;
}

void Story::play()
{
    // The stable sort keeps events of equal time in the order they were recorded. Sorting lets the
    // story be told by theme: "hammer-late" is recorded after "church-night" of two hours ago, yet
    // is dated day -6 and plays long before it.
    std::stable_sort(m_events.begin(), m_events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    for (const Event& event : m_events) {
        // The pin covers one event and ends with the pass, so the invoices below are recomputed at
        // the time of the build and not at that of the last event.
        const ScopedFixedClock pin(event.at);
        event.run();
    }
    m_events.clear();
    for (const Invoice& invoice : m_repos.billing.all())
        m_repos.billing.recompute(invoice.id);
}

// Sixteen finished rentals, a week apart, from five months ago to two months ago: regulars
// renting what the shop has, some paid at pick-up, some on return, a few brought back late.
void history(Story& story)
{
    const QStringList regulars = {
        QStringLiteral("Marcus Bell"), QStringLiteral("Priya Raman"), QStringLiteral("Linda Ortiz"),
        QStringLiteral("Sofia Alvarez"), QStringLiteral("Jamal Carter"), QStringLiteral("Emily Nakamura"),
        QStringLiteral("Greg Halvorsen"), QStringLiteral("Hannah Schmidt"), QStringLiteral("Chen Wei"),
        QStringLiteral("Tom Becker")};
    // These SKUs are looked up while the loop runs, so stock() must come before history(). The
    // names above are looked up only when the events play.
    const char* const rentable[] = {"TL-DRL-018", "TL-HDR-220", "TL-TSW-007", "TL-PWS-310", "TL-LAD-024",
                                    "TL-SND-005", "TL-CMP-006", "TL-DWL-011", "GD-STG-001", "GD-TIL-001",
                                    "GD-AER-001", "CP-TNT-004", "CP-TNT-008", "CP-STV-002", "WT-KYK-012",
                                    "WT-SUP-011", "EV-HTR-040", "PH-CAM-024", "PH-LED-002", "AV-PRJ-400",
                                    "AV-SPK-215", "AV-MIC-002"};
    const int rentableCount = int(std::size(rentable));
    const QStringList conditionsOut = {QStringLiteral("Clean, tested before pick-up."),
                                       QStringLiteral("Good; all parts accounted for."),
                                       QStringLiteral("Light wear, works as it should.")};
    const QStringList conditionsIn = {QStringLiteral("Returned clean."), QStringLiteral("Good; no damage."),
                                      QStringLiteral("Returned dirty; cleaned at the shop.")};
    const PaymentMethod laterMethods[] = {PaymentMethod::card, PaymentMethod::check, PaymentMethod::bankTransfer,
                                          PaymentMethod::digitalWallet};
    // This is the Story's own generator, so a draw added, dropped or moved in the loop changes
    // everything drawn after it, the signature included, which is drawn later during play().
    QRandomGenerator& random = story.random();

    for (int i = 0; i < 16; ++i) {
        const QString key = QStringLiteral("history-%1").arg(i);
        // One draw per statement: the order of a call's arguments is the compiler's choice.
        const int dayOffset = -165 + 7 * i + int(random.bounded(3));
        // Hours run from 8 to 15 in steps of a quarter, so pick-ups fall between 8:00 and 15:45.
        // The day offsets run from -165 to -58.
        const int hour = 8 + int(random.bounded(8));
        const int minute = 15 * int(random.bounded(4));
        const QDateTime start = story.day(dayOffset, hour, minute);
        const InventoryItem& first = story.item(QString::fromUtf8(rentable[random.bounded(rentableCount)]));
        QList<Take> takes{Take{first.sku}};
        // Now and then a second item billed the same way.
        const InventoryItem& second = story.item(QString::fromUtf8(rentable[random.bounded(rentableCount)]));
        // The draw stands first so that it is taken whichever items came up. The rate units must
        // match because one `units` count bills both lines: 3 cannot mean days for one and hours
        // for the other.
        if (random.bounded(2) == 0 && second.sku != first.sku && second.rateUnit == first.rateUnit)
            takes << Take{second.sku};
        // The weekly branch leaves this at 1 for its single week; the others draw 3 to 7 hours or
        // 1 to 3 days.
        qint64 units = 1;
        QDateTime due;
        switch (first.rateUnit) {
        case RateUnit::hour:
            units = 3 + random.bounded(5);
            due = start.addSecs(3600 * units);
            break;
        case RateUnit::week:
            due = QDateTime(start.date().addDays(7), QTime(17, 0));
            break;
        default:
            units = 1 + random.bounded(3);
            due = QDateTime(start.date().addDays(units), QTime(17, 0));
            break;
        }
        const bool paidNow = random.bounded(10) < 6;
        // Hourly rentals are never late and take no draw here; of the rest, about one in five is.
        const bool late = first.rateUnit != RateUnit::hour && random.bounded(5) == 0;
        qint64 lateFeeCents = 0;
        if (late) {
            // The fee is one unit's rate for each item taken, so for an item let by the week it is
            // the weekly rate.
            for (const Take& take : takes)
                lateFeeCents += story.item(take.sku).rentalRateCents;
        }
        const QDateTime early = due.addSecs(-60 * (20 + random.bounded(150)));
        // A late return comes exactly one day after it was due. The others come 20 to 169 minutes
        // early, but no sooner than half an hour after pick-up: a 3-hour rental drawn at 169 would
        // be back after 11 minutes and is moved to 30.
        const QDateTime returned = late ? due.addDays(1) : std::max(start.addSecs(1800), early);
        const QString customer = regulars.at(random.bounded(regulars.size()));
        const QString conditionOut = conditionsOut.at(random.bounded(conditionsOut.size()));
        const QString conditionIn = conditionsIn.at(random.bounded(conditionsIn.size()));
        // The bound has to match the number of entries in laterMethods.
        const PaymentMethod method = laterMethods[random.bounded(4)];

        story.rent(key, customer, takes, start, due, units, 0, paidNow, conditionOut);
        story.giveBack(key, returned, conditionIn, lateFeeCents);
        // A rental paid at pick-up gets a further payment only if it came back late. The ten
        // minutes put the payment after the return, so the balance is read once the return has
        // been booked.
        if (!paidNow)
            story.pay(key, returned.addSecs(600), method, QString(), QStringLiteral("Paid on return"));
        else if (late)
            story.pay(key, returned.addSecs(600), PaymentMethod::cash, QString(), QStringLiteral("Late fee"));
    }
}

// The last six weeks, told one by one: what came back, what was cancelled, what was sold,
// and what is still out today.
DemoShowcase recentWeeks(Story& s)
{
    const QString marcus = QStringLiteral("Marcus Bell");

    // Back, paid and settled.
    s.rent(QStringLiteral("tent-weekend"), QStringLiteral("Jamal Carter"), {{"CP-TNT-004"}, {"CP-SLB-020", 2}},
           s.day(-45, 15), s.day(-42, 12), 3, 0, true, QStringLiteral("Tent dry and complete; pegs counted."));
    s.giveBack(QStringLiteral("tent-weekend"), s.day(-41, 10), QStringLiteral("Returned a day late; dry and clean."), 2000);
    s.pay(QStringLiteral("tent-weekend"), s.day(-41, 10, 10), PaymentMethod::cash, QString(), QStringLiteral("Late fee"));

    s.rent(QStringLiteral("photo-shoot"), QStringLiteral("Emily Nakamura"), {{"PH-LED-002"}, {"PH-CAM-024"}},
           s.day(-38, 9), s.day(-36, 17), 2, 0, false, QStringLiteral("Sensor cleaned; both batteries charged."));
    s.pay(QStringLiteral("photo-shoot"), s.day(-37, 11), PaymentMethod::bankTransfer, QStringLiteral("TRF 88213"),
          QString());
    s.giveBack(QStringLiteral("photo-shoot"), s.day(-36, 16, 30), QStringLiteral("All in the case, no marks."));

    s.rent(QStringLiteral("wedding"), QStringLiteral("Sofia Alvarez"), {{"EV-TBL-006", 12}, {"EV-CHR-001", 96}},
           s.day(-34, 8), s.day(-32, 20), 2, 0, false, QStringLiteral("Tables and chairs wiped down."));
    s.giveBack(QStringLiteral("wedding"), s.day(-32, 19), QStringLiteral("Two chairs with scuffed seats."));
    s.pay(QStringLiteral("wedding"), s.day(-31, 10), PaymentMethod::bankTransfer, QStringLiteral("TRF 88410"), QString());

    s.rent(QStringLiteral("deck-sanding"), QStringLiteral("Greg Halvorsen"), {{"TL-DRL-018"}, {"TL-SND-005"}},
           s.day(-30, 8), s.day(-28, 17), 2, 0, true, QStringLiteral("Both charged; sanding pads included."));
    s.giveBack(QStringLiteral("deck-sanding"), s.day(-28, 16, 20), QStringLiteral("Returned clean."));

    s.rent(QStringLiteral("school-fair"), QStringLiteral("Linda Ortiz"),
           {{"EV-TBL-006", 10}, {"EV-CHR-001", 80}, {"EV-HTR-040", 2}}, s.day(-21, 14), s.day(-19, 12), 2, 0, false,
           QStringLiteral("Heaters with full tanks."));
    s.giveBack(QStringLiteral("school-fair"), s.day(-19, 11), QStringLiteral("All chairs counted; two tables scuffed."));
    s.pay(QStringLiteral("school-fair"), s.day(-17, 10), PaymentMethod::check, QStringLiteral("Check #1042"), QString());

    // Back with fees: the tile saw late and damaged, kept for repair; its deposit held.
    s.rent(QStringLiteral("tile-job"), marcus, {{"TL-TSW-007"}}, s.day(-14, 7, 30), s.day(-12, 17), 2, 15000, true,
           QStringLiteral("New blade fitted; water tray clean."));
    // The figures are a late fee of 8400 cents, a damage fee of 6500 and no refund of the 15000
    // deposit; `true` sends the saw to repair.
    s.giveBack(QStringLiteral("tile-job"), s.day(-10, 9), QStringLiteral("Blade guard cracked; two days late."), 8400,
               6500, 0, true);

    // Back on time with the deposit refunded.
    s.rent(QStringLiteral("paddle-day"), QStringLiteral("Ana Lucía Torres"), {{"WT-SUP-011"}}, s.day(-9, 9),
           s.day(-7, 18), 2, 20000, true, QStringLiteral("Board, paddle and leash."));
    s.giveBack(QStringLiteral("paddle-day"), s.day(-7, 17, 30), QStringLiteral("Good condition."), 0, 0, 20000);

    // Cancelled: once before anything was paid (and the machine went for service), once
    // after paying, with the money refunded.
    s.rent(QStringLiteral("carpet"), QStringLiteral("Kevin O'Brien"), {{"TL-CCL-100"}}, s.day(-11, 10), s.day(-10, 10),
           1, 5000, false, QStringLiteral("Tank empty and clean."));
    s.cancel(QStringLiteral("carpet"), s.day(-11, 10, 40));
    // Dated five minutes after the cancellation, so that this status is set last and is the one
    // that stands.
    s.setItemStatus(QStringLiteral("TL-CCL-100"), s.day(-11, 10, 45), ItemStatus::unavailable);

    s.rent(QStringLiteral("drill-job"), QStringLiteral("Tom Becker"), {{"TL-HDR-220"}}, s.day(-16, 8), s.day(-15, 17),
           1, 10000, true, QStringLiteral("Two SDS bits included."));
    s.cancel(QStringLiteral("drill-job"), s.day(-16, 9));
    // nullopt is spelled out to reach the refund flag behind it. The refund is then what the
    // invoice shows as paid five minutes after the cancellation.
    s.pay(QStringLiteral("drill-job"), s.day(-16, 9, 5), PaymentMethod::cash, QString(),
          QStringLiteral("Refunded at the counter"), std::nullopt, true);

    // Sales: paid at the counter, paid in part, not paid at all.
    s.sell(QStringLiteral("bike"), QStringLiteral("Greg Halvorsen"), {{"SL-BIK-275"}, {"SL-HLM-00M"}}, s.day(-20, 11, 30),
           0, true, PaymentMethod::card);
    s.sell(QStringLiteral("ex-rental-tent"), QStringLiteral("Priya Raman"), {{"SL-TNT-002"}}, s.day(-25, 17), 0, false);
    s.sell(QStringLiteral("headlamps"), QStringLiteral("Walk-in customer"), {{"SL-HLP-400", 2}}, s.day(-12, 16, 10), 0,
           true);
    s.sell(QStringLiteral("generator"), QStringLiteral("Chen Wei"), {{"SL-GEN-350"}}, s.day(-8, 13), 5000, false);
    s.pay(QStringLiteral("generator"), s.day(-8, 13, 5), PaymentMethod::check, QStringLiteral("Check #2291"),
          QStringLiteral("First instalment"), 20000);
    s.sell(QStringLiteral("tarps"), QStringLiteral("Hannah Schmidt"), {{"SL-TRP-012", 2}}, s.day(-5, 10, 20), 0, true,
           PaymentMethod::digitalWallet);

    // Still out: two overdue, two due today, the rest due in the coming days.
    s.rent(QStringLiteral("driveway"), marcus, {{"TL-PWS-310"}, {"TL-LAD-024"}}, s.day(-6, 9, 15), s.day(-3, 17), 3,
           25000, false, QStringLiteral("Washer tested; hose and wand included. Ladder feet good."));
    // The one agreement signed on screen, and so the one for which a signature file is written.
    s.agreement(QStringLiteral("driveway"), s.day(-6, 9, 25), true);

    s.rent(QStringLiteral("kayak-trip"), QStringLiteral("Jamal Carter"), {{"WT-KYK-012"}}, s.day(-4, 8, 30),
           s.day(-1, 18), 3, 25000, true, QStringLiteral("Paddle, spray skirt and life vest included."));

    // With these 64 chairs out, 56 of the 120 are left, fewer than the 60 that "reunion" books.
    // That booking starts on day 5, after this rental is due back on day 0.
    s.rent(QStringLiteral("garden-party"), QStringLiteral("Sofia Alvarez"),
           {{"EV-TNT-020"}, {"EV-TBL-006", 8}, {"EV-CHR-001", 64}, {"EV-LGT-100", 2}}, s.day(-2, 7, 45), s.day(0, 18), 2,
           30000, false, QStringLiteral("Tent complete with sandbags; lights tested."));
    // The 30000 cents match the deposit named at checkout. Without an amount, the payment would
    // cover the whole balance.
    s.pay(QStringLiteral("garden-party"), s.day(-2, 8), PaymentMethod::card, QStringLiteral("Visa 4417"),
          QStringLiteral("Deposit on pick-up"), 30000);
    s.agreement(QStringLiteral("garden-party"), s.day(-2, 7, 50), false);

    s.rent(QStringLiteral("portraits"), QStringLiteral("Emily Nakamura"), {{"PH-CAM-024"}, {"PH-LNS-200"}},
           s.day(-1, 9, 30), s.day(0, 17), 1, 50000, true, QStringLiteral("Lens caps on; no scratches."));

    s.rent(QStringLiteral("tiller"), QStringLiteral("Hannah Schmidt"), {{"GD-TIL-001"}}, s.day(-3, 10), s.day(4, 10), 1,
           10000, true, QStringLiteral("Tines sharpened; full tank."));

    s.rent(QStringLiteral("campout"), QStringLiteral("Priya Raman"),
           {{"CP-TNT-008"}, {"CP-SLB-020", 4}, {"CP-STV-002"}, {"CP-COL-070"}}, s.day(-1, 16), s.day(4, 12), 5, 10000,
           false, QStringLiteral("Tent aired and complete."));

    s.rent(QStringLiteral("stumps"), QStringLiteral("Chen Wei"), {{"GD-STG-001"}}, s.hoursAgo(3), s.day(1, 12), 6, 25000,
           true, QStringLiteral("Teeth checked; full tank."));

    s.rent(QStringLiteral("church-night"), QStringLiteral("Dale Moore"),
           {{"AV-PRJ-400"}, {"AV-SPK-215"}, {"AV-MIC-002"}}, s.hoursAgo(2), s.day(2, 20), 2, 20000, false,
           QStringLiteral("Cables and remote in the case."));
    // The office asked for the invoice to be held until the event is confirmed.
    s.markInvoice(QStringLiteral("church-night"), s.hoursAgo(2).addSecs(300), InvoiceStatus::draft);
    s.agreement(QStringLiteral("church-night"), s.hoursAgo(2).addSecs(360), false);

    // Reservations. Chairs and tables for a reunion next week, while 64 of the 120 chairs
    // are out at the garden party; a drill to pick up today; a hammer drill whose pickup was
    // yesterday; a paddleboard nobody came for; the kayak, still out overdue, reserved anyway
    // for today; the LED lights reserved, picked up and back; a tiller booking called off.
    s.reserve(QStringLiteral("reunion"), QStringLiteral("Linda Ortiz"), {{"EV-CHR-001", 60}, {"EV-TBL-006", 8}},
              s.day(-3, 11), 5, 6, false, QStringLiteral("Family reunion in the church hall; they collect."));
    s.reserve(QStringLiteral("drill-today"), QStringLiteral("Greg Halvorsen"), {{"TL-DRL-018"}}, s.day(-4, 15), 0, 2);
    // The first day has passed but the last has not, so this pick-up is late and still possible.
    // The booking below has both of its days behind it.
    s.reserve(QStringLiteral("hammer-late"), QStringLiteral("Tom Becker"), {{"TL-HDR-220"}}, s.day(-6, 10), -1, 2);
    s.reserve(QStringLiteral("paddle-missed"), QStringLiteral("Kevin O'Brien"), {{"WT-SUP-011"}}, s.day(-12, 9), -5, -3);
    // `true` books the kayak although "kayak-trip" still has it: that rental was due on day -1 and
    // has no giveBack().
    s.reserve(QStringLiteral("kayak-anyway"), QStringLiteral("Dale Moore"), {{"WT-KYK-012"}}, s.hoursAgo(1), 0, 0, true,
              QStringLiteral("Promised the kayak if Jamal brings it back in the morning."));
    s.reserve(QStringLiteral("lights-shoot"), QStringLiteral("Emily Nakamura"), {{"PH-LED-002"}}, s.day(-15, 10), -8, -6);
    // Played on the first reserved day. From then on the key also names a rental, which the next
    // line returns with the full 5000 deposit refunded.
    s.pickUp(QStringLiteral("lights-shoot"), s.day(-8, 9), 5000, true);
    s.giveBack(QStringLiteral("lights-shoot"), s.day(-6, 17), QStringLiteral("Both panels fine."), 0, 0, 5000);
    s.reserve(QStringLiteral("tiller-spring"), QStringLiteral("Chen Wei"), {{"GD-TIL-001"}}, s.day(-2, 12), 10, 12);
    s.cancelReservation(QStringLiteral("tiller-spring"), s.day(-1, 9));

    // Plays what history() recorded as well. It must come before the ids are read below, since
    // they are stored only as the events run.
    s.play();

    // Each id stands for a state to be shown, so a story changed above has to keep its state:
    // "driveway" overdue, "generator" part paid. A mistyped rental, sale or reservation key gives
    // an empty id here and no exception.
    return DemoShowcase{
        .rentalId = s.rentalId(QStringLiteral("driveway")),
        .customerId = s.customer(marcus).id,
        .itemId = s.item(QStringLiteral("TL-PWS-310")).id,
        .saleId = s.saleId(QStringLiteral("generator")),
        .invoiceId = s.invoiceId(QStringLiteral("garden-party")),
        .rentalDueTodayId = s.rentalId(QStringLiteral("portraits")),
        .rentalOnTimeId = s.rentalId(QStringLiteral("tiller")),
        .rentalReturnedId = s.rentalId(QStringLiteral("tile-job")),
        .rentalCancelledId = s.rentalId(QStringLiteral("carpet")),
        .rentalUnsignedAgreementId = s.rentalId(QStringLiteral("garden-party")),
        .reservationId = s.reservationId(QStringLiteral("reunion")),
        .reservationPickupTodayId = s.reservationId(QStringLiteral("drill-today")),
        .reservationLateId = s.reservationId(QStringLiteral("hammer-late")),
        .reservationMissedId = s.reservationId(QStringLiteral("paddle-missed")),
        .reservationOverbookedId = s.reservationId(QStringLiteral("kayak-anyway")),
        .reservationPickedUpId = s.reservationId(QStringLiteral("lights-shoot")),
        .reservationCancelledId = s.reservationId(QStringLiteral("tiller-spring")),
    };
}

} // namespace

// The order matters: history() looks up items as it goes and needs stock() first, and the
// customers must be enrolled before recentWeeks() plays the events. Days -180 and -175 put the
// stock and the first customers ahead of the earliest rental on day -165. Exceptions are not
// caught here and reach the caller.
DemoShowcase buildDemoShop(AppDatabase& db, const QString& filesFolder)
{
    Story story(db, filesFolder);
    story.openShop();
    story.stock(story.day(-180, 9));
    story.enrol(story.day(-175, 11));
    history(story);
    return recentWeeks(story);
}

} // namespace tallimor::shop
