/*
 * Draws each row of a list as a tile and turns clicks on its button into a signal. A paint reads
 * the row through TileAt, takes fonts from look(), places the parts with layOut and draws
 * background, badge, trailing column and text in that order. Hit testing goes through the same
 * layOut, so a layout change moves the drawn button and its click area together. The button reacts
 * only after attach(), whose event filters maintain m_hovered and m_pressed; paint reads both for
 * the button's tint. A theme change empties the font and icon caches.
 */
#include "widgets/card_tile_delegate.h"

#include "core/shown_text.h"
#include "widgets/app_theme.h"
#include "widgets/cached_shape.h"
#include "widgets/card_tile.h"
#include "widgets/icons.h"
#include "widgets/money_text.h"
#include "widgets/status_chip.h"
#include "widgets/status_colors.h"
#include "widgets/typography.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace tallimor {
namespace {

constexpr int kPadding = 16;
constexpr int kVertical = 14;
constexpr int kBadge = 40;
constexpr int kRadius = 14;
constexpr int kLineGap = 2;
constexpr int kStackGap = 2;
constexpr int kTrailingGap = 12;
constexpr int kIconSize = 22;
constexpr int kActionHeight = 32;
constexpr int kActionPadding = 16;
constexpr int kChevronSize = 24;
// Compact rows: a smaller corner and less room above, below and at the sides.
constexpr int kCompactPadding = 12;
constexpr int kCompactVertical = 8;
constexpr int kCompactRadius = 8;

QFont pillFont()
{
    QFont font = textFont(TextRole::LabelSmall);
    font.setPixelSize(12);
    return font;
}

// `over` laid on `under` at `amount`, as an opaque colour.
QColor overlay(const QColor& under, const QColor& over, qreal amount)
{
    return composite(withOpacity(over, amount), under);
}

// A tile's content needs this much height: the badge, the two lines, or an amount above
// a chip, whichever is tallest.
int contentHeight(const QFontMetrics& title, const QFontMetrics& subtitle, const QFontMetrics& amount,
                  const QFontMetrics& chip)
{
    // Only fonts enter this sum, not a tile's content, which is what lets all rows share one
    // height. With heights of 22 for the title, 18 for the subtitle and amount and 24 for the
    // chip, the lines need 22 + 2 + 18 = 42 and the stack 18 + 2 + 24 = 44, so the result is 44.
    const int lines = title.height() + kLineGap + subtitle.height();
    const int stacked = amount.height() + kStackGap + statusChipSize(QString(), chip).height();
    return std::max({kBadge, lines, stacked, kActionHeight});
}

} // namespace

// Fonts and metrics of one base font, made once rather than on every paint.
struct CardTileDelegate::Look {
    // Only the chip's font derives from `font`; the others come from text roles. `base` is kept as
    // the key that look() compares.
    explicit Look(const QFont& font)
        : base(font)
        , title(textFont(TextRole::BodyLarge, QFont::Medium))
        , subtitle(textFont(TextRole::BodyMedium))
        , amount(textFont(TextRole::BodyMedium, QFont::Bold))
        , letter(textFont(TextRole::TitleMedium))
        , action(textFont(TextRole::LabelLarge))
        , pill(pillFont())
        , chip(statusChipFont(font))
        , titleMetrics(title)
        , subtitleMetrics(subtitle)
        , amountMetrics(amount)
        , actionMetrics(action)
        , pillMetrics(pill)
        , chipMetrics(chip)
    {
    }

    QFont base;
    // Members are initialised in the order they are declared, so the fonts must stay above the
    // metrics that are built from them.
    QFont title, subtitle, amount, letter, action, pill, chip;
    QFontMetrics titleMetrics, subtitleMetrics, amountMetrics, actionMetrics, pillMetrics, chipMetrics;
};

