#pragma once
#include "providers/async_provider.h"

#include <QHashFunctions>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tallimor {

namespace family_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// qHash of the key; an absent optional and an enum need no qHash of their own.
template <typename Key>
size_t hashKey(const Key& key)
{
    if constexpr (IsOptional<Key>::value) {
        return key ? hashKey(*key) + 1 : 0;
    } else if constexpr (std::is_enum_v<Key>) {
        return ::qHash(static_cast<std::underlying_type_t<Key>>(key), size_t(0));
    } else {
        using ::qHash;
        return qHash(key, size_t(0));
    }
}

template <typename Key>
struct KeyHash {
    size_t operator()(const Key& key) const { return hashKey(key); }
};

} // namespace family_detail

// An asynchronous provider per parameter value: equal keys (operator==, qHash) share one
// cached entry, created on first use and kept for the run (callers hold its pointer). Each
// entry watches the tick on its own, so the entries of every value used so far refresh
// like single providers.
//
// The values are not all kept for the run, though: of the idle entries holding data (nobody
// watches them, waits to read them or waits for their load), only the kKeptIdle used last
// keep it. The others forget theirs and load again when next watched or read, exactly as a
// new entry would, so a run of fifty searches does not hold fifty whole lists.
template <typename Key, typename T>
class AsyncFamily {
public:
    using Loader = std::function<QFuture<T>(const Key&)>;

    // Enough to go back and forth between the recent values of one screen (a list's five
    // status chips and "all", a search or two, the last few records opened) without waiting
    // again, while a family of whole lists holds at most this many besides those on screen.
    static constexpr std::size_t kKeptIdle = 8;

    AsyncFamily(const Watchable& refreshTick, Loader loader)
        : m_refreshTick(refreshTick), m_loader(std::move(loader))
    {
    }
    AsyncFamily(const AsyncFamily&) = delete;
    AsyncFamily& operator=(const AsyncFamily&) = delete;

    AsyncProvider<T>* operator()(const Key& key)
    {
        auto found = m_entries.find(key);
        if (found == m_entries.end())
            found = m_entries.emplace(key, Entry{}).first;
        Entry& entry = found->second;
        if (!entry.provider)
            build(entry, key);
        touch(entry);
        return entry.provider.get();
    }

    std::size_t entryCount() const { return m_entries.size(); }

private:
    struct Entry {
        std::unique_ptr<AsyncProvider<T>> provider;
        quint64 lastUse = 0;
    };

    // Entries live in map nodes, which never move, so the connections may hold them.
    void build(Entry& entry, const Key& key)
    {
        entry.provider = std::make_unique<AsyncProvider<T>>(m_refreshTick, [this, key] { return m_loader(key); });
        AsyncProvider<T>* provider = entry.provider.get();
        QObject::connect(provider, &Watchable::unwatched, provider, [this, &entry] {
            touch(entry);
            trim();
        });
        QObject::connect(provider, &Watchable::changed, provider, [this, &entry] {
            // A value just loaded is in use, even when only read.
            if (entry.provider->isLoadRunning() || !entry.provider->state().hasData())
                return;
            touch(entry);
            trim();
        });
    }

    void touch(Entry& entry) { entry.lastUse = ++m_uses; }

    void trim()
    {
        std::vector<Entry*> idle;
        for (auto& [key, entry] : m_entries) {
            if (entry.provider->isIdle() && entry.provider->state().hasData())
                idle.push_back(&entry);
        }
        if (idle.size() <= kKeptIdle)
            return;
        const auto kept = idle.begin() + kKeptIdle;
        std::nth_element(idle.begin(), kept, idle.end(), [](const Entry* a, const Entry* b) { return a->lastUse > b->lastUse; });
        for (auto dropped = kept; dropped != idle.end(); ++dropped)
            (*dropped)->provider->forget();
    }

    const Watchable& m_refreshTick;
    Loader m_loader;
    quint64 m_uses = 0;
    std::unordered_map<Key, Entry, family_detail::KeyHash<Key>> m_entries;
};

} // namespace tallimor
