#include "app/startup_error.h"

#include "widgets/icons.h"

#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallimor {

StartupError::StartupError(const QString& error, const QString& stackTrace, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("startupError"));
    setWindowTitle(QStringLiteral("Tallimor"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch();

    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("startupErrorIcon"));
    icon->setPixmap(icons::pixmap(QStringLiteral("error_outline"), 48, QColor(0xD3, 0x2F, 0x2F)));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);

    auto* headline = new QLabel(QStringLiteral("Tallimor could not start."));
    headline->setObjectName(QStringLiteral("startupErrorHeadline"));
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    headline->setAlignment(Qt::AlignCenter);
    column->addWidget(headline);

    auto* message = new QLabel(error);
    message->setObjectName(QStringLiteral("startupErrorMessage"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message);

    auto* trace = new QLabel(stackTrace);
    trace->setObjectName(QStringLiteral("startupErrorTrace"));
    QFont small = trace->font();
    small.setPixelSize(11);
    trace->setFont(small);
    trace->setWordWrap(true);
    trace->setAlignment(Qt::AlignCenter);
    trace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(trace);
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(640, 420);
}

} // namespace tallimor
