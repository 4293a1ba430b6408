// The typed fields, the footer, the lines editor, the summary and the derived-field helper.
#include "core/money.h"
#include "support/future_wait.h"
#include "widget_test_support.h"
#include "widgets/app_dialog.h"
#include "widgets/busy_button.h"
#include "widgets/date_field.h"
#include "widgets/form_footer.h"
#include "widgets/item_lines_editor.h"
#include "widgets/money_field.h"
#include "widgets/money_text.h"
#include "widgets/summary_rows.h"
#include "widgets/whole_number_field.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// Each case asks two separate things of a field: cents() gives what the text reads as, and check()
// decides whether the text is accepted. They can differ, since "12abc" reads as 1200 cents and is
// still refused.
TEST(MoneyField, RefusesWhatDoesNotReadThenAppliesItsRule)
{
    const QString unreadable = QStringLiteral("Enter an amount such as 12.50.");
    const QString aboveZero = QStringLiteral("Enter an amount greater than zero.");
    const QString zeroOrMore = QStringLiteral("Enter an amount of 0 or more, such as 12.50.");
    const QString tooLarge = QStringLiteral("The amount is too large.");
    using Rule = MoneyField::Rule;
    // An empty text reads as 0, so it passes ZeroOrMore and Any but fails AboveZero with the
    // rule's own message, not the unreadable one. "1e9" gives 1900 because the letter is skipped
    // and 19 is left, and "12.345" gives 1235 because 1234.5 cents round up; both are refused
    // under the loosest rule. The largest amount accepted is 100,000,000,000 cents, and one cent
    // more is too large. Numbers with too many digits to hold read as 0 cents, yet under AboveZero
    // they still report tooLarge, which shows that size is judged first.
    const struct {
        const char* text;
        Rule rule;
        qint64 cents;
        QString message; // empty: passes
    } cases[] = {
        {"12.50", Rule::AboveZero, 1250, QString()},
        {"0.01", Rule::AboveZero, 1, QString()},
        {"", Rule::AboveZero, 0, aboveZero},
        {"0", Rule::AboveZero, 0, aboveZero},
        {"-0", Rule::AboveZero, 0, aboveZero},
        {"-5", Rule::AboveZero, -500, aboveZero},
        {"abc", Rule::AboveZero, 0, unreadable},
        {"", Rule::ZeroOrMore, 0, QString()},
        {"-0", Rule::ZeroOrMore, 0, QString()},
        {"-5", Rule::ZeroOrMore, -500, zeroOrMore},
        {"12abc", Rule::ZeroOrMore, 1200, unreadable},
        {"", Rule::Any, 0, QString()},
        {"-5", Rule::Any, -500, QString()},
        {"abc", Rule::Any, 0, unreadable},
        {"1e9", Rule::Any, 1900, unreadable},
        {"12.345", Rule::Any, 1235, unreadable},
        // Beyond the bound, by a cent or by many digits, in one voice (and before the rule).
        {"9999999999999999999999999", Rule::Any, 0, tooLarge},
        {"99999999999999999999", Rule::AboveZero, 0, tooLarge},
        {"-2000000000", Rule::ZeroOrMore, -200'000'000'000, tooLarge},
        {"1000000000.01", Rule::ZeroOrMore, 100'000'000'001, tooLarge},
        {"1000000000.00", Rule::ZeroOrMore, 100'000'000'000, QString()},
    };
    for (const auto& each : cases) {
        // A new field for each case keeps the error of one case from reaching the next.
        MoneyField field(QStringLiteral("Amount"), each.rule);
        field.setText(QString::fromLatin1(each.text));
        EXPECT_EQ(field.cents(), each.cents) << each.text << ": what Money::parse reads, unchanged";
        EXPECT_EQ(field.check(), each.message.isEmpty()) << each.text;
        EXPECT_EQ(field.error(), each.message) << each.text;
    }
    MoneyField prefilled(QStringLiteral("Deposit"));
    EXPECT_EQ(prefilled.prefix(), QStringLiteral("$ "));
    // setCents() writes the bare number: the "$ " is kept apart as the prefix, so text() stays
    // something the field can read back.
    prefilled.setCents(5000);
    EXPECT_EQ(prefilled.text(), QStringLiteral("50.00"));
    // Zero leaves the field blank instead of showing "0.00", and the 50.00 set before must not
    // stay behind.
    prefilled.setCentsOrEmpty(0);
    EXPECT_EQ(prefilled.text(), QString());
}

// The second constructor argument is the fallback that value() gives for text it cannot read. Here
// it is 1, which lies inside the range of 1 to 1,000,000, yet "abc" must still fail. So check()
// has to judge the text itself: testing value() against the range would let "abc", "2.5" and the
// empty text pass as 1.
TEST(WholeNumberField, ReadsWholeNumbersElseTheFallbackAndChecksARangeNamingItself)
{
    // Spaces around a number are ignored, so " 4 " is 4. "-0" reads as 0 and "-2" as -2: they are
    // whole numbers that fall outside the range, so they keep their value and do not turn into the
    // fallback.
    const struct {
        const char* text;
        qint64 value;
        bool inRange;
    } cases[] = {
        {"3", 3, true},          {" 4 ", 4, true},       {"1000000", 1000000, true}, {"1000001", 1000001, false},
        {"0", 0, false},         {"-0", 0, false},       {"-2", -2, false},          {"abc", 1, false},
        {"2.5", 1, false},       {"1e9", 1, false},      {"", 1, false},
        {"9999999999999999999999999", 1, false},
    };
    for (const auto& each : cases) {
        WholeNumberField field(QStringLiteral("Billed units (days/weeks/etc. per item)"), 1);
        field.setText(QString::fromLatin1(each.text));
        EXPECT_EQ(field.value(), each.value) << each.text;
        EXPECT_TRUE(field.check()) << "without a range every text passes: " << each.text;
        // The range brings its own short name for the message, because the label above carries a
        // long hint that would read badly in an error. Both ends belong to the range: 1,000,000
        // passes and 1,000,001 does not.
        field.requireBetween(QStringLiteral("Billed units"), 1, 1'000'000);
        EXPECT_EQ(field.check(), each.inRange) << each.text;
        EXPECT_EQ(field.error(), each.inRange ? QString() : QStringLiteral("Billed units must be between 1 and 1,000,000."))
            << each.text;
    }
    WholeNumberField quantity(QStringLiteral("Quantity"), 1);
    // With a lower end of 0, zero is a valid answer and -1 is the first number refused. The
    // message takes its bounds from this call.
    quantity.requireBetween(QStringLiteral("Quantity"), 0, 1'000'000);
    quantity.setText(QStringLiteral("0"));
    EXPECT_TRUE(quantity.check());
    quantity.setText(QStringLiteral("-1"));
    EXPECT_FALSE(quantity.check());
    EXPECT_EQ(quantity.error(), QStringLiteral("Quantity must be between 0 and 1,000,000."));
}

TEST(DateField, ShowsTheDayDateAndTakesThePickedDayAtMidnight)
{
    const auto window = test::themedWindow();
    // The window owns the field. The first text is the label, which is empty here, so its widget
    // must stay hidden; "Due: " goes in front of the date on the button instead.
    auto* field = new DateField(QString(), QStringLiteral("Due: "), window.get());
    field->show();
    EXPECT_FALSE(field->labelWidget()->isVisible());
    // The failed check leaves an error on the field on purpose. The last expectation of this test
    // needs it there to show that a pick removes it.
    field->setRequired();
    EXPECT_FALSE(field->check());
    EXPECT_EQ(field->error(), QStringLiteral("Choose a date."));

    // The time of 14:00 is set so that the later midnight means something: the button shows only
    // the day, and a picked day must not inherit the old time.
    field->setValue(QDateTime(QDate(2025, 5, 3), QTime(14, 0)));
    EXPECT_EQ(field->button()->text(), QStringLiteral("Due: Sat, May 3, 2025"));
    // The spy starts after setValue(), so it counts only what the picker causes.
    QSignalSpy picked(field, &DateField::picked);
    QTest::mouseClick(field->button(), Qt::LeftButton);
    test::settle();
    // The dialog is looked up by name below the window, so it has to be open by now. The ASSERT
    // ends the test here if it is not, before the null pointer is used.
    auto* picker = window->findChild<AppDialog*>(QStringLiteral("datePicker"));
    ASSERT_NE(picker, nullptr);
    auto* calendar = picker->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 5, 3)) << "the picker opens on the date shown";
    // Selecting a day and pressing OK must together give exactly one picked signal. A second one
    // would make the owner handle the same choice twice.
    calendar->setSelectedDate(QDate(2025, 5, 9));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("datePickerOk")), Qt::LeftButton);
    test::settle();
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(field->value(), QDateTime(QDate(2025, 5, 9), QTime(0, 0)));
    EXPECT_EQ(field->button()->text(), QStringLiteral("Due: Fri, May 9, 2025"));
    EXPECT_FALSE(field->hasError()) << "a pick is an edit: it clears the error";
}

