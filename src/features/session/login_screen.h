#pragma once
#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;

namespace tallimor {

class AuthController;
class BusyButton;
class FieldMessage;
class FormField;

// Route "/login": e-mail and password, checked only on submit, then a sign-in through the
// session controller. While it runs the button shows its progress; a refusal is shown under
// the fields. On success the router leaves this screen by itself.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(AuthController& controller, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool isPasswordHidden() const { return m_passwordHidden; }
    // The error under the fields, or empty text when none is shown.
    QString errorText() const;

private:
    void _submit();
    bool _validate();
    void _setBusy(bool busy);
    void _setError(const QString& text);
    void _togglePasswordHidden();
    void _showPasswordState();
    void _openVendorPage(const QString& path);

    AuthController& m_controller;
    FormField* m_emailField;
    FormField* m_passwordField;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QAction* m_passwordToggle;
    FieldMessage* m_error;
    BusyButton* m_submit;
    bool m_passwordHidden = true;
    bool m_busy = false;
};

} // namespace tallimor
