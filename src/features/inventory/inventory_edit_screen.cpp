#include "features/inventory/inventory_edit_screen.h"

#include "core/clock.h"
#include "core/money_bounds.h"
#include "data/models/text_bounds.h"
#include "data/repositories/inventory_repository.h"
#include "features/common/bounded_fields.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/chip_group.h"
#include "widgets/form_field.h"
#include "widgets/money_field.h"
#include "widgets/plain_label.h"
#include "widgets/whole_number_field.h"
#include "widgets/typography.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tallimor {
namespace {

const QStringList kCategoryShortcuts{
    QStringLiteral("Tools"),    QStringLiteral("Equipment"), QStringLiteral("Trailers"),   QStringLiteral("Cameras / AV"),
    QStringLiteral("Party & Event"), QStringLiteral("Outdoor"), QStringLiteral("Appliances"), QStringLiteral("Other"),
};

template <typename E>
QStringList labelsOf()
{
    QStringList labels;
    for (const E value : enumValues<E>())
        labels << label(value);
    return labels;
}

QLabel* heading(const QString& text)
{
    auto* label = makeLabel(text);
    label->setFont(textFont(TextRole::TitleSmall));
    label->setContentsMargins(0, 12, 0, 4);
    return label;
}

FormField* field(const QString& label, const QString& objectName)
{
    auto* made = new FormField(label);
    made->setObjectName(objectName);
    return made;
}

MoneyField* moneyField(const QString& label, const QString& objectName)
{
    // 0 or more, as the spreadsheet import checks an item's amounts.
    auto* made = new MoneyField(label, MoneyField::Rule::ZeroOrMore);
    made->setObjectName(objectName);
    return made;
}

QWidget* halves(QWidget* left, QWidget* right, int leftStretch = 1, int rightStretch = 1)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(left, leftStretch, Qt::AlignTop);
    layout->addWidget(right, rightStretch, Qt::AlignTop);
    return row;
}

} // namespace

InventoryEditScreen::InventoryEditScreen(ProviderContainer& container, const std::optional<QString>& itemId,
                                         QWidget* parent)
    : EditorScreen(container, itemId ? QStringLiteral("Edit item") : QStringLiteral("New item"),
                   QStringLiteral("Save item"), parent)
    , m_itemId(itemId)
    , m_name(field(QStringLiteral("Item name *"), QStringLiteral("nameField")))
    , m_sku(field(QStringLiteral("SKU / ID"), QStringLiteral("skuField")))
    , m_quantity(new WholeNumberField(QStringLiteral("Quantity"), 1))
    , m_category(field(QStringLiteral("Category"), QStringLiteral("categoryField")))
    , m_categoryShortcuts(new ChipGroup(ChipGroup::Arrangement::Wrap))
    , m_rentalRate(moneyField(QStringLiteral("Rental rate"), QStringLiteral("rentalRateField")))
    , m_rateUnit(FormField::dropDown(QStringLiteral("Per"), labelsOf<RateUnit>()))
    , m_deposit(moneyField(QStringLiteral("Default deposit"), QStringLiteral("depositField")))
    , m_salePrice(moneyField(QStringLiteral("Sale price (optional)"), QStringLiteral("salePriceField")))
    , m_status(FormField::dropDown(QStringLiteral("Status"), labelsOf<ItemStatus>()))
    , m_condition(field(QStringLiteral("Condition"), QStringLiteral("conditionField")))
    , m_location(field(QStringLiteral("Location (optional)"), QStringLiteral("locationField")))
    , m_notes(FormField::multiLine(QStringLiteral("Notes"), 3))
{
    setObjectName(QStringLiteral("inventoryEditScreen"));
    m_rateUnit->setObjectName(QStringLiteral("rateUnitField"));
    m_status->setObjectName(QStringLiteral("statusField"));
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_quantity->setObjectName(QStringLiteral("quantityField"));
    m_quantity->requireBetween(QStringLiteral("Quantity"), 0, Money::kMaxQuantity);
    m_category->setHelperText(QStringLiteral("e.g. Tools, Trailers, Cameras / AV"));
    m_categoryShortcuts->setObjectName(QStringLiteral("categoryShortcuts"));
    for (const QString& shortcut : kCategoryShortcuts)
        m_categoryShortcuts->addChip(shortcut);
    connect(m_categoryShortcuts, &ChipGroup::chipClicked, this,
            [this](int index) { m_category->setText(kCategoryShortcuts.at(index)); });

    m_bounded = {
        {m_name, TextBounds::kName},           {m_sku, TextBounds::kSku},
        {m_category, TextBounds::kCategory},   {m_condition, TextBounds::kCondition},
        {m_location, TextBounds::kLocation},   {m_notes, TextBounds::kNotes},
    };
    capLengths(m_bounded);

    QVBoxLayout* layout = form();
    layout->addWidget(m_name);
    layout->addWidget(halves(m_sku, m_quantity));
    layout->addWidget(m_category);
    layout->addWidget(m_categoryShortcuts);
    layout->addWidget(heading(QStringLiteral("Rental")));
    layout->addWidget(halves(m_rentalRate, m_rateUnit, 3, 2));
    layout->addWidget(m_deposit);
    layout->addWidget(heading(QStringLiteral("Sale")));
    layout->addWidget(m_salePrice);
    layout->addWidget(m_status);
    layout->addWidget(m_condition);
    layout->addWidget(m_location);
    layout->addWidget(m_notes);

    // The initial values of a new item; an existing one overwrites them once loaded.
    _load(std::nullopt);
    connect(this, &EditorScreen::saveRequested, this, &InventoryEditScreen::_save);
    if (!m_itemId) {
        showForm();
        return;
    }
    Providers& providers = container.providers();
    load<std::optional<InventoryItem>>(
        [&providers, id = *m_itemId] {
            return providers.onDatabase(providers.inventoryRepoProvider,
                                        [id](InventoryRepository& repository) { return repository.byId(id); });
        },
        [this](const std::optional<InventoryItem>& item) { _load(item); });
}

