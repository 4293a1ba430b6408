#pragma once
#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace tallimor {

class MoneyText;

// A summary of amounts: rows of a label on the left and an amount on the right, dividers,
// a total row (bold, larger) and small notes. Rows are added once; their amounts change.
class SummaryRows : public QWidget {
    Q_OBJECT
public:
    explicit SummaryRows(QWidget* parent = nullptr);

    // Each returns the row's index for setAmount.
    int addRow(const QString& label, qint64 cents = 0);
    int addTotal(const QString& label, qint64 cents = 0);
    void addDivider();
    void addNote(const QString& text);

    void setAmount(int row, qint64 cents);
    qint64 amount(int row) const;
    QString amountText(int row) const;
    QString label(int row) const;
    int rowCount() const { return int(m_labels.size()); }

private:
    int add(const QString& label, qint64 cents, bool total);

    QGridLayout* m_grid;
    QList<QLabel*> m_labels;
    QList<MoneyText*> m_amounts;
};

} // namespace tallimor
