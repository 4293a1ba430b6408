/*
 * Turns an update into a modal question: the message text becomes the body of a dialog with two
 * answer buttons, and whatever the dialog closes with is reduced to one bool for the caller's
 * callback.
 */
#include "widgets/update_dialog.h"

#include "config.h"
#include "core/update_check.h"
#include "widgets/app_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QPushButton>

namespace tallimor {

QString updateDialogMessage(const AppUpdate& update)
{
    QString message = QStringLiteral("You're on ") + QString::fromUtf8(config::kAppVersion) + QStringLiteral(". Tallimor ")
                      + update.version + QStringLiteral(" is available.");
    // Notes that are present but empty still add the two line breaks.
    if (update.notes)
        message += QStringLiteral("\n\n") + *update.notes;
    return message;
}

AppDialog* showUpdateDialog(QWidget* context, const AppUpdate& update, std::function<void(bool)> onAnswer)
{
    auto* text = makeLabel(updateDialogMessage(update));
    text->setObjectName(QStringLiteral("updateDialogMessage"));
    text->setWordWrap(true);
    // Plain text also keeps the line breaks before the notes, which rich text would collapse into
    // a space.
    text->setTextFormat(Qt::PlainText); // the notes come from the network
    text->setFont(textFont(TextRole::BodyMedium));
    bindToTheme(text, [text] { setForeground(text, scheme().onSurfaceVariant); });

    auto* dialog = new AppDialog(context, QStringLiteral("Update available"), text);
    dialog->setObjectName(QStringLiteral("updateDialog"));
    dialog->addAnswerButton(QStringLiteral("Later"), ButtonKind::Text, false)->setObjectName(QStringLiteral("updateDialogLater"));
    dialog->addAnswerButton(QStringLiteral("Update now"), ButtonKind::Filled, true)
        ->setObjectName(QStringLiteral("updateDialogUpdateNow"));
    // Set before open(), so the callback is in place before an answer can come. An invalid answer
    // counts as false, and an empty `onAnswer` is skipped because calling it would throw.
    dialog->setOnClosed([onAnswer = std::move(onAnswer)](const QVariant& answer) {
        if (onAnswer)
            onAnswer(answer.isValid() && answer.toBool());
    });
    dialog->open();
    return dialog;
}

} // namespace tallimor
