/*
 * Puts a label, an input and a message line in one column and gives different input widgets one
 * interface. text(), setText() and watchEdits() find out the input's kind by casting, so a new
 * kind has to be added to them. A user's edit clears the error and then emits edited(), while
 * setText() leaves the error alone. setError() feeds the message, the accessible description and
 * the error border together. Free functions prepare drop-down lists, check required text and move
 * the focus to the first error.
 */
#include "widgets/form_field.h"

#include "core/shown_text.h"
#include "widgets/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"
#include "widgets/wheel_guard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollArea>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QtMath>

namespace tallimor {
namespace {

constexpr int kGap = 4; // label to input, input to message

// A plain-text box whose height shows a given number of lines (plus its frame and padding).
class LinesEdit : public QPlainTextEdit {
public:
    explicit LinesEdit(int lines) : m_lines(qMax(1, lines))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setTabChangesFocus(true); // Tab moves through the form, as in every other field
    }

    QSize sizeHint() const override
    {
        // Three lines at a spacing of 20 with a document margin of 4 give 60 + 8 = 68, before the
        // frame and viewport margins are added.
        const int text = m_lines * fontMetrics().lineSpacing() + 2 * qCeil(document()->documentMargin());
        const QMargins frame = contentsMargins(); // border and padding of the style sheet
        const QMargins viewport = viewportMargins();
        return {QPlainTextEdit::sizeHint().width(),
                text + frame.top() + frame.bottom() + viewport.top() + viewport.bottom()};
    }
    // The minimum height equals the hint, so a tight layout does not squeeze out the promised
    // lines.
    QSize minimumSizeHint() const override { return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()}; }

private:
    int m_lines;
};

// Shows or hides the error border, which the application style sheet draws for inputs
// whose "error" property is true.
void showErrorBorder(QWidget* input, bool on)
{
    if (input->property("error").toBool() == on)
        return;
    input->setProperty("error", on);
    // A style sheet does not look at a property again by itself when it changes; unpolish and
    // polish make it match its rules anew.
    input->style()->unpolish(input);
    input->style()->polish(input);
    input->update();
}

} // namespace

FieldMessage::FieldMessage(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("fieldMessage"));
    setTextFormat(Qt::PlainText);
    setFont(textFont(TextRole::BodySmall));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A line's height is held even while the message is empty, so a first error does not push the
    // form down.
    reserveOneLine();
    bindToTheme(this, [this] { refresh(); });
}

void FieldMessage::setHelperText(const QString& text)
{
    m_helper = text;
    refresh();
}

void FieldMessage::setError(const QString& text)
{
    m_error = text;
    refresh();
}

void FieldMessage::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        reserveOneLine();
}

void FieldMessage::refresh()
{
    // The error covers the helper text without replacing it: once m_error is empty, the helper
    // comes back.
    setShownText(this, m_error.isEmpty() ? m_helper : m_error);
    setForeground(this, m_error.isEmpty() ? scheme().onSurfaceVariant : scheme().error);
}

void FieldMessage::reserveOneLine()
{
    setMinimumHeight(fontMetrics().lineSpacing());
}

FormField::FormField(const QString& label, QWidget* parent)
    : FormField(label, new QLineEdit, parent)
{
}

// The layout makes `input` a child of the field, and a null `input` becomes a QLineEdit. An object
// name or accessible name already set on the input is kept.
FormField::FormField(const QString& label, QWidget* input, QWidget* parent)
    : QWidget(parent),
      m_label(makeLabel(label, this)),
      m_input(input ? input : new QLineEdit),
      m_message(new FieldMessage(this))
{
    setObjectName(QStringLiteral("formField"));
    m_label->setObjectName(QStringLiteral("formFieldLabel"));
    m_label->setFont(textFont(TextRole::LabelLarge));
    m_label->setWordWrap(true);
    m_label->setBuddy(m_input);
    m_label->setVisible(!label.isEmpty());
    if (m_input->objectName().isEmpty())
        m_input->setObjectName(QStringLiteral("formFieldInput"));
    if (m_input->accessibleName().isEmpty())
        m_input->setAccessibleName(label);
    setFocusProxy(m_input);
    takeWheelOnlyWithFocus(qobject_cast<QComboBox*>(m_input));
    takeWheelOnlyWithFocus(qobject_cast<QAbstractSpinBox*>(m_input));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_label);
    // The gap is added even at height 0, because setLabel() expects it as item 1 of the column.
    column->addSpacing(label.isEmpty() ? 0 : kGap);
    column->addWidget(m_input);
    column->addSpacing(kGap);
    column->addWidget(m_message);

    watchEdits();
    bindToTheme(this, [this] {
        setForeground(m_label, scheme().onSurfaceVariant);
        if (m_prefix)
            setForeground(m_prefix, scheme().onSurfaceVariant);
    });
}

