#pragma once
#include "widgets/button.h"

#include <QPushButton>

namespace tallimor {

class CircularProgress;

// A submit button with a busy state: while busy it is disabled and shows a small progress
// indicator in place of its label, keeping its width.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(const QString& text, ButtonKind kind = ButtonKind::Filled, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CircularProgress* m_progress;
    QString m_label;
    bool m_busy = false;
};

} // namespace tallimor
