/*
 * Builds the signed-in user's page and ties it to the auth controller. The constructor takes the
 * last-run note, registers the controller with need(), hands render() to showWhenLoaded() and then
 * starts a refresh. render() builds the whole column from the current user, from the header down
 * to sign-out and the version. Pulling down starts the same refresh again through _refresh(),
 * while _signOut() asks first and leaves the session change to the controller.
 */
#include "features/account/account_screen.h"

#include "auth/auth_controller.h"
#include "config.h"
#include "core/run_marker.h"
#include "core/vendor_site.h"
#include "features/account/account_info_card.h"
#include "features/account/backup_card.h"
#include "features/account/last_run_note.h"
#include "features/kit/async_view.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_theme.h"
#include "widgets/avatar.h"
#include "widgets/button.h"
#include "widgets/empty_state.h"
#include "widgets/external_link.h"
#include "widgets/history_row.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/section_card.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// The text column has stretch 1 and the avatar none, so a long name or address wraps in the width
// the avatar leaves.
QWidget* header(const AuthUser& user)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("accountHeader"));
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 8, 0, 4);
    row->setSpacing(16);
    row->addWidget(new Avatar(user.displayName, 48));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* name = makeLabel(user.displayName);
    name->setObjectName(QStringLiteral("accountName"));
    name->setFont(textFont(TextRole::TitleMedium));
    name->setWordWrap(true);
    auto* email = makeLabel(user.email);
    email->setObjectName(QStringLiteral("accountEmail"));
    email->setFont(textFont(TextRole::BodyMedium));
    email->setWordWrap(true);
    bindToTheme(email, [email] { setForeground(email, scheme().onSurfaceVariant); });
    lines->addWidget(name);
    lines->addWidget(email);
    row->addLayout(lines, 1);
    return block;
}

} // namespace

// DetailScreen is constructed before the members, so body() can be used in the initialiser list.
// The static_cast does not check its argument: the body's content has to be a QScrollArea. The
// note is taken here and not in render(), which can run more than once.
AccountScreen::AccountScreen(ProviderContainer& container, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Account"), QStringLiteral("Not signed in"), parent)
    , m_controller(*container.providers().authControllerProvider.get())
    , m_pull(new PullToRefresh(static_cast<QScrollArea*>(body()->content())))
    , m_lastRunNote(takeLastRunNote())
{
    setObjectName(QStringLiteral("accountScreen"));
    body()->setEmptyState(new EmptyState(QStringLiteral("person_off"), QStringLiteral("Not signed in")));
    connect(m_pull, &PullToRefresh::refreshRequested, this, &AccountScreen::_refresh);
    need(&m_controller);
    // The second function reports the page as empty when nobody is signed in. render() relies on
    // that, for it dereferences user() without a check of its own.
    showWhenLoaded([this] { render(); }, [this] { return m_controller.user() == nullptr; });
    // Fresh details when the service can be reached; refresh never fails.
    m_controller.refresh();
}

void AccountScreen::render()
{
    // No click handler below captures this reference, so a handler cannot be left pointing at an
    // old user after a refresh.
    const AuthUser& user = *m_controller.user();
    QVBoxLayout* column = startPage();
    column->addWidget(header(user));
    // Said on the first account screen of the run only; a refresh of it keeps it.
    if (m_lastRunNote)
        column->addWidget(new LastRunNote(*m_lastRunNote));

    QPushButton* manage = makeButton(ButtonKind::Outlined, QStringLiteral("Manage account"));
    manage->setObjectName(QStringLiteral("manageAccount"));
    connect(manage, &QPushButton::clicked, this, [this] { openExternalUrl(this, vendorPageUrl(QStringLiteral("/account/"))); });
    column->addWidget(manage);

    auto* business = new AccountInfoCard(QStringLiteral("Business"), {
        {QStringLiteral("Name"), user.businessName},
        {QStringLiteral("Address"), user.businessAddress},
        {QStringLiteral("Phone"), user.businessPhone},
        {QStringLiteral("Email"), user.businessEmail},
    });
    business->setObjectName(QStringLiteral("businessCard"));
    column->addWidget(business);
    auto* invoicing = new AccountInfoCard(QStringLiteral("Invoicing"), {
        {QStringLiteral("Tax rate"), formatTaxRate(user.taxRateBps)},
        {QStringLiteral("Invoice prefix"), user.invoicePrefix},
        {QStringLiteral("Terms"), user.invoiceTerms},
    });
    invoicing->setObjectName(QStringLiteral("invoicingCard"));
    column->addWidget(invoicing);

    auto* templates = new HistoryRow(QStringLiteral("Agreement templates"), QStringLiteral("Stored on this device"));
    templates->setObjectName(QStringLiteral("agreementTemplatesEntry"));
    templates->setLeadingIcon(QStringLiteral("description"));
    templates->addTrailingIcon(QStringLiteral("chevron_right"));
    connect(templates, &QAbstractButton::clicked, this, [this] { open(QStringLiteral("/settings/agreements")); });
    auto* documents = new SectionCard(QStringLiteral("Documents"), templates);
    documents->setObjectName(QStringLiteral("documentsCard"));
    column->addWidget(documents);
    column->addWidget(new BackupCard(container()));

    QPushButton* signOut = makeButton(ButtonKind::Outlined, QStringLiteral("Sign out"), nullptr, QStringLiteral("logout"));
    signOut->setObjectName(QStringLiteral("signOut"));
    // One arg() call fills both %1 marks: with an error colour named #ff0000, the text and the
    // border both get #ff0000. The icon from makeButton is replaced here because its colour has to
    // follow the scheme too.
    bindToTheme(signOut, [signOut] {
        signOut->setIcon(icons::icon(QStringLiteral("logout"), scheme().error, 18));
        signOut->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(scheme().error.name()));
    });
    connect(signOut, &QPushButton::clicked, this, &AccountScreen::_signOut);
    column->addWidget(signOut);

    auto* version = makeLabel(QStringLiteral("Tallimor v") + QString::fromUtf8(config::kAppVersion));
    version->setObjectName(QStringLiteral("appVersion"));
    version->setAlignment(Qt::AlignHCenter);
    version->setFont(textFont(TextRole::BodySmall));
    bindToTheme(version, [version] { setForeground(version, scheme().onSurfaceVariant); });
    column->addWidget(version);
    column->addStretch();
    showPage({signOut, manage});
}

// The indicator is switched off once the refresh has ended. The finished future is not read, since
// the user's details come from the controller. The refresh started by the constructor leaves the
// indicator alone.
void AccountScreen::_refresh()
{
    whenFinished(m_controller.refresh(), this, [this](QFuture<void>) { m_pull->setRefreshing(false); });
}

// The sign-out is passed as a function and not started here, so the session is untouched while the
// question is open.
void AccountScreen::_signOut()
{
    // The router follows the session to the login screen; nothing here closes.
    confirmAndRun({QStringLiteral("Sign out?"),
                   QStringLiteral("Your data stays on this device. You will need to sign in again to use the app."),
                   QStringLiteral("Sign out"), false, false},
                  [this] { return m_controller.signOut(); });
}

} // namespace tallimor
