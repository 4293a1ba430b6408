/*
 * Converts between sRGB and hue, chroma and tone. The forward path linearises the channels, goes
 * through XYZ to CAM16 for hue and chroma, and takes the tone from luminance Y. The way back has
 * to find the CAM16 lightness J that yields the wanted Y, so it bisects J, and around that it
 * bisects chroma when the colour does not fit in sRGB. Both directions share one set of viewing
 * conditions, computed on first use, and they agree only while they use the same set. Linear
 * channels, XYZ and Y run from 0 to 100 here, not 0 to 1.
 */
#include "widgets/theme_hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tallimor::hct {
namespace {

using Vec3 = std::array<double, 3>;

constexpr double kPi = std::numbers::pi;
// With these exact fractions the two branches of labF meet without a step: at t = 216/24389 the
// cube root is 6/29, and the straight piece gives (8 + 16) / 116, also 6/29.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;
constexpr Vec3 kWhitePoint{95.047, 100.0, 108.883};

Vec3 multiply(const std::array<Vec3, 3>& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

constexpr std::array<Vec3, 3> kSrgbToXyz{{{0.41233895, 0.35762064, 0.18051042},
                                          {0.2126, 0.7152, 0.0722},
                                          {0.01932141, 0.11916382, 0.95034478}}};
// Inverse of the matrix above; the two must be changed together or a colour will not survive a
// round trip.
constexpr std::array<Vec3, 3> kXyzToSrgb{{{3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
                                          {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
                                          {0.05562093689691305, -0.20395524564742123, 1.0571799111200335}}};
// CAM16 cone response (M16) and its inverse.
constexpr std::array<Vec3, 3> kXyzToCone{{{0.401288, 0.650173, -0.051461},
                                          {-0.250268, 1.204414, 0.045854},
                                          {-0.002079, 0.048952, 0.953127}}};
constexpr std::array<Vec3, 3> kConeToXyz{{{1.86206786, -1.01125463, 0.14918677},
                                          {0.38752654, 0.62144744, -0.00897398},
                                          {-0.01584150, -0.03412294, 1.04996444}}};

// 0..255 channel to linear 0..100, and back.
double linearized(int channel)
{
    const double n = channel / 255.0;
    // Dark channels use the straight piece of the sRGB curve: 10 (0.0392) is still on it, while 11
    // (0.0431) takes the power curve. Channel 255 gives 100.
    return 100.0 * (n <= 0.040449936 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4));
}

int delinearized(double linear)
{
    const double n = linear / 100.0;
    // Negative input falls on the straight piece, so std::pow is not given a negative base; the
    // clamp below then turns the result into 0.
    const double v = n <= 0.0031308 ? n * 12.92 : 1.055 * std::pow(n, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
}

double labInvF(double ft)
{
    const double ft3 = ft * ft * ft;
    // The test is on the cube because that is the value being recovered, so it switches at the
    // same point as labF.
    return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}

double labF(double t)
{
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

// L* 50 gives ft = 66/116 = 0.569, whose cube is 0.184, so Y is about 18.4: middle grey reflects
// far less than half the light.
double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }
double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }

QRgb argbFromLinear(const Vec3& linear)
{
    return qRgb(delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

QRgb argbFromLstar(double lstar)
{
    // Equal channels make a neutral grey; L* 50 comes out as 119 in each.
    const int g = delinearized(yFromLstar(lstar));
    return qRgb(g, g, g);
}

// Filled by position in makeDefaultViewingConditions. Nine members are plain doubles, so a changed
// order would compile and give wrong colours.
struct ViewingConditions {
    double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
    Vec3 rgbD;
};

ViewingConditions makeDefaultViewingConditions()
{
    // About 11.7, from a grey background of L* 50.
    const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;
    const Vec3 rgbW = multiply(kXyzToCone, kWhitePoint);
    // A surround of 2 makes f = 1.0, which selects the first branch below and gives c = 0.69.
    const double f = 0.8 + surround / 10.0;
    const double c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0)
                              : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
    const double d = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    // Here d, about 0.85, is how far the eye adapts to the white point. At 1 each cone channel of
    // white would be scaled to exactly 100; at 0 it would stay as it is.
    const Vec3 rgbD{d * (100.0 / rgbW[0]) + 1.0 - d, d * (100.0 / rgbW[1]) + 1.0 - d,
                    d * (100.0 / rgbW[2]) + 1.0 - d};
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = yFromLstar(backgroundLstar) / kWhitePoint[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);
    Vec3 rgbA;
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(fl * rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    // The same value serves as nbb and ncb, and f is passed as nc.
    return {n, aw, nbb, nbb, c, f, fl, std::pow(fl, 0.25), z, rgbD};
}

const ViewingConditions& viewing()
{
    static const ViewingConditions conditions = makeDefaultViewingConditions();
    return conditions;
}

// CAM16 J (lightness), chroma and hue of a colour given as XYZ.
struct Cam16 {
    double j, chroma, hue;
};

Cam16 camFromXyz(const Vec3& xyz)
{
    const ViewingConditions& vc = viewing();
    const Vec3 cone = multiply(kXyzToCone, xyz);
    Vec3 adapted;
    for (int i = 0; i < 3; ++i) {
        // The compression works on the magnitude and the sign is put back afterwards, since a
        // negative base with exponent 0.42 would give NaN.
        const double d = vc.rgbD[i] * cone[i];
        const double af = std::pow(vc.fl * std::abs(d) / 100.0, 0.42);
        adapted[i] = std::copysign(400.0 * af / (af + 27.13), d);
    }
    const double a = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
    const double b = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
    const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
    const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;
    double hue = std::atan2(b, a) * 180.0 / kPi;
    // atan2 gives -180 to 180 degrees; -30 becomes 330, which keeps the hue in [0, 360).
    if (hue < 0)
        hue += 360.0;
    else if (hue >= 360.0)
        hue -= 360.0;
    const double ac = p2 * vc.nbb;
    // White has ac equal to aw and so gets J = 100.
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double eHue = 0.25 * (std::cos(hue * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    // The 0.305 keeps the divisor above zero for black, where u is 0; black ends with J and chroma
    // both 0.
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);
    return {j, alpha * std::sqrt(j / 100.0), hue};
}

// Linear sRGB (0..100) of the CAM16 colour with lightness J, chroma and hue.
Vec3 linearFromCam(double j, double chroma, double hue)
{
    const ViewingConditions& vc = viewing();
    // Avoids dividing by zero at J = 0. With alpha 0, t, gamma, a and b are all 0 too, so the hue
    // has no effect and the result is a neutral colour.
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double hRad = hue * kPi / 180.0;
    const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;
    const double hSin = std::sin(hRad);
    const double hCos = std::cos(hRad);
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const Vec3 adapted{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                       (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                       (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    Vec3 cone;
    for (int i = 0; i < 3; ++i) {
        // Undoes x = 400y / (y + 27.13): x = 200 gives y = 27.13. Past a magnitude of 400 the
        // quotient turns negative, and the max stops it from reaching std::pow.
        const double base = std::max(0.0, 27.13 * std::abs(adapted[i]) / (400.0 - std::abs(adapted[i])));
        cone[i] = std::copysign(100.0 / vc.fl * std::pow(base, 1.0 / 0.42), adapted[i]) / vc.rgbD[i];
    }
    return multiply(kXyzToSrgb, multiply(kConeToXyz, cone));
}

bool inGamut(const Vec3& linear)
{
    // Absorbs rounding in the matrices. It does not show in the result: -0.01 delinearises to
    // about -0.3 of a channel step and rounds to 0.
    constexpr double slack = 0.01;
    return std::all_of(linear.begin(), linear.end(),
                       [](double v) { return v >= -slack && v <= 100.0 + slack; });
}

double luminanceY(const Vec3& linear)
{
    // The Y row of the matrix; its weights add up to 1, so white gives 100.
    return kSrgbToXyz[1][0] * linear[0] + kSrgbToXyz[1][1] * linear[1] + kSrgbToXyz[1][2] * linear[2];
}

// For a fixed hue and chroma, Y rises with J: bisect J until Y meets the target.
Vec3 linearAtLuminance(double hue, double chroma, double targetY)
{
    double low = 0.0;
    // White has J = 100, so the search has room above it.
    double high = 150.0;
    Vec3 linear = linearFromCam(high, chroma, hue);
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2.0;
        linear = linearFromCam(mid, chroma, hue);
        if (luminanceY(linear) < targetY)
            low = mid;
        else
            high = mid;
        // Halving 150 gets below 1e-9 after 38 rounds, so this normally ends the loop before the
        // limit of 60.
        if (high - low < 1e-9)
            break;
    }
    return linear;
}

} // namespace

Hct fromArgb(QRgb argb)
{
    const Vec3 linear{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
    const Vec3 xyz = multiply(kSrgbToXyz, linear);
    const Cam16 cam = camFromXyz(xyz);
    // Tone comes from Y and not from cam.j, because L* and J are different lightness scales. The
    // alpha of the input is ignored.
    return {cam.hue, cam.chroma, lstarFromY(xyz[1])};
}

QRgb toArgb(double hue, double chroma, double tone)
{
    // Without chroma the hue does not matter, and tones 0 and 100 can only be black and white, so
    // the search is skipped. Tones outside the range are clamped.
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return argbFromLstar(std::clamp(tone, 0.0, 100.0));
    // The second fmod handles negative hues: -30 becomes 330, and 390 becomes 30.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
    const double targetY = yFromLstar(tone);

    Vec3 best = linearAtLuminance(hue, chroma, targetY);
    if (inGamut(best))
        return argbFromLinear(best);
    // Out of sRGB: the most colourful in-gamut chroma at this hue and tone.
    double low = 0.0;
    double high = chroma;
    // Starts from the grey of the same luminance, so there is a result even if no candidate fits.
    best = linearAtLuminance(hue, 0.0, targetY);
    // From chroma 36 this takes 19 rounds, each with a full search for J. Every candidate aims at
    // the same Y, so chroma is given up but tone, and with it contrast, is kept.
    for (int i = 0; i < 40 && high - low > 1e-4; ++i) {
        const double mid = (low + high) / 2.0;
        const Vec3 candidate = linearAtLuminance(hue, mid, targetY);
        if (inGamut(candidate)) {
            low = mid;
            best = candidate;
        } else {
            high = mid;
        }
    }
    return argbFromLinear(best);
}

TonalPalette TonalPalette::fromArgb(QRgb argb)
{
    // The qualifier is needed: inside the class a plain fromArgb would find this member. The tone
    // of the colour is dropped.
    const Hct hct = hct::fromArgb(argb);
    return {hct.hue, hct.chroma};
}

double relativeLuminance(QRgb argb)
{
    const Vec3 linear{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
    return luminanceY(linear) / 100.0;
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking the larger luminance first makes the argument order irrelevant. White and black give
    // 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace tallimor::hct
