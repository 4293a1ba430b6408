#pragma once
#include <QStackedWidget>
#include <QStringList>
#include <QVariant>

namespace tallimor {

// One navigator's pages, bottom first, each with the location it was opened for and, for a
// page opened from another branch of the shell, that branch (where back returns to); only
// the top one is shown. Pages that leave the stack are deleted once control returns to the
// event loop, so a page may close itself from one of its own button handlers; until then
// it stays hidden in its stack, and no longer counts as one of its pages.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    // Set on a page that has left its stack and waits for its deletion.
    static constexpr const char* kLeavingProperty = "tallimorLeaving";
    static bool isLeaving(const QWidget* page) { return page->property(kLeavingProperty).toBool(); }

    explicit PageStack(QWidget* parent = nullptr);

    int depth() const { return int(m_locations.size()); }
    QWidget* top() const { return depth() ? widget(depth() - 1) : nullptr; }
    QWidget* pageAt(int index) const { return widget(index); }
    QString locationAt(int index) const { return m_locations.value(index); }
    QString topLocation() const { return m_locations.isEmpty() ? QString() : m_locations.last(); }
    // The branch the page at `index` was opened from, or -1 when it was opened in its own.
    int returnBranchAt(int index) const { return m_returnBranches.value(index, -1); }

    void push(QWidget* page, const QString& location, int returnBranch = -1);
    // Removes pages from the top until `depth` remain.
    void truncate(int depth);

private:
    QStringList m_locations;
    QList<int> m_returnBranches;
};

} // namespace tallimor
