/*
 * Carries a search sheet from waiting for its data to handing back an answer. setSource must run
 * before openWhenLoaded, which uses the model at once. Rows pass from the source model through the
 * filter into the list, and a picked row is mapped back to its source row for choose(). The answer
 * comes either before opening, after which the sheet deletes itself, or from the overlay's closing
 * callback. m_waiting guards the step between the two.
 */
#include "features/parts/picker_sheet.h"

#include "features/kit/list_screen.h"
#include "features/kit/paged_list_model.h"
#include "widgets/bottom_sheet.h"
#include "widgets/card_tile_delegate.h"
#include "widgets/plain_label.h"
#include "widgets/snack_bar.h"
#include "widgets/typography.h"
#include "widgets/unhandled_error.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace tallimor {

PickerSheet::PickerSheet(const QString& title, const QString& searchHint, int listMaxHeight, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_title(makeLabel(title))
    , m_search(makeSearchField(searchHint))
    , m_list(new QListView)
    , m_listMaxHeight(listMaxHeight)
{
    m_title->setObjectName(QStringLiteral("pickerTitle"));
    m_title->setFont(textFont(TextRole::TitleMedium, QFont::Bold));
    m_list->setObjectName(QStringLiteral("pickerList"));
    m_delegate = setUpCardTileList(m_list, CardTileDelegate::Density::Compact);
    // Rows take the sheet's width, whatever the vertical scroll bar leaves them.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->installEventFilter(this);
    m_search->installEventFilter(this);

    m_column->setContentsMargins(kSpace, 0, kSpace, kSpace);
    m_column->setSpacing(8);
    m_column->addWidget(m_title);
    m_column->addWidget(m_search);
    m_column->addWidget(m_list);
    _fitList();

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // m_filter stays null until setSource, which can only run after this constructor.
        if (m_filter)
            m_filter->setSearch(text);
    });
    connect(m_list, &QListView::clicked, this, &PickerSheet::_chooseAt);
}

QString PickerSheet::title() const { return m_title->text(); }

void PickerSheet::setSource(PagedListModelBase* model, PickerFilter::Matcher matches)
{
    m_source = model;
    m_filter = new PickerFilter(std::move(matches), this);
    m_filter->setSourceModel(model);
    m_list->setModel(m_filter);
    // A search and an arriving page both show up as changes in the proxy's rows, so watching the
    // proxy keeps the height right for either.
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, &PickerSheet::_fitList);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, &PickerSheet::_fitList);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &PickerSheet::_fitList);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &PickerSheet::_fitList);
    _fitList();
}

void PickerSheet::openWhenLoaded(QWidget* callingScreen, const QString& nothingOfferedText)
{
    m_callingScreen = callingScreen;
    m_nothingOfferedText = nothingOfferedText;
    m_waiting = true;
    connect(m_source, &PagedListModelBase::statusChanged, this, &PickerSheet::_firstPageArrived);
    // A read finished before its continuation was attached answers at once: the first page
    // may be here already.
    _firstPageArrived();
}

void PickerSheet::_firstPageArrived()
{
    if (!m_waiting || m_source->status() == PagedListModelBase::Status::Loading)
        return;
    // Cleared before any outcome, so a later statusChanged, from another page or a refresh, can
    // neither open the sheet nor answer again.
    m_waiting = false;
    // Going away before opening answers none.
    if (!m_callingScreen) {
        // No overlay exists yet to trigger the answer, so it is given here, before deletion: a
        // PickAnswer delivers nothing when destroyed. deleteLater lets the signal that led here
        // finish first.
        answer();
        deleteLater();
        return;
    }
    if (m_source->status() == PagedListModelBase::Status::Error) {
        reportUnhandledError(m_callingScreen, m_source->errorText());
        answer();
        deleteLater();
        return;
    }
    // Counts the source rows, not the filtered ones. Without a text, as from pickCustomer, the
    // sheet opens even when empty.
    if (!m_nothingOfferedText.isEmpty() && m_source->rowCount() == 0) {
        showSnack(m_callingScreen, m_nothingOfferedText);
        answer();
        deleteLater();
        return;
    }
    // The closing result is ignored: choice and dismissal both end in answer(), which goes by the
    // record stored, if one was. The QPointer covers a sheet destroyed before the callback runs.
    showBottomSheet(
        m_callingScreen, this,
        [self = QPointer<PickerSheet>(this)](const QVariant&) {
            if (self)
                self->answer();
        },
        BottomSheet::Height::Tall);
    m_search->setFocus(Qt::OtherFocusReason);
}

void PickerSheet::closeSheet()
{
    if (ModalOverlay* overlay = ModalOverlay::enclosing(this))
        overlay->finish(QVariant(true));
}

void PickerSheet::_chooseAt(const QModelIndex& index)
{
    if (!index.isValid() || !m_filter)
        return;
    // The clicked index counts filtered rows, while choose() expects a source row: if a search
    // keeps only source rows 2 and 7, clicking the second passes 7.
    choose(m_filter->mapToSource(index).row());
}

void PickerSheet::_fitList()
{
    // As tall as its rows, up to the bound; beyond it the list scrolls.
    const int rows = m_filter ? m_filter->rowCount() : 0;
    // Multiplied in 64 bits so a long list cannot overflow before the bound applies. With tiles 60
    // high and a bound of 360, four rows give 240 and ten give 360; no rows give 0.
    const qint64 wanted = qint64(rows) * m_delegate->tileHeight(m_list->font());
    m_list->setFixedHeight(int(std::min<qint64>(wanted, m_listMaxHeight)));
}

void PickerSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_source)
        m_source->setShown(true);
}

void PickerSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_source)
        m_source->setShown(false);
}

bool PickerSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // One filter serves both the list and the search field, hence the check on watched. Returning
    // true keeps the key from the list's own handling.
    if (watched == m_list && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
        _chooseAt(m_list->currentIndex());
        return true;
    }
    // From the search field, the arrow down goes on to the rows.
    if (watched == m_search && key == Qt::Key_Down && m_filter && m_filter->rowCount() > 0) {
        m_list->setFocus(Qt::TabFocusReason);
        m_list->setCurrentIndex(m_filter->index(0, 0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tallimor
