#pragma once
#include <QString>

class QWidget;

namespace tallimor {

// The one way the program opens a web page: the system's default handler opens `url`. When
// the system answers that it could not and `context` is still shown, the current snack-bar
// message is replaced by "Could not open " and the URL. Answers whether the page was opened.
bool openExternalUrl(QWidget* context, const QString& url);

} // namespace tallimor
