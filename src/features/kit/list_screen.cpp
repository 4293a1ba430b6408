/*
 * Builds the common frame of a list screen and turns what happens in its widgets into the screen's
 * own signals. The constructor lays out the parts once; tabs, search field and floating button are
 * made only when their texts are given, and their pointers stay null otherwise. The rows come
 * later through setModel, which ties one model to the list, the body and the failure row. From
 * then on the model's page error decides whether the failure row or the button's reserved room
 * ends the list.
 */
#include "features/kit/list_screen.h"

#include "features/kit/async_view.h"
#include "features/kit/paged_list_model.h"
#include "features/kit/visible_rows.h"
#include "widgets/app_bar.h"
#include "widgets/app_theme.h"
#include "widgets/button.h"
#include "widgets/card_tile.h"
#include "widgets/card_tile_delegate.h"
#include "widgets/empty_state.h"
#include "widgets/floating_action_button.h"
#include "widgets/icons.h"
#include "widgets/plain_label.h"
#include "widgets/theme_binding.h"
#include "widgets/tile_list_view.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace tallimor {
namespace {

Q_LOGGING_CATEGORY(lcList, "tallimor.list")

// The row shown under the list when a later page failed: what happened, and "Retry".
QWidget* makePageFailure(QPushButton*& retry)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("pageFailure"));
    auto* line = new QHBoxLayout(row);
    // Above the floating button, which covers the bottom right of the list.
    line->setContentsMargins(16, 8, 16, FloatingActionButton::kReservedSpace);
    auto* text = makeLabel(QStringLiteral("The rest of the list could not be loaded."));
    text->setWordWrap(true);
    // Handed back through the reference because the click needs the model, which only the screen
    // knows.
    retry = makeButton(ButtonKind::Tonal, QStringLiteral("Retry"), nullptr, QStringLiteral("refresh"));
    retry->setObjectName(QStringLiteral("retryPage"));
    line->addWidget(text, 1);
    line->addWidget(retry);
    // Hidden explicitly, so it does not appear along with its parent; _showPageFailure shows it
    // when needed.
    row->hide();
    return row;
}

} // namespace

QLineEdit* makeSearchField(const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("searchField"));
    field->setPlaceholderText(hint);
    field->setClearButtonEnabled(true);
    // The action starts with an empty icon; the callback bound to the theme draws it in the
    // scheme's colour.
    auto* icon = field->addAction(QIcon(), QLineEdit::LeadingPosition);
    bindToTheme(field, [icon] { icon->setIcon(icons::icon(QStringLiteral("search"), scheme().onSurfaceVariant, 20)); });
    return field;
}

// Most parts are created without a parent and get one when their layout is attached to a widget.
ListScreen::ListScreen(const Texts& texts, EmptyState* empty, QWidget* parent)
    : QWidget(parent), m_appBar(new AppBar(texts.title)), m_header(new QVBoxLayout), m_list(new TileListView)
{
    QPushButton* retry = nullptr;
    m_pageFailure = makePageFailure(retry);
    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    // The stretch gives the list all the height left over; the failure row takes space only while
    // visible.
    rowsColumn->addWidget(m_list, 1);
    rowsColumn->addWidget(m_pageFailure);
    m_body = new AsyncView(rows, empty);

    m_list->setObjectName(QStringLiteral("listView"));
    CardTileDelegate* tiles = setUpCardTileList(m_list);
    connect(tiles, &CardTileDelegate::actionClicked, this, &ListScreen::rowActionClicked);
    m_list->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    if (!texts.tabs.isEmpty()) {
        m_tabs = new QTabBar;
        m_tabs->setObjectName(QStringLiteral("listTabs"));
        // A scrollable tab bar: each tab as wide as its label, from the left, and arrows
        // when a narrow window cannot hold them all.
        m_tabs->setExpanding(false);
        m_tabs->setUsesScrollButtons(true);
        m_tabs->setElideMode(Qt::ElideNone);
        m_tabs->setDocumentMode(true);
        for (const QString& label : texts.tabs)
            m_tabs->addTab(label);
        column->addWidget(m_tabs);
        // Connected after the tabs are added: the first addTab makes tab 0 current and emits
        // currentChanged, which must not count as a switch.
        connect(m_tabs, &QTabBar::currentChanged, this, &ListScreen::tabChanged);
    }
    m_header->setContentsMargins(16, 4, 16, 8);
    m_header->setSpacing(8);
    if (!texts.searchHint.isEmpty()) {
        m_search = makeSearchField(texts.searchHint);
        m_header->addWidget(m_search);
        connect(m_search, &QLineEdit::textChanged, this, &ListScreen::searchTextChanged);
    }
    column->addLayout(m_header);
    column->addWidget(m_body, 1);

    if (!texts.buttonLabel.isEmpty()) {
        // A child of the screen but in no layout, so it lies over the rows.
        m_button = new FloatingActionButton(texts.buttonIcon, texts.buttonLabel, this);
        m_button->setObjectName(QStringLiteral("floatingButton"));
        connect(m_button, &QPushButton::clicked, this, &ListScreen::floatingButtonClicked);
    }
    // Has to follow the button's creation, since _buttonRoom looks at whether m_button is set.
    m_list->setBottomSpace(_buttonRoom());

    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT rowActivated(index.data(kRecordIdRole).toString()); });
    // The model is looked up at the click, so this can be connected before setModel has been
    // called.
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->retry();
    });
}

