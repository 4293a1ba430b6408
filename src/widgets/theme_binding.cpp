#include "widgets/theme_binding.h"

#include "widgets/app_theme.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace tallimor {
namespace {

// The style sheet style remembers the palette a widget had when it was first polished and
// puts it back each time the widget is polished again: when it moves under another parent
// (a screen placed in the router's page stack), or when the application's style sheet
// changes. A colour set with setPalette after that first polish would fall back to the
// body colour. This keeps the colour a widget was given and sets it again after every
// re-polish, which the widget hears of as a StyleChange.
class ForegroundKeeper : public QObject {
public:
    explicit ForegroundKeeper(QWidget* widget) : QObject(widget), m_widget(widget)
    {
        setObjectName(kName);
        widget->installEventFilter(this);
    }

    static ForegroundKeeper* of(QWidget* widget)
    {
        // Found by name: without a meta-object of its own, a lookup by type would take any
        // child object, such as the text control of a selectable label.
        if (auto* keeper = widget->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
            return static_cast<ForegroundKeeper*>(keeper);
        return new ForegroundKeeper(widget);
    }

    void keep(const QColor& color)
    {
        m_color = color;
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::StyleChange)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    static inline const QString kName = QStringLiteral("tallimorForegroundKeeper");

    void apply()
    {
        if (!m_widget)
            return;
        QPalette palette = m_widget->palette();
        if (palette.color(QPalette::WindowText) == m_color && palette.color(QPalette::Text) == m_color
            && palette.isBrushSet(QPalette::Current, QPalette::WindowText))
            return;
        palette.setColor(QPalette::WindowText, m_color);
        palette.setColor(QPalette::Text, m_color);
        m_widget->setPalette(palette);
    }

    QPointer<QWidget> m_widget;
    QColor m_color;
};

} // namespace

void bindToTheme(QObject* owner, std::function<void()> restyle)
{
    restyle();
    QObject::connect(&AppTheme::instance(), &AppTheme::changed, owner, std::move(restyle));
}

void setForeground(QWidget* widget, const QColor& color)
{
    ForegroundKeeper::of(widget)->keep(color);
}

} // namespace tallimor
