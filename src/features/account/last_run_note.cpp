/*
 * Builds a card with a fixed message about the earlier run and a button that puts the details it
 * was given on the clipboard.
 */
#include "features/account/last_run_note.h"

#include "widgets/button.h"
#include "widgets/plain_label.h"
#include "widgets/snack_bar.h"
#include "widgets/typography.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallimor {

// The details are kept in a member because they are needed at the click, after the constructor has
// returned. The card itself does not show them.
LastRunNote::LastRunNote(QString details, QWidget* parent)
    : Card(parent)
    , m_details(std::move(details))
{
    setObjectName(QStringLiteral("lastRunNote"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* text = makeLabel(QStringLiteral(
        "Tallimor closed unexpectedly last time. Your data is safe: every change is saved when it is made."));
    text->setObjectName(QStringLiteral("lastRunNoteText"));
    text->setFont(textFont(TextRole::BodyMedium));
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton* copy = makeButton(ButtonKind::Outlined, QStringLiteral("Copy details"));
    copy->setObjectName(QStringLiteral("copyLastRunDetails"));
    connect(copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_details);
        showSnack(this, QStringLiteral("Details copied."));
    });
    // The alignment keeps the button at its own width; without it the column would stretch it
    // across the card.
    column->addWidget(copy, 0, Qt::AlignLeft);
}

} // namespace tallimor
