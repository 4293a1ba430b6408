/*
 * Lists the shop's agreement templates and opens an editor for a new or an existing one. The
 * constructor registers the templates provider with need() and gives render() to showWhenLoaded(),
 * so the page is built from loaded data. Both the floating button and the rows end in
 * _openEditor(), with or without a template.
 */
#include "features/agreements/agreement_templates_screen.h"

#include "features/agreements/template_editor.h"
#include "navigation/router.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "registry/agreement_providers.h"
#include "widgets/app_theme.h"
#include "widgets/card.h"
#include "widgets/floating_action_button.h"
#include "widgets/history_row.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tallimor {

AgreementTemplatesScreen::AgreementTemplatesScreen(ProviderContainer& container, QWidget* parent)
    : DetailScreen(container, QStringLiteral("Agreement templates"), QString(), parent)
    , m_templates(&container.providers().agreements().agreementTemplatesProvider)
    , m_newTemplate(new FloatingActionButton(QStringLiteral("add"), QStringLiteral("New template"), this))
{
    setObjectName(QStringLiteral("agreementTemplatesScreen"));
    m_newTemplate->setObjectName(QStringLiteral("newTemplate"));
    connect(m_newTemplate, &QPushButton::clicked, this, [this] { _openEditor(std::nullopt); });
    need(m_templates);
    showWhenLoaded([this] { render(); });
}

// Builds the whole page anew from the provider's current list. It dereferences the provider's data
// without a check, so it must run only once that data is loaded.
void AgreementTemplatesScreen::render()
{
    QVBoxLayout* column = startPage();
    auto* note = makeLabel(QStringLiteral("Bring your own terms. Placeholders like {{customer_name}} are filled in when a "
                                           "rental is created. Your business is responsible for the validity of its "
                                           "agreements."));
    note->setObjectName(QStringLiteral("templatesNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setFont(textFont(TextRole::BodySmall));
    bindToTheme(note, [note] { setForeground(note, scheme().onSurfaceVariant); });
    column->addWidget(note);

    QList<QWidget*> controls;
    for (const AgreementTemplate& tmpl : *m_templates->state().data()) {
        auto* card = new Card;
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(8, 6, 8, 6);
        // Version 3 of the default template reads "v3 • default", of another one just "v3".
        QString subtitle = QStringLiteral("v") + QString::number(tmpl.version);
        if (tmpl.isDefault)
            subtitle += QStringLiteral(" \u2022 default");
        auto* row = new HistoryRow(tmpl.name, subtitle);
        row->setObjectName(QStringLiteral("templateRow"));
        row->addTrailingIcon(QStringLiteral("edit"));
        // `tmpl` is captured by value, because the loop variable refers into the provider's list
        // and the click comes after the loop has ended.
        connect(row, &QAbstractButton::clicked, this, [this, tmpl] { _openEditor(tmpl); });
        inside->addWidget(row);
        column->addWidget(card);
        controls << row;
    }
    // Room under the last card, which the floating button would cover.
    column->addSpacing(FloatingActionButton::kReservedSpace);
    // Takes up the height left over, so a short list stays at the top.
    column->addStretch();
    showPage(controls);
}

// An empty `tmpl` opens the editor for a new template. Without a router around this screen nothing
// happens.
void AgreementTemplatesScreen::_openEditor(const std::optional<AgreementTemplate>& tmpl)
{
    if (Router* router = Router::of(this))
        router->pushPage(new TemplateEditor(container(), tmpl));
}

} // namespace tallimor
