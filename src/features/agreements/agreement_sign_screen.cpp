/*
 * Prepares one rental's agreement, shows it and takes its signature. The constructor shows the
 * loading state and starts _prepare(), whose result is kept in m_prepared; render() then builds
 * the page, with a signed card or a signing form depending on isSigned(). _save() checks the pad
 * and the name before it hands a PNG to signAgreement(), and closes the page on success. render()
 * and both actions read m_prepared, so it has to be set before the page is shown.
 */
#include "features/agreements/agreement_sign_screen.h"

#include "core/dates.h"
#include "features/parts/invoice_export.h"
#include "features/kit/action_runner.h"
#include "features/kit/async_view.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_bar.h"
#include "widgets/app_theme.h"
#include "widgets/busy_button.h"
#include "widgets/button.h"
#include "widgets/card.h"
#include "widgets/empty_state.h"
#include "widgets/form_field.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/section_card.h"
#include "widgets/signature_pad.h"
#include "widgets/snack_bar.h"
#include "widgets/status_colors.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

constexpr int kSignatureHeight = 120;
constexpr qsizetype kLongAgreement = 8000; // about three pages
constexpr int kLongAgreementHeight = 480;

QLabel* smallPrint(const QString& text)
{
    auto* label = makeLabel(text);
    label->setWordWrap(true);
    label->setFont(textFont(TextRole::BodySmall));
    bindToTheme(label, [label] { setForeground(label, scheme().onSurfaceVariant); });
    return label;
}

// The filled text, selectable. A body ends in a line break, which would only show as an
// empty last line. A long one (pages of terms) scrolls inside its card: laid out whole as
// one label, it would stall the window for most of a second on every resize.
QWidget* agreementText(QString filled)
{
    while (filled.endsWith(QLatin1Char('\n')))
        filled.chop(1);
    // The size is measured after the trailing breaks are gone, and the limit itself still counts
    // as short: 8000 characters make a label, 8001 make the scrolling box.
    if (filled.size() > kLongAgreement) {
        auto* text = new QPlainTextEdit(filled);
        text->setObjectName(QStringLiteral("agreementText"));
        text->setReadOnly(true);
        text->setFrameShape(QFrame::NoFrame);
        text->setFont(textFont(TextRole::BodyMedium));
        text->setFixedHeight(kLongAgreementHeight);
        text->viewport()->setAutoFillBackground(false);
        return text;
    }
    auto* text = makeLabel(filled);
    text->setObjectName(QStringLiteral("agreementText"));
    text->setWordWrap(true);
    // A label left to detect the format could take a text with tags in it for rich text; set to
    // plain, it shows the tags as they were typed.
    text->setTextFormat(Qt::PlainText);
    text->setFont(textFont(TextRole::BodyMedium));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
}