QListView* ListScreen::listView() const { return m_list; }

// Text is passed on untouched: a field holding a single space gives that space, not nullopt.
std::optional<QString> ListScreen::search() const
{
    if (!m_search || m_search->text().isEmpty())
        return std::nullopt;
    return m_search->text();
}

// QTabBar reports -1 when no tab is current; that becomes 0, so callers can use the result as an
// index.
int ListScreen::currentTab() const { return m_tabs ? std::max(0, m_tabs->currentIndex()) : 0; }

void ListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The rows take the keyboard first, not the search box: arrows and Enter work at once,
    // and what a barcode scanner types is not caught by a text field nobody chose.
    QWidget* focus = QApplication::focusWidget();
    // Focus already inside the screen stays put, as a show event also comes when a minimised
    // window is restored.
    if (!focus || !isAncestorOf(focus))
        m_list->setFocus(Qt::OtherFocusReason);
}

void ListScreen::addHeaderWidget(QWidget* widget) { m_header->addWidget(widget); }

void ListScreen::setTabEmptyStates(const QList<EmptyState*>& perTab)
{
    // Faces are looked up by tab index, so the list must match the tabs one to one.
    Q_ASSERT(m_tabs && perTab.size() == m_tabs->count() && m_tabEmpty.isEmpty());
    for (EmptyState* empty : perTab) {
        // Without the explicit hide, a waiting face would appear with the screen once it is its
        // child.
        empty->hide();
        empty->setParent(this);
        m_tabEmpty.append(empty);
    }
    // Qt calls slots in connection order, so tabChanged goes out before the face is swapped.
    connect(m_tabs, &QTabBar::currentChanged, this, &ListScreen::_showTabEmptyState);
    // The current tab sends no signal of its own, so its face is put in now.
    _showTabEmptyState();
}

void ListScreen::_showTabEmptyState()
{
    // An index out of range, or a face already deleted, gives null and leaves the body as it is.
    EmptyState* wanted = m_tabEmpty.value(currentTab());
    if (!wanted)
        return;
    EmptyState* old = m_body->swapEmptyState(wanted);
    if (!old)
        return;
    // The other tabs' faces wait here; the one given at construction is not needed again.
    if (m_tabEmpty.contains(old)) {
        // Back under the screen's ownership, the face stays alive until its tab is chosen again.
        old->setParent(this);
        old->hide();
    } else {
        old->deleteLater();
    }
}

void ListScreen::setModel(PagedListModelBase* model)
{
    // Neither this pointer nor the view owns the model; it must outlive its use here.
    m_model = model;
    m_list->setModel(model);
    m_body->follow(model);
    // The rows' frame, not the list: the empty face must still learn of a first row.
    reportVisibleRows(m_list, model, m_body);
    connect(model, &PagedListModelBase::pageErrorChanged, this, &ListScreen::_showPageFailure);
    connect(model, &PagedListModelBase::loadFailed, this,
            [](const QString& text) { qCWarning(lcList) << "a later page failed:" << text; });
    // Picks up an error the model already had before the signal was connected.
    _showPageFailure();
}

int ListScreen::_buttonRoom() const
{
    return m_button ? FloatingActionButton::kReservedSpace : 8;
}

// Also the way the row disappears after "Retry": retry() clears the error text, which emits
// pageErrorChanged and leads back here.
void ListScreen::_showPageFailure()
{
    const bool failed = m_model && !m_model->pageErrorText().isEmpty();
    m_pageFailure->setVisible(failed);
    // The failure takes the place of the room kept under the last tile for the button.
    m_list->setBottomSpace(failed ? 0 : _buttonRoom());
    // The failure row takes height from the list, which could push the last tiles out of view.
    if (failed)
        m_list->scrollToBottom();
}

bool ListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            Q_EMIT rowActivated(m_list->currentIndex().data(kRecordIdRole).toString());
            // Consumed, so the list does not handle the same key as well; with no current row the
            // key passes on.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tallimor
