#pragma once
#include <QString>
#include <exception>
#include <optional>
#include <utility>

namespace tallimor {

// The text a screen shows for a failed load, in the owner's words (errorSentence).
QString describeException(const std::exception_ptr& error);

// The state of an asynchronous value: loading, data or error. While loading again after
// a change it keeps the previous data, so a screen may go on showing it.
template <typename T>
class AsyncValue {
public:
    static AsyncValue loading(std::optional<T> previous = std::nullopt)
    {
        AsyncValue state(Kind::Loading);
        state.m_value = std::move(previous);
        return state;
    }
    static AsyncValue withData(T value)
    {
        AsyncValue state(Kind::Data);
        state.m_value = std::move(value);
        return state;
    }
    static AsyncValue withError(std::exception_ptr error)
    {
        AsyncValue state(Kind::Error);
        state.m_errorText = describeException(error);
        state.m_exception = std::move(error);
        return state;
    }

    bool isLoading() const { return m_kind == Kind::Loading; }
    bool hasData() const { return m_value.has_value(); }
    bool hasError() const { return m_kind == Kind::Error; }

    // The data, or the previous data while loading; null when there is none.
    const T* data() const { return m_value ? &*m_value : nullptr; }
    const std::optional<T>& value() const { return m_value; }
    // The error's text; empty unless hasError().
    QString error() const { return m_errorText; }
    std::exception_ptr exception() const { return m_exception; }

    // This state going back to loading, keeping its data.
    AsyncValue reloading() const { return loading(m_value); }

private:
    enum class Kind { Loading, Data, Error };
    explicit AsyncValue(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<T> m_value;
    std::exception_ptr m_exception;
    QString m_errorText;
};

} // namespace tallimor
