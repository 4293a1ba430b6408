/*
 * Builds a centred, scrollable sign-in form and runs one sign-in at a time. A click on the button
 * or Enter in the password field leads to _submit, which checks both fields, marks the screen busy
 * and hands the credentials to the controller. When the future finishes, a failure is written
 * under the fields and the busy state ends; nothing here navigates on success. The password's
 * visibility is kept apart from this in m_passwordHidden, and both the toggle and the theme
 * binding redraw it from there.
 */
#include "features/session/login_screen.h"

#include "auth/auth_controller.h"
#include "core/vendor_site.h"
#include "providers/finished_future.h"
#include "widgets/app_theme.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/external_link.h"
#include "widgets/form_field.h"
#include "widgets/icons.h"
#include "widgets/logo.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"
#include "widgets/unhandled_error.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallimor {
namespace {

constexpr int kMaxWidth = 420;
constexpr int kLogoSize = 76;

// The text wraps, so a narrow window makes the label taller instead of forcing the form wider.
// Callers may pass a null parent as long as they put the label into a layout, which then gives it
// one.
QLabel* roleLabel(const QString& text, TextRole role, const QString& objectName, QWidget* parent)
{
    auto* label = makeLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(textFont(role));
    label->setWordWrap(true);
    return label;
}

} // namespace

// m_email, m_password and m_passwordToggle are taken from members set up before them. Members are
// initialised in the order the class declares them, so the two form fields must stay declared
// ahead of their line edits, and m_password ahead of the toggle.
LoginScreen::LoginScreen(AuthController& controller, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_emailField(new FormField(QStringLiteral("Email"))),
      m_passwordField(new FormField(QStringLiteral("Password"))),
      m_email(m_emailField->lineEdit()),
      m_password(m_passwordField->lineEdit()),
      m_passwordToggle(new QAction(m_password)),
      m_error(new FieldMessage),
      m_submit(new BusyButton(QStringLiteral("Sign in")))
{
    setObjectName(QStringLiteral("loginScreen"));

    auto* logo = new RoundedImage(Logo::source(), kLogoSize, kLogoSize / 4.0);
    logo->setObjectName(QStringLiteral("loginLogo"));
    auto* heading = roleLabel(QStringLiteral("Sign in to Tallimor"), TextRole::HeadlineSmall, QStringLiteral("loginHeading"), nullptr);
    auto* tagline = roleLabel(QStringLiteral("Rent it. Sell it. Track it."), TextRole::BodyMedium, QStringLiteral("loginTagline"), nullptr);
    heading->setAlignment(Qt::AlignHCenter);
    tagline->setAlignment(Qt::AlignHCenter);

    m_emailField->setObjectName(QStringLiteral("loginEmail"));
    m_emailField->labelWidget()->setObjectName(QStringLiteral("loginEmailLabel"));
    m_emailField->message()->setObjectName(QStringLiteral("loginEmailError"));
    m_email->setObjectName(QStringLiteral("loginEmailField"));
    // These are hints to an input method such as an on-screen keyboard; they do not check what is
    // typed.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    // Added with an empty icon, because the picture depends on the colour scheme; the theme
    // binding at the end of the constructor fills it in. The lock icon works the same way.
    auto* mailIcon = m_email->addAction(QIcon(), QLineEdit::LeadingPosition);

    m_passwordField->setObjectName(QStringLiteral("loginPassword"));
    m_passwordField->labelWidget()->setObjectName(QStringLiteral("loginPasswordLabel"));
    m_passwordField->message()->setObjectName(QStringLiteral("loginPasswordError"));
    m_password->setObjectName(QStringLiteral("loginPasswordField"));
    // Agrees with m_passwordHidden, which starts as true; from then on _showPasswordState sets the
    // echo mode.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    auto* lockIcon = m_password->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_passwordToggle->setObjectName(QStringLiteral("loginPasswordToggle"));
    m_password->addAction(m_passwordToggle, QLineEdit::TrailingPosition);

    // The refusal of a sign-in: a line of its own that is always there, like the fields'.
    m_error->setObjectName(QStringLiteral("loginError"));
    m_error->setFont(textFont(TextRole::BodyMedium));
    m_error->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_submit->setObjectName(QStringLiteral("loginSubmitButton"));

    auto* createAccount = makeButton(ButtonKind::Text, QStringLiteral("Create account"));
    createAccount->setObjectName(QStringLiteral("loginCreateAccountButton"));
    auto* forgotPassword = makeButton(ButtonKind::Text, QStringLiteral("Forgot password?"));
    forgotPassword->setObjectName(QStringLiteral("loginForgotPasswordButton"));
    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 0, 0, 0);
    links->addWidget(createAccount);
    links->addStretch();
    links->addWidget(forgotPassword);
    auto* note = roleLabel(QStringLiteral("Tallimor accounts are created and managed on the Tallimor website."),
                           TextRole::BodySmall, QStringLiteral("loginNote"), nullptr);
    note->setAlignment(Qt::AlignHCenter);

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("loginForm"));
    form->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(heading);
    column->addSpacing(6);
    column->addWidget(tagline);
    column->addSpacing(28);
    column->addWidget(m_emailField);
    column->addSpacing(8);
    column->addWidget(m_passwordField);
    column->addSpacing(8);
    column->addWidget(m_error);
    column->addSpacing(8);
    column->addWidget(m_submit);
    column->addSpacing(12);
    column->addLayout(links);
    column->addSpacing(4);
    column->addWidget(note);

    // Centred both ways while there is room; scrolls when the window is too short.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("loginContent"));
    // The form takes the width first (up to its maximum); the margins share what is left.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The large stretch makes the maximum width, not the margins, decide the form's size. In a row
    // 752 wide the form's share would be about 750, so it stops at 420 and the two stretches split
    // the other 332 into 166 each. In a row 300 wide it gets nearly everything.
    row->addWidget(form, 1000);
    row->addStretch(1);
    auto* centred = new QVBoxLayout(content);
    centred->setContentsMargins(24, 24, 24, 24);
    centred->addStretch();
    centred->addLayout(row);
    centred->addStretch();
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("loginScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content grow with the viewport. Without it the content would stay at its own size
    // and the stretches around the form would have no room to centre it in.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);

    // Signed out by the service, not by the owner: the screen says so until the next try.
    _setError(m_controller.signedOutReason());

    // Enter in the e-mail field moves on instead of submitting. The tab reason makes the line edit
    // select what it already holds, so typing replaces an old password.
    connect(m_email, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::_submit);
    connect(m_submit, &QPushButton::clicked, this, &LoginScreen::_submit);
    connect(m_passwordToggle, &QAction::triggered, this, &LoginScreen::_togglePasswordHidden);
    connect(createAccount, &QPushButton::clicked, this, [this] { _openVendorPage(QStringLiteral("/signup/")); });
    connect(forgotPassword, &QPushButton::clicked, this, [this] { _openVendorPage(QStringLiteral("/forgot-password/")); });

    // The callback is used after the constructor has returned, so it copies the local pointers to
    // the labels and icon actions instead of referring to the locals. Those objects belong to this
    // screen's widget tree.
    bindToTheme(this, [=, this] {
        const ColorScheme& colors = scheme();
        mailIcon->setIcon(icons::icon(QStringLiteral("mail_outline"), colors.onSurfaceVariant, 20));
        lockIcon->setIcon(icons::icon(QStringLiteral("lock_outline"), colors.onSurfaceVariant, 20));
        _showPasswordState();
        setForeground(heading, colors.onSurface);
        setForeground(tagline, colors.onSurfaceVariant);
        setForeground(note, colors.onSurfaceVariant);
    });
}

