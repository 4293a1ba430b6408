#pragma once
#include <QColor>
#include <QWidget>

class QPainter;

namespace tallimor {

// An amount's text with tabular figures, drawn by the widget and by list delegates alike:
// its width on `font`, and the text painted left-aligned in `rect`, centred vertically.
int moneyTextWidth(const QString& text, const QFont& font);
void paintMoneyText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color);

// One line showing Money::format(cents) in the widget's font, with tabular figures: every
// digit takes the width of the widest one, so amounts in a column line up whatever the font.
class MoneyText : public QWidget {
    Q_OBJECT
public:
    explicit MoneyText(qint64 cents = 0, QWidget* parent = nullptr);

    qint64 cents() const { return m_cents; }
    void setCents(qint64 cents);
    // The text shown, as Money::format gives it.
    QString text() const { return m_text; }
    // Without a colour set, the palette's text colour.
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textWidth() const;

    qint64 m_cents = 0;
    QString m_text;
    QColor m_color;
};

} // namespace tallimor
