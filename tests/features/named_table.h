#pragma once
// A "table" of named rows that tests change between refreshes, read in (name, id) keyset
// pages as a query would, with every read recorded (header-only: the folder builds
// *_test.cpp files only).
#include "data/models/page_cursor.h"
#include "features/kit/paged_list_model.h"

#include <QMutex>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tallimor::test {

// A row with an id that stays and a name it sorts by, which may change. `copies` counts
// the copies of the row read.
struct Named {
    QString id;
    QString name;
    std::shared_ptr<int> copies = {};
    bool operator==(const Named& other) const { return id == other.id && name == other.name; }
};

inline CardTile namedTile(const Named& row) { return CardTile{row.id, row.name}; }
inline PageCursor namedCursor(const Named& row) { return {row.name, row.id}; }

// What a model asked its reader for.
struct Asked {
    std::optional<PageCursor> after;
    int limit = 0;
};

class NamedTable {
public:
    // `count` rows "id00000"/"n00000" onwards, in order.
    void fill(int count)
    {
        QMutexLocker lock(&m_mutex);
        m_rows.clear();
        for (int i = 0; i < count; ++i)
            m_rows.append({QStringLiteral("id%1").arg(i, 5, 10, QLatin1Char('0')),
                           QStringLiteral("n%1").arg(i, 5, 10, QLatin1Char('0'))});
    }

    void change(const std::function<void(QList<Named>&)>& change)
    {
        QMutexLocker lock(&m_mutex);
        change(m_rows);
    }

    // A reader of the table (on any thread); pages after the first throw while failPages.
    PagedListModel<Named>::Reader reader()
    {
        return [this](const std::optional<PageCursor>& after, int limit) {
            QMutexLocker lock(&m_mutex);
            m_asked.append({after, limit});
            if (failPages && after)
                throw std::runtime_error("disk I/O error");
            QList<Named> page;
            for (const Named& row : sorted()) {
                if (page.size() == limit)
                    break;
                if (!after || std::pair(row.name, row.id) > std::pair(after->key.toString(), after->id))
                    page.append({row.id, row.name, std::make_shared<int>()});
            }
            return page;
        };
    }

    QList<Asked> takeAsked()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_asked, {});
    }

    // The ids of the first `count` rows in order.
    QStringList idsInOrder(int count)
    {
        QMutexLocker lock(&m_mutex);
        QStringList ids;
        for (const Named& row : sorted().mid(0, count))
            ids << row.id;
        return ids;
    }

    Named at(int index)
    {
        QMutexLocker lock(&m_mutex);
        return m_rows.at(index);
    }

    std::atomic<bool> failPages = false;

private:
    QList<Named> sorted() const
    {
        QList<Named> rows = m_rows;
        std::sort(rows.begin(), rows.end(),
                  [](const Named& a, const Named& b) { return std::pair(a.name, a.id) < std::pair(b.name, b.id); });
        return rows;
    }

    QMutex m_mutex;
    QList<Named> m_rows;
    QList<Asked> m_asked;
};

// The ids of the rows `model` holds, in order.
inline QStringList heldIds(const PagedListModel<Named>& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.recordAt(row).id;
    return ids;
}

} // namespace tallimor::test
