/*
 * A bar with a divider along its top and one padded button below it. Everything a caller sets or
 * reads goes straight to the button, which holds the label, the busy text and the busy state, so
 * the bar keeps no copy. A click on the button comes out as submitted().
 */
#include "widgets/form_footer.h"

#include "widgets/app_theme.h"
#include "widgets/snack_bar.h"
#include "widgets/busy_button.h"
#include "widgets/divider.h"
#include "widgets/theme_binding.h"

#include <QFrame>
#include <QVBoxLayout>

namespace tallimor {

FormFooter::FormFooter(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_button(new BusyButton(label))
{
    setObjectName(QStringLiteral("formFooter"));
    keepSnacksAbove(this);
    m_button->setObjectName(QStringLiteral("submitButton"));
    // The palette's Window colour, set from the scheme below, reaches the screen only because Qt
    // is told to fill this child widget's background.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    // Without margins here the divider runs from edge to edge; the inner layout insets the button
    // alone.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeDivider());
    auto* bar = new QVBoxLayout;
    bar->setContentsMargins(16, 12, 16, 12);
    bar->addWidget(m_button);
    column->addLayout(bar);
    connect(m_button, &BusyButton::clicked, this, &FormFooter::submitted);
    bindToTheme(this, [this] {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, scheme().surface);
        setPalette(colours);
    });
}

QString FormFooter::label() const { return m_button->label(); }
void FormFooter::setLabel(const QString& label) { m_button->setLabel(label); }
void FormFooter::setBusyText(const QString& text) { m_button->setBusyText(text); }
void FormFooter::setBusy(bool busy) { m_button->setBusy(busy); }
bool FormFooter::isBusy() const { return m_button->isBusy(); }

} // namespace tallimor
