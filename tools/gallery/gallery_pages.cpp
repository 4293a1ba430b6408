/*
 * Builds sample pages that show the program's widgets with fixed data. pages() pairs a name with a
 * builder function, and each call of a builder makes a fresh page without a parent, which the
 * caller then owns. The dialog, sheet, date picker and snack bar pages build one of the other
 * pages first and open their overlay on it, so a change to the blocks, navigation or controls page
 * shows there too. The callbacks passed to the widgets do nothing, so the pages need no data
 * store.
 */
#include "gallery_pages.h"

#include "core/money.h"
#include "data/models/enums.h"
#include "widgets/app_bar.h"
#include "widgets/avatar.h"
#include "widgets/bottom_navigation_bar.h"
#include "widgets/bottom_sheet.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/card_tile.h"
#include "widgets/card_tile_delegate.h"
#include "widgets/chip.h"
#include "widgets/chip_group.h"
#include "widgets/circular_progress.h"
#include "widgets/confirm_dialog.h"
#include "widgets/date_picker.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/history_row.h"
#include "widgets/form_field.h"
#include "widgets/metric_card.h"
#include "widgets/money_text.h"
#include "widgets/navigation_rail.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/section_card.h"
#include "widgets/signature_pad.h"
#include "widgets/snack_bar.h"
#include "widgets/status_chip.h"
#include "widgets/switch_row.h"
#include "widgets/tile_list_view.h"
#include "widgets/typography.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tallimor::gallery {
namespace {

// The widget has no parent, so it is a top-level window that the caller must delete.
// autoFillBackground makes Qt fill it with the palette's background before its content is painted,
// so it follows the current theme's palette.
QWidget* window(int width, int height)
{
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    w->resize(width, height);
    return w;
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(textFont(TextRole::TitleMedium));
    return label;
}

// The rail and the bottom bar share this list, so an index means the same in both: 2 is Rentals, 4
// is Customers. Customers is the one entry with a third value, and navigationPage selects it in
// the bottom bar.
QList<NavDestination> destinations()
{
    return {{QStringLiteral("Dashboard"), QStringLiteral("dashboard")},
            {QStringLiteral("Inventory"), QStringLiteral("inventory_2")},
            {QStringLiteral("Rentals"), QStringLiteral("event_repeat")},
            {QStringLiteral("Sales"), QStringLiteral("sell")},
            {QStringLiteral("Customers"), QStringLiteral("people_outline"), QStringLiteral("people")},
            {QStringLiteral("Invoices"), QStringLiteral("receipt_long")}};
}

QLabel* logo(int size, int radius)
{
    // KeepAspectRatio fits the picture inside the square. One that is not square comes out shorter
    // on one side, is drawn from the top left corner and leaves the rest transparent.
    const QPixmap source = QPixmap(QStringLiteral(":/logo.png"))
                               .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap rounded(size, size);
    // A new QPixmap has undefined content, so it must be filled before painting, or the corners
    // outside the clip would show garbage.
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(0, 0, size, size, radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, source);
    // Ends painting before the pixmap is shared with the label; a pixmap should not be copied
    // while a painter is still active on it.
    painter.end();
    auto* label = new QLabel;
    label->setPixmap(rounded);
    label->setToolTip(QStringLiteral("Tallimor"));
    return label;
}

// Stacks the metric grid, a row with chips, amounts and a section card, and a row with the two
// message cards. confirmPage and snackPage use this page as their background.
QWidget* blocksPage()
{
    QWidget* w = window(900, 820);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    struct Metric {
        const char* label;
        QString value;
        const char* icon;
        QColor color;
        bool tappable;
    };
    // QColor() is an invalid colour, so "Total items" hands over no colour of its own. The hex
    // values go through QColor's QRgb constructor, which ignores alpha, so they are opaque
    // although no alpha is written.
    const QList<Metric> metrics{
        {"Total items", QStringLiteral("128"), "inventory_2", QColor(), true},
        {"Available", QStringLiteral("87"), "check_circle", QColor(0x2E7D32), false},
        {"Rented out", QStringLiteral("31"), "outbound", QColor(0x1565C0), true},
        {"For sale", QStringLiteral("6"), "sell", QColor(0x7B1FA2), false},
        {"Due today", QStringLiteral("3"), "today", QColor(0x1565C0), false},
        {"Overdue", QStringLiteral("2"), "warning", QColor(0xC62828), false},
        {"Unavailable", QStringLiteral("4"), "build", QColor(0xEF6C00), false},
        {"Unpaid invoices", Money::format(1234567), "request_quote", QColor(0xC62828), true},
    };
    for (int i = 0; i < metrics.size(); ++i) {
        const Metric& m = metrics[i];
        auto* card = new MetricCard(QString::fromUtf8(m.label), m.value, QString::fromUtf8(m.icon), m.color);
        // Only the flagged cards get a handler, so tappable and plain cards stand side by side.
        // The handler is empty because there is nowhere to go from here.
        if (m.tappable)
            card->setOnTap([] {});
        // Four cards to a row: "Overdue" has index 5, so it goes to row 5 / 4 = 1 and column 5 % 4
        // = 1. The eight cards fill two rows.
        grid->addWidget(card, i / 4, i % 4);
    }
    column->addLayout(grid);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);

