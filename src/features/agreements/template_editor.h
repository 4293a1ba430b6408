#pragma once
#include "data/models/agreement_template.h"
#include "features/kit/editor_screen.h"
#include "features/kit/field_binding.h"

#include <optional>

namespace tallimor {

class ChipGroup;
class FormField;

// The page that writes one agreement template, opened from the templates list (no route of
// its own): its name, whether new rentals use it, the body, and a chip per placeholder
// that puts it into the body where the cursor is. Every save raises the version; the
// default template cannot be deleted, another one can after a question.
class TemplateEditor : public EditorScreen {
    Q_OBJECT
public:
    // A name longer than this is refused: it would only be cut on every page and document.
    static constexpr int kMaxNameLength = 200;

    // `tmpl` none: a new template, with the standard text to start from.
    TemplateEditor(ProviderContainer& container, const std::optional<AgreementTemplate>& tmpl,
                   QWidget* parent = nullptr);

    // Puts `placeholder` in place of the body's selection, at its cursor when nothing is
    // selected, or at the end when the body has not had the cursor yet; the cursor then
    // follows the placeholder.
    void _insertPlaceholder(const QString& placeholder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _save();
    void _delete();
    void _notePlaceholders();

    FieldBinding<AgreementTemplate> m_fields;
    FormField* m_name = nullptr;
    FormField* m_body = nullptr;
    ChipGroup* m_placeholders;
    bool m_bodyHadCursor = false;
};

} // namespace tallimor
