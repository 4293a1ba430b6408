#pragma once
#include <QWidget>

namespace tallimor {

// The whole program when start-up failed: no router, no theme, nothing to retry. The user
// reads the reason and closes the window.
class StartupError : public QWidget {
    Q_OBJECT
public:
    StartupError(const QString& error, const QString& stackTrace, QWidget* parent = nullptr);
};

} // namespace tallimor
