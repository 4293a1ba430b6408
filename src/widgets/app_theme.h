#pragma once
#include "widgets/theme.h"

#include <QObject>
#include <QTemporaryDir>

class QApplication;

namespace tallimor {

// The theme in force for the whole application. Widgets that paint with scheme colours read
// it here and listen to `changed` to repaint when the system switches light and dark.
class AppTheme : public QObject {
    Q_OBJECT
public:
    static AppTheme& instance();

    // Until a theme is applied, the light one.
    const TallimorTheme& current() const { return m_theme; }

    // Fusion style, the theme's palette and style sheet, and Roboto as UI font when installed.
    void apply(QApplication& app, Brightness brightness);
    // Applies the theme matching the platform's palette now and again whenever the platform
    // theme changes.
    void followSystem(QApplication& app);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppTheme();
    static Brightness platformBrightness();

    TallimorTheme m_theme;
    QTemporaryDir m_imageFolder; // arrow images the style sheet refers to
    bool m_following = false;
};

// Shorthands for widgets.
inline const ColorScheme& scheme() { return AppTheme::instance().current().scheme; }
inline const TallimorTheme& appTheme() { return AppTheme::instance().current(); }

} // namespace tallimor
