#pragma once
#include "providers/async_provider.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <type_traits>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tallimor {

class ActionRunner;
class AppBar;
class AsyncView;
class KeptParts;
class ProviderContainer;

// The frame of a record's page: the app bar with its edit action, and a scrolling column
// of sections inside an AsyncView whose empty face says the record is not found.
//
// A page reads one or more provider entries and is shown once all of them are in: each is
// added with need(), then showWhenLoaded() names the builder. Until every entry holds data
// the page shows loading (so no action is offered on half the facts); the first entry that
// fails shows its error. Whenever an entry changes the page is rendered again (not when an
// entry merely starts reloading with its data kept: the page stands until the new value
// arrives), in one of two ways: startPage() gives an empty column and showPage() puts it in place of the one on
// screen where the reader had scrolled to; or startKeptPage() gives the parts of the column
// on screen, kept from the last render (see KeptParts), and showKeptPage() ends the render.
class DetailScreen : public QWidget {
    Q_OBJECT
public:
    DetailScreen(ProviderContainer& container, const QString& title, const QString& notFoundTitle,
                 QWidget* parent = nullptr);

    AsyncView* body() const { return m_body; }

    // The words of an action that asks first: the dialog's title and message, the label of
    // its confirming button ("Cancel rental", "Delete payment"), whether that button is red,
    // and whether this page closes once the action has succeeded.
    struct ConfirmedAction {
        QString title;
        QString message;
        QString confirmLabel;
        bool destructive = true;
        bool closesPage = false;
        // Said in a snack-bar message once the action has succeeded, when not empty.
        QString doneMessage = {};
    };

Q_SIGNALS:
    // The page was rendered from its entries (built, or updated in place).
    void rendered();

protected:
    ProviderContainer& container() const { return m_container; }
    ActionRunner* runner() const { return m_runner; }
    AppBar* appBar() const { return m_appBar; }

    // The pencil of the app bar, pushing `location`.
    void addEditAction(const QString& objectName, const QString& location);

    // An entry the page is built from: a provider entry, or any watchable with an
    // AsyncValue state (the session). Add every one before showWhenLoaded().
    template <typename Entry>
    void need(Entry* entry)
    {
        static_assert(std::is_base_of_v<Watchable, Entry>, "a page follows what it can watch");
        m_needs.append({entry, [entry] {
                            const auto& state = entry->state();
                            return Readiness{state.hasData() && !state.hasError(), state.isLoading(), state.error()};
                        }});
    }
    // Starts following the entries: `render` builds the page (every entry holds data then);
    // `isNotFound` (may be left out) shows the not-found face instead.
    void showWhenLoaded(std::function<void()> render, std::function<bool()> isNotFound = {});

    QVBoxLayout* startPage();
    // `controls` wait while an action of the page runs.
    void showPage(const QList<QWidget*>& controls);
    KeptParts& startKeptPage();
    void showKeptPage(const QList<QWidget*>& controls);
    // The page's red delete button ("Delete item"), at the left, as a part of `page`;
    // `onClick` runs when it is pressed.
    QPushButton* deletePart(KeptParts& page, const QString& label, const QString& objectName,
                            std::function<void()> onClick);
    // Pushes `location` when this page is shown.
    void open(const QString& location);
    // Asks with `words`; when confirmed and `allowed` (if given) agrees, runs `action`
    // through the page's runner, then closes this page if the words say so.
    void confirmAndRun(const ConfirmedAction& words, std::function<QFuture<void>()> action,
                       std::function<bool()> allowed = {});
    // Closes this page and nothing else, wherever it is (the owner may have switched
    // branch while an action ran).
    void closePage();

private:
    struct Readiness {
        bool hasData = false;
        bool loading = false;
        QString error;
    };
    struct Need {
        QPointer<Watchable> entry;
        std::function<Readiness()> readiness;
        bool reloading = false; // loading with its data kept, when last judged
    };
    void updateLoaded();

    ProviderContainer& m_container;
    AppBar* m_appBar;
    AsyncView* m_body;
    ActionRunner* m_runner;
    QScrollArea* m_pending = nullptr;
    KeptParts* m_kept = nullptr;
    QPointer<QWidget> m_focused; // during a kept page's render
    QString m_focusName;
    qsizetype m_focusIndex = -1;
    QList<Need> m_needs;
    std::function<void()> m_render;
    std::function<bool()> m_isNotFound;
    bool m_following = false;
    bool m_standing = false; // the page shows what every entry held when it was judged
};

} // namespace tallimor