namespace {

// Where the parts of one tile go.
struct Geometry {
    // The row less its side padding and, for a card, less the gap below it; everything is centred
    // on this, not on the full row.
    QRect inner;
    QRect badge; // empty without a badge
    QRectF amount;
    QRectF trailing;
    int textLeft = 0;
    // One past the last text pixel, so the text width is textRight - textLeft without a further +
    // 1.
    int textRight = 0;
};

// A template because CardTileDelegate::Look is private: a free function cannot name that type but
// can deduce it. An empty size means that nothing is drawn and no room is reserved.
template <typename Look>
QSize trailingSize(const Look& look, const CardTile& tile)
{
    if (tile.trailing == CardTile::Trailing::Chevron)
        return {kChevronSize, kChevronSize};
    // A chip, pill or button without a label is left out altogether. The chevron has no label, so
    // it must be handled before this test.
    if (tile.trailingText.isEmpty())
        return {};
    switch (tile.trailing) {
    case CardTile::Trailing::None: return {};
    case CardTile::Trailing::Chip: return statusChipSize(tile.trailingText, look.chipMetrics);
    case CardTile::Trailing::Pill:
        // A label 30 wide on a font 14 high gives a pill of 46 by 20.
        return {look.pillMetrics.horizontalAdvance(tile.trailingText) + 16, look.pillMetrics.height() + 6};
    case CardTile::Trailing::Action:
        return {look.actionMetrics.horizontalAdvance(tile.trailingText) + 2 * kActionPadding, kActionHeight};
    case CardTile::Trailing::Chevron: break;
    }
    return {};
}

// In a card row 400 by 80 at the origin, inner spans x 16 to 383 and y 0 to 71, and middle is 35.
// A badge takes x 16 to 55, so text starts at 72. An amount of 60 by 20 over a chip of 50 by 24
// makes a block of 46 from y 12.5: the amount starts at x 324 and the chip at x 334, y 34.5. Text
// then ends at 324 - 12 = 312.
template <typename Look>
Geometry layOut(const Look& look, const QRect& rect, const CardTile& tile, bool compact)
{
    Geometry at;
    at.inner = compact ? rect.adjusted(kCompactPadding, 0, -kCompactPadding, 0)
                       : rect.adjusted(kPadding, 0, -kPadding, -CardTileDelegate::kGap);
    const int middle = at.inner.center().y();
    at.textLeft = at.inner.left();
    at.textRight = at.inner.right() + 1;
    if (!tile.leadingText.isEmpty() || !tile.leadingIcon.isEmpty()) {
        at.badge = QRect(at.inner.left(), middle - kBadge / 2, kBadge, kBadge);
        at.textLeft = at.badge.right() + 1 + kPadding;
    }
    const QSize piece = trailingSize(look, tile);
    const QSize amount = tile.amount.isEmpty()
                             ? QSize()
                             : QSize(moneyTextWidth(tile.amount, look.amount), look.amountMetrics.height());
    const bool both = !piece.isEmpty() && !amount.isEmpty();
    const int block = amount.height() + (both ? kStackGap : 0) + piece.height();
    const qreal top = middle - block / 2.0 + 0.5;
    // Both pieces align to the original right edge, so it is saved before textRight is pulled in.
    const int right = at.textRight;
    if (!amount.isEmpty()) {
        at.amount = QRectF(right - amount.width(), top, amount.width(), amount.height());
        at.textRight = std::min(at.textRight, int(at.amount.left()) - kTrailingGap);
    }
    if (!piece.isEmpty()) {
        at.trailing = QRectF(right - piece.width(), top + (both ? amount.height() + kStackGap : 0), piece.width(),
                             piece.height());
        // The wider of the amount and the piece below it decides where the text must stop, hence
        // the minimum.
        at.textRight = std::min(at.textRight, int(at.trailing.left()) - kTrailingGap);
    }
    return at;
}

void paintPill(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
               const ContainerColors& colors)
{
    drawCachedShape(painter, rect, {.radius = rect.height() / 2.0, .fill = colors.container});
    painter.setFont(font);
    painter.setPen(colors.accent);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// A tonal button: the secondary container, darker or lighter by a state layer on hover and
// while pressed.
void paintAction(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, qreal state)
{
    const ColorScheme& colors = scheme();
    drawCachedShape(painter, rect,
                    {.radius = rect.height() / 2.0, .fill = overlay(colors.secondaryContainer, colors.onSecondaryContainer, state)});
    painter.setFont(font);
    painter.setPen(colors.onSecondaryContainer);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// The row's tile without copying it: straight from the model's storage when it offers a
// pointer, else in place inside the variant.
class TileAt {
public:
    // Pointer and variant are both checked for their exact type, so a model that answers neither
    // role leaves m_tile null. Use the object only briefly: with a pointer from the model, it is
    // valid only until the model changes.
    explicit TileAt(const QModelIndex& index)
    {
        const QVariant pointer = index.data(kCardTilePointerRole);
        if (pointer.metaType() == QMetaType::fromType<const CardTile*>())
            m_tile = pointer.value<const CardTile*>();
        if (!m_tile) {
            // The variant is kept as a member because m_tile points into it; a local one would
            // leave the pointer dangling.
            m_held = index.data(kCardTileRole);
            if (m_held.metaType() == QMetaType::fromType<CardTile>())
                m_tile = static_cast<const CardTile*>(m_held.constData());
        }
    }
    // Falls back to a shared blank tile, so callers need no null check: they see no text, no icon
    // and Trailing::None.
    const CardTile& operator*() const { return m_tile ? *m_tile : empty(); }
    const CardTile* operator->() const { return &**this; }

private:
    static const CardTile& empty()
    {
        static const CardTile none;
        return none;
    }
    const CardTile* m_tile = nullptr;
    QVariant m_held;
};

} // namespace

CardTileDelegate::CardTileDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // Scheme colours and the application font change with the theme: drop what was made
    // with the old ones.
    connect(&AppTheme::instance(), &AppTheme::changed, this, [this] {
        m_icons.clear();
        m_look.reset();
    });
}

// Defined here because the unique_ptr must see the complete Look to delete it, and the header only
// declares that type.
CardTileDelegate::~CardTileDelegate() = default;

// Holds one Look at a time. The reference it returns ends with the next call for a different font
// or with a theme change, so callers use it at once and do not store it.
const CardTileDelegate::Look& CardTileDelegate::look(const QFont& font) const
{
    if (!m_look || m_look->base != font)
        m_look = std::make_unique<Look>(font);
    return *m_look;
}

int CardTileDelegate::rowHeight(const QFont&)
{
    const Look look(QApplication::font());
    return contentHeight(look.titleMetrics, look.subtitleMetrics, look.amountMetrics, look.chipMetrics)
           + 2 * kVertical + kGap;
}

// Needs no delegate, so it builds a temporary Look on the application font. It matches tileHeight
// at Compact density when the view uses that same font.
int CardTileDelegate::compactRowHeight()
{
    const Look look(QApplication::font());
    return contentHeight(look.titleMetrics, look.subtitleMetrics, look.amountMetrics, look.chipMetrics)
           + 2 * kCompactVertical;
}

int CardTileDelegate::tileHeight(const QFont& font) const
{
    const Look& fonts = look(font);
    const int content = contentHeight(fonts.titleMetrics, fonts.subtitleMetrics, fonts.amountMetrics, fonts.chipMetrics);
    // For a content height of 44, a compact row is 44 + 16 = 60 and a card row is 44 + 28 + 8 =
    // 80. The gap is part of the row, and layOut and paint take it off again.
    return m_density == Density::Compact ? content + 2 * kCompactVertical : content + 2 * kVertical + kGap;
}

void CardTileDelegate::setDensity(Density density)
{
    if (m_density == density)
        return;
    m_density = density;
    // An invalid index stands for no single row: the height of every row has changed, and a view
    // using this delegate lays its items out again.
    Q_EMIT sizeHintChanged({});
}

QSize CardTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height ignores the index, as uniform item sizes require. The 320 stands in while the
    // option carries no width yet.
    return {option.rect.width() > 0 ? option.rect.width() : 320, tileHeight(option.font)};
}