    auto* chips = new QWidget;
    auto* chipColumn = new QVBoxLayout(chips);
    chipColumn->setContentsMargins(0, 0, 0, 0);
    // Every status the screens show, so both themes can be checked at a glance.
    for (const ItemStatus status : enumValues<ItemStatus>())
        chipColumn->addWidget(new StatusChip(label(status), ColorRole::of(status)), 0, Qt::AlignLeft);
    for (const InvoiceStatus status : enumValues<InvoiceStatus>())
        chipColumn->addWidget(new StatusChip(label(status), ColorRole::of(status)), 0, Qt::AlignLeft);
    // The stretch takes the spare height, so the chips stay together at the top instead of
    // spreading over the column.
    chipColumn->addStretch();

    auto* amounts = new QWidget;
    auto* amountColumn = new QVBoxLayout(amounts);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    // The samples cover thousands, a value below one hundred cents, a negative and a long amount.
    // 111111 and 888888 follow each other right-aligned, so digits of unequal width would show as
    // ragged columns. The LL suffixes give the list a single element type, which the loop needs.
    for (const qint64 cents : {123456LL, 111111LL, 888888LL, 5LL, -1500LL, 100000000LL}) {
        auto* money = new MoneyText(cents);
        money->setFont(textFont(TextRole::BodyLarge));
        amountColumn->addWidget(money, 0, Qt::AlignRight);
    }
    auto* bold = new MoneyText(-123456789);
    bold->setFont(textFont(TextRole::TitleMedium, QFont::Bold));
    bold->setColor(QColor(0xC62828));
    amountColumn->addWidget(bold, 0, Qt::AlignRight);
    amountColumn->addStretch();

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(4);
    for (const char* line : {"Drill — Due Sat, May 3", "Ladder — Due Sun, May 4", "Tent — Due Mon, May 5"}) {
        // This local name hides the label() function used for the status chips above, so that
        // function cannot be called inside this loop. fromUtf8 is needed because the lines contain
        // a dash outside ASCII.
        auto* label = new QLabel(QString::fromUtf8(line));
        listColumn->addWidget(label);
    }
    auto* trailing = new StatusChip(QStringLiteral("3 active"), ColorRole::of(ColorRole::Kind::Info));
    auto* section = new SectionCard(QStringLiteral("Due today"), list, trailing);

    row->addWidget(chips);
    row->addWidget(amounts);
    // Only the section card has a stretch factor, so it takes the spare width while the chips and
    // amounts keep the width they ask for.
    row->addWidget(section, 1);
    column->addLayout(row);

    auto* emptyCard = new SectionCard(QStringLiteral("Empty state"),
                                      new EmptyState(QStringLiteral("inventory_2"), QStringLiteral("No items yet"),
                                                     QStringLiteral("Add the first item to start renting and selling."),
                                                     makeButton(ButtonKind::Filled, QStringLiteral("Add item"), nullptr,
                                                                QStringLiteral("add"))));
    // The error view is the same EmptyState widget as the empty list; only the icon, the texts and
    // the kind of button differ. A change to EmptyState therefore shows in both cards.
    auto* errorCard = new SectionCard(QStringLiteral("Error view"),
                                      new EmptyState(QStringLiteral("error_outline"),
                                                     QStringLiteral("Could not load the dashboard"),
                                                     QStringLiteral("database is locked"),
                                                     makeButton(ButtonKind::Outlined, QStringLiteral("Retry"))));
    auto* emptyRow = new QHBoxLayout;
    emptyRow->setSpacing(16);
    emptyRow->addWidget(emptyCard);
    emptyRow->addWidget(errorCard);
    // The stretch factor gives this row the height that the metric grid and the middle row leave
    // over.
    column->addLayout(emptyRow, 1);
    return w;
}

