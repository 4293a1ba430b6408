#include "widgets/theme_binding.h"

#include "widgets/app_theme.h"

#include <QWidget>

namespace tallimor {

void bindToTheme(QObject* owner, std::function<void()> restyle)
{
    restyle();
    QObject::connect(&AppTheme::instance(), &AppTheme::changed, owner, std::move(restyle));
}

void setForeground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace tallimor
