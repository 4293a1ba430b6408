#pragma once
#include "features/parts/picker_filter.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QVBoxLayout;

namespace tallimor {

class CardTileDelegate;
class PagedListModelBase;

// What the choosing sheets share: a bold title, a search field and the matching rows in a
// list of bounded height, over a model that reads every page of the offer in the
// background while the user already searches the rows that are there. The sheet opens
// once the first page has arrived, so what is offered is known before anything shows.
class PickerSheet : public QWidget {
    Q_OBJECT
public:
    // Room around the content.
    static constexpr int kSpace = 16;

    QString title() const;
    QLineEdit* searchField() const { return m_search; }
    QListView* listView() const { return m_list; }
    PickerFilter* filter() const { return m_filter; }
    PagedListModelBase* source() const { return m_source; }

    // Opens the sheet over the window of `callingScreen` when the first page has arrived.
    // Nothing opens, and the answer is none, when the calling screen is gone by then, when
    // the read failed (its text goes to the unhandled-error handler) or when the first page
    // is empty and `nothingOfferedText` is set (shown as a snack-bar message instead).
    void openWhenLoaded(QWidget* callingScreen, const QString& nothingOfferedText = {});

protected:
    PickerSheet(const QString& title, const QString& searchHint, int listMaxHeight, QWidget* parent);

    // The rows and what a search keeps of them; the sheet owns neither before this.
    void setSource(PagedListModelBase* model, PickerFilter::Matcher matches);
    QVBoxLayout* column() const { return m_column; }
    // Closes the sheet, which then answers (answer()).
    void closeSheet();

    // The user chose this row of the source model.
    virtual void choose(int sourceRow) = 0;
    // Gives the caller the answer: the record chosen, else none.
    virtual void answer() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rows are read again on a refresh only while the sheet shows: once it has closed
    // (and until it is gone) it reads nothing.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _firstPageArrived();
    void _chooseAt(const QModelIndex& index);
    void _fitList();

    QVBoxLayout* m_column;
    QLabel* m_title;
    QLineEdit* m_search;
    QListView* m_list;
    CardTileDelegate* m_delegate;
    PickerFilter* m_filter = nullptr;
    PagedListModelBase* m_source = nullptr;
    QPointer<QWidget> m_callingScreen;
    QString m_nothingOfferedText;
    int m_listMaxHeight;
    bool m_waiting = false;
};

} // namespace tallimor
