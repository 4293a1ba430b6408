#pragma once
#include "data/app_database.h"
#include "features/kit/form_page.h"
#include "providers/plain_provider.h"
#include "providers/when_finished.h"
#include "registry/provider_container.h"

#include <QFuture>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace tallimor {

class BusyButton;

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
class EditorScreen : public FormPage {
    Q_OBJECT
public:
    EditorScreen(ProviderContainer& container, const QString& title, const QString& saveLabel,
                 QWidget* parent = nullptr);

    BusyButton* saveButton() const;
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

    // An editor's "new, or load by id": without an id the form shows as it is; with one,
    // `repository`'s byId reads the record first and `show` gets it (none when it is gone
    // by now), as load() does.
    template <typename Record, typename Repository>
    void newOrLoad(const std::optional<QString>& id, const RepositoryProvider<Repository>& repository,
                   std::function<void(const std::optional<Record>&)> show)
    {
        if (!id) {
            showForm();
            return;
        }
        load<std::optional<Record>>(
            [database = &container().appDatabase(), &repository, id = *id] {
                return database->run([held = repository.get(), id](AppDatabase&) { return held->byId(id); });
            },
            std::move(show));
    }

    // After the screen's own checks have set their errors: focuses the first field of the
    // form showing one and scrolls to it. True when no field shows an error.
    bool passesChecks();
    // Writes with `write` on the runner, then the form counts as saved and the page goes
    // back.
    void saveWith(const std::function<QFuture<void>()>& write);
    // Saves `record` with `repository`: an editor opened on an existing record updates it
    // (`editing`), a new one creates it.
    template <typename Record, typename Repository>
    void saveRecord(const RepositoryProvider<Repository>& repository, const Record& record, bool editing)
    {
        saveWith([database = &container().appDatabase(), held = repository.get(), record, editing] {
            return database->run([held, record, editing](AppDatabase&) {
                if (editing)
                    held->update(record);
                else
                    held->create(record);
            });
        });
    }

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

    QVBoxLayout* m_form;
    QPushButton* m_saveAction;
    std::function<void()> m_reload;
    bool m_ready = false;
    bool m_focusPending = false;
};

} // namespace tallimor
