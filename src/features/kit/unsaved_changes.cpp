/*
 * Compares a form with a remembered snapshot of itself and asks before unsaved input is dropped.
 * state() flattens the fields, the switches and the optional extra text into one string;
 * markSaved() stores it, and hasChanges() builds it afresh each time to compare. requestLeave()
 * acts on that comparison, running its callback at once or handing it to a dialog.
 */
#include "features/kit/unsaved_changes.h"

#include "widgets/app_dialog.h"
#include "widgets/date_field.h"
#include "widgets/form_field.h"
#include "widgets/plain_label.h"
#include "widgets/switch_row.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace tallimor {

UnsavedChanges::UnsavedChanges(QWidget* form, std::function<QString()> more)
    : QObject(form), m_form(form), m_more(std::move(more))
{
    // Anything filled in after this point counts as a change until markSaved() is called again.
    // `m_more` runs here too, so what it reads must already be usable.
    markSaved();
}

void UnsavedChanges::markSaved() { m_saved = state(); }

bool UnsavedChanges::hasChanges() const { return state() != m_saved; }

QString UnsavedChanges::state() const
{
    QStringList values;
    for (const FormField* field : m_form->findChildren<FormField*>()) {
        if (const auto* date = qobject_cast<const DateField*>(field))
            values << (date->value() ? date->value()->toString(Qt::ISODate) : QString());
        else
            values << field->text();
    }
    // A switch is part of what the form says, too.
    for (const SwitchRow* row : m_form->findChildren<SwitchRow*>())
        values << (row->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    if (m_more)
        values << m_more();
    // The separator keeps neighbouring values apart: "ab", "c" and "a", "bc" would otherwise join
    // to the same string.
    return values.join(QChar(0x1f));
}

void UnsavedChanges::requestLeave(std::function<void()> leave)
{
    if (!hasChanges()) {
        leave();
        return;
    }
    // While a dialog is up, the `leave` of a further request is dropped; the first one stays in
    // force.
    if (m_dialog)
        return; // already asking
    auto* message = makeLabel(QStringLiteral("What you changed on this form has not been saved."));
    message->setWordWrap(true);
    message->setFont(textFont(TextRole::BodyMedium));
    m_dialog = new AppDialog(m_form, QStringLiteral("Discard changes?"), message);
    m_dialog->setObjectName(QStringLiteral("discardChangesDialog"));
    m_dialog->addAnswerButton(QStringLiteral("Keep editing"), ButtonKind::Text, false)
        ->setObjectName(QStringLiteral("keepEditing"));
    m_dialog->addAnswerButton(QStringLiteral("Discard"), ButtonKind::Destructive, true)
        ->setObjectName(QStringLiteral("discardChanges"));
    // An invalid or false answer leaves the form as it is.
    m_dialog->setOnClosed([leave = std::move(leave)](const QVariant& answer) {
        if (answer.isValid() && answer.toBool())
            leave();
    });
    m_dialog->open();
}

} // namespace tallimor
