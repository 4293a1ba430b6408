#pragma once
#include "widgets/color_role.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tallimor {

// What one line of an item-lines editor shows; the screen holds the lines themselves.
struct ItemLineView {
    QString name;
    QString detail;                   // small, under the name: "USD25.00 day"
    qint64 quantity = 1;
    std::optional<qint64> amountCents; // the line amount, shown after "+" when given
    ColorRole detailTone;              // unset: the quiet colour of small text
    QString note;                      // a second small line ("Back the same day (…)"), when given
    ColorRole noteTone;
    // The most "+" may reach (the units free now); none: the program's largest quantity.
    std::optional<qint64> maxQuantity;
};

// The chosen items of a form, one row each: the name (and detail), "−" (only from a
// quantity of 2: a line is removed, never brought to 0), the quantity, "+" (up to the
// program's largest quantity, or the line's own bound), the amount when given, and remove. It only shows what it is given and asks for
// changes by its signals; the screen changes its lines and calls setLines again.
class ItemLinesEditor : public QWidget {
    Q_OBJECT
public:
    explicit ItemLinesEditor(const QString& emptyText = QStringLiteral("No items added"), QWidget* parent = nullptr);

    void setLines(const QList<ItemLineView>& lines);
    const QList<ItemLineView>& lines() const { return m_lines; }
    // The row widget of line `index` (its buttons are "decreaseQuantity",
    // "increaseQuantity" and "removeLine").
    QWidget* row(int index) const;

Q_SIGNALS:
    void decreaseRequested(int index);
    void increaseRequested(int index);
    void removeRequested(int index);

private:
    struct Row;
    Row* makeRow(int index);
    void showLine(Row& row, const ItemLineView& line);
    static void restyleRow(Row& row);

    QList<ItemLineView> m_lines;
    QList<Row*> m_rows; // kept across setLines, so a focused button keeps its focus
    QLabel* m_empty;
    QVBoxLayout* m_column;
};

} // namespace tallimor
