/*
 * Asks a yes-or-no question in an AppDialog and turns the dialog's answer into a bool. The two
 * shorter overloads only fill in defaults, "Cancel" for the back button and a confirm that is not
 * destructive, and end in the one that takes both labels. That one builds the message, adds the
 * buttons, sets the close handler and then opens the dialog.
 */
#include "widgets/confirm_dialog.h"

#include "widgets/app_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPushButton>

namespace tallimor {

AppDialog* confirmDialog(QWidget* context, const QString& title, const QString& message,
                         const QString& confirmLabel, bool destructive, std::function<void(bool)> onAnswer)
{
    return confirmDialog(context, title, message, QStringLiteral("Cancel"), confirmLabel, destructive,
                         std::move(onAnswer));
}

AppDialog* confirmDialog(QWidget* context, const QString& title, const QString& message, const QString& backLabel,
                         const QString& confirmLabel, bool destructive, std::function<void(bool)> onAnswer)
{
    auto* text = makeLabel(message);
    text->setObjectName(QStringLiteral("confirmDialogMessage"));
    text->setWordWrap(true);
    text->setFont(textFont(TextRole::BodyMedium));
    bindToTheme(text, [text] { setForeground(text, scheme().onSurfaceVariant); });

    auto* dialog = new AppDialog(context, title, text);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->addAnswerButton(backLabel, ButtonKind::Text, false)
        ->setObjectName(QStringLiteral("confirmDialogCancel"));
    dialog->addAnswerButton(confirmLabel, destructive ? ButtonKind::Destructive : ButtonKind::Filled, true)
        ->setObjectName(QStringLiteral("confirmDialogConfirm"));
    // The back button carries false and the confirm button true; a close with an invalid QVariant
    // counts as false too. An empty onAnswer is skipped, as calling an empty std::function throws.
    dialog->setOnClosed([onAnswer = std::move(onAnswer)](const QVariant& answer) {
        if (onAnswer)
            onAnswer(answer.isValid() && answer.toBool());
    });
    // Opened last, so that the buttons and the handler are in place before an answer can come.
    dialog->open();
    return dialog;
}

AppDialog* confirmDialog(QWidget* context, const QString& title, const QString& message,
                         const QString& confirmLabel, std::function<void(bool)> onAnswer)
{
    return confirmDialog(context, title, message, confirmLabel, false, std::move(onAnswer));
}

} // namespace tallimor
