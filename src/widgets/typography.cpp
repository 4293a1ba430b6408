/*
 * Builds the font for a text role from the application font, replacing its pixel size and weight;
 * the one-argument textFont looks up the role's own weight and hands over to the other.
 */
#include "widgets/typography.h"

#include <QApplication>

namespace tallimor {
namespace {

struct Scale {
    int pixelSize;
    QFont::Weight weight;
};

Scale scaleOf(TextRole role)
{
    switch (role) {
    case TextRole::HeadlineSmall: return {24, QFont::Normal};
    case TextRole::TitleLarge: return {22, QFont::Normal};
    case TextRole::TitleMedium: return {16, QFont::Medium};
    case TextRole::TitleSmall: return {14, QFont::Medium};
    case TextRole::BodyLarge: return {16, QFont::Normal};
    case TextRole::BodyMedium: return {14, QFont::Normal};
    case TextRole::BodySmall: return {12, QFont::Normal};
    case TextRole::LabelLarge: return {14, QFont::Medium};
    case TextRole::LabelMedium: return {12, QFont::Medium};
    case TextRole::LabelSmall: return {11, QFont::Medium};
    }
    // Reached only by a value outside the enum, which gets the BodyMedium measures.
    return {14, QFont::Normal};
}

} // namespace

QFont textFont(TextRole role)
{
    return textFont(role, scaleOf(role).weight);
}

QFont textFont(TextRole role, QFont::Weight weight)
{
    // This is a copy, so a font already returned does not follow a later change of the application
    // font.
    QFont font = QApplication::font();
    font.setPixelSize(scaleOf(role).pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace tallimor
