#pragma once
#include <QWidget>

namespace tallimor {

class AppBar;

// Stands in for a screen that is not built yet: an app bar with the route's title over an
// empty page.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& title, QWidget* parent = nullptr);

    QString title() const;

private:
    AppBar* m_appBar;
};

} // namespace tallimor
