#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

namespace tallimor {

// A row of day cells (an item's next eight weeks): each coloured by how much of the item
// is held that day, with its own tooltip, a legend under the row, and one cell that may be
// ringed (today, when the item is away for repair). The cells shrink with the width they
// are given and wrap to a second row on a narrow window rather than go below a finger's
// width.
class DayStrip : public QWidget {
    Q_OBJECT
public:
    enum class Fill { Free, PartlyBooked, Booked, Out };
    struct Day {
        QDate day;
        Fill fill = Fill::Free;
        QString tooltip;
        bool ringed = false;
    };

    explicit DayStrip(QWidget* parent = nullptr);

    void setDays(const QList<Day>& days);
    const QList<Day>& days() const { return m_days; }
    // The cell of day `index` within the widget, for tooltips and tests.
    QRect cellRect(int index) const;

    static QString legendLabel(Fill fill);
    static QColor fillColor(Fill fill);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int perRow(int width) const;
    int cellWidth(int width) const;
    int rowsFor(int width) const;

    QList<Day> m_days;
};

} // namespace tallimor
