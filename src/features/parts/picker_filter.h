#pragma once
#include <QSortFilterProxyModel>
#include <functional>

namespace tallimor {

// Narrows a sheet's rows to those matching the search text, in memory and in the order
// given. The sheet says what matches: `matches(sourceRow, search)` receives the search text
// lower-cased, never trimmed; an empty text keeps every row.
class PickerFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Matcher = std::function<bool(int sourceRow, const QString& loweredSearch)>;

    explicit PickerFilter(Matcher matches, QObject* parent = nullptr);

    QString search() const { return m_search; }
    void setSearch(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Matcher m_matches;
    QString m_search;
    QString m_lowered;
};

// Whether `text` lower-cased contains `loweredSearch`.
bool containsLowered(const QString& text, const QString& loweredSearch);

} // namespace tallimor