QPixmap CardTileDelegate::iconPixmap(const QString& name, int size, const QColor& color, qreal ratio) const
{
    // The device pixel ratio is part of the key, so a window moved to another screen gets an icon
    // drawn for that screen. The colour is too, since one icon may appear in several tones.
    IconKey key{name, color.rgba(), size, ratio};
    if (const auto found = m_icons.constFind(key); found != m_icons.constEnd())
        return *found;
    // Rendered in device pixels, then tagged with the ratio so that it still covers `size` logical
    // pixels: 22 at a ratio of 1.5 is drawn 33 pixels wide and shown as 22.
    QPixmap pixmap = icons::pixmap(name, qRound(size * ratio), color);
    pixmap.setDevicePixelRatio(ratio);
    m_icons.insert(std::move(key), pixmap);
    return pixmap;
}

// Uses the view's font, since no style option is at hand here; it must match the font paint is
// given, or the click area drifts from the button. Rounding goes outwards: a button from y 30.5 to
// 62.5 yields rows 30 to 62.
QRect CardTileDelegate::actionRect(const QRect& itemRect, const CardTile& tile) const
{
    if (tile.trailing != CardTile::Trailing::Action || !m_view)
        return {};
    const Geometry at = layOut(look(m_view->font()), itemRect, tile, m_density == Density::Compact);
    return at.trailing.toAlignedRect();
}

void CardTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TileAt tile(index);
    const Look& fonts = look(option.font);
    const TallimorTheme& theme = appTheme();
    const ColorScheme& colors = theme.scheme;
    const bool compact = m_density == Density::Compact;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool selected = option.state & QStyle::State_Selected;
    // Selection wins over hover; the two tints do not add up.
    const qreal amount = selected ? 0.10 : hovered ? 0.05 : 0.0;
    // The ring needs both flags, so focus gained by a mouse click shows none.
    const bool focusRing = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    if (compact) {
        // No card: hover and selection tint the surface beneath, the focus ring outlines the row.
        const QRectF row = QRectF(option.rect).adjusted(1, 1, -1, -1);
        drawCachedShape(*painter, row,
                        {.radius = kCompactRadius,
                         .fill = amount > 0 ? withOpacity(colors.onSurface, amount) : QColor(Qt::transparent),
                         .outline = colors.primary,
                         .outlineWidth = focusRing ? 2.0 : 0.0});
    } else {
        // The card, with hover and selection as overlays of the text colour.
        const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5 - kGap);
        drawCachedShape(*painter, card,
                        {.radius = kRadius,
                         .fill = overlay(theme.cardBackground, colors.onSurface, amount),
                         .outline = focusRing ? colors.primary : colors.outlineVariant,
                         .outlineWidth = focusRing ? 2.0 : 1.0});
    }

    const Geometry at = layOut(fonts, option.rect, *tile, compact);

    // Leading badge.
    if (!tile->leadingText.isEmpty()) {
        drawCachedShape(*painter, at.badge, {.kind = ShapeLook::Kind::Ellipse, .fill = colors.primaryContainer});
        painter->setPen(colors.onPrimaryContainer);
        painter->setFont(fonts.letter);
        painter->drawText(at.badge, Qt::AlignCenter, shownText(tile->leadingText));
    } else if (!tile->leadingIcon.isEmpty()) {
        const QColor accent = tile->accent.isSet() ? roleColor(tile->accent, theme) : colors.primary;
        drawCachedShape(*painter, at.badge, {.kind = ShapeLook::Kind::Ellipse, .fill = withOpacity(accent, 0.15)});
        const QPixmap icon = iconPixmap(tile->leadingIcon, kIconSize, accent, painter->device()->devicePixelRatioF());
        // QRect::center rounds down for an even size, and the + 1 makes up for it. A badge from x
        // 16 to 55 has its centre at 35, so the icon starts at 35 - 11 + 1 = 25 with 9 pixels free
        // on each side.
        painter->drawPixmap(at.badge.center().x() - kIconSize / 2 + 1, at.badge.center().y() - kIconSize / 2 + 1, icon);
    }

    // The trailing column: the amount, and under it (or alone) the chip, pill or button.
    if (!at.amount.isEmpty())
        paintMoneyText(*painter, at.amount, tile->amount, fonts.amount, colors.onSurface);
    if (!at.trailing.isEmpty()) {
        switch (tile->trailing) {
        case CardTile::Trailing::Chip:
            paintStatusChip(*painter, at.trailing, tile->trailingText, chipColors(tile->trailingTone, theme), fonts.chip);
            break;
        case CardTile::Trailing::Pill:
            paintPill(*painter, at.trailing, tile->trailingText, fonts.pill, containerColors(tile->trailingTone, theme));
            break;
        case CardTile::Trailing::Action: {
            // m_pressed stays set until the mouse button is released, so the pressed tint remains
            // while the pointer is dragged off the button.
            const bool pressed = m_pressed.isValid() && m_pressed == index;
            // The focus ring lights the button as hovering does, because Space on that row
            // triggers it.
            const bool over = (m_hovered.isValid() && m_hovered == index) || focusRing;
            paintAction(*painter, at.trailing, tile->trailingText, fonts.action, pressed ? 0.12 : over ? 0.08 : 0.0);
            break;
        }
        case CardTile::Trailing::Chevron:
            painter->drawPixmap(at.trailing.topLeft(), iconPixmap(QStringLiteral("chevron_right"), kChevronSize,
                                                                  colors.onSurfaceVariant,
                                                                  painter->device()->devicePixelRatioF()));
            break;
        case CardTile::Trailing::None: break;
        }
    }

    // Title and subtitle, each on one line, elided.
    const QFontMetrics& titleMetrics = fonts.titleMetrics;
    const QFontMetrics& subtitleMetrics = fonts.subtitleMetrics;
    // A wide trailing column in a narrow row can push textRight left of textLeft; the width then
    // becomes 0 instead of negative.
    const int width = std::max(0, at.textRight - at.textLeft);
    const bool twoLines = !tile->subtitle.isEmpty();
    const int block = titleMetrics.height() + (twoLines ? kLineGap + subtitleMetrics.height() : 0);
    // Centres one or two lines, with the same + 1 for the rounded centre. With inner from y 0 to
    // 71 and lines of 20 and 16, the block is 38 and top is 35 - 19 + 1 = 17, leaving 17 rows
    // above and below.
    int top = at.inner.center().y() - block / 2 + 1;
    painter->setFont(fonts.title);
    painter->setPen(colors.onSurface);
    painter->drawText(QRect(at.textLeft, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(shownText(tile->title), Qt::ElideRight, width));
    if (twoLines) {
        top += titleMetrics.height() + kLineGap;
        painter->setFont(fonts.subtitle);
        painter->setPen(tile->subtitleTone.isSet() ? roleColor(tile->subtitleTone, theme) : colors.onSurfaceVariant);
        painter->drawText(QRect(at.textLeft, top, width, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          subtitleMetrics.elidedText(shownText(tile->subtitle), Qt::ElideRight, width));
    }
    painter->restore();
}

// Serves one view: further calls do nothing while that view exists. Keys arrive at the view and
// mouse events at its viewport, so both get the filter. Mouse tracking delivers moves with no
// button held, which the hover tint needs.
void CardTileDelegate::attach(QAbstractItemView* view)
{
    if (m_view)
        return;
    m_view = view;
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    view->viewport()->setMouseTracking(true);
}

// Uses m_view unchecked, so call it only once the view is known to exist, as eventFilter makes
// sure before mouseEvent.
QModelIndex CardTileDelegate::actionAt(const QPoint& pos) const
{
    const QModelIndex index = m_view->indexAt(pos);
    if (!index.isValid())
        return {};
    const TileAt tile(index);
    return actionRect(m_view->visualRect(index), *tile).contains(pos) ? index : QModelIndex();
}

void CardTileDelegate::setHovered(const QModelIndex& index)
{
    if (m_hovered == index)
        return;
    // The old row is repainted as well as the new one, or its button would keep the hover tint.
    if (m_hovered.isValid())
        m_view->update(m_hovered);
    m_hovered = index;
    if (index.isValid())
        m_view->update(index);
}

// Returning true keeps the event from the view, so a press on the button neither selects nor
// activates the row.
bool CardTileDelegate::mouseEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        setHovered(actionAt(mouse->position().toPoint()));
        // A drag that began on the button selects nothing.
        return m_pressed.isValid();
    }
    case QEvent::Leave:
        setHovered({});
        return false;
    case QEvent::MouseButtonPress:
    // The second press of a quick double click arrives as this event; handling it as a press lets
    // each of the two clicks count.
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = actionAt(mouse->position().toPoint());
        if (!index.isValid())
            return false;
        // Other mouse buttons are swallowed on the button too, but do not arm it.
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = index;
            m_view->update(index);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed.isValid())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Cleared before the signal goes out, so a slot that runs an event loop finds no press
        // pending. The index is persistent: if the row was removed meanwhile, it is invalid and no
        // click is reported.
        const QModelIndex pressed = std::exchange(m_pressed, {});
        m_view->update(pressed);
        // Released off the button it was pressed on: no click, as with any button.
        if (pressed.isValid() && actionAt(mouse->position().toPoint()) == pressed)
            Q_EMIT actionClicked(TileAt(pressed)->id);
        return true;
    }
    default:
        return false;
    }
}

