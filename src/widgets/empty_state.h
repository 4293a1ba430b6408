#pragma once
#include <QWidget>

class QLabel;

namespace tallimor {

// Centred in the space it is given: an icon (56) in the outline colour, a medium title, an
// optional message in the outline colour and an optional action button below.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(const QString& iconName, const QString& title, const QString& message = {},
               QWidget* action = nullptr, QWidget* parent = nullptr);

    QString title() const;
    QString message() const;

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_message;
};

} // namespace tallimor