// Puts the rail at the left and, beside it, three app bars above a bottom bar, so both kinds of
// navigation can be seen in one window. sheetPage opens its sheet over this page.
QWidget* navigationPage()
{
    QWidget* w = window(900, 640);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* rail = new NavigationRail(destinations());
    rail->addHeaderWidget(logo(36, 9));
    auto* settings = makeIconButton(QStringLiteral("settings"), QStringLiteral("Settings"));
    // The object name lets findChild or a style sheet selector reach this one button.
    settings->setObjectName(QStringLiteral("railSettings"));
    rail->addHeaderWidget(settings);
    // The rail and the bottom bar keep separate selections: Rentals is marked here, Customers in
    // the bar below. Nothing on this page connects the two.
    rail->setCurrentIndex(2);
    row->addWidget(rail);
    row->addWidget(makeDivider(Qt::Vertical));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // Without margins and spacing the bars reach the edges of the content area and touch each
    // other.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The long title shows how the bar divides its width between a leading widget, the text and an
    // action.
    auto* dashboardBar = new AppBar(QStringLiteral("Northwind Party & Tool Rentals of the Greater Springfield Area"));
    dashboardBar->setLeading(logo(32, 8));
    dashboardBar->addIconAction(QStringLiteral("settings"), QStringLiteral("Settings"), QStringLiteral("settings"));
    column->addWidget(dashboardBar);

    auto* detailBar = new AppBar(QStringLiteral("Rental"));
    detailBar->setBackVisible(true);
    detailBar->addIconAction(QStringLiteral("picture_as_pdf"), QStringLiteral("Export PDF"), QStringLiteral("pdf"));
    detailBar->addIconAction(QStringLiteral("delete_outline"), QStringLiteral("Delete"), QStringLiteral("delete"));
    column->addWidget(detailBar);

    auto* scanBar = new AppBar(QStringLiteral("Scan item QR"));
    scanBar->setBackVisible(true);
    scanBar->addIconAction(QStringLiteral("flash_on"), QString(), QStringLiteral("torch"));
    scanBar->addIconAction(QStringLiteral("flip_camera_android"), QString(), QStringLiteral("switchCamera"));
    column->addWidget(scanBar);
    // Pushes the bottom bar down to the lower edge; without it the spare height would be shared
    // out among the bars.
    column->addStretch();

    auto* bar = new BottomNavigationBar(destinations());
    bar->setCurrentIndex(4);
    column->addWidget(bar);
    row->addWidget(content, 1);
    return w;
}