bool CardTileDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (m_view && watched == m_view->viewport())
        return mouseEvent(event);
    if (m_view && watched == m_view.data()) {
        // The base class would take the view for an editor and "close" it on focus out.
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_view->currentIndex();
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && current.isValid()) {
            const TileAt tile(current);
            // The same condition under which trailingSize gives a button room, so Space acts only
            // where a button is drawn. Otherwise the key goes on to the view.
            if (tile->trailing == CardTile::Trailing::Action && !tile->trailingText.isEmpty()) {
                Q_EMIT actionClicked(tile->id);
                return true;
            }
        }
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

CardTileDelegate* setUpCardTileList(QListView* view, CardTileDelegate::Density density)
{
    // The view does not take ownership of a delegate set on it, so the parent given here is what
    // deletes it.
    auto* delegate = new CardTileDelegate(view);
    delegate->setDensity(density);
    view->setItemDelegate(delegate);
    delegate->attach(view);
    // Holds because sizeHint gives each row the same height; a delegate with varying heights would
    // break the layout here.
    view->setUniformItemSizes(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalScrollBar()->setSingleStep(24);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setMouseTracking(true);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Neither the viewport nor the view fills its background, so the surface beneath shows between
    // the cards and through compact rows.
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    const int side = density == CardTileDelegate::Density::Compact ? 0 : 16;
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; padding: 0px %1px; }").arg(side));
    return delegate;
}

} // namespace tallimor
