#include "widgets/date_picker.h"

#include "widgets/app_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tallimor {
namespace {

QString headline(const QDate& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("ddd, MMM d"));
}

} // namespace

AppDialog* pickDate(QWidget* context, const QDate& initial, const QDate& first, const QDate& last,
                    std::function<void(std::optional<QDate>)> onPicked)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* chosen = makeLabel();
    chosen->setObjectName(QStringLiteral("datePickerHeadline"));
    chosen->setFont(textFont(TextRole::TitleLarge));
    column->addWidget(chosen);

    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setGridVisible(false);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(std::clamp(initial, first, last));
    calendar->setMinimumSize(300, 260);
    column->addWidget(calendar, 1);

    const auto showChosen = [chosen, calendar] { chosen->setText(headline(calendar->selectedDate())); };
    showChosen();
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, chosen, showChosen);
    bindToTheme(calendar, [calendar, chosen] {
        // The month grid paints with the palette: give it the dialog's surface.
        QPalette palette = calendar->palette();
        for (const auto role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button})
            palette.setColor(role, scheme().surfaceContainerHigh);
        palette.setColor(QPalette::Text, scheme().onSurface);
        palette.setColor(QPalette::WindowText, scheme().onSurface);
        calendar->setPalette(palette);
        const QColor arrows = scheme().onSurfaceVariant;
        if (auto* previous = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
            previous->setIcon(icons::icon(QStringLiteral("chevron_left"), arrows));
        if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
            next->setIcon(icons::icon(QStringLiteral("chevron_right"), arrows));
        QTextCharFormat weekend;
        weekend.setForeground(scheme().onSurface);
        calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
        calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
        QTextCharFormat header;
        header.setForeground(scheme().onSurfaceVariant);
        calendar->setHeaderTextFormat(header);
        setForeground(chosen, scheme().onSurface);
    });

    auto* dialog = new AppDialog(context, QStringLiteral("Select date"), content);
    dialog->setObjectName(QStringLiteral("datePicker"));
    dialog->addAnswerButton(QStringLiteral("Cancel"), ButtonKind::Text, QVariant())
        ->setObjectName(QStringLiteral("datePickerCancel"));
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), ButtonKind::Text);
    ok->setObjectName(QStringLiteral("datePickerOk"));
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, calendar] { dialog->finish(calendar->selectedDate()); });
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, [dialog](QDate date) { dialog->finish(date); });
    dialog->setOnClosed([onPicked = std::move(onPicked)](const QVariant& answer) {
        if (!onPicked)
            return;
        if (answer.isValid() && answer.toDate().isValid())
            onPicked(answer.toDate());
        else
            onPicked(std::nullopt);
    });
    dialog->open();
    return dialog;
}

} // namespace tallimor
