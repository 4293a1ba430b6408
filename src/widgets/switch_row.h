#pragma once
#include <QWidget>

class QLabel;

namespace tallimor {

class ToggleSwitch;

// A labelled switch: the label (and an optional line under it) on the left, the switch on
// the right; a click anywhere on the row flips it.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    explicit SwitchRow(const QString& label, const QString& subtitle = {}, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    ToggleSwitch* toggle() const { return m_switch; }
    QString label() const;

Q_SIGNALS:
    void toggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_label;
    QLabel* m_subtitle;
    ToggleSwitch* m_switch;
};

} // namespace tallimor
