/*
 * Walks a layout tree depth first, in item order, and gathers widgets from it. Both collectors
 * share the one walk and differ only in what their visitor takes; setTabChain() then links such a
 * list pairwise.
 */
#include "widgets/form_order.h"

#include "widgets/form_field.h"

#include <QLayout>
#include <QWidget>

namespace tallimor {
namespace {

// `visit` answers true when it has dealt with a widget, which stops the descent there; false sends
// the walk into the widget's own layout, if it has one. Spacers hold neither widget nor layout and
// are passed over.
template <typename Visit>
void walk(const QLayout* layout, const Visit& visit)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            if (!visit(widget))
                walk(widget->layout(), visit);
        } else if (const QLayout* inner = item->layout()) {
            walk(inner, visit);
        }
    }
}

} // namespace

QList<QWidget*> tabChainOf(const QLayout* layout)
{
    QList<QWidget*> chain;
    walk(layout, [&chain](QWidget* widget) {
        if (QWidget* proxy = widget->focusProxy()) {
            chain << proxy;
            return true;
        }
        // TabFocus is a bit test, so StrongFocus and WheelFocus match too, while ClickFocus does
        // not.
        if (widget->focusPolicy() & Qt::TabFocus) {
            chain << widget;
            return true;
        }
        return false; // a container: look inside
    });
    return chain;
}

QList<FormField*> formFieldsOf(const QLayout* layout)
{
    QList<FormField*> fields;
    walk(layout, [&fields](QWidget* widget) {
        if (auto* field = qobject_cast<FormField*>(widget)) {
            fields << field;
            return true;
        }
        return false;
    });
    return fields;
}

void setTabChain(const QList<QWidget*>& chain)
{
    // For a, b, c this links a to b, then b to c; an empty or one-widget chain links nothing.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace tallimor
