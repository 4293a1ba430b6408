#pragma once
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class QListView;

namespace tallimor {

struct CardTile;

// Paints the CardTile of each row (kCardTileRole) as a card, one height for every row, with
// a gap below it. Background, hover, selection and the keyboard-focus ring follow the
// theme; icons are drawn once per colour and size and reused.
class CardTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kGap = 8;

    // Card: the tile as a bordered card with a gap below (screens). Compact: a flat, denser
    // row with no border and no gap, for short lists inside sheets.
    enum class Density { Card, Compact };

    explicit CardTileDelegate(QObject* parent = nullptr);

    Density density() const { return m_density; }
    void setDensity(Density density);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The height of a tile and its gap on `font`.
    static int rowHeight(const QFont& font);
    // The height of a compact row.
    static int compactRowHeight();
    // The height of one row at this delegate's density.
    int tileHeight(const QFont& font) const;

private:
    QPixmap iconPixmap(const QString& name, int size, const QColor& color, qreal ratio) const;

    mutable QHash<QString, QPixmap> m_icons;
    Density m_density = Density::Card;
};

// Sets up `view` for card tiles: the delegate, one row height, no frame, smooth scrolling.
// Compact rows take the view's full width: the sheet around them gives the margins. Room
// after the last tile for a floating button is TileListView's.
CardTileDelegate* setUpCardTileList(QListView* view,
                                    CardTileDelegate::Density density = CardTileDelegate::Density::Card);

} // namespace tallimor
