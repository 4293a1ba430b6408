#include "features/parts/picker_filter.h"

namespace tallimor {

PickerFilter::PickerFilter(Matcher matches, QObject* parent)
    : QSortFilterProxyModel(parent), m_matches(std::move(matches))
{
    // Rows keep the order they were read in; pages arriving later are filtered as they come.
    setDynamicSortFilter(true);
}

void PickerFilter::setSearch(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_lowered = text.toLower();
    invalidateFilter();
}

bool PickerFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (sourceParent.isValid())
        return false;
    return m_lowered.isEmpty() || m_matches(sourceRow, m_lowered);
}

bool containsLowered(const QString& text, const QString& loweredSearch)
{
    // Lower-casing first, rather than a case-insensitive compare, is what the search means:
    // the two differ for letters whose case mapping is not one to one.
    return text.toLower().contains(loweredSearch);
}

} // namespace tallimor
