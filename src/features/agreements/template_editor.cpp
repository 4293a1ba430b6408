/*
 * Edits one agreement template and saves or deletes it through the agreement repository on the
 * database thread. The constructor binds the name, the default switch and the body to the
 * template's members in m_fields, which fills the form and later gives back the edited record.
 * Each change of the body renews a note about its placeholders, which does not hold up saving.
 * _save() checks the name before it writes, and _delete() asks before it removes anything.
 */
#include "features/agreements/template_editor.h"

#include "core/clock.h"
#include "data/repositories/agreement_repository.h"
#include "data/schema.h"
#include "features/kit/action_runner.h"
#include "registry/provider_container.h"
#include "registry/providers.h"
#include "widgets/app_bar.h"
#include "widgets/app_theme.h"
#include "widgets/chip_group.h"
#include "widgets/confirm_dialog.h"
#include "widgets/form_field.h"
#include "widgets/plain_label.h"
#include "widgets/snack_bar.h"
#include "widgets/switch_row.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// How many unknown tokens the note names before it says "…".
constexpr int kNamedUnknown = 3;

} // namespace

TemplateEditor::TemplateEditor(ProviderContainer& container, const std::optional<AgreementTemplate>& tmpl,
                               QWidget* parent)
    : EditorScreen(container, tmpl ? QStringLiteral("Edit template") : QStringLiteral("New template"),
                   QStringLiteral("Save template"), parent)
    , m_placeholders(new ChipGroup(ChipGroup::Arrangement::Wrap))
{
    setObjectName(QStringLiteral("templateEditor"));
    using Template = AgreementTemplate;
    using Trim = FieldBinding<Template>::Trim;
    m_name = m_fields.text(QStringLiteral("templateName"), new FormField(QStringLiteral("Template name")),
                           &Template::name);
    SwitchRow* isDefault = m_fields.toggle(QStringLiteral("templateIsDefault"),
                                           new SwitchRow(QStringLiteral("Use as default for new rentals")),
                                           &Template::isDefault);
    m_body = m_fields.text(QStringLiteral("templateBody"), FormField::multiLine(QStringLiteral("Agreement body"), 18),
                           &Template::body, 0, Trim::No); // saved as typed
    m_placeholders->setObjectName(QStringLiteral("placeholderChips"));
    Template fresh;
    fresh.body = schema::defaultTemplateBody();
    // An existing template fills the form. Without one, `fresh` does, so a new template starts
    // with the standard body and an empty name unless the model sets one.
    m_fields.setRecord(tmpl, fresh);

    auto* heading = makeLabel(QStringLiteral("Available placeholders"));
    heading->setFont(textFont(TextRole::TitleSmall));
    bindToTheme(heading, [heading] { setForeground(heading, scheme().onSurface); });
    // Chips are added in the order of agreementPlaceholders(), because the click handler uses the
    // chip's index to look up the token in that same list.
    for (const AgreementPlaceholder& placeholder : agreementPlaceholders())
        m_placeholders->addChip(QString(placeholder.token), QString(placeholder.description));
    connect(m_placeholders, &ChipGroup::chipClicked, this,
            [this](int index) { _insertPlaceholder(QString(agreementPlaceholders()[index].token)); });

    QVBoxLayout* layout = form();
    layout->addWidget(m_name);
    layout->addWidget(isDefault);
    layout->addSpacing(8);
    layout->addWidget(m_body);
    layout->addWidget(heading);
    layout->addSpacing(4);
    layout->addWidget(m_placeholders);

    // The inner text edit is watched, not the FormField around it, since the focus events go to
    // the edit.
    m_body->plainTextEdit()->installEventFilter(this);
    connect(m_body->plainTextEdit(), &QPlainTextEdit::textChanged, this, &TemplateEditor::_notePlaceholders);
    // Called once by hand: the body was filled before textChanged was connected, so the starting
    // text would otherwise have no note.
    _notePlaceholders();

    // The default template stays: new rentals need one to fall back on.
    if (tmpl && !tmpl->isDefault) {
        // Reached only for a stored template that is not the default, judged by its state when the
        // page was opened and not by the switch.
        QToolButton* remove = appBar()->addIconAction(QStringLiteral("delete"), QStringLiteral("Delete template"),
                                                      QStringLiteral("deleteTemplate"), 0);
        connect(remove, &QToolButton::clicked, this, &TemplateEditor::_delete);
    }
    connect(this, &EditorScreen::saveRequested, this, &TemplateEditor::_save);
    showForm();
}

