/*
 * Assembles a list page and turns what the owner does on it into signals. Clicks and the Enter key
 * both end in rowActivated, carrying the id read from the row's kRecordIdRole, and search text is
 * passed on as typed. setModel() connects the rows and the body's faces to one model, and the
 * event filter on the list handles Enter before the list sees it.
 */
#include "features/common/list_screen.h"

#include "features/common/async_view.h"
#include "features/common/paged_list_model.h"
#include "widgets/app_bar.h"
#include "widgets/app_theme.h"
#include "widgets/card_tile.h"
#include "widgets/card_tile_delegate.h"
#include "widgets/empty_state.h"
#include "widgets/floating_action_button.h"
#include "widgets/icons.h"
#include "widgets/theme_binding.h"
#include "widgets/tile_list_view.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace tallimor {

QLineEdit* makeSearchField(const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("searchField"));
    field->setPlaceholderText(hint);
    field->setClearButtonEnabled(true);
    auto* icon = field->addAction(QIcon(), QLineEdit::LeadingPosition);
    // The icon starts empty and is drawn here. The colour is read from scheme() inside the
    // callback, not captured, so each run uses the scheme of that moment.
    bindToTheme(field, [icon] { icon->setIcon(icons::icon(QStringLiteral("search"), scheme().onSurfaceVariant, 20)); });
    return field;
}

// Members are initialised in the order the class declares them: m_list has to stay declared before
// m_body, which takes it as its content.
ListScreen::ListScreen(const Texts& texts, EmptyState* empty, QWidget* parent)
    : QWidget(parent)
    , m_appBar(new AppBar(texts.title))
    , m_search(makeSearchField(texts.searchHint))
    , m_header(new QVBoxLayout)
    , m_list(new TileListView)
    , m_body(new AsyncView(m_list, empty))
{
    m_list->setObjectName(QStringLiteral("listView"));
    setUpCardTileList(m_list);
    // Leaves room after the last row, so that it can be scrolled clear of the floating button.
    m_list->setBottomSpace(FloatingActionButton::kReservedSpace);
    m_list->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    m_header->setContentsMargins(16, 4, 16, 8);
    m_header->setSpacing(8);
    m_header->addWidget(m_search);
    column->addLayout(m_header);
    column->addWidget(m_body, 1);

    // A child of the screen but in no layout, so it takes no space from the rows. Being created
    // last, it is stacked above the widgets already added.
    m_button = new FloatingActionButton(texts.buttonIcon, texts.buttonLabel, this);
    m_button->setObjectName(QStringLiteral("floatingButton"));

    connect(m_search, &QLineEdit::textChanged, this, &ListScreen::searchTextChanged);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT rowActivated(index.data(kRecordIdRole).toString()); });
    connect(m_button, &QPushButton::clicked, this, &ListScreen::floatingButtonClicked);
}

QListView* ListScreen::listView() const { return m_list; }

void ListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The rows take the keyboard first, not the search box: arrows and Enter work at once,
    // and what a barcode scanner types is not caught by a text field nobody chose.
    QWidget* focus = QApplication::focusWidget();
    // Focus already inside the screen, such as in the search field, is left where it is.
    if (!focus || !isAncestorOf(focus))
        m_list->setFocus(Qt::OtherFocusReason);
}

// Widgets go below those added before, the search field being the first.
void ListScreen::addHeaderWidget(QWidget* widget) { m_header->addWidget(widget); }

void ListScreen::setModel(PagedListModelBase* model)
{
    // The view does not take ownership of the model, so the screen deriving from this must keep it
    // alive. List and body must get the same one, or the face shown would not match the rows.
    m_list->setModel(model);
    m_body->follow(model);
}

bool ListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the keypad's. Without a current row the key
        // falls through to the default handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            Q_EMIT rowActivated(m_list->currentIndex().data(kRecordIdRole).toString());
            // Consumes the key, so the list does not act on the same press as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tallimor
