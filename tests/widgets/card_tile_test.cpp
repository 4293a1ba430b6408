#include "widgets/theme.h"
#include "data/models/enums.h"
#include "widgets/card_tile.h"
#include "widgets/card_tile_delegate.h"
#include "widgets/status_colors.h"
#include "widget_test_support.h"

#include <QAbstractListModel>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// Offers only the pointer to its tiles, as a model that keeps them may.
class PointerModel : public QAbstractListModel {
public:
    explicit PointerModel(QList<CardTile> tiles) : m_tiles(std::move(tiles)) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_tiles.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == kCardTilePointerRole)
            return QVariant::fromValue(&m_tiles[index.row()]);
        return {};
    }

private:
    QList<CardTile> m_tiles;
};

CardTile rentalTile(const QString& id, const QString& action)
{
    CardTile tile;
    tile.id = id;
    tile.title = QStringLiteral("Ada Lovelace");
    tile.subtitle = QStringLiteral("2 item(s) • Overdue Mon, May 5");
    tile.subtitleTone = ColorRole::of(ColorRole::Kind::Danger);
    tile.leadingIcon = QStringLiteral("warning");
    tile.accent = ColorRole::of(ColorRole::Kind::Danger);
    tile.trailing = action.isEmpty() ? CardTile::Trailing::Chip : CardTile::Trailing::Action;
    tile.trailingText = action.isEmpty() ? QStringLiteral("Completed") : action;
    tile.trailingTone = ColorRole::of(ColorRole::Kind::Outline);
    return tile;
}

struct TileList {
    std::unique_ptr<QWidget> window = test::themedWindow(480, 400);
    QListView* view = new QListView(window.get());
    CardTileDelegate* delegate = setUpCardTileList(view);

    explicit TileList(QAbstractItemModel* model)
    {
        model->setParent(view);
        view->setModel(model);
        view->resize(window->size());
        view->show();
        QCoreApplication::processEvents();
    }
};

// The theme for one test, and the light one again afterwards for the others.
struct DarkTheme {
    DarkTheme() { AppTheme::instance().apply(*qApp, Brightness::Dark); }
    ~DarkTheme() { AppTheme::instance().apply(*qApp, Brightness::Light); }
};

} // namespace

// Rows are built before the theme changes; their colours follow the theme they are drawn in.
TEST(CardTile, PaintsItsRolesInTheToneOfTheThemeInForce)
{
    CardTile tile;
    tile.id = QStringLiteral("i1");
    tile.title = QStringLiteral("Drill");
    tile.leadingIcon = QStringLiteral("inventory_2");
    tile.accent = ColorRole::of(ItemStatus::forSale);
    tile.trailing = CardTile::Trailing::Chip;
    tile.trailingText = label(ItemStatus::forSale);
    tile.trailingTone = ColorRole::of(ItemStatus::forSale);
    auto* model = new QStandardItemModel;
    auto* item = new QStandardItem;
    item->setData(QVariant::fromValue(tile), kCardTileRole);
    model->appendRow(item);
    TileList list(model);

    // Inside the badge, left of its icon: the accent at 15 % over the card.
    const auto badgeFill = [&] {
        const QRect row = list.view->visualRect(model->index(0, 0));
        return test::pixelAt(list.view->viewport(), QPoint(row.left() + 16 + 5, row.top() + (row.height() - 8) / 2));
    };
    const auto expectBadge = [&](const TallimorTheme& theme) {
        const QColor expected = composite(withOpacity(roleColor(tile.accent, theme), 0.15), theme.cardBackground);
        const QColor shown = badgeFill();
        EXPECT_LE(std::abs(shown.red() - expected.red()) + std::abs(shown.green() - expected.green())
                      + std::abs(shown.blue() - expected.blue()),
                  6)
            << shown.name().toStdString() << " vs " << expected.name().toStdString();
    };
    expectBadge(appTheme());
    EXPECT_TRUE(test::draws(list.view->viewport(), statusColor(ItemStatus::forSale)));

    const DarkTheme dark;
    QCoreApplication::processEvents();
    ASSERT_NE(roleColor(tile.accent, appTheme()), statusColor(ItemStatus::forSale));
    expectBadge(appTheme());
    EXPECT_TRUE(test::draws(list.view->viewport(), chipColors(tile.trailingTone, appTheme()).text));
    EXPECT_FALSE(test::draws(list.view->viewport(), statusColor(ItemStatus::forSale)));
}

