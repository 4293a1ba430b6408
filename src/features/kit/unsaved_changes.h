#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace tallimor {

class AppDialog;

// Whether the owner changed a form since it was filled in or saved, and the question asked
// before such a form is left. What the form says is its fields' text, its date fields'
// days and its switches, and whatever `more` adds (the chosen customer, the lines).
class UnsavedChanges : public QObject {
    Q_OBJECT
public:
    explicit UnsavedChanges(QWidget* form, std::function<QString()> more = {});

    // The form as it is now counts as unchanged.
    void markSaved();
    bool hasChanges() const;

    // Runs `leave` at once without changes; with changes, only once the owner has chosen
    // "Discard" in the "Discard changes?" dialog.
    void requestLeave(std::function<void()> leave);

private:
    QString state() const;

    QWidget* m_form;
    std::function<QString()> m_more;
    QString m_saved;
    QPointer<AppDialog> m_dialog;
};

} // namespace tallimor
