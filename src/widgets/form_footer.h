#pragma once
#include <QWidget>

namespace tallimor {

class BusyButton;

// The bar fixed under a scrolling form, holding its one wide submit button. The button's
// label may follow the form ("Create rental • USD123.00"); a label set while the button is
// busy shows when it comes back.
class FormFooter : public QWidget {
    Q_OBJECT
public:
    explicit FormFooter(const QString& label, QWidget* parent = nullptr);

    BusyButton* button() const { return m_button; }
    QString label() const;
    void setLabel(const QString& label);
    // See BusyButton::setBusyText.
    void setBusyText(const QString& text);
    void setBusy(bool busy);
    bool isBusy() const;

Q_SIGNALS:
    void submitted();

private:
    BusyButton* m_button;
};

} // namespace tallimor
