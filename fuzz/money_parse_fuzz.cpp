// Money::parse on any text: never crashes, stays linear, and whatever it reads, plain
// and format write back as text that parses to the same cents.
#include "core/money.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qint64 cents = tallimor::Money::parse(text);
    if (tallimor::Money::parse(tallimor::Money::plain(cents)) != cents)
        std::abort();
    if (tallimor::Money::parse(tallimor::Money::format(cents)) != cents)
        std::abort();
    // Anything outside digits, '.' and '-' is skipped, so it cannot change the answer.
    if (tallimor::Money::parse(QStringLiteral("$ ") + text + QStringLiteral(" USD")) != cents)
        std::abort();
    return 0;
}