// Shows the input controls in their different states: selected, disabled, busy and with an error.
// datePickerPage uses this page as its background.
QWidget* controlsPage()
{
    QWidget* w = window(900, 760);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);

    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Active"));
    tabs->addTab(QStringLiteral("Overdue"));
    tabs->addTab(QStringLiteral("Completed"));
    column->addWidget(tabs, 0, Qt::AlignLeft);

    column->addWidget(heading(QStringLiteral("Filter chips (scrolling row)")));
    auto* filters = new ChipGroup(ChipGroup::Arrangement::ScrollingRow);
    for (const char* label : {"All", "Draft", "Sent", "Partial", "Paid", "Overdue", "Refunded"})
        filters->addChip(QString::fromUtf8(label));
    // Chips are addressed by the order in which they were added, so 4 is "Paid". A label inserted
    // before it would move the selection to another chip.
    filters->selectOnly(4);
    column->addWidget(filters);

    column->addWidget(heading(QStringLiteral("Choice chips (wrapping)")));
    auto* choices = new ChipGroup;
    // The names in double braces are shown as they stand; nothing on this page fills them in. With
    // their different lengths, the ten chips show how the group wraps its lines.
    for (const char* label : {"Available", "Rented", "For sale", "Sold", "Unavailable / repair", "{{customer_name}}",
                              "{{rental_start}}", "{{rental_due}}", "{{amount_due}}", "{{business_name}}"})
        choices->addChip(QString::fromUtf8(label));
    // Selects "Rented" (1); the next line disables "Sold" (3), so a selected, a normal and a
    // disabled chip appear in one group.
    choices->selectOnly(1);
    choices->chip(3)->setEnabled(false);
    column->addWidget(choices);

    auto* switches = new QWidget;
    auto* switchColumn = new QVBoxLayout(switches);
    switchColumn->setContentsMargins(0, 0, 0, 0);
    switchColumn->setSpacing(0);
    // The three rows show a switch that is on, one with a second line of text and one that is
    // disabled.
    auto* attach = new SwitchRow(QStringLiteral("Attach rental agreement for signature"));
    attach->setChecked(true);
    switchColumn->addWidget(attach);
    switchColumn->addWidget(new SwitchRow(QStringLiteral("Send items to Unavailable / repair"),
                                          QStringLiteral("Otherwise they return to Available.")));
    auto* disabled = new SwitchRow(QStringLiteral("Disabled switch"));
    disabled->setEnabled(false);
    switchColumn->addWidget(disabled);
    column->addWidget(new SectionCard(QStringLiteral("Switches"), switches));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(makeButton(ButtonKind::Filled, QStringLiteral("New rental"), nullptr, QStringLiteral("add")));
    buttons->addWidget(makeButton(ButtonKind::Tonal, QStringLiteral("Record sale"), nullptr,
                                  QStringLiteral("point_of_sale")));
    buttons->addWidget(makeButton(ButtonKind::Outlined, QStringLiteral("Add item"), nullptr,
                                  QStringLiteral("add_box")));
    buttons->addWidget(makeButton(ButtonKind::Text, QStringLiteral("Cancel")));
    buttons->addWidget(makeButton(ButtonKind::Destructive, QStringLiteral("Delete")));
    auto* busy = new BusyButton(QStringLiteral("Save"));
    buttons->addWidget(busy);
    auto* off = makeButton(ButtonKind::Filled, QStringLiteral("Disabled"));
    off->setEnabled(false);
    buttons->addWidget(off);
    buttons->addStretch();
    column->addLayout(buttons);
    // The page has not been laid out yet, so the button still has Qt's default size. It gets the
    // size of its idle label first, while sizeHint() still describes the idle state, and only then
    // turns busy.
    busy->resize(busy->sizeHint());
    busy->setBusy(true);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(8);
    auto* name = new QLineEdit;
    name->setPlaceholderText(QStringLiteral("Name"));
    auto* amount = new QLineEdit(Money::plain(1250));
    // QLineEdit has no "error" property, so Qt stores this as a dynamic one that a style sheet or
    // style can read. The flag alone marks the field; the amount in it is an ordinary one.
    amount->setProperty("error", true);
    auto* method = new QComboBox;
    method->addItems({QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Transfer")});
    auto* quantity = new QSpinBox;
    quantity->setRange(1, 99);
    auto* notes = new QPlainTextEdit(QStringLiteral("Condition notes…"));
    // A plain text edit grows to take spare height, so without a fixed height it would make its
    // grid row much taller than the one-line fields beside it.
    notes->setFixedHeight(72);
    auto* disabledField = new QLineEdit(QStringLiteral("Disabled"));
    disabledField->setEnabled(false);
    fields->addWidget(name, 0, 0);
    fields->addWidget(amount, 0, 1);
    fields->addWidget(method, 0, 2);
    fields->addWidget(quantity, 1, 0);
    fields->addWidget(disabledField, 1, 1);
    fields->addWidget(notes, 1, 2);
    column->addLayout(fields);

    auto* spinners = new QHBoxLayout;
    spinners->addWidget(new CircularProgress(22, 2));
    spinners->addWidget(new CircularProgress(40, 4));
    spinners->addStretch();
    column->addLayout(spinners);
    column->addStretch();
    return w;
}

// Lays FormField variants out in two columns: plain, with helper text, with an error, with a
// prefix, as a drop-down, with several lines and disabled. Texts and errors are set by hand, so no
// validation has to run for a state to appear.
QWidget* formFieldsPage()
{
    QWidget* w = window(900, 560);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);

    grid->addWidget(new FormField(QStringLiteral("Plain")), 0, 0);
    auto* withHelper = new FormField(QStringLiteral("Category"));
    withHelper->setHelperText(QStringLiteral("e.g. Tools, Trailers, Cameras / AV"));
    grid->addWidget(withHelper, 0, 1);

    // This field gets both a helper text and an error, so the page shows how FormField treats the
    // two together.
    auto* withError = new FormField(QStringLiteral("Name"));
    withError->setHelperText(QStringLiteral("As it appears on invoices"));
    withError->setError(QStringLiteral("Required"));
    grid->addWidget(withError, 1, 0);
    auto* money = new FormField(QStringLiteral("Daily rate"));
    // The currency sign is a prefix apart from the text, so setText() receives the amount alone.
    money->setPrefix(QStringLiteral("$ "));
    money->setText(Money::plain(4500));
    money->setHelperText(QStringLiteral("Charged per started day"));
    grid->addWidget(money, 1, 1);

    auto* moneyError = new FormField(QStringLiteral("Deposit"));
    moneyError->setPrefix(QStringLiteral("$ "));
    // The text has two decimal points, so it is no valid amount. The matching message is set
    // directly below and does not come from checking this text.
    moneyError->setText(QStringLiteral("12.3.4"));
    moneyError->setError(QStringLiteral("Enter an amount such as 12.50"));
    grid->addWidget(moneyError, 2, 0);
    auto* method = FormField::dropDown(QStringLiteral("Payment method"),
                                       {QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Transfer")});
    method->setHelperText(QStringLiteral("How the customer paid"));
    grid->addWidget(method, 2, 1);

    auto* notes = FormField::multiLine(QStringLiteral("Condition notes"), 3);
    notes->setText(QStringLiteral("Scratch on the left side.\nCase included."));
    notes->setHelperText(QStringLiteral("Shown on the rental agreement"));
    grid->addWidget(notes, 3, 0);
    auto* disabled = new FormField(QStringLiteral("Invoice number"));
    disabled->setText(QStringLiteral("INV-1002"));
    // Disables the input alone and not the whole field. Qt passes the disabled state down to
    // children but not up, so the label and helper text around the input stay enabled.
    disabled->input()->setEnabled(false);
    disabled->setHelperText(QStringLiteral("Given when the invoice is saved"));
    // The notes field in the same row is taller. Without the alignment this field would be given
    // the full cell height; with it, it keeps its own height at the top.
    grid->addWidget(disabled, 3, 1, Qt::AlignTop);
    // Row 4 is empty and takes the spare height, so the four rows above stay close together.
    grid->setRowStretch(4, 1);
    return w;
}

// Opens the dialog over a finished blocks page, so the overlay has real content behind it. The
// answer goes to the callback, which ignores it.
QWidget* confirmPage()
{
    QWidget* w = blocksPage();
    confirmDialog(w, QStringLiteral("Delete item?"),
                  QStringLiteral("This removes the item and its status history. It cannot be undone."),
                  QStringLiteral("Delete"), true, [](bool) {});
    return w;
}

QWidget* sheetPage()
{
    QWidget* w = navigationPage();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The top margin is 0, so the heading starts right at the upper edge of the content that is
    // handed to the sheet.
    column->setContentsMargins(16, 0, 16, 16);
    column->addWidget(heading(QStringLiteral("Choose customer")));
    auto* search = new QLineEdit;
    search->setPlaceholderText(QStringLiteral("Search customers"));
    column->addWidget(search);
    auto* list = new QListWidget;
    for (const char* name : {"Ada Lovelace", "Grace Hopper", "Alan Turing", "Katherine Johnson", "Edsger Dijkstra"})
        list->addItem(QString::fromUtf8(name));
    // Must follow the loop: the row has to exist before it can become current. Row 1 is "Grace
    // Hopper".
    list->setCurrentRow(1);
    column->addWidget(list);
    showBottomSheet(w, content, [](const QVariant&) {}, BottomSheet::Height::Tall);
    return w;
}

QWidget* datePickerPage()
{
    QWidget* w = controlsPage();
    // Fixed dates rather than today's keep the page the same on whatever day it is built. 3 May
    // 2025 lies between the other two dates, two days after the earlier one.
    pickDate(w, QDate(2025, 5, 3), QDate(2025, 5, 1), QDate(2100, 1, 1), [](std::optional<QDate>) {});
    return w;
}

QWidget* snackPage()
{
    QWidget* w = blocksPage();
    // The second message follows at once, while the first has had no time to go away, so the page
    // shows what showSnack does with two messages in a row.
    showSnack(w, QStringLiteral("First message"));
    showSnack(w, QStringLiteral("Could not open https://tallimor.app/account/"));
    return w;
}

QWidget* refreshPage()
{
    QWidget* w = window(480, 400);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppBar(QStringLiteral("Customers")));
    auto* list = new QListWidget;
    for (int i = 1; i <= 20; ++i)
        list->addItem(QStringLiteral("Customer %1").arg(i));
    column->addWidget(list);
    // The helper is attached to the list and takes no place in the layout. Refreshing is switched
    // on by code, so the indicator appears without a pull; nothing on this page switches it off
    // again.
    auto* refresh = new PullToRefresh(list);
    refresh->setRefreshing(true);
    return w;
}

// The signing pieces: letter avatars, a row with a trailing icon, and the pad with a
// signature drawn as a mouse would.
QWidget* signaturePage()
{
    QWidget* w = window(480, 440);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    auto* avatars = new QHBoxLayout;
    for (const char* name : {"Dana Whitfield", "\u00e9mile", ""})
        avatars->addWidget(new Avatar(QString::fromUtf8(name), 48));
    avatars->addStretch();
    column->addLayout(avatars);
    auto* row = new HistoryRow(QStringLiteral("Agreement templates"), QStringLiteral("Stored on this device"));
    row->setLeadingIcon(QStringLiteral("description"));
    row->addTrailingIcon(QStringLiteral("chevron_right"));
    column->addWidget(new SectionCard(QStringLiteral("Documents"), row));
    auto* pad = new SignaturePad;
    // 432 is the page width of 480 less the two side margins of 24. The width is fixed because the
    // strokes below use fixed coordinates up to x = 380, which must lie inside the pad.
    pad->setFixedWidth(432);
    column->addWidget(pad);
    column->addStretch();
    // sendEvent delivers the event before it returns and does not take ownership, so the event can
    // live on the stack; postEvent would need one on the heap. The same point serves as local and
    // global position, so only the local one is meaningful.
    const auto send = [pad](QEvent::Type type, QPointF at) {
        // The first button value is the one that caused the event, so a move has none. The second
        // is the set of buttons still held down, so a release has none while a press and a move
        // have the left one.
        QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pad, &event);
    };
    send(QEvent::MouseButtonPress, QPointF(40, 140));
    for (int step = 1; step <= 60; ++step) {
        // Dividing by 60.0 keeps the fraction; with an integer 60 the result would be 0 until the
        // last step.
        const qreal t = step / 60.0;
        // Draws a wave from left to right whose height shrinks to half by the end. At step 30, t
        // is 0.5, so x is 40 + 170 = 210 and y is 140 - 60 * sin(4.5) * 0.75, about 184. The last
        // step ends at x = 380, where the button is released.
        send(QEvent::MouseMove, QPointF(40 + 340 * t, 140 - 60 * std::sin(t * 9.0) * (1 - t * 0.5)));
    }
    send(QEvent::MouseButtonRelease, QPointF(380, 140));
    // A new press after the release starts a second stroke, so the pad has to keep two separate
    // lines. This one is nearly level and has only two moves, which leaves long gaps between its
    // points.
    send(QEvent::MouseButtonPress, QPointF(60, 175));
    send(QEvent::MouseMove, QPointF(200, 165));
    send(QEvent::MouseMove, QPointF(360, 172));
    send(QEvent::MouseButtonRelease, QPointF(360, 172));
    return w;
}

