/*
 * Builds plain-text labels and passes every text through shownText(), at creation and on later
 * changes through setShownText() alike.
 */
#include "widgets/plain_label.h"

#include "core/shown_text.h"

#include <QLabel>

namespace tallimor {

QLabel* makeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    setShownText(label, text);
    return label;
}

void setShownText(QLabel* label, const QString& text) { label->setText(shownText(text)); }

} // namespace tallimor
