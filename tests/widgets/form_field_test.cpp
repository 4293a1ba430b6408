// FormField: its colours in both themes (also after it moves under another parent, which
// repolishes it), the error border that the user's first edit clears, the message line that
// keeps its height, the prefix inside the line, and the multi-line and drop-down kinds.
#include "widgets/form_field.h"
#include "widgets/app_theme.h"
#include "widget_test_support.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

// Readable colours in failure messages.
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name(QColor::HexArgb).toStdString();
}

namespace tallimor {
namespace {

using test::draws;
using test::topBorder;

// A shown window under the theme of `brightness`.
std::unique_ptr<QWidget> windowIn(Brightness brightness, int width = 500, int height = 400)
{
    // themedWindow puts the light theme in force, so only another brightness has to be applied
    // afterwards.
    auto window = test::themedWindow(width, height);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (brightness != Brightness::Light) {
        AppTheme::instance().apply(*app, brightness);
        // Delivers whatever the switch has posted before the caller starts adding fields.
        QCoreApplication::processEvents();
    }
    return window;
}

// Puts `field` on a new page of the window's page stack, the way screens reach the window:
// a field polished before the move is polished again by it.
void place(FormField* field, QWidget* window)
{
    // Polishing a widget does not polish its children, so they are walked as well. Without this
    // first polish the move below would be the first one, and the repolish would go untested.
    field->ensurePolished();
    for (QWidget* child : field->findChildren<QWidget*>())
        child->ensurePolished();
    // The first call finds no layout and makes the stack; later calls reuse it. The window must
    // not have a layout of another kind, since a QWidget accepts only one and the new stack would
    // not be installed.
    auto* stack = qobject_cast<QStackedLayout*>(window->layout());
    if (!stack)
        stack = new QStackedLayout(window);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // Adding the field reparents it to this page, and so takes it off the page of an earlier call.
    // From here on the window owns it through the page.
    column->addWidget(field);
    column->addStretch();
    stack->addWidget(page);
    // A stack shows one page and keeps the first as current, so a field on a later page would stay
    // hidden without this.
    stack->setCurrentWidget(page);
    QCoreApplication::processEvents();
}

// A field with a helper, made without a parent and then placed.
FormField* placedField(QWidget* window)
{
    auto* field = new FormField(QStringLiteral("Category"));
    field->setHelperText(QStringLiteral("e.g. Tools, Trailers, Cameras / AV"));
    place(field, window);
    return field;
}

class FormFieldThemeTest : public ::testing::TestWithParam<Brightness> {
protected:
    // Only the theme that the call sets matters; the window it returns is destroyed at once.
    // TearDown also runs after a failed assertion, so a dark case cannot leak into the next test.
    void TearDown() override { test::themedWindow(); } // back to the light theme for the next test
};

TEST_P(FormFieldThemeTest, MessagesAndLabelDrawInTheirOwnColoursNotTheBodyColour)
{
    const auto window = windowIn(GetParam());
    FormField* field = placedField(window.get());
    const ColorScheme& colors = scheme();

    // A palette can hold the right colour while a style sheet paints another. The drawn pixels are
    // therefore checked too, both for the wanted colour and for the absence of the body colour.
    EXPECT_EQ(field->message()->palette().color(QPalette::WindowText), colors.onSurfaceVariant);
    EXPECT_TRUE(draws(field->message(), colors.onSurfaceVariant)) << "helper text";
    EXPECT_FALSE(draws(field->message(), colors.onSurface)) << "helper text in the body colour";
    EXPECT_TRUE(draws(field->labelWidget(), colors.onSurfaceVariant)) << "label";

    field->setError(QStringLiteral("Required"));
    QCoreApplication::processEvents();
    EXPECT_EQ(field->message()->text(), QStringLiteral("Required")) << "the error takes the helper's place";
    EXPECT_EQ(field->message()->palette().color(QPalette::WindowText), colors.error);
    EXPECT_TRUE(draws(field->message(), colors.error)) << "error text";
    EXPECT_FALSE(draws(field->message(), colors.onSurface)) << "error text in the body colour";
    EXPECT_EQ(topBorder(field->input()), colors.error);

    // This moves the field to a second page while it shows an error, so the repolish has to keep
    // the error colours and not just the idle ones.
    place(field, window.get()); // moved once more: the colours stay
    EXPECT_TRUE(draws(field->message(), colors.error)) << "error text after a move";
    EXPECT_FALSE(draws(field->message(), colors.onSurface)) << "error text in the body colour after a move";
    EXPECT_EQ(topBorder(field->input()), colors.error);
}

TEST_P(FormFieldThemeTest, FollowsASwitchOfTheTheme)
{
    const auto window = windowIn(GetParam());
    FormField* field = placedField(window.get());
    field->setError(QStringLiteral("Required"));
    // The two parameters cover both directions, light to dark and dark to light.
    const Brightness other = GetParam() == Brightness::Light ? Brightness::Dark : Brightness::Light;
    AppTheme::instance().apply(*qobject_cast<QApplication*>(QCoreApplication::instance()), other);
    QCoreApplication::processEvents();

    // scheme() is asked again after the switch, so the expected red is the new theme's, not the
    // one in force when setError ran.
    EXPECT_TRUE(draws(field->message(), scheme().error));
    EXPECT_EQ(topBorder(field->input()), scheme().error);
}

INSTANTIATE_TEST_SUITE_P(Themes, FormFieldThemeTest, ::testing::Values(Brightness::Light, Brightness::Dark),
                         [](const auto& info) { return info.param == Brightness::Light ? "Light" : "Dark"; });

// One kind of field for the edit test. `make` returns a field without a parent, which the test's
// layout then hands to the window. `edit` must cause exactly one edited() signal, because the test
// counts them. `name` becomes part of the test's name, so it has to be letters and digits.
struct EditCase {
    const char* name;
    std::function<FormField*()> make;
    std::function<void(FormField*)> edit; // what the user does
};

// Without this overload GoogleTest would print the struct as raw bytes, since std::function has no
// readable form.
void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class FormFieldEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(FormFieldEditTest, TheUsersFirstEditClearsTheErrorAndItsBorderButSetTextDoesNot)
{
    const auto window = test::themedWindow();
    auto* column = new QVBoxLayout(window.get());
    FormField* field = GetParam().make();
    column->addWidget(field);
    column->addStretch();
    QCoreApplication::processEvents();
    // Taken before any error is set. The later ASSERT_NE against the error colour proves that the
    // two borders can be told apart at all.
    const QColor idleBorder = topBorder(field->input());
    QSignalSpy edits(field, &FormField::edited);

    field->setError(QStringLiteral("Required"));
    QCoreApplication::processEvents();
    ASSERT_EQ(topBorder(field->input()), scheme().error);
    ASSERT_NE(idleBorder, scheme().error);

    // "Tripod" also has to be one of the drop-down's choices, so that this call really changes the
    // selection there and still counts as no edit.
    field->setText(QStringLiteral("Tripod"));
    EXPECT_EQ(field->error(), QStringLiteral("Required")) << "a text set by the program is no edit";
    EXPECT_EQ(edits.count(), 0);

    field->input()->setFocus();
    GetParam().edit(field);
    QCoreApplication::processEvents();
    EXPECT_EQ(edits.count(), 1);
    EXPECT_FALSE(field->hasError());
    EXPECT_EQ(field->message()->text(), QString());
    // Qt does not restyle a widget merely because a property changed; it has to be polished again.
    // The flag and the drawn border are therefore checked separately.
    EXPECT_FALSE(field->input()->property("error").toBool());
    // The input has been given the focus by now, so its border only has to differ from the error
    // colour and is not compared with idleBorder.
    EXPECT_NE(topBorder(field->input()), scheme().error) << "the red border stayed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FormFieldEditTest,
    ::testing::Values(
        EditCase{"LineEdit", [] { return new FormField(QStringLiteral("Name")); },
                 [](FormField* field) { QTest::keyClicks(field->input(), QStringLiteral("x")); }},
        EditCase{"MultiLine", [] { return FormField::multiLine(QStringLiteral("Notes"), 3); },
                 [](FormField* field) { QTest::keyClicks(field->input(), QStringLiteral("x")); }},
        EditCase{"DropDown",
                 [] {
                     // "Tripod" is last on purpose: setText selects index 2, and Key_Up then moves
                     // to "Card" at index 1, a real change. From "Cash" at index 0 the key would
                     // have nowhere to go and no edit would follow.
                     return FormField::dropDown(QStringLiteral("Method"),
                                                {QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Tripod")});
                 },
                 [](FormField* field) { QTest::keyClick(field->input(), Qt::Key_Up); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormField, ReservesOneMessageLineSoTheFormDoesNotMove)
{
    const auto window = test::themedWindow(500, 600);
    auto* column = new QVBoxLayout(window.get());
    column->setSpacing(8);
    auto* name = new FormField(QStringLiteral("Name"));
    auto* category = new FormField(QStringLiteral("Category"));
    auto* save = new QPushButton(QStringLiteral("Save"));
    column->addWidget(name);
    column->addWidget(category);
    column->addWidget(save);
    column->addStretch();
    QCoreApplication::processEvents();
    // The button lies below both fields and shows a change in either one's height; the second
    // field's own rectangle also shows a shift caused by the first.
    const QRect before = save->geometry();
    const QRect categoryBefore = category->geometry();
    EXPECT_GE(name->message()->height(), name->message()->fontMetrics().lineSpacing()) << "empty, yet one line high";

    // The steps build on one another: a helper, then one error, two errors, one error again, and
    // finally nothing.
    const std::function<void()> steps[] = {
        [&] { category->setHelperText(QStringLiteral("e.g. Tools, Trailers, Cameras / AV")); },
        [&] { name->setError(QStringLiteral("Required")); },
        [&] { category->setError(QStringLiteral("Required")); },
        [&] { name->clearError(); },
        [&] { category->setHelperText(QString()); category->clearError(); },
    };
    // Each step is compared with the first positions and not with the step before, so small shifts
    // cannot add up unnoticed.
    for (const auto& step : steps) {
        step();
        QCoreApplication::processEvents();
        EXPECT_EQ(category->geometry(), categoryBefore);
        EXPECT_EQ(save->geometry(), before);
    }
}

TEST(FormField, PrefixSitsInsideTheLineBeforeTheText)
{
    const auto window = test::themedWindow();
    auto* column = new QVBoxLayout(window.get());
    auto* price = new FormField(QStringLiteral("Price"));
    price->setPrefix(QStringLiteral("$ "));
    price->setText(QStringLiteral("12.50"));
    column->addWidget(price);
    column->addStretch();
    QCoreApplication::processEvents();

    // The prefix is looked up beneath the line edit itself, so a label placed beside the line
    // would not be found.
    auto* prefix = price->lineEdit()->findChild<QLabel*>(QStringLiteral("formFieldPrefix"));
    ASSERT_TRUE(prefix);
    EXPECT_TRUE(prefix->isVisible());
    EXPECT_EQ(price->prefix(), QStringLiteral("$ "));
    EXPECT_EQ(price->text(), QStringLiteral("12.50")) << "the prefix is not part of the value";
    EXPECT_TRUE(price->lineEdit()->rect().contains(prefix->geometry()));
    // Guards the next check, which an empty label and a margin of 0 would satisfy as well.
    EXPECT_GT(prefix->width(), 0);
    EXPECT_EQ(price->lineEdit()->textMargins().left(), prefix->width()) << "the text starts after the prefix";
    EXPECT_TRUE(draws(prefix, scheme().onSurfaceVariant));

    // An empty prefix hides the label but keeps the object, so `prefix` may still be used here.
    // The margin has to go back to 0, or the text would stay indented.
    price->setPrefix(QString());
    EXPECT_FALSE(prefix->isVisible());
    EXPECT_EQ(price->lineEdit()->textMargins().left(), 0);
}

TEST(FormField, MultiLineShowsTheLinesItWasAskedFor)
{
    const auto window = test::themedWindow(500, 600);
    auto* column = new QVBoxLayout(window.get());
    // The fields pile up in one column, so the later ones have to keep their height although the
    // earlier ones take up room.
    for (const int lines : {1, 3, 5}) {
        FormField* notes = FormField::multiLine(QStringLiteral("Notes"), lines);
        column->addWidget(notes);
        column->activate();
        QCoreApplication::processEvents();
        auto* edit = notes->plainTextEdit();
        ASSERT_TRUE(edit);
        const int lineHeight = edit->fontMetrics().lineSpacing();
        // The document keeps a margin above and below its text, so both are taken off the
        // viewport's height to leave the room for lines.
        const int shown = edit->viewport()->height() - 2 * int(edit->document()->documentMargin());
        // The room has to hold the lines asked for but not one more. With 3 lines and a spacing of
        // 17 px it must be at least 51 and below 68.
        EXPECT_GE(shown, lines * lineHeight) << lines;
        EXPECT_LT(shown, (lines + 1) * lineHeight) << lines;
    }
}

TEST(FormField, TextIsTheRawValueOfEachKind)
{
    FormField line(QStringLiteral("Name"));
    line.setText(QStringLiteral("  Drill "));
    EXPECT_EQ(line.text(), QStringLiteral("  Drill ")) << "untrimmed";

    // The factory is given no parent here, so nothing else owns the field and the test deletes it.
    FormField* notes = FormField::multiLine(QStringLiteral("Notes"), 3);
    notes->setText(QStringLiteral("two\nlines"));
    EXPECT_EQ(notes->text(), QStringLiteral("two\nlines"));
    delete notes;

    FormField* method = FormField::dropDown(QStringLiteral("Method"), {QStringLiteral("Cash"), QStringLiteral("Card")});
    EXPECT_EQ(method->text(), QStringLiteral("Cash")) << "the first choice at first";
    method->setText(QStringLiteral("Card"));
    // Setting the text of a drop-down selects the choice with that text, here the second one.
    EXPECT_EQ(method->comboBox()->currentIndex(), 1);
    // A drop-down has no line edit, so the accessor gives null; callers must know the kind before
    // they use it.
    EXPECT_FALSE(method->lineEdit());
    delete method;
}

TEST(FormField, RequiredMeansSomethingBesidesWhitespace)
{
    // `passes` is the expected outcome for both requiredError and checkRequired. Blanks, tabs and
    // line breaks alone count as empty, while blanks around a word do no harm.
    struct Case {
        QString text;
        bool passes;
    };
    const Case cases[] = {{QString(), false}, {QStringLiteral("   "), false}, {QStringLiteral("\t\n"), false},
                          {QStringLiteral("a"), true}, {QStringLiteral(" Drill "), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(requiredError(c.text), c.passes ? QString() : QStringLiteral("Required")) << c.text.toStdString();
        // A new field for each case, so an error left by one text cannot colour the result of the
        // next.
        FormField field(QStringLiteral("Name"));
        field.setText(c.text);
        // requiredError only returns the stock message, while checkRequired shows the caller's own
        // message on the field and returns whether the text passed.
        EXPECT_EQ(field.checkRequired(QStringLiteral("Enter a name")), c.passes) << c.text.toStdString();
        EXPECT_EQ(field.error(), c.passes ? QString() : QStringLiteral("Enter a name")) << c.text.toStdString();
    }
}

// A choice in a drop-down is a row a finger or a hurried mouse can hit: 32 px at least.
TEST(FormField, DropDownRowsAreAtLeast32PixelsHigh)
{
    const auto window = test::themedWindow();
    FormField* field = FormField::dropDown(QStringLiteral("Per"), {QStringLiteral("Hour"), QStringLiteral("Day"),
                                                                   QStringLiteral("Week"), QStringLiteral("Flat")},
                                           window.get());
    // The field is given the window as its parent without a layout, and a child added to a window
    // already on screen stays hidden until it is shown.
    field->show();
    QComboBox* box = field->comboBox();
    box->showPopup();
    QCoreApplication::processEvents();
    // Row rectangles mean something only once the popup's view is open and laid out, so the test
    // stops here if it is not.
    ASSERT_TRUE(box->view()->isVisible());
    for (int row = 0; row < box->count(); ++row)
        EXPECT_GE(box->view()->visualRect(box->model()->index(row, 0)).height(), 32) << row;
    // The popup is a window of its own, so it is closed before the field and its parent go away.
    box->hidePopup();
}

} // namespace
} // namespace tallimor
