/*
 * Draws QR codes and reads them back with the scanner's own decoder, so a code counts as right
 * only if it returns the exact text. Two further checks look at the pixels, because a blurred or
 * uneven code may still decode here: one allows only pure black and white, the other wants modules
 * of one size. The image tests cover sizes, borders and text that does not fit, and the view tests
 * repeat the checks on the widget as painted, in both themes and at several pixel ratios.
 */
#include "core/item_qr_payload.h"
#include "features/scan/qr_frame_decoder.h"
#include "widgets/qr_code_image.h"
#include "widgets/qr_code_view.h"
#include "widget_test_support.h"

#include <QImage>
#include <gtest/gtest.h>
#include <cmath>

using namespace tallimor;

// GoogleTest finds this by the argument's type, so it must stand in the global namespace beside
// QString. It makes a failed comparison show readable text.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The length matters: the payload made from this id needs 29 modules a side, and the quiet zone
// test counts on that.
const QString kItemId = QStringLiteral("3f2b8c1e-9a47-4d6b-b0c5-7e1f2a9d4c60");

// Grey pixels would mean the modules were smoothed across pixel edges: blurred on screen.
::testing::AssertionResult onlyBlackAndWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so only the colour is compared.
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            if (pixel != 0x000000 && pixel != 0xFFFFFF)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is #" << QString::number(pixel, 16).toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

// Every run of one colour along the rows of the code is a whole number of modules of one
// size; the module size is read off the top-left finder pattern, seven modules wide.
::testing::AssertionResult evenModules(const QImage& image)
{
    // The first dark pixel from the top is the corner of the top-left finder pattern. Both loops
    // stop once top is set.
    int top = -1;
    int left = -1;
    for (int y = 0; y < image.height() && top < 0; ++y)
        for (int x = 0; x < image.width() && top < 0; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                top = y, left = x;
    if (top < 0)
        return ::testing::AssertionFailure() << "no dark module";
    // The pattern's top edge is seven dark modules followed by a light one, so this run is seven
    // modules long: 28 pixels mean modules of 4. It is at least 1, so a multiple of 7 can never
    // give a module size of 0.
    int finder = 0;
    while (left + finder < image.width() && (image.pixel(left + finder, top) & 0xFFFFFF) == 0)
        ++finder;
    if (finder % 7 != 0)
        return ::testing::AssertionFailure() << "finder pattern " << finder << " pixels wide";
    const int module = finder / 7;
    int right = image.width(); // just past the top-right finder pattern
    while ((image.pixel(right - 1, top) & 0xFFFFFF) != 0)
        --right;
    // The code is square, so its width also gives its height.
    const int bottom = top + (right - left);
    for (int y = top; y < bottom; ++y) {
        int run = 1;
        // The loop goes one step past the last column to close the final run. There x < right
        // fails first, so no pixel outside the code is read.
        for (int x = left + 1; x <= right; ++x) {
            const bool same = x < right && image.pixel(x, y) == image.pixel(x - 1, y);
            if (same) {
                ++run;
                continue;
            }
            if (run % module != 0)
                return ::testing::AssertionFailure() << "row " << y << " has a run of " << run
                                                     << " pixels with modules of " << module;
            run = 1;
        }
    }
    return ::testing::AssertionSuccess();
}

// A code found without text stays in the list under a marker, so comparing with a single payload
// also proves that nothing else was found.
QStringList decodedTexts(const QImage& image)
{
    QStringList texts;
    for (const std::optional<QString>& code : decodeCodes(image))
        texts.append(code.value_or(QStringLiteral("<no text>")));
    return texts;
}

} // namespace

TEST(QrCodeImage, DecodesToTheItemPayloadAtEverySizeAndScale)
{
    const QString payload = itemQrPayload(kItemId);
    for (const int logical : {96, 112, 160}) {
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            // The image is made in device pixels: 96 at a ratio of 1.5 is 144. Most of these sides
            // are no multiple of the module count, so the remainder must go to the border.
            const int side = qRound(logical * ratio);
            SCOPED_TRACE(QStringLiteral("%1 px at %2x").arg(logical).arg(ratio).toStdString());
            const QImage image = qrCodeImage(payload, side);
            ASSERT_EQ(image.size(), QSize(side, side));
            EXPECT_TRUE(onlyBlackAndWhite(image));
            EXPECT_TRUE(evenModules(image));
            EXPECT_EQ(decodedTexts(image), QStringList{payload});
        }
    }
}

