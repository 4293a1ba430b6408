#include "widgets/app_theme.h"

#include "widgets/enter_key.h"
#include "widgets/focus_ring.h"
#include "widgets/input_arrows.h"
#include "widgets/reading_order.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>
#include <QWidget>

namespace tallimor {

AppTheme& AppTheme::instance()
{
    static AppTheme* const theme = new AppTheme; // lives for the whole run
    return *theme;
}

AppTheme::AppTheme()
    : m_theme(buildTallimorTheme(Brightness::Light))
{
    // The theme object lives for the whole run and is never destroyed, so its folder of
    // arrow images would outlive the process. It goes with the application object (after
    // it, nothing paints any more).
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QObject::destroyed, this, [this] { m_imageFolder.remove(); });
}

void AppTheme::apply(QApplication& app, Brightness brightness)
{
    m_theme = buildTallimorTheme(brightness);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains(QStringLiteral("Roboto")))
        font.setFamily(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    QApplication::setPalette(m_theme.palette);
    app.setStyleSheet(m_theme.styleSheet + inputArrowRules(m_theme.scheme, m_imageFolder));
    // The keyboard's part of the kit comes with its look: Tab, Enter and the focus ring.
    installReadingOrder(app);
    installEnterKeys(app);
    installFocusRing(app);
    Q_EMIT changed();
}

Brightness AppTheme::platformBrightness()
{
    // An application palette hides the platform's; a default-constructed one sets no role,
    // so for that moment the palette read is the platform's own.
    const QPalette applied = QApplication::palette();
    QApplication::setPalette(QPalette());
    const Brightness brightness = brightnessOfPalette(QApplication::palette());
    QApplication::setPalette(applied);
    return brightness;
}

void AppTheme::followSystem(QApplication& app)
{
    if (!m_following) {
        m_following = true;
        app.installEventFilter(this);
    }
    apply(app, platformBrightness());
}

bool AppTheme::eventFilter(QObject* watched, QEvent* event)
{
    // Every window hears of a platform theme change; the application object reacts once.
    if (event->type() == QEvent::ThemeChange && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        const Brightness wanted = platformBrightness();
        if (wanted != m_theme.brightness)
            apply(*app, wanted);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tallimor
