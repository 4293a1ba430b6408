/*
 * Shows the chosen customer on a form and lets the user pick another. The choice lives in one
 * optional, and showCustomer() derives the icon, the text and the button's wording from it, so it
 * must run after each change. The choice changes in two ways: setCustomer(), called by the form,
 * and the picker opened by the button. Only the second emits customerChosen().
 */
#include "features/parts/customer_choice_card.h"

#include "core/shown_text.h"
#include "features/parts/pickers.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace tallimor {

CustomerChoiceCard::CustomerChoiceCard(ProviderContainer& container, Shows shows, QWidget* parent)
    : SectionCard(QStringLiteral("Customer"), nullptr, nullptr, parent)
    , m_container(container)
    , m_shows(shows)
    , m_icon(makeLabel())
    , m_text(makeLabel())
    , m_choose(makeButton(ButtonKind::Text, QStringLiteral("Choose")))
{
    setObjectName(QStringLiteral("customerSection"));
    m_text->setObjectName(QStringLiteral("customerText"));
    m_text->setWordWrap(true);
    m_choose->setObjectName(QStringLiteral("chooseCustomer"));
    m_icon->setObjectName(QStringLiteral("customerIcon"));
    m_icon->setFixedSize(24, 24);
    // The pixmap is drawn in a theme colour, so it is set through the binding and not just once.
    bindToTheme(m_icon, [icon = m_icon] { icon->setPixmap(icons::pixmap(QStringLiteral("person"), 24, scheme().onSurfaceVariant)); });
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    setChild(content);
    setTrailing(m_choose);
    connect(m_choose, &QPushButton::clicked, this, &CustomerChoiceCard::_choose);
    showCustomer();
}

void CustomerChoiceCard::showCustomer()
{
    m_icon->setVisible(m_customer && m_shows == Shows::NameAndContact);
    if (!m_customer) {
        // The label may still be in rich text from an earlier customer, so each branch sets the
        // format it needs.
        m_text->setTextFormat(Qt::PlainText);
        m_text->setText(QStringLiteral("No customer selected"));
        m_choose->setText(QStringLiteral("Choose"));
        return;
    }
    m_choose->setText(QStringLiteral("Change"));
    if (m_shows == Shows::Name) {
        m_text->setTextFormat(Qt::PlainText);
        setShownText(m_text, m_customer->name);
        return;
    }
    // One contact is shown: the phone number, or the email when there is no phone number. With
    // neither, the name stands alone without a line break.
    const QString contact = m_customer->phone.isEmpty() ? m_customer->email : m_customer->phone;
    m_text->setTextFormat(Qt::RichText);
    // Name and contact are escaped because the label reads this as rich text; a name such as "A
    // <b" would otherwise be taken for markup.
    m_text->setText(QStringLiteral("<b>") + shownText(m_customer->name).toHtmlEscaped() + QStringLiteral("</b>")
                    + (contact.isEmpty() ? QString() : QStringLiteral("<br>") + shownText(contact).toHtmlEscaped()));
}

void CustomerChoiceCard::setCustomer(const Customer& customer, bool fixed)
{
    m_customer = customer;
    showCustomer();
    // Nothing in this class shows the button again, so a later call with `fixed` false does not
    // bring it back.
    if (fixed)
        m_choose->hide();
}

void CustomerChoiceCard::_choose()
{
    // The answer can arrive after the card is gone, hence the guarded pointer. An empty answer
    // keeps the present choice.
    pickCustomer(this, m_container, [self = QPointer<CustomerChoiceCard>(this)](std::optional<Customer> chosen) {
        if (!self || !chosen)
            return;
        self->m_customer = std::move(chosen);
        self->showCustomer();
        // Emitted last, so that a slot reading customer() gets the new choice and the card already
        // shows it.
        Q_EMIT self->customerChosen();
    });
}

} // namespace tallimor