TEST(QrCodeImage, KeepsAQuietZoneAndFillsWhatIsLeft)
{
    // An item payload needs 29 modules a side.
    const QrModules modules = encodeQrCode(itemQrPayload(kItemId));
    ASSERT_EQ(modules.size, 29);
    // 37 modules with the full quiet zone: 4 pixels each fit in 150, the 2 left over go to
    // the border.
    const QImage image = qrCodeImage(modules, 150);
    // Walking the diagonal finds the corner of the finder pattern, as the border is equally wide
    // at the top and left. Here 37 modules of 4 take 148 pixels, and 1 of the 2 left over falls on
    // this side, giving 17.
    int firstDark = 0;
    while ((image.pixel(firstDark, firstDark) & 0xFFFFFF) != 0)
        ++firstDark;
    EXPECT_EQ(firstDark, 4 * 4 + 1);
    // Too small for the standard quiet zone: the border narrows before the modules shrink.
    const QImage tight = qrCodeImage(modules, 31);
    // The full quiet zone would need 37 pixels. With 31, each module keeps one pixel and 2 are
    // left for the border.
    ASSERT_FALSE(tight.isNull());
    EXPECT_TRUE(evenModules(tight));
    EXPECT_EQ(decodedTexts(tight), QStringList{itemQrPayload(kItemId)});
    // Fewer pixels than modules cannot hold the code.
    EXPECT_TRUE(qrCodeImage(modules, 28).isNull());
}

// The largest QR code holds 2,953 bytes, so 3000 letters fit in none. The result is empty or null,
// which callers can test for.
TEST(QrCodeImage, TextTooLongForAnyCodeGivesNoImage)
{
    EXPECT_TRUE(encodeQrCode(QString(3000, QLatin1Char('x'))).isEmpty());
    EXPECT_TRUE(qrCodeImage(QString(3000, QLatin1Char('x')), 400).isNull());
}

TEST(QrCodeView, ShowsTheTextAsAScannableCodeBlackOnWhiteInEitherTheme)
{
    const auto window = test::themedWindow();
    QrCodeView view(itemQrPayload(kItemId), window.get());
    view.show();
    EXPECT_EQ(view.size(), QSize(QrCodeView::kSide, QrCodeView::kSide));

    const QImage light = view.grab().toImage();
    EXPECT_TRUE(onlyBlackAndWhite(light));
    EXPECT_EQ(decodedTexts(light), QStringList{itemQrPayload(kItemId)});

    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    AppTheme::instance().apply(*app, Brightness::Dark);
    const QImage dark = view.grab().toImage();
    // The theme is shared by the whole program, so light is restored right after the picture is
    // taken.
    AppTheme::instance().apply(*app, Brightness::Light);
    EXPECT_EQ(dark, light) << "scanners need black on white whatever the theme";

    view.setText(itemQrPayload(QStringLiteral("another-item")));
    EXPECT_EQ(decodedTexts(view.grab().toImage()), QStringList{itemQrPayload(QStringLiteral("another-item"))});
}

TEST(QrCodeView, StaysSharpOnScaledScreens)
{
    const auto window = test::themedWindow();
    QrCodeView view(itemQrPayload(kItemId), window.get());
    for (const qreal ratio : {1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const int side = qRound(QrCodeView::kSide * ratio);
        QImage screen(side, side, QImage::Format_RGB32);
        screen.setDevicePixelRatio(ratio);
        // Red is neither black nor white, so any pixel the view fails to paint is caught below.
        screen.fill(Qt::red);
        view.render(&screen);
        EXPECT_TRUE(onlyBlackAndWhite(screen));
        EXPECT_TRUE(evenModules(screen));
        EXPECT_EQ(decodedTexts(screen), QStringList{itemQrPayload(kItemId)});
    }
}