// Read back from the message widget, so it also returns the signed-out reason shown at the start,
// until a submit clears it.
QString LoginScreen::errorText() const
{
    return m_error->error();
}

void LoginScreen::_submit()
{
    // The busy check is needed beside the button's own state, since Enter in the password field
    // gets here without the button. When validation fails, the screen returns before the line
    // under the fields is cleared, so an earlier refusal stays visible.
    if (m_busy || !_validate())
        return;
    // Set before the sign-in starts, so that the callback's reset is the last word however soon
    // the future finishes.
    _setBusy(true);
    _setError(QString());
    // Only the e-mail is trimmed: " a@b " is sent as "a@b", while a password with a space at its
    // end keeps it.
    whenFinished(m_controller.signIn(m_email->text().trimmed(), m_password->text()), this, [this](QFuture<void> done) {
        try {
            // Rethrows what the sign-in failed with; without an exception the line under the
            // fields stays empty.
            takeValue(done);
        } catch (...) {
            // The namespace is needed: inside the class, plain errorText finds the member without
            // parameters first and hides the function that turns an exception into text.
            _setError(tallimor::errorText(std::current_exception()));
        }
        // Reached after success and failure alike, so the form can be submitted again in both
        // cases.
        _setBusy(false);
    });
}

bool LoginScreen::_validate()
{
    // The result is kept in a variable so that both fields are checked on each submit. Calling
    // this inside the final && could skip a check, and with both fields empty the user would see
    // one message at a time.
    const bool emailGiven = m_emailField->checkRequired(QStringLiteral("Enter your email"));
    // Spaces count as a password: it is sent exactly as typed.
    m_passwordField->setError(m_password->text().isEmpty() ? QStringLiteral("Enter your password") : QString());
    return emailGiven && !m_passwordField->hasError();
}

void LoginScreen::_setBusy(bool busy)
{
    // The flag guards _submit and the button shows the progress; change them only together,
    // through here.
    m_busy = busy;
    m_submit->setBusy(busy);
}

void LoginScreen::_setError(const QString& text)
{
    m_error->setError(text);
}

void LoginScreen::_togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    _showPasswordState();
}

// Draws the current state without changing it, so a theme change can call it at any time. From the
// initial true, the first toggle gives readable text, the "visibility_off" icon and the tip "Hide
// password".
void LoginScreen::_showPasswordState()
{
    m_password->setEchoMode(m_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    // The open eye offers to show the password; the crossed-out one to hide it again.
    const QString icon = m_passwordHidden ? QStringLiteral("visibility") : QStringLiteral("visibility_off");
    m_passwordToggle->setIcon(icons::icon(icon, scheme().onSurfaceVariant, 20));
    m_passwordToggle->setToolTip(m_passwordHidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
}

void LoginScreen::_openVendorPage(const QString& path)
{
    openExternalUrl(this, vendorPageUrl(path));
}

} // namespace tallimor
