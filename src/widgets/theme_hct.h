#pragma once
#include <QRgb>

namespace tallimor::hct {

// Hue, chroma and tone: CAM16 hue and chroma (default viewing conditions, sRGB/D65,
// background L* 50) with CIE L* as tone. Equal tone steps look equally lighter whatever the
// hue, which is what makes tonal palettes keep their contrast across hues.
struct Hct {
    double hue = 0;    // degrees, [0, 360)
    double chroma = 0; // CAM16 chroma
    double tone = 0;   // CIE L*, [0, 100]
};

Hct fromArgb(QRgb argb);

// The sRGB colour of the given hue and tone with the given chroma, or the most colourful one
// sRGB can show at that hue and tone when the chroma is out of reach.
QRgb toArgb(double hue, double chroma, double tone);

// A tonal palette: one hue and chroma, any tone.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}
    static TonalPalette fromArgb(QRgb argb);
    QRgb tone(double tone) const { return toArgb(m_hue, m_chroma, tone); }
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};

// WCAG 2 relative luminance and contrast ratio of two colours (1 to 21).
double relativeLuminance(QRgb argb);
double contrastRatio(QRgb a, QRgb b);

} // namespace tallimor::hct
