#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <utility>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tallimor {

// The red of destructive actions and amounts owed, and its light tint.
QColor dangerRed();
QColor dangerTint();

// "Delete item", "Delete customer": an outlined button with a delete icon, text and icon red.
QPushButton* makeDeleteButton(const QString& label, QWidget* parent = nullptr);

// Label–value rows with the labels in medium weight in a fixed column.
QWidget* makeDetailRows(const QList<std::pair<QString, QString>>& rows);

// The scrolling body of a detail screen: a column of sections 16 pixels in, 12 apart, no
// wider than a comfortable reading width. `column` receives the layout to fill.
QScrollArea* makeScrollingColumn(QVBoxLayout** column);

} // namespace tallimor
