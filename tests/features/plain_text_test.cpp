// Names, notes and the other texts a person or a file typed are shown as typed: markup in
// them is text (no style, no image read from the disk) and a bidi override turns nothing
// around.
#include "screen_fixture.h"

#include "data/models/text_bounds.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "features/kit/paged_list_model.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_list_screen.h"
#include "features/inventory/inventory_detail_screen.h"
#include "features/inventory/inventory_list_screen.h"
#include "widgets/app_dialog.h"
#include "widgets/confirm_dialog.h"
#include "widgets/snack_bar.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>

namespace tallimor::test {
namespace {

class PlainText : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(images.isValid());
        QImage green(24, 24, QImage::Format_RGB32);
        green.fill(Qt::green);
        const QString picture = images.filePath(QStringLiteral("green.png"));
        ASSERT_TRUE(green.save(picture));
        hostile = QStringLiteral("<h1 style=\"color:red\">Big</h1><img src=\"%1\"> Ann \u202Eevil name")
                      .arg(QUrl::fromLocalFile(picture).toString());
    }

    // The labels under `root` that show the hostile text: each holds it literally, as plain
    // text, without the override, and paints neither the markup's red nor the picture.
    void expectShownAsTyped(QWidget* root, int atLeast)
    {
        ASSERT_TRUE(root);
        int found = 0;
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (!label->text().contains(QStringLiteral("Big")))
                continue;
            ++found;
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_TRUE(label->text().contains(QStringLiteral("<h1 style=\"color:red\">Big</h1><img src=\"file://")));
            EXPECT_TRUE(label->text().contains(QStringLiteral("Ann evil name")));
            EXPECT_FALSE(label->text().contains(QChar(0x202E)));
            label->setMinimumWidth(600); // room for the picture, were it read
            label->adjustSize();
            EXPECT_FALSE(draws(label, QColor(Qt::green))) << "the picture was loaded";
            EXPECT_FALSE(draws(label, QColor(Qt::red))) << "the markup's colour was applied";
            // A selectable label keeps a document: its image tag is text, no image in it.
            for (const QTextDocument* document : label->findChildren<QTextDocument*>()) {
                EXPECT_FALSE(document->toPlainText().contains(QChar::ObjectReplacementCharacter));
                EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("<img")));
            }
        }
        EXPECT_GE(found, atLeast);
    }

    QTemporaryDir images;
    QString hostile;
};

TEST_F(PlainText, CustomerAndItemPagesListDialogAndSnackShowTypedTextAsTyped)
{
    Customer customer;
    customer.name = hostile;
    customer.businessName = hostile;
    customer.address = hostile;
    customer.notes = hostile;
    customer = onDatabase([customer](AppDatabase& db) { return CustomerRepository(db).create(customer); });
    InventoryItem item;
    item.name = hostile;
    item.sku = hostile;
    item.category = hostile;
    item.condition = hostile;
    item.location = hostile;
    item.notes = hostile;
    item = onDatabase([item](AppDatabase& db) { return InventoryRepository(db).create(item); });

    auto* list = open<CustomerListScreen>(QStringLiteral("/customers"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] {
        return list->model()->status() == PagedListModelBase::Status::Ready && list->model()->rowCount() == 1;
    }));
    auto* rows = list->findChild<QListView*>();
    ASSERT_TRUE(rows);
    EXPECT_FALSE(draws(rows->viewport(), QColor(Qt::green)));
    EXPECT_FALSE(draws(rows->viewport(), QColor(Qt::red)));

    ASSERT_TRUE(router->push(QStringLiteral("/customers/") + customer.id));
    settle();
    auto* detail = shownScreen<CustomerDetailScreen>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(spinUntil([&] { return detail->findChild<QLabel*>(QStringLiteral("customerName")); }));
    // The name, the business name, the address and the notes.
    expectShownAsTyped(detail, 4);

    QPointer<AppDialog> dialog = confirmDialog(detail, hostile, QStringLiteral("Delete ") + hostile + QStringLiteral("?"),
                                               QStringLiteral("Delete"), true, [](bool) {});
    ASSERT_TRUE(dialog);
    expectShownAsTyped(dialog, 2);
    dialog->deleteLater();
    settle();

    showSnack(detail, QStringLiteral("Saved ") + hostile);
    settle();
    expectShownAsTyped(SnackBarHost::of(window.get()), 1);

    auto* itemPage = open<InventoryDetailScreen>(QStringLiteral("/inventory/") + item.id);
    ASSERT_TRUE(itemPage);
    ASSERT_TRUE(spinUntil([&] { return itemPage->findChild<QLabel*>(QStringLiteral("itemName")); }));
    // The name, the SKU, the category, the condition, the location and the notes.
    expectShownAsTyped(itemPage, 6);
}

// A file written before texts had bounds may hold a name of megabytes: the pages that show
// it open at once and lay out only a bounded part of it.
TEST_F(PlainText, AHugeTextAlreadyOnFileIsShownCutShort)
{
    const QString huge = QStringLiteral("Tent ") + QString(10'000'000, QLatin1Char('x'));
    const InventoryItem item = onDatabase([huge](AppDatabase& db) {
        InventoryItem made = InventoryRepository(db).create(InventoryItem{.name = QStringLiteral("Tent")});
        db.execute(QStringLiteral("UPDATE inventory_items SET name = ?, notes = ? WHERE id = ?"), {huge, huge, made.id});
        return made;
    });

    QElapsedTimer opening;
    opening.start();
    auto* list = open<InventoryListScreen>(QStringLiteral("/inventory"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->model()->rowCount() == 1; }));
    auto* rows = list->findChild<QListView*>();
    ASSERT_TRUE(rows);
    rows->viewport()->grab();

    auto* page = open<InventoryDetailScreen>(QStringLiteral("/inventory/") + item.id);
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return page->findChild<QLabel*>(QStringLiteral("itemName")); }));
    page->grab();
    EXPECT_LT(opening.elapsed(), 5000);
    int shown = 0;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->text().startsWith(QStringLiteral("Tent xxx")))
            continue;
        ++shown;
        EXPECT_LE(label->text().size(), 10'000) << label->objectName().toStdString();
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->objectName().toStdString();
    }
    EXPECT_GE(shown, 2); // the name and the notes

    QElapsedTimer editing;
    editing.start();
    ASSERT_TRUE(router->push(QStringLiteral("/inventory/") + item.id + QStringLiteral("/edit")));
    settle();
    QWidget* editor = window.get();
    QPlainTextEdit* notes = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        notes = editor->findChild<QPlainTextEdit*>();
        return notes && notes->isVisible() && !notes->toPlainText().isEmpty();
    }));
    editor->grab();
    EXPECT_LT(editing.elapsed(), 5000);
    // Cut one past the bound, so saving says what is too long instead of cutting in silence.
    EXPECT_EQ(notes->toPlainText().size(), TextBounds::kNotes + 1);
}

} // namespace
} // namespace tallimor::test
