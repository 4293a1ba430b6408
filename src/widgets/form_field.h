#pragma once
#include <QLabel>
#include <QString>
#include <QWidget>

class QComboBox;
class QLayout;
class QLineEdit;
class QPlainTextEdit;

namespace tallimor {

// The line under a form input: its error when it has one, else its helper text, else
// nothing. It is always at least one line high, so a form does not move when a message
// comes or goes; a message too long for one line wraps and takes what it needs. Errors are
// drawn in the scheme's error colour, helper text in onSurfaceVariant. A form uses one of
// its own for a message that belongs to no single field.
class FieldMessage : public QLabel {
    Q_OBJECT
public:
    explicit FieldMessage(QWidget* parent = nullptr);

    QString helperText() const { return m_helper; }
    void setHelperText(const QString& text);
    // The error, or empty text when there is none.
    QString error() const { return m_error; }
    void setError(const QString& text);
    bool isShowingError() const { return !m_error.isEmpty(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void reserveOneLine();

    QString m_helper;
    QString m_error;
};

// One field of a form, label to message: an optional label above, the input, and the
// message line under it (see FieldMessage). The input is a line edit unless the field is
// made with multiLine(), dropDown() or an editor of the caller's (a spin box, a date edit,
// …), which the field then owns.
//
// setError() draws the message and the input's border in the error colour; the first edit
// by the user clears both (typing, pasting or choosing; typing only in a spin box or date
// edit; never setText()). An input of another kind keeps its error until the form clears
// it. Validation stays with the form: it decides when to check and calls setError() with
// what it found.
class FormField : public QWidget {
    Q_OBJECT
public:
    explicit FormField(const QString& label = QString(), QWidget* parent = nullptr);
    FormField(const QString& label, QWidget* input, QWidget* parent = nullptr);
    // A plain-text box showing `visibleLines` lines before it scrolls.
    static FormField* multiLine(const QString& label, int visibleLines, QWidget* parent = nullptr);
    // A drop-down of fixed choices, the first one chosen.
    static FormField* dropDown(const QString& label, const QStringList& choices, QWidget* parent = nullptr);

    QWidget* input() const { return m_input; }
    // The input as what it is, or null when it is something else.
    QLineEdit* lineEdit() const;
    QPlainTextEdit* plainTextEdit() const;
    QComboBox* comboBox() const;
    QLabel* labelWidget() const { return m_label; }
    FieldMessage* message() const { return m_message; }

    QString label() const;
    void setLabel(const QString& label);
    // What the input holds, untrimmed: the text, or the chosen entry of a drop-down.
    QString text() const;
    void setText(const QString& text);
    // The most characters the input takes: a line edit stops there, and a longer text given
    // to a plain-text box (one on file from before the bounds) is cut one past it, with an
    // ellipsis, so that the box stays quick and the form's length check still speaks.
    void setMaxLength(int length);
    // Text shown inside a line edit before what is typed, e.g. "$ " for an amount.
    QString prefix() const;
    void setPrefix(const QString& prefix);
    QString helperText() const;
    void setHelperText(const QString& text);

    QString error() const;
    bool hasError() const { return !error().isEmpty(); }
    // Empty text clears the error.
    void setError(const QString& error);
    void clearError() { setError(QString()); }
    // For a field that must be filled: sets or clears `message` as requiredError() finds.
    // True when the field passes.
    bool checkRequired(const QString& message = QStringLiteral("Required"));

Q_SIGNALS:
    // The user changed the input; any error has been cleared by then.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // For fields whose input is edited by other means than typing (a date button's picker):
    // clears the error and emits edited().
    void userEdited();

private:
    void watchEdits();
    void placePrefix();

    QLabel* m_label;
    QWidget* m_input;
    QLabel* m_prefix = nullptr; // inside the line edit, made on first setPrefix()
    FieldMessage* m_message;
    bool m_settingText = false;
    int m_maxLength = -1;
};

// Focuses the first field of `fields` that shows an error and scrolls the enclosing scroll
// area to it. False when no field shows one.
bool focusFirstError(const QList<FormField*>& fields);

// A drop-down whose open list shows every choice, at least as wide as the longest.
void fitDropDown(QComboBox* box);

// The check of a field that must be filled: `message` when `text` is empty or only
// whitespace, else empty text (no error). Forms pass the result to FormField::setError.
QString requiredError(const QString& text, const QString& message = QStringLiteral("Required"));

} // namespace tallimor
