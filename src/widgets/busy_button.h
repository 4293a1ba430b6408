#pragma once
#include "widgets/button.h"

#include <QPushButton>

namespace tallimor {

class CircularProgress;

// A submit button with a busy state: while busy it is disabled and shows a small progress
// indicator in place of its icon and label (beside the busy text, when one is set), keeping
// its width.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(const QString& text, ButtonKind kind = ButtonKind::Filled, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The label; one set while busy shows when the button comes back.
    QString label() const { return m_busy ? m_label : text(); }
    void setLabel(const QString& label);
    // Shown beside the progress indicator while busy ("Creating…"); empty by default.
    void setBusyText(const QString& text) { m_busyText = text; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeProgress();

    CircularProgress* m_progress;
    QString m_label;
    QIcon m_icon;
    QString m_busyText;
    bool m_busy = false;
};

} // namespace tallimor
