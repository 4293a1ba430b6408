#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace tallimor {

// Every label of the program: its text is shown as typed, never read as HTML, so a name
// with markup cannot restyle the page or load a file. The few labels of the program's own
// fixed wording that need markup set Qt::RichText themselves.
QLabel* makeLabel(const QString& text = {}, QWidget* parent = nullptr);
// Changes a label's text through shownText(), for labels that show what someone typed.
void setShownText(QLabel* label, const QString& text);

} // namespace tallimor
