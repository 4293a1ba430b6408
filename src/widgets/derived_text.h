#pragma once
#include <QObject>
#include <QString>

namespace tallimor {

class FormField;

// Keeps a field in step with a value derived from the rest of the form (the deposit
// follows the lines' deposits) until the owner types into it; from then on the field keeps
// what was typed, and derived values are only remembered, until follow() is called again.
class DerivedText : public QObject {
    Q_OBJECT
public:
    explicit DerivedText(FormField* field);

    // The field shows `text` unless the owner has typed into it.
    void setDerived(const QString& text);
    // Follows again from now on, showing the last derived value.
    void follow();
    bool isFollowing() const { return m_following; }

private:
    FormField* m_field;
    QString m_derived;
    bool m_following = true;
};

} // namespace tallimor
