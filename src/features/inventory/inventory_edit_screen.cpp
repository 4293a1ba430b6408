/*
 * Edits a new or an existing item in a form bound field by field to the item's members. The
 * constructor binds and lays out the fields, fills in a new item's initial values and, when given
 * an id, has the stored item loaded over them. Saving runs the checks, builds an item from the
 * form and stores it as an update or a creation, depending on whether the screen was given an id.
 */
#include "features/inventory/inventory_edit_screen.h"

#include "core/clock.h"
#include "core/money_bounds.h"
#include "data/models/text_bounds.h"
#include "data/repositories/inventory_repository.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/chip_group.h"
#include "widgets/form_field.h"
#include "widgets/money_field.h"
#include "widgets/plain_label.h"
#include "widgets/whole_number_field.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// Chips are added in this order and a click looks its text up by index, so both must use this one
// list. These are suggestions only: the category itself is free text.
const QStringList kCategoryShortcuts{
    QStringLiteral("Tools"),    QStringLiteral("Equipment"), QStringLiteral("Trailers"),   QStringLiteral("Cameras / AV"),
    QStringLiteral("Party & Event"), QStringLiteral("Outdoor"), QStringLiteral("Appliances"), QStringLiteral("Other"),
};

// Labels come in the order of `enumValues`, so a position in the drop-down is a position in the
// enum.
template <typename E>
QStringList labelsOf()
{
    QStringList labels;
    for (const E value : enumValues<E>())
        labels << label(value);
    return labels;
}

// More room above than below ties the heading to the fields that follow it.
QLabel* heading(const QString& text)
{
    auto* label = makeLabel(text);
    label->setFont(textFont(TextRole::TitleSmall));
    label->setContentsMargins(0, 12, 0, 4);
    return label;
}

// 0 or more, as the spreadsheet import checks an item's amounts.
MoneyField* amountField(const QString& label)
{
    return new MoneyField(label, MoneyField::Rule::ZeroOrMore);
}

} // namespace

