/*
 * Builds a dialog as a column of title, optional content and button row, and works out where its
 * panel sits. Answer buttons pass their value to finish; plain ones leave the click to the caller.
 * Content can be swapped while the dialog is visible, which triggers a new layout.
 */
#include "widgets/app_dialog.h"

#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tallimor {
namespace {

constexpr int kMinWidth = 280;
constexpr int kMaxWidth = 560;
constexpr int kScreenMargin = 24;

} // namespace

AppDialog::AppDialog(QWidget* context, const QString& title, QWidget* content)
    : ModalOverlay(context)
    , m_title(makeLabel(title, panel()))
    , m_column(new QVBoxLayout(panel()))
    , m_buttons(new QHBoxLayout)
{
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setFont(textFont(TextRole::HeadlineSmall));
    m_title->setWordWrap(true);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(16);
    m_column->addWidget(m_title);
    m_buttons->setSpacing(8);
    // The stretch comes first, so buttons added later are pushed to the right, in the order they
    // are added.
    m_buttons->addStretch();
    m_column->addSpacing(8);
    m_column->addLayout(m_buttons);
    setContent(content);
    bindToTheme(this, [this] { setForeground(m_title, scheme().onSurface); });
}

void AppDialog::setTitle(const QString& title) { setShownText(m_title, title); }
QString AppDialog::title() const { return m_title->text(); }

void AppDialog::setContent(QWidget* content)
{
    // Setting the same widget again must stop here, or the delete below would destroy the content
    // about to be shown.
    if (content == m_content)
        return;
    delete m_content;
    m_content = content;
    if (m_content)
        m_column->insertWidget(1, m_content, 1);
    if (isVisible())
        relayout();
}

QPushButton* AppDialog::addButton(const QString& text, ButtonKind kind)
{
    auto* button = makeButton(kind, text, panel());
    m_buttons->addWidget(button);
    return button;
}

QPushButton* AppDialog::addAnswerButton(const QString& text, ButtonKind kind, const QVariant& answer)
{
    QPushButton* button = addButton(text, kind);
    connect(button, &QPushButton::clicked, this, [this, answer] { finish(answer); });
    return button;
}

QRect AppDialog::panelGeometry(const QRect& area) const
{
    // In a 300 wide area the margins would leave 252, so 280 is used and each side keeps only 10;
    // in a 1000 wide one the panel takes its size hint, held between 280 and 560.
    const int available = std::max(kMinWidth, area.width() - 2 * kScreenMargin);
    const int width = std::clamp(panel()->sizeHint().width(), std::min(kMinWidth, available), std::min(kMaxWidth, available));
    // Wrapped text grows taller as the panel narrows, so the height is asked for at the width just
    // chosen.
    const int wanted = panel()->hasHeightForWidth() ? panel()->heightForWidth(width) : panel()->sizeHint().height();
    const int height = std::min(std::max(wanted, panel()->minimumSizeHint().height()), area.height() - 2 * kScreenMargin);
    return {area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height};
}

} // namespace tallimor
