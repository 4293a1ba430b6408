#pragma once
#include "providers/async_provider.h"

#include <QHashFunctions>
#include <optional>
#include <type_traits>
#include <unordered_map>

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
// cached entry, created on first use and kept for the run. Each entry watches the tick
// on its own, so the entries of every value used so far refresh like single providers.
template <typename Key, typename T>
class AsyncFamily {
public:
    using Loader = std::function<QFuture<T>(const Key&)>;

    AsyncFamily(const Watchable& refreshTick, Loader loader)
        : m_refreshTick(refreshTick), m_loader(std::move(loader))
    {
    }
    AsyncFamily(const AsyncFamily&) = delete;
    AsyncFamily& operator=(const AsyncFamily&) = delete;

    AsyncProvider<T>* operator()(const Key& key)
    {
        auto entry = m_entries.find(key);
        if (entry == m_entries.end()) {
            auto provider = std::make_unique<AsyncProvider<T>>(m_refreshTick, [this, key] { return m_loader(key); });
            entry = m_entries.emplace(key, std::move(provider)).first;
        }
        return entry->second.get();
    }

    std::size_t entryCount() const { return m_entries.size(); }

private:
    const Watchable& m_refreshTick;
    Loader m_loader;
    std::unordered_map<Key, std::unique_ptr<AsyncProvider<T>>, family_detail::KeyHash<Key>> m_entries;
};

} // namespace tallimor
