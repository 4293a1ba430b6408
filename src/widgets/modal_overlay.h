#pragma once
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace tallimor {

// The surface a dialog or sheet draws its content on (the style sheet gives it its colour
// and corners). Clicks on it never reach the scrim behind.
class OverlayPanel : public QWidget {
    Q_OBJECT
public:
    explicit OverlayPanel(QWidget* parent = nullptr);
};

// A modal layer over the whole window of its context widget: a scrim, a panel, keyboard
// focus kept inside and the window's shortcuts held back while it is open. It answers once,
// through a callback, and deletes itself; nothing waits in a nested event loop. A click on
// the scrim or Escape dismisses it with no answer (an invalid QVariant).
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    using Answer = std::function<void(const QVariant&)>;

    OverlayPanel* panel() const { return m_panel; }
    void setOnClosed(Answer onClosed) { m_onClosed = std::move(onClosed); }

    // The control that takes the focus when the overlay opens (the day grid of a date
    // picker); without one, the overlay itself.
    void setInitialFocus(QWidget* widget) { m_initialFocus = widget; }
    // Shows the overlay over its window and moves the focus into it. Once it closes, the
    // focus goes back to the control that had it.
    void open();
    // Closes with `answer`; later calls do nothing.
    void finish(const QVariant& answer);
    void dismiss() { finish(QVariant()); }
    bool isFinished() const { return m_finished; }

    // The overlay `widget` is shown in, if any.
    static ModalOverlay* enclosing(const QWidget* widget);

Q_SIGNALS:
    void closed(const QVariant& answer);

protected:
    explicit ModalOverlay(QWidget* context);
    // Where the panel goes inside the overlay's rectangle.
    virtual QRect panelGeometry(const QRect& area) const = 0;
    void relayout();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isTopmost() const;
    void keepFocusInside(QWidget* now);

    OverlayPanel* m_panel;
    Answer m_onClosed;
    QPointer<QWidget> m_focusBefore;
    QPointer<QWidget> m_initialFocus;
    bool m_finished = false;
};

} // namespace tallimor