// Thirty fields in an area 300 pixels high put field 20 well below the visible part, so it can
// only be seen if the area really scrolls.
TEST(FormFields, TheFirstFieldInErrorTakesTheFocusAndIsScrolledTo)
{
    const auto window = test::themedWindow(400, 300);
    auto* scroll = new QScrollArea(window.get());
    scroll->setWidgetResizable(true);
    scroll->resize(400, 300);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QList<FormField*> fields;
    for (int i = 0; i < 30; ++i) {
        fields << new FormField(QStringLiteral("Field %1").arg(i));
        column->addWidget(fields.last());
    }
    scroll->setWidget(content);
    scroll->show();
    test::settle();

    // With no field in error the call returns false, so a caller can use the result to tell
    // whether anything stands in the way.
    EXPECT_FALSE(focusFirstError(fields));
    // Field 25 gets its error before field 20. The focus must still go to 20, because the order of
    // the list decides, not the order in which the errors were set.
    fields[25]->setError(QStringLiteral("Required"));
    fields[20]->setError(QStringLiteral("Required"));
    EXPECT_TRUE(focusFirstError(fields));
    test::settle();
    EXPECT_TRUE(fields[20]->lineEdit()->hasFocus());
    // The field's rectangle is moved into viewport coordinates, and contains() asks for all of it,
    // so a field that is only partly in view fails.
    const QRect shown(fields[20]->mapTo(scroll->viewport(), QPoint()), fields[20]->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the field is scrolled into view";
}

// A form taller than its scroll area, with a drop-down and a spin box in it.
struct WheelForm {
    // The window must be declared first: members are initialised in the order of their
    // declaration, and the scroll area takes the window as its parent. The window also owns the
    // rest, since the fields pass to the content widget through its layout and the content to the
    // scroll area.
    std::unique_ptr<QWidget> window = test::themedWindow(400, 300);
    QScrollArea* scroll = new QScrollArea(window.get());
    FormField* status = FormField::dropDown(QStringLiteral("Status"), {"Available", "Rented", "For sale", "Sold", "Unavailable"});
    FormField* count = new FormField(QStringLiteral("Count"), new QSpinBox, nullptr);
    FormField* name = new FormField(QStringLiteral("Name"));

    // The starting values are 1 of five choices and 5 in the spin box. Both have room to move on a
    // downward step, so an unchanged value means the wheel was ignored and not that an end was
    // reached.
    WheelForm()
    {
        scroll->setWidgetResizable(true);
        scroll->resize(400, 300);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(name);
        column->addWidget(status);
        column->addWidget(count);
        // The empty space makes the content much taller than the 300 pixel area. Without it there
        // would be nothing to scroll, and a wheel event passed on to the page would leave no
        // trace.
        column->addSpacing(2000);
        scroll->setWidget(content);
        scroll->show();
        // The cast holds because count is built around a QSpinBox.
        static_cast<QSpinBox*>(count->input())->setValue(5);
        status->comboBox()->setCurrentIndex(1);
        test::settle();
    }

    // Sends one wheel notch downwards (an angle of -120) to the middle of the input. Qt offers a
    // wheel event that a widget ignores to its parents in turn, which is how it reaches the scroll
    // area.
    void wheelDownOver(QWidget* input)
    {
        const QPointF at(input->width() / 2.0, input->height() / 2.0);
        QWheelEvent wheel(at, input->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(input, &wheel);
    }
};

TEST(FormFields, ADropDownOrSpinBoxTakesTheWheelOnlyWithTheFocus)
{
    WheelForm form;
    // The focus is parked on the text field, so neither the drop-down nor the spin box has it
    // during the first half.
    form.name->lineEdit()->setFocus();
    test::settle();
    form.wheelDownOver(form.status->comboBox());
    EXPECT_EQ(form.status->comboBox()->currentIndex(), 1) << "the wheel passing over must not choose";
    EXPECT_GT(form.scroll->verticalScrollBar()->value(), 0) << "the page scrolls instead";
    // The position is kept so that the second notch must scroll further; comparing with 0 again
    // would pass on the first notch alone.
    const int scrolled = form.scroll->verticalScrollBar()->value();
    form.wheelDownOver(form.count->input());
    EXPECT_EQ(static_cast<QSpinBox*>(form.count->input())->value(), 5);
    EXPECT_GT(form.scroll->verticalScrollBar()->value(), scrolled);
    EXPECT_TRUE(form.name->lineEdit()->hasFocus()) << "the wheel gives no focus";

    // The same notch now acts on the input: the drop-down goes from choice 1 to 2, and the spin
    // box from 5 down to 4.
    form.status->comboBox()->setFocus();
    test::settle();
    form.wheelDownOver(form.status->comboBox());
    EXPECT_EQ(form.status->comboBox()->currentIndex(), 2) << "with the focus the wheel chooses";
    form.count->input()->setFocus();
    test::settle();
    form.wheelDownOver(form.count->input());
    EXPECT_EQ(static_cast<QSpinBox*>(form.count->input())->value(), 4);
}

TEST(FormFields, AnOpenDropDownShowsEveryChoiceInFull)
{
    const auto window = test::themedWindow(400, 600);
    auto* field = FormField::dropDown(QStringLiteral("Per"), {"hour", "day", "week", "flat rate (whole rental)"});
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(field);
    column->addStretch();
    // The popup has to grow beyond its field here. A list that merely took the width of the box
    // would cut the last choice.
    field->setMaximumWidth(90); // narrower than the longest choice
    test::settle();
    QComboBox* box = field->comboBox();
    box->showPopup();
    test::settle();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    for (int row = 0; row < box->count(); ++row) {
        const QRect item = list->visualRect(list->model()->index(row, 0));
        EXPECT_TRUE(list->viewport()->rect().contains(item)) << "choice " << row << " is cut";
        // The row's rectangle alone does not show this, as a row can fit the viewport while its
        // text is shortened. The size hint gives the width the whole text needs.
        EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(list->model()->index(row, 0)).width())
            << "choice " << row << " is cut short";
    }
    box->hidePopup();
}

// While busy, the button's text and label() differ: the button shows the busy text and label()
// already returns the newest label. Ending the busy state must bring back that newest label, not
// the one from when it began.
TEST(FormFooter, KeepsALabelSetWhileBusyForWhenItComesBack)
{
    const auto window = test::themedWindow();
    auto* footer = new FormFooter(QStringLiteral("Create rental • USD0.00"), window.get());
    footer->setBusyText(QStringLiteral("Creating…"));
    footer->show();
    QSignalSpy submitted(footer, &FormFooter::submitted);
    QTest::mouseClick(footer->button(), Qt::LeftButton);
    EXPECT_EQ(submitted.count(), 1);

    footer->setBusy(true);
    EXPECT_EQ(footer->button()->text(), QStringLiteral("Creating…"));
    // A disabled button keeps a second click from submitting the same form again while the first
    // is under way.
    EXPECT_FALSE(footer->button()->isEnabled());
    footer->setLabel(QStringLiteral("Create rental • USD123.00")); // the owner kept typing
    EXPECT_EQ(footer->button()->text(), QStringLiteral("Creating…"));
    EXPECT_EQ(footer->label(), QStringLiteral("Create rental • USD123.00"));
    footer->setBusy(false);
    EXPECT_EQ(footer->button()->text(), QStringLiteral("Create rental • USD123.00"));
    EXPECT_TRUE(footer->button()->isEnabled());
}

// Finds a button of one row by its object name. The row must exist, since row() gives null beyond
// the last line. The tests call this anew each time and keep no button across setLines().
QToolButton* lineButton(ItemLinesEditor& editor, int row, const char* name)
{
    return editor.row(row)->findChild<QToolButton*>(QLatin1String(name));
}

// The editor holds no rules of its own about the lines: a click only emits a signal with the row's
// index, and the rows change when the owner calls setLines() again.
TEST(ItemLinesEditor, AsksForChangesWithinBoundsAndShowsWhatItIsGiven)
{
    const auto window = test::themedWindow();
    auto* editor = new ItemLinesEditor(QStringLiteral("No items added"), window.get());
    editor->show();
    auto* empty = editor->findChild<QLabel*>(QStringLiteral("itemLinesEmpty"));
    EXPECT_TRUE(empty->isVisible());

    editor->setLines({{QStringLiteral("Chainsaw"), QStringLiteral("USD25.00 day"), 1, std::nullopt},
                      {QStringLiteral("Trailer"), QStringLiteral("USD40.00 day"), 3, 12000}});
    test::settle();
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(editor->row(1)->findChild<QLabel*>(QStringLiteral("lineQuantity"))->text(), QStringLiteral("3"));
    // A line without an amount hides its amount text instead of showing zero. The second line has
    // one, 12000 cents for 3 at 40.00.
    EXPECT_FALSE(editor->row(0)->findChild<MoneyText*>(QStringLiteral("lineAmount"))->isVisible());
    EXPECT_EQ(editor->row(1)->findChild<MoneyText*>(QStringLiteral("lineAmount"))->text(), Money::format(12000));
    EXPECT_FALSE(lineButton(*editor, 0, "decreaseQuantity")->isEnabled()) << "a line never goes to 0";
    EXPECT_TRUE(lineButton(*editor, 1, "decreaseQuantity")->isEnabled());

    QSignalSpy fewer(editor, &ItemLinesEditor::decreaseRequested);
    QSignalSpy more(editor, &ItemLinesEditor::increaseRequested);
    QSignalSpy removed(editor, &ItemLinesEditor::removeRequested);
    // Both clicks on row 0 must do nothing, because its quantity is 1. The single decrease counted
    // below therefore comes from row 1, and its argument proves it.
    QTest::mouseClick(lineButton(*editor, 0, "decreaseQuantity"), Qt::LeftButton);
    lineButton(*editor, 0, "decreaseQuantity")->click(); // disabled: nothing
    QTest::mouseClick(lineButton(*editor, 1, "decreaseQuantity"), Qt::LeftButton);
    QTest::mouseClick(lineButton(*editor, 0, "increaseQuantity"), Qt::LeftButton);
    QTest::mouseClick(lineButton(*editor, 1, "removeLine"), Qt::LeftButton);
    ASSERT_EQ(fewer.count(), 1);
    EXPECT_EQ(fewer[0][0].toInt(), 1);
    ASSERT_EQ(more.count(), 1);
    EXPECT_EQ(more[0][0].toInt(), 0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][0].toInt(), 1);
    EXPECT_EQ(editor->lines().size(), 2) << "the editor changes nothing itself";

    // The screen removes the line: one row is left, and the second row's buttons ask nothing.
    editor->setLines({{QStringLiteral("Chainsaw"), QString(), 99, std::nullopt}});
    test::settle();
    EXPECT_EQ(editor->row(1), nullptr);
    // A quantity of 99 is no limit, so both buttons work.
    EXPECT_TRUE(lineButton(*editor, 0, "increaseQuantity")->isEnabled());
    EXPECT_TRUE(lineButton(*editor, 0, "decreaseQuantity")->isEnabled());
    // An invoice line holds at most a million.
    editor->setLines({{QStringLiteral("Chainsaw"), QString(), 1'000'000, std::nullopt}});
    test::settle();
    EXPECT_FALSE(lineButton(*editor, 0, "increaseQuantity")->isEnabled());
    // One below the limit the button must work again: its state follows the quantity of every
    // setLines() call, in both directions.
    editor->setLines({{QStringLiteral("Chainsaw"), QString(), 999'999, std::nullopt}});
    test::settle();
    EXPECT_TRUE(lineButton(*editor, 0, "increaseQuantity")->isEnabled());
    editor->setLines({});
    test::settle();
    EXPECT_TRUE(empty->isVisible());
}

// "−", the quantity and "+" stand where they stood whatever the amount beside them reads,
// and the amounts of the rows end at one right edge.
TEST(ItemLinesEditor, ControlsStayPutAndAmountsLineUpOnTheRight)
{
    const auto window = test::themedWindow();
    auto* editor = new ItemLinesEditor(QStringLiteral("No items added"), window.get());
    editor->resize(600, 200);
    editor->show();
    // The two amounts, 500 and 1,234,567 cents, differ widely in length, so controls placed
    // according to the text beside them would not line up.
    editor->setLines({{QStringLiteral("Tent"), QString(), 1, 500}, {QStringLiteral("Trailer"), QString(), 2, 1'234'567}});
    test::settle();
    // Positions are taken in the editor's coordinates; within its own row each control would have
    // nothing to be compared with.
    const auto x = [&](int row, const char* name) {
        return editor->row(row)->findChild<QWidget*>(QString::fromLatin1(name))->mapTo(editor, QPoint(0, 0)).x();
    };
    // Measures where the drawn text ends, not where its widget ends, since the widget may be wider
    // than the text. Columns are visited from left to right, so the last one that differs from the
    // background is the right edge.
    const auto amountRight = [&](int row) {
        auto* amount = editor->row(row)->findChild<MoneyText*>(QStringLiteral("lineAmount"));
        const QImage image = amount->grab().toImage();
        const QColor background = image.pixelColor(0, 0); // the text is centred: no ink in a corner
        int right = -1; // the last column holding ink
        for (int px = 0; px < image.width(); ++px)
            for (int py = 0; py < image.height(); ++py)
                if (image.pixelColor(px, py) != background)
                    right = px;
        return amount->mapTo(editor, QPoint(right, 0)).x();
    };
    for (const char* control : {"decreaseQuantity", "lineQuantity", "increaseQuantity"})
        EXPECT_EQ(x(0, control), x(1, control)) << control;
    // Two pixels are allowed because the amounts end in different digits, whose shapes leave
    // different gaps at the right.
    EXPECT_NEAR(amountRight(0), amountRight(1), 2);
    const int before = x(0, "increaseQuantity");
    // Now row 0 has the long amount and row 1 the short one, and the button must not have moved.
    editor->setLines({{QStringLiteral("Tent"), QString(), 1, 9'999'900}, {QStringLiteral("Trailer"), QString(), 2, 100}});
    test::settle();
    EXPECT_EQ(x(0, "increaseQuantity"), before);
}

TEST(SummaryRows, ShowsAmountsAsMoneyAndTheTotalInBold)
{
    SummaryRows summary;
    // Each add call returns the index used later to set or read that row. Keeping the result is
    // what makes this independent of the divider between the rows.
    const int subtotal = summary.addRow(QStringLiteral("Rental subtotal"));
    const int discount = summary.addRow(QStringLiteral("Discount"));
    summary.addDivider();
    const int total = summary.addTotal(QStringLiteral("Estimated total"));
    summary.addNote(QStringLiteral("Tax is applied on the invoice using your Settings rate."));
    summary.setAmount(subtotal, 7500);
    summary.setAmount(discount, -1000);
    // The total is set like the other rows: 7500 less 1000 is 6500, worked out by the caller.
    summary.setAmount(total, 6500);
    EXPECT_EQ(summary.amountText(subtotal), Money::format(7500));
    EXPECT_EQ(summary.amountText(discount), Money::format(-1000));
    EXPECT_EQ(summary.amount(total), 6500);
    EXPECT_EQ(summary.label(total), QStringLiteral("Estimated total"));
    const auto amounts = summary.findChildren<MoneyText*>();
    // The comparison works both ways: the total must be bold, and an ordinary amount must not be.
    for (const MoneyText* each : amounts)
        EXPECT_EQ(each->font().bold(), each->objectName() == QStringLiteral("summaryTotal")) << each->text().toStdString();
}

} // namespace
