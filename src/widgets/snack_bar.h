#pragma once
#include <QWidget>

class QLabel;
class QTimer;

namespace tallimor {

// Shows `text` as a snack-bar message at the bottom of the window of `anyWidgetInWindow`,
// after hiding the message shown there (if any). Nothing waits for it.
// Marks a bar fixed to the window's foot (the bottom navigation, a form's bottom button):
// snack-bar messages stand above it rather than over it.
void keepSnacksAbove(QWidget* bar);

void showSnack(QWidget* anyWidgetInWindow, const QString& text);
// Hides the window's current message at once.
void hideCurrentSnack(QWidget* anyWidgetInWindow);

// The one snack bar of a top-level window, created on first use and floating above its
// content, centred at the bottom.
class SnackBarHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 4000;

    // The host of the window of `anyWidgetInWindow`; null when that widget is null.
    static SnackBarHost* of(QWidget* anyWidgetInWindow);

    void showMessage(const QString& text, int durationMs = kDefaultDurationMs);
    void hideMessage();
    // The message on screen, or empty text when none is.
    QString currentText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBarHost(QWidget* window);
    void place();

    QLabel* m_text;
    QTimer* m_timer;
};

} // namespace tallimor
