#pragma once
#include "data/models/agreement_template.h"
#include "features/kit/detail_screen.h"

#include <QList>
#include <optional>

namespace tallimor {

class FloatingActionButton;

// The shop's agreement templates, the default first: a note on what placeholders do, one
// card per template (name, version, whether it is the default) opening its editor, and
// "New template".
class AgreementTemplatesScreen : public DetailScreen {
    Q_OBJECT
public:
    explicit AgreementTemplatesScreen(ProviderContainer& container, QWidget* parent = nullptr);

private:
    void render();
    void _openEditor(const std::optional<AgreementTemplate>& tmpl);

    AsyncProvider<QList<AgreementTemplate>>* m_templates;
    FloatingActionButton* m_newTemplate;
};

} // namespace tallimor
