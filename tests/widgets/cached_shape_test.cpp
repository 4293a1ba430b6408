/*
 * Checks that a shape drawn through the cache looks like the same shape drawn directly. Both tests
 * paint a shape once with drawShape() and then with drawCachedShape() onto equal backgrounds
 * through painted(), and let largestDifference() find the worst channel, which may be off by no
 * more than kRounding. The first test goes through the looks from casesOf(), the second through
 * shapes that differ from one another in a single respect. The pixmap cache is shared by the whole
 * process, so each test empties it before drawing.
 */
#include "widgets/theme.h"
#include "widgets/cached_shape.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// In levels of one colour channel: a pixel may be off by 2 in each of its channels at once and
// still pass, but by 3 in none.
constexpr int kRounding = 2;

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b)
{
    // Walks over the size of the first image and reads each pixel as 32 bits, so both images must
    // have such a format and the second must be at least as large. Those from painted() at the
    // same ratio meet this.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(left[x]) - qRed(right[x])),
                                std::abs(qGreen(left[x]) - qGreen(right[x])),
                                std::abs(qBlue(left[x]) - qBlue(right[x])),
                                std::abs(qAlpha(left[x]) - qAlpha(right[x]))});
        }
    }
    return largest;
}

// The shapes the list tiles, chips and avatars draw, in one theme's colours.
struct Case {
    // Used only in the failure message, to tell which shape differs.
    const char* name;
    QRectF rect;
    ShapeLook look;
};

QList<Case> casesOf(const TallimorTheme& theme)
{
    const ColorScheme& c = theme.scheme;
    using Kind = ShapeLook::Kind;
    // Several entries share a rectangle and differ only in their look: the two cards, and the two
    // badges. An image found by its rectangle alone would therefore show up as a difference. The
    // chip and the pill have a radius of half their height, 23 / 2 = 11.5 and 21 / 2 = 10.5, which
    // makes their ends full half circles.
    return {
        {"card", {0.5, 0.5, 599, 79}, {.radius = 14, .fill = theme.cardBackground, .outline = c.outlineVariant, .outlineWidth = 1}},
        {"focused card", {0.5, 0.5, 599, 79}, {.radius = 14, .fill = theme.cardBackground, .outline = c.primary, .outlineWidth = 2}},
        {"hovered compact row", {1, 1, 598, 54}, {.radius = 8, .fill = withOpacity(c.onSurface, 0.05)}},
        {"chip", {420.5, 30.5, 71, 23}, {.radius = 11.5, .fill = c.secondaryContainer, .outline = c.outline, .outlineWidth = 1}},
        {"pill at half a pixel", {300, 40.5, 60, 21}, {.radius = 10.5, .fill = c.tertiaryContainer}},
        {"letter badge", {16, 20, 40, 40}, {.kind = Kind::Ellipse, .fill = c.primaryContainer}},
        {"icon badge", {16, 20, 40, 40}, {.kind = Kind::Ellipse, .fill = withOpacity(c.primary, 0.15)}},
    };
}

// One shape on the page's background, painted as a list's viewport paints: translated.
QImage painted(const TallimorTheme& theme, qreal ratio, const QPointF& offset,
               const std::function<void(QPainter&)>& draw)
{
    // 640 by 120 in logical units; at ratio 2 the image has 1280 by 240 pixels. With the ratio set
    // before the painter starts, the same coordinates serve for both.
    QImage image(QSize(640, 120) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(theme.pageBackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    draw(painter);
    painter.end();
    return image;
}

} // namespace

TEST(CachedShape, DrawsTheSamePixelsAsTheShapeItselfInBothThemesAtEveryRatio)
{
    QPixmapCache::clear();
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const TallimorTheme theme = buildTallimorTheme(brightness);
        for (const qreal ratio : {1.0, 2.0}) {
            for (const QPointF offset : {QPointF(0, 0), QPointF(16, 243)}) {
                for (const Case& shape : casesOf(theme)) {
                    // Drawn once and used for both passes, so the made image and the one from the
                    // cache are held to the same reference.
                    const QImage direct = painted(theme, ratio, offset,
                                                  [&](QPainter& p) { drawShape(p, shape.rect, shape.look); });
                    // Twice: once made, once from the cache.
                    for (int pass = 0; pass < 2; ++pass) {
                        const QImage cached = painted(theme, ratio, offset,
                                                      [&](QPainter& p) { drawCachedShape(p, shape.rect, shape.look); });
                        // Compositing the made image in one step, where the shape itself lays its
                        // outline over its fill, rounds an antialiased edge pixel by two of 255
                        // levels at most; an image put at a wrong place or in another theme's
                        // colours differs by far more.
                        EXPECT_LE(largestDifference(direct, cached), kRounding)
                            << shape.name << (brightness == Brightness::Dark ? " dark" : " light") << " ratio " << ratio
                            << " offset " << offset.y() << " pass " << pass;
                    }
                }
            }
        }
    }
}

TEST(CachedShape, ADifferentSizePlaceOrColourIsNeverDrawnFromAnotherOnesImage)
{
    // Emptied only here and not between the shapes, so the images of earlier shapes are still
    // there to be mistaken for a later one.
    QPixmapCache::clear();
    const TallimorTheme light = buildTallimorTheme(Brightness::Light);
    const TallimorTheme dark = buildTallimorTheme(Brightness::Dark);
    const ShapeLook card{.radius = 14, .fill = light.cardBackground, .outline = light.scheme.outlineVariant, .outlineWidth = 1};
    ShapeLook darkCard = card;
    darkCard.fill = dark.cardBackground;
    darkCard.outline = dark.scheme.outlineVariant;
    const QRectF wide(0.5, 0.5, 599, 79);
    const QRectF onWholePixels(0, 0, 599, 79);
    const QRectF narrow(0.5, 0.5, 399, 79);
    // The first shape is the base, and each of the others changes one thing: the position from
    // half to whole pixels, the width from 599 to 399, or the colours. If the cache told shapes
    // apart without one of these, that shape would come out as the image of the first.
    for (const auto& [rect, look] : {std::pair{wide, card}, std::pair{onWholePixels, card}, std::pair{narrow, card},
                                     std::pair{wide, darkCard}}) {
        const QImage direct = painted(light, 1, {}, [&](QPainter& p) { drawShape(p, rect, look); });
        const QImage cached = painted(light, 1, {}, [&](QPainter& p) { drawCachedShape(p, rect, look); });
        EXPECT_LE(largestDifference(direct, cached), kRounding) << rect.width();
    }
}