InventoryEditScreen::InventoryEditScreen(ProviderContainer& container, const std::optional<QString>& itemId,
                                         QWidget* parent)
    : EditorScreen(container, itemId ? QStringLiteral("Edit item") : QStringLiteral("New item"),
                   QStringLiteral("Save item"), parent)
    , m_itemId(itemId)
    , m_categoryShortcuts(new ChipGroup(ChipGroup::Arrangement::Wrap))
{
    setObjectName(QStringLiteral("inventoryEditScreen"));
    using Item = InventoryItem;
    // Each call on `m_fields` binds a field to the member it shows and fills, with a length bound
    // for texts, and returns the field for the layout further down. A field that is laid out but
    // not bound here would be neither loaded nor saved.
    m_name = m_fields.text(QStringLiteral("nameField"), new FormField(QStringLiteral("Item name *")), &Item::name,
                           TextBounds::kName);
    FormField* sku = m_fields.text(QStringLiteral("skuField"), new FormField(QStringLiteral("SKU / ID")), &Item::sku,
                                   TextBounds::kSku);
    m_quantity = m_fields.number(QStringLiteral("quantityField"), new WholeNumberField(QStringLiteral("Quantity"), 1),
                                 &Item::quantity);
    m_category = m_fields.text(QStringLiteral("categoryField"), new FormField(QStringLiteral("Category")),
                               &Item::category, TextBounds::kCategory);
    MoneyField* rentalRate =
        m_fields.money(QStringLiteral("rentalRateField"), amountField(QStringLiteral("Rental rate")), &Item::rentalRateCents);
    FormField* rateUnit = m_fields.choice(
        QStringLiteral("rateUnitField"), FormField::dropDown(QStringLiteral("Per"), labelsOf<RateUnit>()), &Item::rateUnit);
    MoneyField* deposit =
        m_fields.money(QStringLiteral("depositField"), amountField(QStringLiteral("Default deposit")), &Item::depositCents);
    MoneyField* salePrice = m_fields.money(QStringLiteral("salePriceField"),
                                           amountField(QStringLiteral("Sale price (optional)")), &Item::salePriceCents);
    FormField* status = m_fields.choice(
        QStringLiteral("statusField"), FormField::dropDown(QStringLiteral("Status"), labelsOf<ItemStatus>()), &Item::status);
    FormField* condition = m_fields.text(QStringLiteral("conditionField"), new FormField(QStringLiteral("Condition")),
                                         &Item::condition, TextBounds::kCondition);
    FormField* location = m_fields.text(QStringLiteral("locationField"),
                                        new FormField(QStringLiteral("Location (optional)")), &Item::location,
                                        TextBounds::kLocation);
    FormField* notes = m_fields.text(QStringLiteral("notesField"), FormField::multiLine(QStringLiteral("Notes"), 3),
                                     &Item::notes, TextBounds::kNotes);
    // `_save` checks the amounts in this list; a new money field has to be added here as well, or
    // its check is skipped.
    m_amounts = {rentalRate, deposit, salePrice};

    // 0 is a valid quantity, so an item with none in stock can be saved.
    m_quantity->requireBetween(QStringLiteral("Quantity"), 0, Money::kMaxQuantity);
    m_category->setHelperText(QStringLiteral("e.g. Tools, Trailers, Cameras / AV"));
    m_categoryShortcuts->setObjectName(QStringLiteral("categoryShortcuts"));
    for (const QString& shortcut : kCategoryShortcuts)
        m_categoryShortcuts->addChip(shortcut);
    // Replaces whatever was typed: index 2, for example, puts "Trailers" in the category field.
    connect(m_categoryShortcuts, &ChipGroup::chipClicked, this,
            [this](int index) { m_category->setText(kCategoryShortcuts.at(index)); });
    // Comes after the last text field is bound, so that `bounded()` covers them all.
    capLengths(m_fields.bounded());

    QVBoxLayout* layout = form();
    layout->addWidget(m_name);
    layout->addWidget(formRow(sku, m_quantity, 1, 1, Qt::AlignTop));
    layout->addWidget(m_category);
    layout->addWidget(m_categoryShortcuts);
    layout->addWidget(heading(QStringLiteral("Rental")));
    layout->addWidget(formRow(rentalRate, rateUnit, 3, 2, Qt::AlignTop));
    layout->addWidget(deposit);
    layout->addWidget(heading(QStringLiteral("Sale")));
    layout->addWidget(salePrice);
    layout->addWidget(status);
    layout->addWidget(condition);
    layout->addWidget(location);
    layout->addWidget(notes);

    // The initial values of a new item; an existing one overwrites them once loaded.
    m_fields.setRecord(std::nullopt);
    connect(this, &EditorScreen::saveRequested, this, &InventoryEditScreen::_save);
    // Loading also gives `m_fields` its record, which `_itemFromForm` looks at to tell a stored
    // item from a new one. If the optional arrives empty, the form holds a new item's values
    // again.
    newOrLoad<InventoryItem>(m_itemId, container.providers().inventoryRepoProvider,
                             [this](const std::optional<InventoryItem>& item) { m_fields.setRecord(item); });
}

InventoryItem InventoryEditScreen::_itemFromForm() const
{
    // One reading of the clock serves both stamps, so a new item is created and updated at the
    // same moment.
    const QDateTime now = Clock::now();
    InventoryItem item = m_fields.fromForm();
    // With a record loaded, `createdAt` stays as `fromForm` gives it. Without one it is stamped
    // now, even if the screen was given an id whose item was not found.
    if (!m_fields.record())
        item.createdAt = LocalDateTime(now);
    item.updatedAt = now;
    return item;
}

void InventoryEditScreen::_save()
{
    // All the checks run before `passesChecks` is asked, so that several wrong fields can be
    // marked in one go. A check added after that question would not stop the save.
    checkRequiredText(m_name);
    checkLengths(m_fields.bounded());
    m_quantity->check();
    // `as_const` keeps the loop from detaching, and so copying, the shared Qt list.
    for (MoneyField* amount : std::as_const(m_amounts))
        amount->check();
    if (!passesChecks())
        return;
    // An id given to the editor updates that item, even one that is gone by now (which
    // writes nothing); only a new item is created.
    InventoryItem item = _itemFromForm();
    const bool editing = m_itemId.has_value();
    // Taken from the screen and not from the loaded record, which is empty when no item was found.
    if (editing)
        item.id = *m_itemId;
    saveRecord(container().providers().inventoryRepoProvider, item, editing);
}

} // namespace tallimor