// Who signed and when, on a light green card, then the signature as it was drawn (on
// white, as the pad showed it).
QWidget* signedCard(const SignedAgreement& agreement, const QImage& signature)
{
    auto* card = new Card;
    card->setObjectName(QStringLiteral("signedCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* seal = makeLabel();
    row->addWidget(seal, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* signer = makeLabel(QStringLiteral("Signed by ") + agreement.signerName);
    signer->setObjectName(QStringLiteral("signedBy"));
    signer->setFont(textFont(TextRole::TitleMedium));
    signer->setWordWrap(true);
    // A signed agreement with no signing time gets a default LocalDateTime, so the empty optional
    // is not read.
    auto* when = makeLabel(QStringLiteral("On ") + dates::formatTimestamp(agreement.signedAt.value_or(LocalDateTime())));
    when->setObjectName(QStringLiteral("signedOn"));
    when->setFont(textFont(TextRole::BodyMedium));
    lines->addWidget(signer);
    lines->addWidget(when);
    row->addLayout(lines, 1);
    column->addLayout(row);

    auto* image = makeLabel();
    image->setObjectName(QStringLiteral("signatureImage"));
    if (signature.isNull()) {
        image->setText(QStringLiteral("The signature image cannot be shown: its file is missing or damaged."));
        image->setWordWrap(true);
        image->setFont(textFont(TextRole::BodyMedium));
    } else {
        // Scaling to a height keeps the proportions: an image of 600 by 240 becomes 300 by 120.
        image->setPixmap(QPixmap::fromImage(signature.scaledToHeight(kSignatureHeight, Qt::SmoothTransformation)));
        image->setStyleSheet(QStringLiteral("#signatureImage { background: white; border-radius: 8px; padding: 4px; }"));
    }
    column->addWidget(image, 0, Qt::AlignLeft);

    // The binding stores whether there was an image as a flag, so it need not hold the image
    // itself. The image label gets the text colour only when it shows the message; with a picture
    // it has its own white style sheet.
    bindToTheme(card, [card, seal, signer, when, image, hasImage = !signature.isNull()] {
        const ContainerColors colors = containerColors(ColorRole::of(ColorRole::Kind::Success));
        card->setStyleSheet(QStringLiteral("#signedCard { background: %1; }").arg(colors.container.name()));
        seal->setPixmap(icons::pixmap(QStringLiteral("verified"), 28, colors.accent));
        setForeground(signer, colors.text);
        setForeground(when, colors.text);
        if (!hasImage)
            setForeground(image, colors.text);
    });
    return card;
}

} // namespace

AgreementSignScreen::AgreementSignScreen(ProviderContainer& container, const QString& rentalId, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Rental agreement"), QStringLiteral("No agreement template"), parent)
    , m_rentalId(rentalId)
{
    setObjectName(QStringLiteral("agreementSignScreen"));
    body()->setEmptyState(new EmptyState(QStringLiteral("description"), QStringLiteral("No agreement template"),
                                         QStringLiteral("Add a template in Settings \u2192 Agreement templates first.")));
    body()->showLoading();
    _prepare();
}

void AgreementSignScreen::_prepare()
{
    // A write like any other: an agreement made after the page has gone still reaches the
    // rental's page, for every provider refreshes.
    Providers& providers = container().providers();
    // The work captures the providers and the rental id, not the page, so it does not need the
    // page to finish. A result, even one without an agreement, goes to the second function; a
    // failure goes to the third and leaves m_prepared unset.
    runner()->run<PreparedAgreement>(
        [&providers, rentalId = m_rentalId] { return prepareAgreement(providers, rentalId); },
        [this](const PreparedAgreement& prepared) {
            m_prepared = prepared;
            // Having no agreement is a result, not an error: the page gets a plainer title and the
            // empty state set in the constructor.
            if (!m_prepared->agreement)
                appBar()->setTitle(QStringLiteral("Agreement"));
            // Called only now because both functions dereference m_prepared, which has a value
            // from here on.
            showWhenLoaded([this] { render(); }, [this] { return !m_prepared->agreement; });
        },
        [this](const QString& failure) { body()->showError(failure); });
}

void AgreementSignScreen::render()
{
    const SignedAgreement& agreement = *m_prepared->agreement;
    // The button is added once and remembered in m_share, so a further render() does not put a
    // second one in the app bar.
    if (!m_share) {
        m_share = appBar()->addIconAction(QStringLiteral("picture_as_pdf"), QStringLiteral("Share PDF"),
                                          QStringLiteral("shareAgreementPdf"));
        connect(m_share, &QToolButton::clicked, this, &AgreementSignScreen::_exportPdf);
    }
    QVBoxLayout* column = startPage();
    QList<QWidget*> controls;

    // Name, version and text are read from the agreement, not from the template. A template name
    // of "Standard" with version 3 gives the title "Standard (v3)".
    auto* section = new SectionCard(
        agreement.templateName + QStringLiteral(" (v") + QString::number(agreement.templateVersion) + QLatin1Char(')'),
        agreementText(agreement.filledBody));
    section->setObjectName(QStringLiteral("agreementSection"));
    column->addWidget(section);

    if (agreement.isSigned()) {
        column->addWidget(signedCard(agreement, m_prepared->signature));
    } else {
        // The field and the pad are made only in this branch. They are held as QPointers, which
        // turn null when the widgets are deleted, and _save() tests the pad for that.
        m_signerName = new FormField(QStringLiteral("Signer name"));
        m_signerName->setObjectName(QStringLiteral("signerNameField"));
        m_signerName->setText(agreement.signerName);
        column->addWidget(m_signerName);

        auto* prompt = makeLabel(QStringLiteral("Sign below:"));
        prompt->setFont(textFont(TextRole::LabelLarge));
        column->addWidget(prompt);
        m_pad = new SignaturePad;
        column->addWidget(m_pad);

        auto* clear = makeButton(ButtonKind::Text, QStringLiteral("Clear"), nullptr, QStringLiteral("refresh"));
        clear->setObjectName(QStringLiteral("clearSignature"));
        connect(clear, &QPushButton::clicked, m_pad, &SignaturePad::clear);
        auto* save = new BusyButton(QStringLiteral("Save signature"));
        styleButton(save, ButtonKind::Filled, QStringLiteral("check"));
        save->setObjectName(QStringLiteral("saveSignature"));
        save->setBusyText(QStringLiteral("Saving\u2026"));
        connect(save, &QPushButton::clicked, this, &AgreementSignScreen::_save);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->addWidget(clear);
        buttons->addStretch();
        buttons->addWidget(save);
        column->addLayout(buttons);
        controls << save << clear;
    }
    column->addWidget(smallPrint(QStringLiteral("Your business supplies and is responsible for these agreement terms. "
                                                "Tallimor stores and fills the document only.")));
    column->addStretch();
    showPage(controls);
}

void AgreementSignScreen::_save()
{
    // A click while an action is running, or when there is no pad, does nothing. Without the busy
    // test a second click could send the same signature again.
    if (!m_prepared || !m_prepared->agreement || !m_pad || runner()->isBusy())
        return;
    const SignedAgreement& agreement = *m_prepared->agreement;
    if (m_pad->isEmpty()) {
        showSnack(this, QStringLiteral("Please capture a signature."));
        return;
    }
    // A blank field falls back to the name on the agreement: three spaces typed over "Customer A"
    // still sign as "Customer A". Both names are trimmed, so blanks alone do not count as a name.
    QString signer = m_signerName->text().trimmed();
    if (signer.isEmpty())
        signer = agreement.signerName.trimmed();
    if (signer.isEmpty()) {
        // Only when the customer's own name is empty too: an agreement signed by nobody.
        m_signerName->setError(QStringLiteral("Enter the signer's name."));
        m_signerName->input()->setFocus();
        return;
    }
    // toPng() can come back without an image in two ways: an exception brings its own sentence for
    // the owner, while an empty result ends the save with no note.
    std::optional<QByteArray> png;
    try {
        png = m_pad->toPng();
    } catch (const SignatureExportError& error) {
        showSnack(this, error.sentence());
        return;
    }
    if (!png)
        return;
    Providers& providers = container().providers();
    // The id, the bytes and the name are copied into the work, since `agreement` and the pad
    // belong to the page and the work should not depend on it.
    runner()->runVoid([&providers, id = agreement.id, bytes = *png, signer] { return signAgreement(providers, id, bytes, signer); },
                      [this] {
                          showSnack(this, QStringLiteral("Agreement signed."));
                          closePage();
                      });
}

void AgreementSignScreen::_exportPdf()
{
    // The export is asked for by the rental's id, not the agreement's, and only once an agreement
    // is there.
    if (m_prepared && m_prepared->agreement)
        exportAgreementPdf(this, container(), m_rentalId);
}

} // namespace tallimor
