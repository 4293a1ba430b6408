#include "core/shown_text.h"

#include <gtest/gtest.h>

using namespace tallimor;

TEST(ShownText, DropsEveryBidiEmbeddingOverrideAndIsolateAndKeepsTheRest)
{
    const struct {
        QString typed;
        QString shown;
    } cases[] = {
        {QStringLiteral("Ann \u202Eevil name"), QStringLiteral("Ann evil name")}, // right-to-left override
        {QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd"), QStringLiteral("abcd")}, // embeddings, pop, LTR override
        {QStringLiteral("\u2066a\u2067b\u2068c\u2069"), QStringLiteral("abc")},   // isolates and their pop
        // Right-to-left letters, the directional marks and markup are what was typed.
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u200F\u200E"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u200F\u200E")},
        {QStringLiteral("<b>Bold</b> & co"), QStringLiteral("<b>Bold</b> & co")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownText(c.typed), c.shown) << c.typed.toStdString();
}
