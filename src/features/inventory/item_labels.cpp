/*
 * Prints QR labels for the items a filter shows, or makes a PDF of them. `printItemLabels` reads
 * the items on the database, turns them into labels and opens the dialog, where the owner unticks
 * items, picks a sheet and starts a test page, a print or a PDF. Row n of the tick list stands for
 * label n of the list behind it, so neither may be sorted or shortened alone. While work is under
 * way the controls that start or alter it are disabled, and a progress line reports on it.
 */
#include "features/inventory/item_labels.h"

#include "data/repositories/inventory_repository.h"
#include "documents/label_sheet.h"
#include "features/inventory/label_printing.h"
#include "core/item_qr_payload.h"
#include "features/parts/document_export.h"
#include "providers/when_finished.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/chip_group.h"
#include "widgets/plain_label.h"
#include "widgets/snack_bar.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"
#include "widgets/unhandled_error.h"

#include <QFontMetrics>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tallimor {
namespace {

constexpr int kItemListMaxHeight = 220;

QString number(qsizetype count)
{
    // Fixed to US English, matching the texts, whatever the system's locale: 1205 gives "1,205".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

// "Labels for the 205 items shown.", or "Labels for 3 of the 205 items shown."
QString chosenText(qsizetype chosen, qsizetype shown)
{
    // Only a full choice gets the short sentence, with its own wording for 1 of 1. With nothing
    // ticked out of 205 the last line gives "Labels for 0 of the 205 items shown."
    if (chosen == shown) {
        return shown == 1 ? QStringLiteral("Labels for the 1 item shown.")
                          : QStringLiteral("Labels for the %1 items shown.").arg(number(shown));
    }
    return QStringLiteral("Labels for %1 of the %2 items shown.").arg(number(chosen), number(shown));
}

// The items shown, each ticked at first: the owner leaves out those that need no label.
QListWidget* itemChoice(const QList<ItemLabel>& labels)
{
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("labelItems"));
    list->setUniformItemSizes(true);
    // The ticks are the choice; a highlighted row would look like a second one.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setSpacing(1);
    for (const ItemLabel& label : labels) {
        // Giving `list` as the parent appends the row and makes the list its owner, so rows follow
        // the order of `labels`.
        auto* row = new QListWidgetItem(
            label.sku.isEmpty() ? label.name : label.name + QStringLiteral("  \u2022  ") + label.sku, list);
        row->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        row->setCheckState(Qt::Checked);
    }
    list->setMaximumHeight(kItemListMaxHeight);
    return list;
}

QList<ItemLabel> ticked(const QListWidget* list, const QList<ItemLabel>& labels)
{
    QList<ItemLabel> chosen;
    // Matches by position: with rows 0 and 2 ticked, labels 0 and 2 come back, in that order.
    // `labels` must be the list the rows were made from.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            chosen << labels.at(row);
    }
    return chosen;
}

void tickAll(QListWidget* list, bool tick)
{
    // Each row whose tick changes emits itemChanged, so the dialog's count is brought up to date
    // along the way.
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
}

QLabel* line(const QString& text, TextRole role, const QString& objectName)
{
    auto* label = makeLabel(text);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setFont(textFont(role));
    bindToTheme(label, [label] { setForeground(label, scheme().onSurfaceVariant); });
    return label;
}

