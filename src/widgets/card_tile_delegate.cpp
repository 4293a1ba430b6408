#include "widgets/card_tile_delegate.h"

#include "widgets/app_theme.h"
#include "widgets/card_tile.h"
#include "widgets/icons.h"
#include "widgets/status_chip.h"
#include "widgets/typography.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace tallimor {
namespace {

constexpr int kPadding = 16;
constexpr int kBadge = 40;
constexpr int kRadius = 14;
constexpr int kLineGap = 2;
// Compact rows: a smaller corner and less room above, below and at the sides.
constexpr int kCompactPadding = 12;
constexpr int kCompactVertical = 8;
constexpr int kCompactRadius = 8;

QFont titleFont() { return textFont(TextRole::BodyLarge, QFont::Medium); }
QFont subtitleFont() { return textFont(TextRole::BodyMedium); }

QFont pillFont()
{
    QFont font = textFont(TextRole::LabelSmall);
    font.setPixelSize(12);
    return font;
}

void paintPill(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color, const QColor& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
    painter.setFont(pillFont());
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

QSize pillSize(const QString& text)
{
    const QFontMetrics metrics(pillFont());
    return {metrics.horizontalAdvance(text) + 16, metrics.height() + 6};
}

} // namespace

CardTileDelegate::CardTileDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // Scheme colours change with the theme; drop the icons drawn in the old ones.
    connect(&AppTheme::instance(), &AppTheme::changed, this, [this] { m_icons.clear(); });
}

int CardTileDelegate::rowHeight(const QFont&)
{
    const int lines = QFontMetrics(titleFont()).height() + kLineGap + QFontMetrics(subtitleFont()).height();
    return std::max(kBadge, lines) + 2 * 14 + kGap;
}

int CardTileDelegate::compactRowHeight()
{
    const int lines = QFontMetrics(titleFont()).height() + kLineGap + QFontMetrics(subtitleFont()).height();
    return std::max(kBadge, lines) + 2 * kCompactVertical;
}

int CardTileDelegate::tileHeight(const QFont& font) const
{
    return m_density == Density::Compact ? compactRowHeight() : rowHeight(font);
}

void CardTileDelegate::setDensity(Density density)
{
    if (m_density == density)
        return;
    m_density = density;
    Q_EMIT sizeHintChanged({});
}

QSize CardTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width() > 0 ? option.rect.width() : 320, tileHeight(option.font)};
}

QPixmap CardTileDelegate::iconPixmap(const QString& name, int size, const QColor& color, qreal ratio) const
{
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|')
                        + QString::number(size) + QLatin1Char('|') + QString::number(ratio);
    auto found = m_icons.constFind(key);
    if (found != m_icons.constEnd())
        return *found;
    QPixmap pixmap = icons::pixmap(name, qRound(size * ratio), color);
    pixmap.setDevicePixelRatio(ratio);
    m_icons.insert(key, pixmap);
    return pixmap;
}

void CardTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CardTile tile = index.data(kCardTileRole).value<CardTile>();
    const ColorScheme& colors = scheme();
    const bool compact = m_density == Density::Compact;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool selected = option.state & QStyle::State_Selected;
    const qreal amount = selected ? 0.10 : hovered ? 0.05 : 0.0;
    const bool focusRing = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    if (compact) {
        // No card: hover and selection tint the surface beneath, the focus ring outlines the row.
        const QRectF row = QRectF(option.rect).adjusted(1, 1, -1, -1);
        painter->setPen(focusRing ? QPen(colors.primary, 2.0) : QPen(Qt::NoPen));
        painter->setBrush(amount > 0 ? withOpacity(colors.onSurface, amount) : QColor(Qt::transparent));
        painter->drawRoundedRect(row, kCompactRadius, kCompactRadius);
    } else {
        // The card, with hover and selection as overlays of the text colour.
        const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5 - kGap);
        QColor fill = appTheme().cardBackground;
        if (amount > 0) {
            fill = QColor::fromRgbF(fill.redF() * (1 - amount) + colors.onSurface.redF() * amount,
                                    fill.greenF() * (1 - amount) + colors.onSurface.greenF() * amount,
                                    fill.blueF() * (1 - amount) + colors.onSurface.blueF() * amount);
        }
        painter->setPen(QPen(focusRing ? colors.primary : colors.outlineVariant, focusRing ? 2.0 : 1.0));
        painter->setBrush(fill);
        painter->drawRoundedRect(card, kRadius, kRadius);
    }

    const QRect inner = compact ? option.rect.adjusted(kCompactPadding, 0, -kCompactPadding, 0)
                                : option.rect.adjusted(kPadding, 0, -kPadding, -kGap);
    int left = inner.left();
    int right = inner.right() + 1;

    // Leading badge.
    const QRect badge(left, inner.center().y() - kBadge / 2, kBadge, kBadge);
    if (!tile.leadingText.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.primaryContainer);
        painter->drawEllipse(badge);
        painter->setPen(colors.onPrimaryContainer);
        painter->setFont(textFont(TextRole::TitleMedium));
        painter->drawText(badge, Qt::AlignCenter, tile.leadingText);
        left = badge.right() + 1 + kPadding;
    } else if (!tile.leadingIcon.isEmpty()) {
        const QColor accent = tile.accent.isValid() ? tile.accent : colors.primary;
        painter->setPen(Qt::NoPen);
        painter->setBrush(withOpacity(accent, 0.15));
        painter->drawEllipse(badge);
        const int iconSize = 22;
        const QPixmap icon = iconPixmap(tile.leadingIcon, iconSize, accent, painter->device()->devicePixelRatioF());
        painter->drawPixmap(badge.center().x() - iconSize / 2 + 1, badge.center().y() - iconSize / 2 + 1, icon);
        left = badge.right() + 1 + kPadding;
    }

    // Trailing chip or pill, vertically centred.
    if (tile.trailing != CardTile::Trailing::None && !tile.trailingText.isEmpty()) {
        const QSize size = tile.trailing == CardTile::Trailing::Chip ? statusChipSize(tile.trailingText, option.font)
                                                                     : pillSize(tile.trailingText);
        const QRectF place(right - size.width(), inner.center().y() - size.height() / 2.0 + 0.5, size.width(),
                           size.height());
        if (tile.trailing == CardTile::Trailing::Chip)
            paintStatusChip(*painter, place, tile.trailingText, tile.trailingColor, option.font);
        else
            paintPill(*painter, place, tile.trailingText, tile.trailingColor, tile.trailingBackground);
        right = int(place.left()) - 12;
    }

    // Title and subtitle, each on one line, elided.
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics subtitleMetrics(subtitleFont());
    const int width = std::max(0, right - left);
    const bool twoLines = !tile.subtitle.isEmpty();
    const int block = titleMetrics.height() + (twoLines ? kLineGap + subtitleMetrics.height() : 0);
    int top = inner.center().y() - block / 2 + 1;
    painter->setFont(titleFont());
    painter->setPen(colors.onSurface);
    painter->drawText(QRect(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(tile.title, Qt::ElideRight, width));
    if (twoLines) {
        top += titleMetrics.height() + kLineGap;
        painter->setFont(subtitleFont());
        painter->setPen(colors.onSurfaceVariant);
        painter->drawText(QRect(left, top, width, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          subtitleMetrics.elidedText(tile.subtitle, Qt::ElideRight, width));
    }
    painter->restore();
}

CardTileDelegate* setUpCardTileList(QListView* view, CardTileDelegate::Density density)
{
    auto* delegate = new CardTileDelegate(view);
    delegate->setDensity(density);
    view->setItemDelegate(delegate);
    view->setUniformItemSizes(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalScrollBar()->setSingleStep(24);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setMouseTracking(true);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    const int side = density == CardTileDelegate::Density::Compact ? 0 : 16;
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; padding: 0px %1px; }").arg(side));
    return delegate;
}

} // namespace tallimor
