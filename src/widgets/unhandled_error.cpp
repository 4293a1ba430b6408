/*
 * Shows an error as a snack-bar message; the exception overload first turns the error into text
 * and then takes the same route as the text one.
 */
#include "widgets/unhandled_error.h"

#include "data/error_sentence.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QWidget>

namespace tallimor {

void reportUnhandledError(QWidget* context, const QString& text)
{
    QWidget* target = QApplication::activeWindow();
    // There is no active window while another application has the focus.
    if (!target)
        target = context;
    showSnack(target, text);
}

void reportUnhandledError(QWidget* context, const std::exception_ptr& error)
{
    reportUnhandledError(context, errorText(error));
}

QString errorText(const std::exception_ptr& error) { return errorSentence(error); }

} // namespace tallimor
