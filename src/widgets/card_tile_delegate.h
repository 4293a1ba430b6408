#pragma once
#include <QHash>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <memory>

class QAbstractItemView;
class QListView;

namespace tallimor {

struct CardTile;

// Paints the CardTile of each row (kCardTileRole) as a card, one height for every row, with
// a gap below it. Background, hover, selection and the keyboard-focus ring follow the
// theme, and so do the tile's colour roles; fonts, metrics and icons are made once and
// reused until the font or the theme changes.
//
// A tile's action button ("Return") belongs to the view the delegate is attached to: a
// click on it, or Space on the current row, emits actionClicked with the row's id and is
// not a click on the row.
class CardTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kGap = 8;

    // Card: the tile as a bordered card with a gap below (screens). Compact: a flat, denser
    // row with no border and no gap, for short lists inside sheets.
    enum class Density { Card, Compact };

    explicit CardTileDelegate(QObject* parent = nullptr);
    ~CardTileDelegate() override;

    Density density() const { return m_density; }
    void setDensity(Density density);

    // Takes the mouse and keys of `view` for the tiles' action buttons.
    void attach(QAbstractItemView* view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a tile drawn in `itemRect` shows its action button; empty without one.
    QRect actionRect(const QRect& itemRect, const CardTile& tile) const;

    // The height of a tile and its gap on `font`.
    static int rowHeight(const QFont& font);
    // The height of a compact row.
    static int compactRowHeight();
    // The height of one row at this delegate's density.
    int tileHeight(const QFont& font) const;

Q_SIGNALS:
    void actionClicked(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Look;
    struct IconKey {
        QString name;
        QRgb color;
        int size;
        qreal ratio;
        bool operator==(const IconKey&) const = default;
        friend size_t qHash(const IconKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.name, key.color, key.size, key.ratio);
        }
    };

    const Look& look(const QFont& font) const;
    QPixmap iconPixmap(const QString& name, int size, const QColor& color, qreal ratio) const;
    bool mouseEvent(QEvent* event);
    // The row under `pos` when `pos` is on its action button.
    QModelIndex actionAt(const QPoint& pos) const;
    void setHovered(const QModelIndex& index);

    mutable std::unique_ptr<Look> m_look;
    mutable QHash<IconKey, QPixmap> m_icons;
    Density m_density = Density::Card;
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_hovered;
    QPersistentModelIndex m_pressed;
};

// Sets up `view` for card tiles: the delegate, one row height, no frame, smooth scrolling.
// Compact rows take the view's full width: the sheet around them gives the margins. Room
// after the last tile for a floating button is TileListView's.
CardTileDelegate* setUpCardTileList(QListView* view,
                                    CardTileDelegate::Density density = CardTileDelegate::Density::Card);

} // namespace tallimor