// Which items and which sheet. The dialog stays open while the PDF is made, saying how far
// it has come; the document sheet takes its place when the PDF is ready.
void openLabelDialog(QWidget* from, QList<ItemLabel> labels)
{
    const QList<LabelSheetLayout> layouts = labelSheetLayouts();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Written by hand with everything chosen, because itemChanged is connected only after the rows
    // have got their first ticks.
    auto* count = line(chosenText(labels.size(), labels.size()), TextRole::BodyMedium, QStringLiteral("labelItemCount"));
    column->addWidget(count);
    QListWidget* items = itemChoice(labels);
    column->addWidget(items);
    auto* all = makeButton(ButtonKind::Text, QStringLiteral("All"));
    all->setObjectName(QStringLiteral("labelTickAll"));
    auto* none = makeButton(ButtonKind::Text, QStringLiteral("None"));
    none->setObjectName(QStringLiteral("labelTickNone"));
    auto* ticks = new QHBoxLayout;
    ticks->setContentsMargins(0, 0, 0, 0);
    ticks->addWidget(all);
    ticks->addWidget(none);
    ticks->addStretch();
    column->addLayout(ticks);
    QObject::connect(all, &QPushButton::clicked, items, [items] { tickAll(items, true); });
    QObject::connect(none, &QPushButton::clicked, items, [items] { tickAll(items, false); });
    // Recounts from scratch, as the signal does not say whether a tick was set or removed. The
    // number shown is copied now, since `labels` is moved away further down.
    QObject::connect(items, &QListWidget::itemChanged, count, [count, items, shown = labels.size()] {
        qsizetype chosen = 0;
        for (int row = 0; row < items->count(); ++row)
            chosen += items->item(row)->checkState() == Qt::Checked ? 1 : 0;
        count->setText(chosenText(chosen, shown));
    });
    column->addSpacing(4);
    column->addWidget(line(QStringLiteral("Label sheet"), TextRole::TitleSmall, QStringLiteral("labelSheetHeading")));
    auto* sheets = new ChipGroup;
    sheets->setObjectName(QStringLiteral("labelSheetChoice"));
    for (const LabelSheetLayout& layout : layouts)
        sheets->addChip(layout.name);
    sheets->selectOnly(0);
    // Keeps a single sheet chosen, starting with the first one above.
    QObject::connect(sheets, &ChipGroup::chipClicked, sheets, [sheets](int index) { sheets->selectOnly(index); });
    column->addWidget(sheets);
    // Beside the sheets it is about: outlines to hold against a real sheet before printing.
    auto* testPage = makeButton(ButtonKind::Text, QStringLiteral("Print a test page"));
    testPage->setObjectName(QStringLiteral("labelTestPage"));
    auto* testRow = new QHBoxLayout;
    testRow->setContentsMargins(0, 0, 0, 0);
    testRow->addWidget(testPage);
    testRow->addStretch();
    column->addLayout(testRow);
    auto* progress = line(QString(), TextRole::BodySmall, QStringLiteral("labelProgress"));
    // Room for it from the start: the dialog does not grow once open.
    progress->setMinimumHeight(QFontMetrics(progress->font()).lineSpacing());
    column->addWidget(progress);
    content->setMinimumWidth(340);

    auto* dialog = new AppDialog(from, QStringLiteral("Print labels"), content);
    dialog->setObjectName(QStringLiteral("labelDialog"));
    dialog->addAnswerButton(QStringLiteral("Cancel"), ButtonKind::Text, false)->setObjectName(QStringLiteral("labelCancel"));
    QPushButton* print = dialog->addButton(QStringLiteral("Print…"), ButtonKind::Outlined);
    print->setObjectName(QStringLiteral("labelPrint"));
    QPushButton* make = dialog->addButton(QStringLiteral("Make PDF"), ButtonKind::Filled);
    make->setObjectName(QStringLiteral("labelMake"));

    // Read at each click, so it gives the sheet chosen at that time. With no chip selected it
    // falls back to sheet 0, and `value` gives a default layout where `at` would fail on an empty
    // list.
    const auto chosenLayout = [sheets, layouts] {
        const QList<int> chosen = sheets->selectedIndexes();
        return layouts.value(chosen.isEmpty() ? 0 : chosen.first());
    };
    auto* printing = new LabelPrinting(dialog);
    QObject::connect(printing, &LabelPrinting::said, progress, [progress](const QString& text) { progress->setText(text); });
    // Cancel is not among these controls, so the dialog can still be left while it is busy. The
    // PDF handler below has the same list; a new control belongs in both.
    QObject::connect(printing, &LabelPrinting::busyChanged, dialog, [=](bool busy) {
        for (QWidget* control : std::initializer_list<QWidget*>{make, print, testPage, sheets, items, all, none})
            control->setEnabled(!busy);
    });
    QObject::connect(testPage, &QPushButton::clicked, printing, [printing, chosenLayout] {
        const LabelSheetLayout layout = chosenLayout();
        // Outlines need no items, so the test page prints even with nothing ticked.
        printing->print(layout, [layout](QPagedPaintDevice& device) { paintLabelOutlines(device, layout); });
    });
    // This handler copies `labels` while the list is still full. It has to stay above the "Make
    // PDF" handler, whose capture moves the list away.
    QObject::connect(print, &QPushButton::clicked, printing, [printing, chosenLayout, items, progress, labels] {
        const QList<ItemLabel> chosenLabels = ticked(items, labels);
        if (chosenLabels.isEmpty()) {
            progress->setText(noLabelsText());
            return;
        }
        const LabelSheetLayout layout = chosenLayout();
        printing->print(layout,
                        [layout, chosenLabels](QPagedPaintDevice& device) { paintLabelSheet(device, layout, chosenLabels); });
    });

    QObject::connect(make, &QPushButton::clicked, dialog, [=, labels = std::move(labels)] {
        const QList<ItemLabel> chosenLabels = ticked(items, labels);
        if (chosenLabels.isEmpty()) {
            progress->setText(noLabelsText());
            return;
        }
        const LabelSheetLayout layout = chosenLayout();
        // Disabled before the work starts, so a second click cannot begin another PDF. They are
        // not enabled again here, because the dialog closes once the work is finished.
        for (QWidget* control : std::initializer_list<QWidget*>{make, print, testPage, sheets, items, all, none})
            control->setEnabled(false);
        const int total = int(chosenLabels.size());
        // Turns labels done into the page being made. With 30 to a page and 60 labels on 2 pages,
        // 29 done is page 1 and 30 done is page 2; 60 done would give page 3, which `min` holds at
        // 2.
        const auto say = [progress, total, pages = layout.pageCount(total), perPage = layout.perPage()](int done) {
            progress->setText(QStringLiteral("Making page %1 of %2…").arg(std::min(pages, done / perPage + 1)).arg(pages));
        };
        // Fills the line at once, before the first progress value arrives.
        say(0);
        QFuture<MadeDocument> made = makeDocument(
            [layout, chosenLabels](const PdfService::Share& share, const MakeProgress& report) {
                PdfService::shareLabelSheet(layout, chosenLabels, share, report);
            },
            total);
        // The watcher serves the progress line only; the end is handled by `whenFinished` below.
        // As a child of the dialog it goes with it, and it is connected before `setFuture` so that
        // no early progress is missed.
        auto* watcher = new QFutureWatcher<MadeDocument>(dialog);
        QObject::connect(watcher, &QFutureWatcherBase::progressValueChanged, progress, say);
        watcher->setFuture(made);
        // Guarded by the dialog: put away while the PDF is made, it shows nothing.
        whenFinished(made, dialog, [dialog, from = QPointer<QWidget>(from)](QFuture<MadeDocument> done) {
            // The dialog closes first, and the document sheet then opens over `from`, the widget
            // that asked for the labels. That one may be gone by now, hence the QPointer.
            dialog->finish(true);
            if (from)
                showMadeDocument(from, done.result());
        });
    });
    dialog->open();
}

} // namespace