// The button is the tile's own: a click on it is not a click on the row, and a click on the
// rest of the row is not the button's.
TEST(CardTile, ActionButtonEmitsItsRowsIdAndOnlyOnTheButton)
{
    auto* model = new PointerModel({rentalTile(QStringLiteral("r1"), QStringLiteral("Return")),
                                    rentalTile(QStringLiteral("r2"), QString())});
    TileList list(model);
    QSignalSpy actions(list.delegate, &CardTileDelegate::actionClicked);
    QSignalSpy rowClicks(list.view, &QListView::clicked);
    QWidget* viewport = list.view->viewport();

    const QModelIndex first = model->index(0, 0);
    const QRect row = list.view->visualRect(first);
    const QRect button = list.delegate->actionRect(row, rentalTile(QStringLiteral("r1"), QStringLiteral("Return")));
    ASSERT_FALSE(button.isEmpty());
    ASSERT_TRUE(row.contains(button));
    EXPECT_TRUE(list.delegate->actionRect(list.view->visualRect(model->index(1, 0)),
                                          rentalTile(QStringLiteral("r2"), QString()))
                    .isEmpty());

    QTest::mouseClick(viewport, Qt::LeftButton, {}, button.center());
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.at(0).at(0).toString(), QStringLiteral("r1"));
    EXPECT_EQ(rowClicks.size(), 0);

    // The title, and just left of the button: the row's click, no action.
    for (const QPoint at : {QPoint(row.left() + 80, button.center().y()), QPoint(button.left() - 4, button.center().y())}) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        EXPECT_EQ(actions.size(), 1);
    }
    EXPECT_EQ(rowClicks.size(), 2);

    // Pressed on the button and let go off it: nothing, as with any button.
    QTest::mousePress(viewport, Qt::LeftButton, {}, button.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(row.left() + 80, button.center().y()));
    EXPECT_EQ(actions.size(), 1);

    // The same place on a row without a button is the row's.
    const QRect second = list.view->visualRect(model->index(1, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(button.center().x(), second.top() + (button.center().y() - row.top())));
    EXPECT_EQ(actions.size(), 1);
    EXPECT_EQ(rowClicks.size(), 3);

    // From the keyboard: Space on the current row presses its button.
    list.view->setFocus();
    list.view->setCurrentIndex(first);
    QTest::keyClick(list.view, Qt::Key_Space);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(1).at(0).toString(), QStringLiteral("r1"));
    list.view->setCurrentIndex(model->index(1, 0));
    QTest::keyClick(list.view, Qt::Key_Space);
    EXPECT_EQ(actions.size(), 2);
}

// A row that opens a page ends in a chevron, and its title stops short of it.
TEST(CardTile, AChevronEndsTheRowAndTheTitleStopsShortOfIt)
{
    const QString longTitle = QStringLiteral("Sold to a customer with a very long name indeed, longer than any row");
    CardTile opens{QStringLiteral("s1"), longTitle, QStringLiteral("Completed")};
    opens.leadingIcon = QStringLiteral("sell");
    opens.trailing = CardTile::Trailing::Chevron;
    CardTile plain = opens;
    plain.id = QStringLiteral("s2");
    plain.trailing = CardTile::Trailing::None;
    auto* model = new PointerModel({opens, plain});
    TileList list(model);

    const QImage image = list.view->viewport()->grab().toImage();
    // Within the card's padding, where the chevron sits on its row.
    const auto endOf = [&](int row) {
        const QRect rect = list.view->visualRect(model->index(row, 0));
        return QRect(rect.right() - 16 - 24, rect.top() + 4, 24, rect.height() - CardTileDelegate::kGap - 8);
    };
    const auto paintsNear = [&](const QRect& area, const QColor& color) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor shown = image.pixelColor(x, y);
                if (std::abs(shown.red() - color.red()) + std::abs(shown.green() - color.green())
                        + std::abs(shown.blue() - color.blue()) <= 12)
                    return true;
            }
        return false;
    };
    const QColor chevron = scheme().onSurfaceVariant;
    const QColor title = scheme().onSurface;
    ASSERT_NE(chevron.rgb(), title.rgb());
    // The chevron's edges blend towards the card, never towards the darker title colour.
    EXPECT_TRUE(paintsNear(endOf(0), chevron));
    EXPECT_FALSE(paintsNear(endOf(0), title)) << "the title runs under the chevron";
    EXPECT_TRUE(paintsNear(endOf(1), title)) << "without a chevron the title takes the room";
}