// Only takes note of the body's first focus and passes the event on, so normal focus handling
// continues. The flag is never cleared: clicking a chip may move the focus away, but the cursor
// position the user chose still counts.
bool TemplateEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (m_body && watched == m_body->plainTextEdit() && event->type() == QEvent::FocusIn)
        m_bodyHadCursor = true;
    return EditorScreen::eventFilter(watched, event);
}

void TemplateEditor::_insertPlaceholder(const QString& placeholder)
{
    QPlainTextEdit* body = m_body->plainTextEdit();
    QTextCursor cursor = body->textCursor();
    // An edit that was never entered has its cursor at the start, where a token would land before
    // the first word. On an untouched body the first chip therefore goes to the end. The focus set
    // below then marks the body as entered, so a second chip lands right after the first.
    if (!m_bodyHadCursor)
        cursor.movePosition(QTextCursor::End);
    cursor.insertText(placeholder); // replaces the selection, if any
    // textCursor() returns a copy. Without setting it back, the visible cursor would not take the
    // position that follows the inserted token.
    body->setTextCursor(cursor);
    body->setFocus(Qt::OtherFocusReason);
}

// The body is saved as typed; the note only says what filling will leave as written.
void TemplateEditor::_notePlaceholders()
{
    const QString body = m_body->text();
    const QStringList unknown = unknownPlaceholders(body);
    if (!unknown.isEmpty()) {
        // With five unknown tokens the note names the first three and adds "…". With exactly three
        // it names them all and adds nothing.
        QString named = unknown.mid(0, kNamedUnknown).join(QStringLiteral(", "));
        if (unknown.size() > kNamedUnknown)
            named += QStringLiteral(", \u2026");
        m_body->setHelperText(QStringLiteral("Not a placeholder, printed as written: ") + named);
        return;
    }
    // Reached only when no unknown token was found. A body such as "Return by Friday" then gets
    // the no-placeholder note, while one known token or a blank body clears any earlier note.
    bool anyPlaceholder = false;
    for (const AgreementPlaceholder& placeholder : agreementPlaceholders())
        anyPlaceholder = anyPlaceholder || body.contains(placeholder.token);
    m_body->setHelperText(anyPlaceholder || body.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral("No placeholders: every agreement gets this text exactly as written."));
}

void TemplateEditor::_save()
{
    const QString name = m_name->text().trimmed();
    // The name is trimmed first, so one made of spaces counts as empty.
    if (name.isEmpty()) {
        showSnack(this, QStringLiteral("Give the template a name."));
        m_name->input()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Sets the error on the field and goes on, leaving it to passesChecks() to stop the save. A
    // name of 200 characters gets no error, one of 201 does.
    if (name.size() > kMaxNameLength)
        m_name->setError(QStringLiteral("Keep the name to %1 characters or fewer.").arg(kMaxNameLength));
    if (!passesChecks())
        return;
    AgreementTemplate tmpl = m_fields.fromForm();
    tmpl.updatedAt = Clock::now();
    Providers& providers = container().providers();
    // The template is copied into both lambdas because the write runs on the database thread and
    // must not read the form's widgets.
    saveWith([&providers, tmpl] {
        return providers.onDatabase(providers.agreementRepoProvider,
                                    [tmpl](AgreementRepository& repo) { repo.saveTemplate(tmpl); });
    });
}

void TemplateEditor::_delete()
{
    // A new template has no record to delete, and no question is asked while another action runs.
    if (!m_fields.record() || runner()->isBusy())
        return;
    confirmDialog(this, QStringLiteral("Delete template?"), QStringLiteral("Signed agreements already created are kept."),
                  QStringLiteral("Delete"), true,
                  [self = QPointer<TemplateEditor>(this), id = m_fields.record()->id](bool confirmed) {
                      // The answer comes later, when the editor may be gone. That is why the
                      // callback holds a QPointer and its own copy of the id.
                      if (!self || !confirmed)
                          return;
                      Providers& providers = self->container().providers();
                      self->runner()->runVoid(
                          [&providers, id] {
                              return providers.onDatabase(providers.agreementRepoProvider,
                                                          [id](AgreementRepository& repo) { repo.deleteTemplate(id); });
                          },
                          [self] {
                              // Checked again, since the editor can also disappear while the
                              // deletion runs.
                              if (self)
                                  self->close();
                          });
                  });
}

} // namespace tallimor
