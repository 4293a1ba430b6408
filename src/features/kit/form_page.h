#pragma once
#include "navigation/leave_guard.h"

#include <QList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace tallimor {

class ActionRunner;
class AppBar;
class AsyncView;
class FormFooter;
class ProviderContainer;
class UnsavedChanges;

// The frame every form page is built on: the app bar, the form in a scrolling column and,
// for a page that has one, a footer fixed below it holding the wide submit button. The
// submit button presses on Ctrl+Enter and waits while the runner writes. Once the page
// watches its changes, leaving it with changes asks first (LeaveGuard).
//
// A page fills column() first and adds its footer last, so Tab reaches the footer after
// the form.
class FormPage : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    // Whether the form shows at once, or behind an AsyncView while what it edits is read.
    enum class Body { Shown, Loaded };

    FormPage(ProviderContainer& container, const QString& title, Body body, QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    ActionRunner* runner() const { return m_runner; }
    // Null for a page whose form shows at once.
    AsyncView* body() const { return m_body; }
    // Null for a page without a footer.
    FormFooter* footer() const { return m_footer; }

    // Leaves at once while the page does not watch its changes or has none.
    void requestLeave(std::function<void()> leave) override;

protected:
    ProviderContainer& container() const { return m_container; }
    QVBoxLayout* column() const { return m_column; }
    QScrollArea* scroll() const { return m_scroll; }

    // Adds the footer below the form with its submit button, labelled `label` (which the
    // form may change later), as the page's submit button.
    FormFooter* addFooter(const QString& label);
    // `button` submits the page: Ctrl+Enter presses it and it waits while the runner writes.
    void setSubmitButton(QAbstractButton* button);
    // From now on the form as it is now counts as unchanged; what it says is its fields and
    // switches, and whatever `more` adds (the chosen customer, the lines).
    UnsavedChanges* watchChanges(std::function<QString()> more = {});
    UnsavedChanges* changes() const { return m_changes; }

private:
    ProviderContainer& m_container;
    AppBar* m_appBar;
    QVBoxLayout* m_column = nullptr; // before m_scroll, which fills it in
    QScrollArea* m_scroll;
    AsyncView* m_body = nullptr;
    QVBoxLayout* m_page;
    FormFooter* m_footer = nullptr;
    ActionRunner* m_runner;
    UnsavedChanges* m_changes = nullptr;
};

// The parts a form is laid out from, without margins of their own: a column of `widgets`
// `spacing` apart (a card's fields), and two widgets side by side 12 apart, sharing the
// width by their stretches.
QWidget* formColumn(const QList<QWidget*>& widgets, int spacing = 4);
QWidget* formRow(QWidget* left, QWidget* right, int leftStretch = 1, int rightStretch = 1, Qt::Alignment align = {});

} // namespace tallimor
