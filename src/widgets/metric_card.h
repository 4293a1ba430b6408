#pragma once
#include "widgets/card.h"
#include "widgets/color_role.h"

#include <QColor>
#include <functional>

class QLabel;

namespace tallimor {

class ElidedLabel;

// A card with the icon (18) in `color` and the label in the secondary-text colour, and under
// them the value, large and bold, in `color` (the primary colour when none is given; dark
// mode shows `color` at a tone of its hue that reads on the dark card). With an
// onTap it reacts to clicks, Enter and Space; without one it is inert.
class MetricCard : public Card {
    Q_OBJECT
public:
    MetricCard(const QString& label, const QString& value, const QString& iconName,
               const QColor& color = {}, QWidget* parent = nullptr);
    // Coloured by a role, resolved in the theme in force (roleColor).
    MetricCard(const QString& label, const QString& value, const QString& iconName, ColorRole role,
               QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    void setValue(const QString& value);
    void setOnTap(std::function<void()> onTap);
    bool isTappable() const { return bool(m_onTap); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor accent() const;
    void setKeyboardFocus(bool on);

    QLabel* m_icon;
    ElidedLabel* m_label;
    ElidedLabel* m_value;
    QString m_iconName;
    QColor m_color;
    ColorRole m_role;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace tallimor