FormField* FormField::multiLine(const QString& label, int visibleLines, QWidget* parent)
{
    return new FormField(label, new LinesEdit(visibleLines), parent);
}

FormField* FormField::dropDown(const QString& label, const QStringList& choices, QWidget* parent)
{
    auto* box = new QComboBox;
    box->addItems(choices);
    // The choices come first, since fitDropDown() reads their count for the number of visible
    // rows.
    fitDropDown(box);
    return new FormField(label, box, parent);
}

QLineEdit* FormField::lineEdit() const
{
    return qobject_cast<QLineEdit*>(m_input);
}

QPlainTextEdit* FormField::plainTextEdit() const
{
    return qobject_cast<QPlainTextEdit*>(m_input);
}

QComboBox* FormField::comboBox() const
{
    return qobject_cast<QComboBox*>(m_input);
}

QString FormField::label() const
{
    return m_label->text();
}

void FormField::setLabel(const QString& label)
{
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        if (QSpacerItem* gap = column->itemAt(1)->spacerItem()) {
            // changeSize() does not tell the layout, so invalidate() has to follow for the new gap
            // to take effect.
            gap->changeSize(0, label.isEmpty() ? 0 : kGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
            column->invalidate();
        }
    }
}

QString FormField::text() const
{
    if (const QLineEdit* edit = lineEdit())
        return edit->text();
    if (const QPlainTextEdit* edit = plainTextEdit())
        return edit->toPlainText();
    if (const QComboBox* box = comboBox())
        return box->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(m_input))
        return spin->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(m_input))
        return button->text();
    // An input of a kind not named above reads as empty, so checkRequired() would report it as
    // missing.
    return QString();
}

void FormField::setText(const QString& text)
{
    m_settingText = true; // not an edit by the user: the error stays
    if (QLineEdit* edit = lineEdit()) {
        edit->setText(text);
    } else if (QPlainTextEdit* edit = plainTextEdit()) {
        // QPlainTextEdit has no length limit of its own, so the limit is applied to the text here;
        // a negative m_maxLength means none.
        edit->setPlainText(m_maxLength >= 0 ? cutWithEllipsis(text, m_maxLength) : text);
    } else if (QComboBox* box = comboBox()) {
        // An editable box accepts new text, but a fixed one can only select: text not among its
        // choices makes findText() answer -1, which clears the selection.
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(box->findText(text));
    }
    m_settingText = false;
}

void FormField::setMaxLength(int length)
{
    m_maxLength = length;
    if (QLineEdit* edit = lineEdit())
        edit->setMaxLength(length);
}

QString FormField::prefix() const
{
    return m_prefix ? m_prefix->text() : QString();
}

void FormField::setPrefix(const QString& prefix)
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return; // a prefix belongs inside a line of text
    if (!m_prefix) {
        m_prefix = makeLabel({}, edit);
        m_prefix->setObjectName(QStringLiteral("formFieldPrefix"));
        m_prefix->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the text
        // The theme callback skips the prefix while it does not exist, so a new one gets its first
        // colour here.
        setForeground(m_prefix, scheme().onSurfaceVariant);
        edit->installEventFilter(this);
    }
    m_prefix->setText(prefix);
    m_prefix->setVisible(!prefix.isEmpty());
    // Needed for an empty prefix too: placePrefix() then takes the left text margin back.
    placePrefix();
}

QString FormField::helperText() const
{
    return m_message->helperText();
}

void FormField::setHelperText(const QString& text)
{
    m_message->setHelperText(text);
    // While an error shows, it stays the accessible description; setError() brings the helper text
    // back when the error goes.
    if (!hasError())
        m_input->setAccessibleDescription(text);
}

QString FormField::error() const
{
    return m_message->error();
}

void FormField::setError(const QString& error)
{
    m_message->setError(error);
    m_input->setAccessibleDescription(error.isEmpty() ? helperText() : error);
    showErrorBorder(m_input, !error.isEmpty());
}

bool FormField::checkRequired(const QString& message)
{
    // Sets the result either way, so a field filled in since the last check loses its old error.
    setError(requiredError(text(), message));
    return !hasError();
}

