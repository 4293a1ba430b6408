/*
 * Checks shownText, which strips the invisible characters that reorder displayed text and shortens
 * text that is too long, marking the cut with an ellipsis. The first test covers what is removed
 * and what stays. The second covers the length limit and how it combines with the removal.
 */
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

TEST(ShownText, CutsWhatNoFieldTakesWithoutSplittingACharacter)
{
    // This character lies outside the basic plane, so a QString stores it as two UTF-16 units, and
    // a cut between them would leave half a pair.
    const QString smile = QStringLiteral("\U0001F600");
    const QString ellipsis(QChar(0x2026));
    const QString atBound(kLongestShownText, QLatin1Char('a'));
    // The limit applies to the text as typed, before overrides are removed. An override in front
    // uses up one place, so one letter fewer is shown, and one just past the limit still brings
    // the ellipsis.
    const struct {
        const char* name;
        QString typed;
        QString shown;
    } cases[] = {
        {"at the bound", atBound, atBound},
        {"one over", atBound + QLatin1Char('b'), atBound + ellipsis},
        // The pair straddling the cut goes whole, never half of it.
        {"pair across the cut", atBound.left(kLongestShownText - 1) + smile, atBound.left(kLongestShownText - 1) + ellipsis},
        {"override after the cut", atBound + QStringLiteral("\u202E"), atBound + ellipsis},
        {"override before the cut", QStringLiteral("\u202E") + atBound, atBound.left(kLongestShownText - 1) + ellipsis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownText(c.typed), c.shown) << c.name;
}