void printItemLabels(QWidget* from, ProviderContainer& container, const InventoryFilter& filter)
{
    Providers& providers = container.providers();
    // The list's own query, whole: the list itself holds only the pages scrolled to.
    const QFuture<QList<InventoryItem>> read = providers.onDatabase(
        providers.inventoryRepoProvider,
        [filter](InventoryRepository& repo) { return repo.all(filter.search, filter.status); });
    whenFinished(read, from, [from](QFuture<QList<InventoryItem>> done) {
        QList<InventoryItem> items;
        // `result()` throws again here whatever the database read threw, so a failed read is
        // reported and no dialog opens.
        try {
            items = done.result();
        } catch (...) {
            reportUnhandledError(from, std::current_exception());
            return;
        }
        // With no match there is nothing to tick, so a short message takes the dialog's place.
        if (items.isEmpty()) {
            showSnack(from, noLabelsText());
            return;
        }
        QList<ItemLabel> labels;
        labels.reserve(items.size());
        // The QR payload is made from the id alone, so a printed label still leads to its item
        // after a change of name or SKU. Labels keep the order in which the repository returned
        // the items.
        for (const InventoryItem& item : items)
            labels << ItemLabel{itemQrPayload(item.id), item.name, item.sku};
        openLabelDialog(from, std::move(labels));
    });
}

} // namespace tallimor