bool FormField::eventFilter(QObject* watched, QEvent* event)
{
    if (m_prefix && watched == m_input) {
        // These events can change the text area or the font the prefix was measured with.
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::Polish:
            placePrefix();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormField::watchEdits()
{
    if (QLineEdit* edit = lineEdit()) {
        // textEdited comes from typing and not from setText(), so no flag is needed here.
        connect(edit, &QLineEdit::textEdited, this, &FormField::userEdited);
    } else if (QPlainTextEdit* edit = plainTextEdit()) {
        // No signal tells typing from setPlainText, so setText() says when it is not the user.
        connect(edit, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingText)
                userEdited();
        });
    } else if (QComboBox* box = comboBox()) {
        // activated reports a choice made by the user, unlike currentIndexChanged, which setText()
        // would trigger too.
        connect(box, &QComboBox::activated, this, &FormField::userEdited);
        if (QLineEdit* edit = box->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, &FormField::userEdited);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(m_input)) {
        // What is typed goes through the spin box's own line edit.
        if (auto* edit = spin->findChild<QLineEdit*>())
            connect(edit, &QLineEdit::textEdited, this, &FormField::userEdited);
    }
}

void FormField::userEdited()
{
    // Cleared before the signal, so an error set by a slot of edited() is kept.
    clearError();
    Q_EMIT edited();
}

void FormField::placePrefix()
{
    QLineEdit* edit = lineEdit();
    if (!edit || !m_prefix)
        return;
    // isHidden() rather than !isVisible(): before the form is first shown nothing is visible, yet
    // the prefix already needs its place.
    if (m_prefix->isHidden()) {
        edit->setTextMargins(0, 0, 0, 0);
        return;
    }
    m_prefix->setFont(edit->font());
    // Where the style puts the text: inside the border and the padding.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.state |= QStyle::State_Sunken;
    // This rectangle leaves out the text margins, so the prefix stays at its left edge while the
    // margin moves the text: a prefix 18 wide starts the text 18 further right.
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const int width = m_prefix->fontMetrics().horizontalAdvance(m_prefix->text());
    m_prefix->setGeometry(contents.left(), contents.top(), width, contents.height());
    m_prefix->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (edit->textMargins().left() != width)
        edit->setTextMargins(width, 0, 0, 0);
}

// Goes by the order of the list, not by position on screen, and stops at the first error. The
// focus goes to the input, but the nearest scroll area is asked to show the whole field, so that
// its label and message come into view too.
bool focusFirstError(const QList<FormField*>& fields)
{
    for (FormField* field : fields) {
        if (!field->hasError())
            continue;
        field->input()->setFocus(Qt::OtherFocusReason);
        for (QWidget* up = field->parentWidget(); up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                scroll->ensureWidgetVisible(field, 0, 16);
                break;
            }
        }
        return true;
    }
    return false;
}

namespace {

// Widens the open list of a drop-down to its longest choice, measured as it opens: the
// fonts and style in force then are the ones it is drawn with.
class DropDownFitter : public QObject {
public:
    static inline const QString kName = QStringLiteral("tallimorDropDownFitter");

    explicit DropDownFitter(QComboBox* box) : QObject(box), m_box(box) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* popup = static_cast<QWidget*>(watched);
            QAbstractItemView* list = m_box->view();
            // With a column hint of 240, a frame of 1, a popup of 180 and a viewport of 160, this
            // is 240 + 2 + 20 = 262, so the popup grows from 180 to 262. One already wide enough
            // is left alone.
            const int needed = list->sizeHintForColumn(0) + list->frameWidth() * 2
                + (popup->width() - list->viewport()->width());
            if (popup->width() < needed)
                popup->resize(needed, popup->height());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_box;
};

} // namespace

void fitDropDown(QComboBox* box)
{
    // A plain list below the box comes from the theme's style sheet (combobox-popup: 0):
    // Fusion's default popup is laid over the current choice and, under a style sheet, clips
    // the choices with scroll arrows. A style sheet of each box's own would be applied again
    // to it and its popup each time the box or one of its parents is put in a new parent.
    box->setMaxVisibleItems(qMax(box->maxVisibleItems(), box->count()));
    // The fitter's object name marks a box already prepared. A repeated call, say after adding
    // choices, still raises the row limit above but installs no second filter.
    if (box->findChild<QObject*>(DropDownFitter::kName, Qt::FindDirectChildrenOnly))
        return;
    // The view's parent is the popup window QComboBox shows and sizes.
    if (QWidget* popup = box->view()->parentWidget())
        popup->installEventFilter(new DropDownFitter(box));
}

QString requiredError(const QString& text, const QString& message)
{
    // Text of spaces alone counts as empty and gives the message, while " a " gives an empty
    // string, which means no error.
    return text.trimmed().isEmpty() ? message : QString();
}

} // namespace tallimor
