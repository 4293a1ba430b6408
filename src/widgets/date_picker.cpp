/*
 * Shows a month calendar in an AppDialog and hands back the chosen day or nothing. The calendar's
 * selected date is the state the parts share: the headline is written from it, Page Up and Page
 * Down move it, and OK and Enter finish the dialog with it. The dialog's answer then goes through
 * one close handler, which turns it into an optional date. Moves by key and the starting day are
 * clamped to the range from first to last.
 */
#include "widgets/date_picker.h"

#include "widgets/app_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/enter_key.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tallimor {
namespace {

// Fixed to US English whatever the system's locale is: May 3, 2025 reads "Sat, May 3".
QString headline(const QDate& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("ddd, MMM d"));
}

// A month whose days outside the range are drawn as disabled: the grid's own drawing gives
// them the colour of the days that can be picked.
class DayGrid : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        // Both ends belong to the range, as they do for setDateRange(), so the first and last day
        // keep Qt's own drawing.
        if (date >= minimumDate() && date <= maximumDate()) {
            QCalendarWidget::paintCell(painter, rect, date);
            return;
        }
        // The calendar paints its other cells with the same painter, so the faded pen must not
        // outlast this one.
        painter->save();
        painter->setPen(withOpacity(scheme().onSurface, 0.38));
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    }
};

// The grid's keys beyond the arrows: Page Up/Down a month (staying in the range), Enter
// picks the day shown.
class GridKeys : public QObject {
public:
    // The calendar is the parent, so the filter lives as long as the grid it serves and needs no
    // other owner.
    GridKeys(QCalendarWidget* calendar, AppDialog* dialog) : QObject(calendar), m_calendar(calendar), m_dialog(dialog) {}

protected:
    // Returning true keeps a key from the grid, which would otherwise act on it as well. Other
    // keys and events go on to the grid as usual, so the arrows still work there.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QDate day = m_calendar->selectedDate();
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // addMonths() keeps the day of the month where it can and otherwise takes the month's
            // last day: Page Down on January 31, 2025 gives February 28. The clamp then holds the
            // result in the range, so with a last date of February 10 it stops at February 10.
            const QDate moved = day.addMonths(key->key() == Qt::Key_PageUp ? -1 : 1);
            m_calendar->setSelectedDate(std::clamp(moved, m_calendar->minimumDate(), m_calendar->maximumDate()));
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_dialog->finish(day);
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QCalendarWidget* m_calendar;
    AppDialog* m_dialog;
};

} // namespace

// `first` must not be later than `last`, since std::clamp() has no defined result for a reversed
// range. The calendar comes before the dialog, which takes it as content; the parts that finish
// the dialog are wired after that.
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

    auto* calendar = new DayGrid;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setGridVisible(false);
    calendar->setDateRange(first, last);
    // An initial date outside the range starts at the nearer end: with a range from January 1,
    // 2020, a date in 2019 opens on January 1, 2020.
    calendar->setSelectedDate(std::clamp(initial, first, last));
    calendar->setMinimumSize(300, 260);
    column->addWidget(calendar, 1);
    // The grid is the control: arrows move the day, Page Up/Down the month, Enter picks.
    // The month arrows are the mouse's way to the same, off the Tab order.
    for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_monthbutton",
                             "qt_calendar_yearbutton"}) {
        // These are names Qt gives the calendar's inner widgets, not part of its interface, so one
        // that is not found is passed over.
        if (auto* button = calendar->findChild<QToolButton*>(QString::fromLatin1(name)))
            button->setFocusPolicy(Qt::NoFocus);
    }
    auto* grid = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    if (grid) {
        // From here on the grid is no longer found under Qt's own name; the code below must use
        // this pointer.
        grid->setObjectName(QStringLiteral("datePickerGrid"));
        grid->setProperty("focusRing", true);
    }

    const auto showChosen = [chosen, calendar] { chosen->setText(headline(calendar->selectedDate())); };
    // The date was selected before the connection below exists, so the headline needs this first
    // call.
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
        // The icons are made in a given colour, so both arrows are made anew whenever this runs
        // rather than recoloured.
        const QColor arrows = scheme().onSurfaceVariant;
        if (auto* previous = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
            previous->setIcon(icons::icon(QStringLiteral("chevron_left"), arrows));
        if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
            next->setIcon(icons::icon(QStringLiteral("chevron_right"), arrows));
        // Weekends as other days; no foreground of their own, which would also cover the
        // colour of the days outside the month.
        calendar->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
        calendar->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
        QTextCharFormat header;
        header.setForeground(scheme().onSurfaceVariant);
        calendar->setHeaderTextFormat(header);
        setForeground(chosen, scheme().onSurface);
    });

    auto* dialog = new AppDialog(context, QStringLiteral("Select date"), content);
    dialog->setObjectName(QStringLiteral("datePicker"));
    dialog->setInitialFocus(grid);
    // The filter finishes the dialog itself, so it can be installed only once the dialog exists.
    if (grid)
        grid->installEventFilter(new GridKeys(calendar, dialog));
    // The empty QVariant is what makes Cancel come out as "no date" in the close handler.
    dialog->addAnswerButton(QStringLiteral("Cancel"), ButtonKind::Text, QVariant())
        ->setObjectName(QStringLiteral("datePickerCancel"));
    // An answer button is given its value when it is added. OK has to read the selected date at
    // the click, so it is a plain button with a handler of its own.
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), ButtonKind::Text);
    ok->setObjectName(QStringLiteral("datePickerOk"));
    setDefaultButton(dialog, ok, EnterSubmits::InLastField);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, calendar] { dialog->finish(calendar->selectedDate()); });
    // Qt also sends activated() for a double click on a day, which picks that day without OK.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, [dialog](QDate date) { dialog->finish(date); });
    dialog->setOnClosed([onPicked = std::move(onPicked)](const QVariant& answer) {
        if (!onPicked)
            return;
        // Both checks are needed: Cancel gives an invalid QVariant, while a value that is no date
        // would convert to an invalid QDate. Either way the caller gets nullopt, never an invalid
        // date.
        if (answer.isValid() && answer.toDate().isValid())
            onPicked(answer.toDate());
        else
            onPicked(std::nullopt);
    });
    dialog->open();
    return dialog;
}

} // namespace tallimor