void InventoryEditScreen::_load(const std::optional<InventoryItem>& item)
{
    m_loaded = item;
    // A new item shows the record's own defaults.
    const InventoryItem shown = item.value_or(InventoryItem{});
    m_name->setText(shown.name);
    m_sku->setText(shown.sku);
    m_quantity->setValue(shown.quantity);
    m_category->setText(shown.category);
    // A money field shows nothing for 0, so the owner types over an empty box.
    m_rentalRate->setCentsOrEmpty(shown.rentalRateCents);
    m_deposit->setCentsOrEmpty(shown.depositCents);
    m_salePrice->setCentsOrEmpty(shown.salePriceCents);
    m_rateUnit->comboBox()->setCurrentIndex(int(enumValues<RateUnit>().indexOf(shown.rateUnit)));
    m_status->comboBox()->setCurrentIndex(int(enumValues<ItemStatus>().indexOf(shown.status)));
    m_condition->setText(shown.condition);
    m_location->setText(shown.location);
    m_notes->setText(shown.notes);
}

InventoryItem InventoryEditScreen::_itemFromForm() const
{
    const QDateTime now = Clock::now();
    InventoryItem item;
    item.id = m_loaded ? m_loaded->id : QString();
    item.name = m_name->text().trimmed();
    item.sku = m_sku->text().trimmed();
    item.category = m_category->text().trimmed();
    item.photoPath = m_loaded ? m_loaded->photoPath : QString();
    item.quantity = m_quantity->value();
    item.rentalRateCents = m_rentalRate->cents();
    item.rateUnit = enumValues<RateUnit>().value(m_rateUnit->comboBox()->currentIndex(), RateUnit::day);
    item.depositCents = m_deposit->cents();
    item.salePriceCents = m_salePrice->cents();
    item.status = enumValues<ItemStatus>().value(m_status->comboBox()->currentIndex(), ItemStatus::available);
    item.condition = m_condition->text().trimmed();
    item.location = m_location->text().trimmed();
    item.notes = m_notes->text().trimmed();
    item.createdAt = m_loaded ? m_loaded->createdAt : LocalDateTime(now);
    item.updatedAt = now;
    return item;
}

void InventoryEditScreen::_save()
{
    checkRequiredText(m_name);
    checkLengths(m_bounded);
    m_quantity->check();
    for (MoneyField* amount : {m_rentalRate, m_deposit, m_salePrice})
        amount->check();
    if (!passesChecks())
        return;
    const InventoryItem item = _itemFromForm();
    // An id given to the editor updates that item, even one that is gone by now (which
    // writes nothing); only a new item is created.
    const bool editing = m_itemId.has_value();
    InventoryItem target = item;
    if (editing)
        target.id = *m_itemId;
    Providers& providers = container().providers();
    saveWith([&providers, target, editing] {
        return providers.onDatabase(providers.inventoryRepoProvider, [target, editing](InventoryRepository& repository) {
            if (editing)
                repository.update(target);
            else
                repository.create(target);
        });
    });
}

} // namespace tallimor
