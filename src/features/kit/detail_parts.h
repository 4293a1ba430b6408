#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tallimor {

// The red of destructive actions and amounts owed, and its light tint.
QColor dangerRed();
QColor dangerTint();

// "Delete item", "Delete customer": an outlined button with a delete icon, text and icon red.
QPushButton* makeDeleteButton(const QString& label, QWidget* parent = nullptr);

// A line of text with the object name tests and tools find it by.
struct NamedText {
    QString text;
    QString objectName;
};

// Where a headline's chips stand.
enum class ChipsAt { End, UnderTitle, BesideTitle };

// The top of a record's page: its name large (wrapping, selectable), then, when given, a
// subtitle in a quieter colour and a row of chips (a status, "Overdue") that wraps: at the
// end, right under the name, or beside it. The texts change in place; the chips are the
// caller's to change.
class Headline : public QWidget {
    Q_OBJECT
public:
    Headline(const NamedText& title, const QList<QWidget*>& chips, const NamedText& subtitle, ChipsAt place,
             QWidget* parent = nullptr);

    void setTitle(const QString& text);
    // An empty subtitle takes its line away.
    void setSubtitle(const QString& text);

private:
    QVBoxLayout* m_column;
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
    QString m_subtitleName;
    int m_subtitleAt;
};
Headline* makeHeadline(const NamedText& title, const QList<QWidget*>& chips = {}, const NamedText& subtitle = {},
                       ChipsAt place = ChipsAt::End);

// `child` in the middle of the space it is given, 24 pixels from every edge: a progress
// indicator or a message standing alone.
QWidget* makeCentred(QWidget* child);
// Widgets side by side, each taking an equal share of the width (a form's two date buttons).
QWidget* makeEvenRow(const QList<QWidget*>& widgets, int spacing = 12);
// A row of action buttons that wraps onto more rows when the page is narrow.
QWidget* makeActionRow(const QList<QWidget*>& buttons);

// Label–value rows with the labels in medium weight in a column `labelWidth` wide. Amounts
// take Qt::AlignRight so that they end in one column. New rows change the labels in place.
class DetailRows : public QWidget {
    Q_OBJECT
public:
    explicit DetailRows(int labelWidth = 120, Qt::Alignment valueAlignment = Qt::AlignLeft, QWidget* parent = nullptr);

    void setRows(const QList<std::pair<QString, QString>>& rows);

private:
    QGridLayout* m_grid;
    Qt::Alignment m_valueAlignment;
    QList<std::pair<QLabel*, QLabel*>> m_rows;
};
DetailRows* makeDetailRows(const QList<std::pair<QString, QString>>& rows, int labelWidth = 120,
                           Qt::Alignment valueAlignment = Qt::AlignLeft);

// The scrolling body of a detail screen: a column of sections 16 pixels in, 12 apart, no
// wider than a comfortable reading width. `column` receives the layout to fill.
QScrollArea* makeScrollingColumn(QVBoxLayout** column);

} // namespace tallimor
