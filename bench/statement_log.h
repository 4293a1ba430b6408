#pragma once
// Every statement the database thread runs, with the time it started and ended (its steps
// and the reading of its rows into records), so a benchmark can say which reads a measured
// action ran and what each cost.
#include "data/app_database.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace tallimor::bench {

class StatementLog {
public:
    struct Entry {
        qint64 startNs;
        qint64 endNs;
        QString sql;
    };

    explicit StatementLog(AppDatabase& database) : m_database(database), m_state(std::make_shared<State>())
    {
        m_state->clock.start();
        m_database
            .run([state = m_state](AppDatabase& db) {
                db.observeStatements([state](const QString& sql, const QVariantList&) {
                    const std::lock_guard lock(state->mutex);
                    state->entries.push_back({state->clock.nsecsElapsed(), -1, sql});
                });
                db.observeStatementEnds([state] {
                    const std::lock_guard lock(state->mutex);
                    // Statements do not nest: the newest one open is the one ending.
                    for (auto entry = state->entries.rbegin(); entry != state->entries.rend(); ++entry) {
                        if (entry->endNs < 0) {
                            entry->endNs = state->clock.nsecsElapsed();
                            break;
                        }
                    }
                });
            })
            .waitForFinished();
    }
    ~StatementLog()
    {
        m_database
            .run([](AppDatabase& db) {
                db.observeStatements({});
                db.observeStatementEnds({});
            })
            .waitForFinished();
    }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    qint64 nowNs() const { return m_state->clock.nsecsElapsed(); }
    int size() const
    {
        const std::lock_guard lock(m_state->mutex);
        return int(m_state->entries.size());
    }

    // The statements started from `first` on, before `untilNs`, with what each cost up to
    // `untilNs` at most.
    QList<Entry> between(int first, qint64 untilNs, QList<double>* costsMs = nullptr) const
    {
        const std::lock_guard lock(m_state->mutex);
        QList<Entry> found;
        for (int i = first; i < int(m_state->entries.size()) && m_state->entries[i].startNs < untilNs; ++i) {
            const Entry& entry = m_state->entries[i];
            found << entry;
            if (costsMs) {
                const qint64 end = entry.endNs < 0 ? untilNs : std::min(untilNs, entry.endNs);
                *costsMs << (end - entry.startNs) / 1e6;
            }
        }
        return found;
    }

    // A statement named by its first words, whitespace folded, so a table shows who read.
    static QString prefixOf(const QString& sql, int length = 72)
    {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        QString folded = sql.simplified();
        folded.replace(space, QStringLiteral(" "));
        return folded.left(length);
    }

    // "count × prefix (ms)" lines, the costliest first.
    static QStringList summary(const QList<Entry>& entries, const QList<double>& costsMs)
    {
        struct Sum {
            int count = 0;
            double ms = 0;
        };
        QHash<QString, Sum> sums;
        for (int i = 0; i < entries.size(); ++i) {
            Sum& sum = sums[prefixOf(entries[i].sql)];
            ++sum.count;
            sum.ms += costsMs.value(i);
        }
        QList<std::pair<QString, Sum>> sorted;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            sorted.append({it.key(), it.value()});
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
        QStringList lines;
        for (const auto& [prefix, sum] : sorted)
            lines << QStringLiteral("%1 × %2 (%3 ms)").arg(sum.count).arg(prefix).arg(sum.ms, 0, 'f', 1);
        return lines;
    }

private:
    struct State {
        mutable std::mutex mutex;
        QElapsedTimer clock;
        std::vector<Entry> entries;
    };
    AppDatabase& m_database;
    std::shared_ptr<State> m_state;
};

} // namespace tallimor::bench
