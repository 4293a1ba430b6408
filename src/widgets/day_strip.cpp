/*
 * Draws days as rows of coloured cells with a legend beneath, and shows the tooltip of the day
 * under the mouse. The layout follows from the width and the number of days: perRow() settles the
 * columns, and the cell width, the rows, the height and the cell rectangles are worked out from it
 * on demand, with nothing cached. Painting and tooltips both ask cellRect(), so the cell that
 * answers is the cell that was drawn.
 */
#include "widgets/day_strip.h"

#include "widgets/app_theme.h"
#include "widgets/status_colors.h"
#include "widgets/typography.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace tallimor {
namespace {

constexpr int kCellHeight = 22;
constexpr int kMinCellWidth = 9;
constexpr int kMaxCellWidth = 18;
constexpr int kGap = 2;
constexpr int kRowGap = 6;
constexpr int kLegendGap = 8;
constexpr int kSwatch = 10;
constexpr QRgb kRepairRing = 0xFFEF6C00;
// The legend's entries from left to right. A new Fill needs a place here as well as in the two
// switches below.
constexpr DayStrip::Fill kFills[] = {DayStrip::Fill::Free, DayStrip::Fill::PartlyBooked, DayStrip::Fill::Booked,
                                     DayStrip::Fill::Out};

// heightForWidth() reserves this height and paintEvent() draws with the same font; the two must
// stay alike or the legend would not fit.
int legendHeight() { return QFontMetrics(textFont(TextRole::BodySmall)).height(); }

} // namespace

DayStrip::DayStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dayStrip"));
    // The fixed height keeps layouts from stretching the strip; how high it is depends on the
    // width, through heightForWidth().
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(true);
}

void DayStrip::setDays(const QList<Day>& days)
{
    m_days = days;
    // Another number of days can change the rows and with them the height, so the layout has to
    // ask again. update() repaints even when the size stays the same.
    updateGeometry();
    update();
}

QString DayStrip::legendLabel(Fill fill)
{
    switch (fill) {
    case Fill::Free: return QStringLiteral("Free");
    case Fill::PartlyBooked: return QStringLiteral("Partly booked");
    case Fill::Booked: return QStringLiteral("Booked");
    case Fill::Out: return QStringLiteral("Out");
    }
    // Reached only by a value outside the enum. Without a default label the compiler can warn
    // about a Fill missing above.
    return {};
}

QColor DayStrip::fillColor(Fill fill)
{
    switch (fill) {
    case Fill::Free: return scheme().outlineVariant;
    case Fill::PartlyBooked: return shownColor(QColor::fromRgba(0xFFF9A825));
    case Fill::Booked: return shownColor(QColor::fromRgba(0xFF1565C0));
    case Fill::Out: return shownColor(QColor::fromRgba(0xFF7B1FA2));
    }
    return {};
}

// The last cell has no gap after it, hence the kGap added to the width. With 56 days, a width of
// 614 fits (614 + 2) / 11 = 56 cells, one row. At 450 there is room for 41, but two rows of 28 are
// taken rather than 41 and 15. At 300 only 27 fit, giving rows of 27, 27 and 2.
int DayStrip::perRow(int width) const
{
    const int count = std::max<int>(1, int(m_days.size()));
    // As many as fit at the smallest cell, but no row longer than all the days; two even
    // rows (four weeks each) before anything odder.
    const int fit = std::max(1, (width + kGap) / (kMinCellWidth + kGap));
    if (fit >= count)
        return count;
    if (count % 2 == 0 && fit >= count / 2)
        return count / 2;
    return fit;
}

int DayStrip::cellWidth(int width) const
{
    const int n = perRow(width);
    // The division rounds down, so a few pixels may stay free at the right: 56 days in 800 pixels
    // get (800 - 110) / 56 = 12 each. The lower bound keeps a cell visible at widths near zero.
    return std::clamp((width - (n - 1) * kGap) / n, 1, kMaxCellWidth);
}

int DayStrip::rowsFor(int width) const
{
    const int n = perRow(width);
    // Rounds up, so 56 days at 27 a row make 3 rows. Without days there is still one row, which
    // keeps the legend in its place.
    return std::max(1, (int(m_days.size()) + n - 1) / n);
}

int DayStrip::heightForWidth(int width) const
{
    const int rows = rowsFor(width);
    return rows * kCellHeight + (rows - 1) * kRowGap + kLegendGap + legendHeight();
}

QSize DayStrip::sizeHint() const
{
    // Asks for one row at the widest cell, 56 * 20 - 2 = 1118 pixels for 56 days. An empty strip
    // is measured as a single cell.
    const int count = std::max<int>(1, int(m_days.size()));
    const int width = count * (kMaxCellWidth + kGap) - kGap;
    return {width, heightForWidth(width)};
}

QSize DayStrip::minimumSizeHint() const
{
    // Room for seven of the narrowest cells, 77 pixels; 56 days then take eight rows.
    const int width = 7 * (kMinCellWidth + kGap);
    return {width, heightForWidth(width)};
}

QRect DayStrip::cellRect(int index) const
{
    const int n = perRow(width());
    const int cell = cellWidth(width());
    // Cells fill row by row from index 0: at 28 a row, index 30 is row 1, column 2.
    const int row = index / n;
    const int col = index % n;
    return {col * (cell + kGap), row * (kCellHeight + kRowGap), cell, kCellHeight};
}

void DayStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_days.size(); ++i) {
        const QRectF cell = QRectF(cellRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillColor(m_days[i].fill));
        painter.drawRoundedRect(cell, 3, 3);
        if (m_days[i].ringed) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(shownColor(QColor::fromRgba(kRepairRing)), 2));
            // A pen 2 pixels wide reaches one pixel to each side of its path, so the path lies one
            // pixel further in to keep the ring within the cell.
            painter.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 3, 3);
        }
    }

    const QFont small = textFont(TextRole::BodySmall);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    const int rows = rowsFor(width());
    // The same sum as in heightForWidth() without the legend itself; change both together. Two
    // rows put the legend at 44 + 6 + 8 = 58.
    const int top = rows * kCellHeight + (rows - 1) * kRowGap + kLegendGap;
    int x = 0;
    for (const Fill fill : kFills) {
        const QString text = legendLabel(fill);
        const int y = top + (metrics.height() - kSwatch) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillColor(fill));
        painter.drawRoundedRect(QRectF(x, y, kSwatch, kSwatch), 2, 2);
        x += kSwatch + 4;
        painter.setPen(scheme().onSurfaceVariant);
        painter.drawText(QRect(x, top, metrics.horizontalAdvance(text) + 2, metrics.height()), Qt::AlignVCenter, text);
        x += metrics.horizontalAdvance(text) + 14;
    }
}

bool DayStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        for (int i = 0; i < m_days.size(); ++i) {
            if (cellRect(i).contains(at)) {
                // Passing the cell's rectangle makes Qt hide the tip once the mouse leaves that
                // cell, so a neighbour's tip does not linger.
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_days[i].tooltip, this, cellRect(i));
                return true;
            }
        }
        // Over a gap or the legend there is nothing to tell: the old tip goes, and the ignored
        // event tells Qt that none was shown.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

} // namespace tallimor