// Every kind of tile the lists show: status chips, the owed pill, the action button with an
// overdue subtitle, and an amount over a chip.
CardTile tileOf(const QString& id, const QString& title, const QString& subtitle)
{
    // Sets the three texts only; the other fields keep their defaults until the caller fills in
    // what its kind of tile needs.
    CardTile tile;
    tile.id = id;
    tile.title = title;
    tile.subtitle = subtitle;
    return tile;
}

QWidget* tilesPage()
{
    auto* w = window(640, 600);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 16, 0, 16);
    auto* list = new TileListView;
    setUpCardTileList(list);
    // The list is the model's parent and deletes it. This is needed because setModel() does not
    // take ownership.
    auto* model = new QStandardItemModel(list);
    const auto add = [model](const CardTile& tile) {
        auto* item = new QStandardItem;
        // The whole tile travels in one QVariant under kCardTileRole. No display text is set, so a
        // delegate that reads only the standard roles would draw an empty row. appendRow() below
        // hands the item over to the model.
        item->setData(QVariant::fromValue(tile), kCardTileRole);
        model->appendRow(item);
    };
    // Both tiles carry the same id, which does no harm because nothing on this page looks a tile
    // up by it. They differ only in their status, and so in chip text and tone.
    for (const ItemStatus status : {ItemStatus::available, ItemStatus::forSale}) {
        CardTile item = tileOf(QStringLiteral("i"), QStringLiteral("Cordless drill"), QStringLiteral("DR-01  \u2022  Tools"));
        item.leadingIcon = QStringLiteral("inventory_2");
        // One tone is assigned to both fields, so the accent and the chip match the status.
        item.accent = item.trailingTone = ColorRole::of(status);
        item.trailing = CardTile::Trailing::Chip;
        item.trailingText = label(status);
        add(item);
    }
    CardTile owes = tileOf(QStringLiteral("c"), QStringLiteral("Ada Lovelace"), QStringLiteral("555-0100"));
    owes.leadingText = QStringLiteral("A");
    owes.trailing = CardTile::Trailing::Pill;
    // The amount is part of the pill's text, while the invoice tile below uses the separate amount
    // field together with a chip.
    owes.trailingText = QStringLiteral("Owes ") + Money::format(12550);
    owes.trailingTone = ColorRole::of(ColorRole::Kind::Danger);
    add(owes);
    CardTile rental = tileOf(QStringLiteral("r"), QStringLiteral("Grace Hopper"), QStringLiteral("2 item(s) \u2022 Overdue Mon, May 5"));
    rental.leadingIcon = QStringLiteral("warning");
    // The accent and the subtitle share the danger tone, so the overdue text stands out in the
    // same colour as the accent, while the action button gets no tone here.
    rental.accent = rental.subtitleTone = ColorRole::of(ColorRole::Kind::Danger);
    rental.trailing = CardTile::Trailing::Action;
    rental.trailingText = QStringLiteral("Return");
    add(rental);
    CardTile invoice = tileOf(QStringLiteral("v"), QStringLiteral("INV-0042"), QStringLiteral("rental \u2022 due May 3, 2025"));
    invoice.amount = Money::format(48000);
    invoice.trailing = CardTile::Trailing::Chip;
    invoice.trailingText = label(InvoiceStatus::partial);
    invoice.trailingTone = ColorRole::of(InvoiceStatus::partial);
    add(invoice);
    CardTile sale = tileOf(QStringLiteral("s"), QStringLiteral("May 3, 2025"), QStringLiteral("Completed"));
    sale.leadingIcon = QStringLiteral("sell");
    sale.trailing = CardTile::Trailing::Chevron;
    add(sale);
    // The model is filled first, so the view takes in all rows at once; rows appended later would
    // still reach it through the model's signals.
    list->setModel(model);
    column->addWidget(list);
    return w;
}

} // namespace

// The builders are local to this source file, so a new page can be reached from outside only once
// it is listed here. The list holds the functions themselves and not widgets, so a page is built
// only when its function is called.
QList<Page> pages()
{
    return {{QStringLiteral("blocks"), blocksPage},
            {QStringLiteral("navigation"), navigationPage},
            {QStringLiteral("controls"), controlsPage},
            {QStringLiteral("form-fields"), formFieldsPage},
            {QStringLiteral("confirm-dialog"), confirmPage},
            {QStringLiteral("bottom-sheet"), sheetPage},
            {QStringLiteral("date-picker"), datePickerPage},
            {QStringLiteral("snack-bar"), snackPage},
            {QStringLiteral("pull-to-refresh"), refreshPage},
            {QStringLiteral("tiles"), tilesPage},
            {QStringLiteral("signature"), signaturePage}};
}

} // namespace tallimor::gallery
