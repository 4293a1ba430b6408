#pragma once
#include "navigation/leave_guard.h"
#include "providers/when_finished.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tallimor {

class ActionRunner;
class AppBar;
class AppDialog;
class AsyncView;
class BusyButton;
class FormFooter;
class ProviderContainer;
class UnsavedChanges;

// The frame of an editor page: the app bar with its "Save" text action, a scrolling form,
// and the filled save button in a footer fixed below it. Both save controls ask for
// saveRequested and wait while the runner writes.
//
// An existing record is read with load(): while it loads the whole page is a progress
// indicator; a failed read shows why with "Retry" and offers no Save, so a form of initial
// values never overwrites the record. Once the form shows, the focus starts in its first
// field, Tab follows its order and reaches the save button last, and drop-downs and spin
// boxes take the wheel only with the focus; Ctrl+Enter saves. Leaving with changes asks
// first (LeaveGuard).
class EditorScreen : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    EditorScreen(ProviderContainer& container, const QString& title, const QString& saveLabel,
                 QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    BusyButton* saveButton() const;
    FormFooter* footer() const { return m_footer; }
    ActionRunner* runner() const { return m_runner; }
    AsyncView* body() const { return m_body; }
    // Whether the form shows (loaded, or new) and may be saved.
    bool isFormReady() const { return m_ready; }
    // Whether the form differs from what it showed when ready or last saved: its fields'
    // text and its switches.
    bool hasChanges() const;

    // Runs `leave` at once without changes; with changes, only once the owner has chosen
    // "Discard" in the "Discard changes?" dialog.
    void requestLeave(std::function<void()> leave) override;

Q_SIGNALS:
    // Save was pressed on a ready form.
    void saveRequested();

protected:
    ProviderContainer& container() const { return m_container; }
    // Where the fields go, top to bottom; their layout order is the Tab order.
    QVBoxLayout* form() const { return m_form; }

    // Reads the record to edit with `read` (e.g. a repository's byId on the database
    // thread) and hands the answer to `show`, which fills the fields; then the form shows.
    // A failure shows its text with "Retry", which reads again.
    template <typename T>
    void load(std::function<QFuture<T>()> read, std::function<void(const T&)> show)
    {
        m_reload = [this, read = std::move(read), show = std::move(show)] {
            showLoading();
            QFuture<T> future;
            try {
                future = read();
            } catch (...) {
                showLoadFailure(std::current_exception());
                return;
            }
            whenFinished(future, this, [this, show](QFuture<T> done) {
                try {
                    show(done.result());
                } catch (...) {
                    showLoadFailure(std::current_exception());
                    return;
                }
                showForm();
            });
        };
        m_reload();
    }

    // After the screen's own checks have set their errors: focuses the first field of the
    // form showing one and scrolls to it. True when no field shows an error.
    bool passesChecks();
    // Writes with `write` on the runner, then the form counts as saved and the page goes
    // back.
    void saveWith(const std::function<QFuture<void>()>& write);

    void showLoading();
    // Shows the form as it is now: the state later changes are measured from. A new
    // record's editor calls it once its fields are in place.
    void showForm();
    // Goes back to the previous page, if this one is still shown.
    void close();

    void showEvent(QShowEvent* event) override;

private:
    void showLoadFailure(const std::exception_ptr& error);
    void setSaveOffered(bool offered);
    void focusFirstField();

    ProviderContainer& m_container;
    AppBar* m_appBar;
    QScrollArea* m_scroll;
    AsyncView* m_body;
    QVBoxLayout* m_form;
    FormFooter* m_footer;
    QPushButton* m_saveAction;
    ActionRunner* m_runner;
    std::function<void()> m_reload;
    UnsavedChanges* m_changes;
    bool m_ready = false;
    bool m_focusPending = false;
};

} // namespace tallimor
