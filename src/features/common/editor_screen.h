#pragma once
#include <QWidget>

class QVBoxLayout;

namespace tallimor {

class ActionRunner;
class AppBar;
class AsyncView;
class BusyButton;
class ProviderContainer;

// The frame of an editor page: the app bar with its "Save" text action, a scrolling form,
// and the filled save button below it. Both save controls ask for saveRequested and wait
// while the runner writes. While an existing record loads, the whole page is a progress
// indicator.
class EditorScreen : public QWidget {
    Q_OBJECT
public:
    EditorScreen(ProviderContainer& container, const QString& title, const QString& saveLabel,
                 QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    BusyButton* saveButton() const { return m_saveButton; }
    ActionRunner* runner() const { return m_runner; }
    AsyncView* body() const { return m_body; }

Q_SIGNALS:
    void saveRequested();

protected:
    ProviderContainer& container() const { return m_container; }
    // Where the fields go, top to bottom (the save button stays last).
    QVBoxLayout* form() const { return m_form; }
    void showLoading();
    void showForm();
    // Goes back to the previous page, if this one is still shown.
    void close();

private:
    ProviderContainer& m_container;
    AppBar* m_appBar;
    AsyncView* m_body;
    QVBoxLayout* m_form;
    BusyButton* m_saveButton;
    ActionRunner* m_runner;
};

} // namespace tallimor
