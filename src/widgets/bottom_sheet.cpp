/*
 * Puts content under a drag handle in a panel that rests on the bottom edge of its area, centred
 * across it. A tall sheet fills the area except for a gap at the top; otherwise the height follows
 * the content up to a limit. showBottomSheet sets the callback before it opens the sheet, so the
 * callback is in place by the time the sheet can close.
 */
#include "widgets/bottom_sheet.h"

#include "widgets/app_theme.h"
#include "widgets/theme_binding.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace tallimor {
namespace {

constexpr int kMaxWidth = 640;
constexpr int kTopGap = 56;

// The small pill at the top of a sheet.
class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(scheme().onSurfaceVariant, 0.4));
        // The pill is 32 by 4 and starts at 12, which leaves 12 above and 12 below in the height
        // of 28.
        painter.drawRoundedRect(QRectF((width() - 32) / 2.0, 12, 32, 4), 2, 2);
    }
};

} // namespace

BottomSheet::BottomSheet(QWidget* context, QWidget* content, Height height)
    : ModalOverlay(context)
    , m_content(content)
    , m_height(height)
{
    setObjectName(QStringLiteral("bottomSheet"));
    panel()->setProperty("shape", QStringLiteral("sheet"));
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DragHandle(panel()));
    if (m_content)
        column->addWidget(m_content, 1);
}

QRect BottomSheet::panelGeometry(const QRect& area) const
{
    const int width = std::min(kMaxWidth, area.width());
    int height = 0;
    if (m_height == Height::Tall) {
        height = std::max(0, area.height() - kTopGap);
    } else {
        const int wanted = panel()->hasHeightForWidth() ? panel()->heightForWidth(width) : panel()->sizeHint().height();
        // An area 800 high allows at most 450. Multiplying before dividing matters, as 9 / 16
        // alone is 0 in whole numbers.
        height = std::min(wanted, area.height() * 9 / 16);
    }
    // QRect::bottom() is the last row inside the area, hence the + 1: with y 0 and a height of
    // 800, a sheet 450 high starts at 350.
    return {area.x() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height};
}

BottomSheet* showBottomSheet(QWidget* context, QWidget* content, ModalOverlay::Answer onClosed,
                             BottomSheet::Height height)
{
    auto* sheet = new BottomSheet(context, content, height);
    sheet->setOnClosed(std::move(onClosed));
    sheet->open();
    return sheet;
}

} // namespace tallimor
