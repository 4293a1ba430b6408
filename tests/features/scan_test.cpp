/*
 * Follows a QR code from a camera picture to the single item id the scan screen reports, and then
 * checks how the preview draws its picture. Test pictures are built from the program's own code
 * generator, turned into video frames where needed, and read back by decodeCodes; itemIdFromFrame
 * then picks the id out of the codes found. The screen tests push such frames into the preview's
 * video sink, so they drive the real decoder without a camera, and count signals with spies.
 * Answers arrive through the event loop, which is why these tests spin or settle before they check
 * a result.
 */
#include "features/scan/camera_preview.h"
#include "core/item_qr_payload.h"
#include "features/scan/qr_frame_decoder.h"
#include "features/scan/scan_screen.h"
#include "support/future_wait.h"
#include "widgets/qr_code_image.h"
#include "widgets/widget_test_support.h"

#include <QCamera>
#include <QLabel>
#include <QMediaDevices>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>
#include <cstring>

using namespace tallimor;
using test::spinUntil;

// GoogleTest finds PrintTo by argument-dependent lookup, which searches the namespace of the
// argument's type. QString and QColor live in the global one, so these two overloads stay outside
// the unnamed namespace below; inside it they would not be found and a failed comparison would be
// hard to read.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// The alpha is printed too, so that two colours differing only in opacity do not look equal in a
// failure message: opaque red prints as #ffff0000.
static void PrintTo(const QColor& color, std::ostream* out) { *out << color.name(QColor::HexArgb).toStdString(); }

namespace {

// Two ids that differ, so that a test with two codes in one picture can tell which of them won.
const QString kItemId = QStringLiteral("3f2b8c1e-9a47-4d6b-b0c5-7e1f2a9d4c60");
const QString kOtherId = QStringLiteral("0d6e4a52-1c3b-4f8e-9d27-5b6a8c1e3f90");

QString payload(const QString& id) { return itemQrPayload(id); }

// A camera picture: the codes of `texts` side by side on white, as a phone would see them.
QImage picture(const QStringList& texts, int codeSide = 180)
{
    // A reader needs light space around a code to find its edges, so the gap goes on the outside
    // as well as between neighbours.
    const int gap = 40;
    // With the default side of 180, one text gives 260 x 260 and two give 480 x 260. No texts at
    // all give a plain white strip of 40 x 260, which serves as the frame without a code.
    QImage image(gap + int(texts.size()) * (codeSide + gap), codeSide + 2 * gap, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Code i starts at x = 40 + i * 220 by default, so the first is at 40 and the second at 260.
    // The order of `texts` is therefore the order from left to right, which the tests with two
    // codes depend on.
    for (qsizetype i = 0; i < texts.size(); ++i)
        painter.drawImage(gap + int(i) * (codeSide + gap), gap, qrCodeImage(texts[i], codeSide));
    return image;
}

// `image` as a camera frame of `format`, its luminance laid out the way that format stores it
// (the colour planes neutral).
QVideoFrame cameraFrame(const QImage& image, QVideoFrameFormat::PixelFormat format)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // On a little-endian machine a pixel of this format lies in memory as blue, green, red, alpha,
    // so its rows can be copied unchanged into a BGRA8888 frame.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(image.size(), format));
    // A failed mapping comes back as a default frame, which isValid() reports as false.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* luma = grey.constScanLine(y);
        // Rows are found by the frame's own stride, which may exceed the bytes of one row because
        // of padding. Copying the picture as one block would shear it.
        uchar* row = frame.bits(0) + y * frame.bytesPerLine(0);
        switch (format) {
        case QVideoFrameFormat::Format_YUYV:
        case QVideoFrameFormat::Format_UYVY: {
            // Both packed formats use two bytes per pixel and differ in which one is the
            // luminance. Pixel 3 has it at byte 6 in YUYV and at byte 7 in UYVY; the other byte of
            // the pair gets the neutral colour value 128.
            const int lumaAt = format == QVideoFrameFormat::Format_YUYV ? 0 : 1;
            for (int x = 0; x < width; ++x) {
                row[2 * x + lumaAt] = luma[x];
                row[2 * x + 1 - lumaAt] = 128;
            }
            break;
        }
        case QVideoFrameFormat::Format_BGRA8888:
            std::memcpy(row, argb.constScanLine(y), size_t(width) * 4);
            break;
        default: // planar and semi-planar: the luminance plane first
            std::memcpy(row, luma, size_t(width));
            break;
        }
    }
    // Runs twice for YUV420P and once for NV12 and NV21, whose colour planes follow the luminance.
    // The packed formats and Y8 have a single plane, so nothing is left to fill.
    for (int plane = 1; plane < frame.planeCount(); ++plane)
        std::memset(frame.bits(plane), 128, size_t(frame.mappedBytes(plane)));
    // A mapping for writing is exclusive: the decoder could not map the frame for reading while
    // this one is open.
    frame.unmap();
    return frame;
}

FrameCodes decoded(const QStringList& texts)
{
    FrameCodes codes;
    for (const QString& text : texts)
        codes.append(text);
    return codes;
}

} // namespace

TEST(ItemQrPayload, IsThePrefixFollowedByTheId)
{
    // The prefix is spelled out here because tests that build their input with payload() would
    // still pass if writing and reading changed together.
    EXPECT_EQ(itemQrPayload(kItemId), QStringLiteral("tallimor:item:") + kItemId);
}

TEST(ItemQrPayload, ScannedTextGivesTheIdItNames)
{
    const struct {
        QString scanned;
        // An absent id means there was nothing to act on, while an empty one means a prefix with
        // no id after it; the optional keeps the two apart. A null and an empty QString compare
        // equal, so the table does not distinguish those.
        std::optional<QString> id;
    } cases[] = {
        {payload(kItemId), kItemId},
        {QStringLiteral("  ") + payload(kItemId) + QStringLiteral(" \n"), kItemId},
        {QStringLiteral("\r\n\t") + payload(kItemId) + QStringLiteral("\r\n"), kItemId},
        {kItemId, kItemId},                                              // a bare id
        {QStringLiteral(" Hello, shop! "), QStringLiteral("Hello, shop!")}, // any other text
        {QStringLiteral("https://example.com/tallimor:item:x"), QStringLiteral("https://example.com/tallimor:item:x")},
        {QStringLiteral("Tallimor:Item:") + kItemId, QStringLiteral("Tallimor:Item:") + kItemId},
        {QStringLiteral("tallimor:item:"), QString()}, // the prefix alone names an empty id
        {QString(), std::nullopt},
        {QStringLiteral(" \n\t "), std::nullopt},
    };
    // The cases together fix the order of the work: surrounding white space goes first, then the
    // prefix if the text starts with it in exactly this case, and any other text is kept whole.
    // "tallimor:item:" inside a web address is thus left alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanned.toStdString());
        EXPECT_EQ(itemIdFromScannedText(c.scanned), c.id);
    }
}

TEST(ItemQrPayload, FirstCodeOfAFrameThatNamesAnIdWins)
{
    // A code can be found without readable text, which is what the nullopt entries stand for. The
    // winner is the first code that yields any id, not the first with the prefix: "SKU-1" beats
    // the payload after it.
    const struct {
        const char* name;
        FrameCodes codes;
        std::optional<QString> id;
    } cases[] = {
        {"no codes", {}, std::nullopt},
        {"codes without text or blank", {std::nullopt, QStringLiteral(""), QStringLiteral("  \n")}, std::nullopt},
        {"empty code before a payload", {QStringLiteral(" "), payload(kItemId)}, kItemId},
        {"code without text before a payload", {std::nullopt, payload(kItemId)}, kItemId},
        {"two payloads", {payload(kItemId), payload(kOtherId)}, kItemId},
        {"other text before a payload", {QStringLiteral("SKU-1"), payload(kItemId)}, QStringLiteral("SKU-1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(itemIdFromFrame(c.codes), c.id);
    }
}

TEST(QrFrameDecoding, ReadsBackGeneratedCodesExactly)
{
    const QStringList texts = {
        payload(kItemId),
        QStringLiteral("  ") + payload(kItemId) + QStringLiteral("\n"),
        kItemId,
        QStringLiteral("Not one of ours"),
    };
    // The second text keeps its spaces and newline, since decoding hands back exactly what was
    // encoded; trimming belongs to itemIdFromScannedText.
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const FrameCodes codes = decodeCodes(picture({text}));
        // Stops the test when the count is wrong, because codes[0] must exist for the next check.
        ASSERT_EQ(codes.size(), 1);
        EXPECT_EQ(codes[0], text);
    }
    EXPECT_TRUE(decodeCodes(picture({})).isEmpty()) << "a frame without a code";
}

TEST(QrFrameDecoding, TwoCodesSideBySideComeLeftFirstAndTheFirstReportedWins)
{
    // The decoder reports codes from the top of the picture down, left to right on one row.
    const FrameCodes leftFirst = decodeCodes(picture({payload(kItemId), payload(kOtherId)}));
    EXPECT_EQ(leftFirst, (FrameCodes{payload(kItemId), payload(kOtherId)}));
    EXPECT_EQ(itemIdFromFrame(leftFirst), kItemId);
    // The same two codes swapped show that the order follows their place in the picture, not their
    // content.
    const FrameCodes otherLeft = decodeCodes(picture({payload(kOtherId), payload(kItemId)}));
    EXPECT_EQ(otherLeft, (FrameCodes{payload(kOtherId), payload(kItemId)}));
    EXPECT_EQ(itemIdFromFrame(otherLeft), kOtherId);

    // A blank code first is passed over for the payload beside it.
    const FrameCodes blankFirst = decodeCodes(picture({QStringLiteral(" "), payload(kItemId)}));
    // White space is still text to the decoder, so the blank code is reported as " " and not as
    // nullopt. Passing over it is the work of itemIdFromFrame.
    EXPECT_EQ(blankFirst, (FrameCodes{QStringLiteral(" "), payload(kItemId)}));
    EXPECT_EQ(itemIdFromFrame(blankFirst), kItemId);
}

TEST(QrFrameDecoding, ReadsTheLuminanceOfEveryCommonCameraFormat)
{
    const QImage image = picture({payload(kItemId)});
    for (const QVideoFrameFormat::PixelFormat format :
         {QVideoFrameFormat::Format_YUV420P, QVideoFrameFormat::Format_NV12, QVideoFrameFormat::Format_NV21,
          QVideoFrameFormat::Format_YUYV, QVideoFrameFormat::Format_UYVY, QVideoFrameFormat::Format_Y8,
          QVideoFrameFormat::Format_BGRA8888}) {
        SCOPED_TRACE(QVideoFrameFormat::pixelFormatToString(format).toStdString());
        const QVideoFrame frame = cameraFrame(image, format);
        // Tells a frame that could not be built or mapped apart from one that was built but not
        // read.
        ASSERT_TRUE(frame.isValid());
        EXPECT_EQ(decodeCodes(frame), FrameCodes{payload(kItemId)});
    }
}

TEST(QrFrameDecoder, DecodesOneFrameAtATimeAndAnswersOnTheUiThread)
{
    QrFrameDecoder decoder;
    std::vector<FrameCodes> answers;
    QThread* answeredOn = nullptr;
    QObject::connect(&decoder, &QrFrameDecoder::decoded, &decoder, [&](const FrameCodes& codes) {
        answers.push_back(codes);
        answeredOn = QThread::currentThread();
    });
    const QVideoFrame frame = cameraFrame(picture({payload(kItemId)}), QVideoFrameFormat::Format_NV12);

    // No events are let through between this line and the second submit, so the first frame still
    // occupies the decoder when the next is offered.
    ASSERT_TRUE(decoder.submit(frame));
    EXPECT_TRUE(decoder.isBusy());
    EXPECT_FALSE(decoder.submit(picture({payload(kOtherId)}))) << "a frame arriving while busy is dropped";
    ASSERT_TRUE(spinUntil([&] { return !answers.empty(); }));
    EXPECT_FALSE(decoder.isBusy());
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_EQ(answers, std::vector<FrameCodes>{FrameCodes{payload(kItemId)}});

    // A frame without a code is answered too, with an empty list. ScanScreenTest::runCamera counts
    // on this, as it measures progress by the number of answers.
    ASSERT_TRUE(decoder.submit(picture({})));
    ASSERT_TRUE(spinUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[1].isEmpty());
    // Gives a late third answer time to arrive; had the refused frame been queued instead of
    // dropped, it would show up here.
    test::settle();
    EXPECT_EQ(answers.size(), 2u) << "the dropped frame is never decoded";
}

class ScanScreenTest : public ::testing::Test {
protected:
    ScanScreenTest()
        : window(test::themedWindow(600, 900))
        , screen(new ScanScreen(window.get()))
        , scanned(screen, &ScanScreen::itemScanned)
        , decoded(screen->findChild<QrFrameDecoder*>(), &QrFrameDecoder::decoded)
    {
        // The screen is a plain child of the window with no layout to size it, so it is fitted by
        // hand.
        screen->resize(window->size());
        screen->show();
    }

    // Feeds the camera's sink until `count` frames of `image` have been decoded; the decoder
    // drops what comes while it is busy, as it would with a live camera.
    void runCamera(const QImage& image, int count)
    {
        const QVideoFrame frame = cameraFrame(image, QVideoFrameFormat::Format_NV12);
        QVideoSink* sink = screen->findChild<CameraPreview*>()->videoSink();
        // A frame of the previous picture may still be in the decoder.
        ASSERT_TRUE(spinUntil([&] { return !screen->findChild<QrFrameDecoder*>()->isBusy(); }));
        // The spy has counted since the constructor, so the target is relative: with 2 answers
        // already in and `count` 2, the wait ends at 4.
        const qsizetype target = decoded.count() + count;
        ASSERT_TRUE(spinUntil([&] {
            sink->setVideoFrame(frame);
            return decoded.count() >= target;
        }));
    }

    // Declared in the order they must be built: the screen needs its parent window, and the spies
    // need the screen and its decoder. The window owns the screen, and since members go in
    // reverse, the spies are gone before it is deleted.
    std::unique_ptr<QWidget> window;
    ScanScreen* screen;
    QSignalSpy scanned;
    QSignalSpy decoded;
};

TEST_F(ScanScreenTest, AcceptsTheFirstCodeFromTheCameraOnceInItsLife)
{
    // Two frames of each useless picture show that the screen goes on decoding after the first one
    // yields nothing.
    runCamera(picture({}), 2);
    runCamera(picture({QStringLiteral(" \n")}), 2);
    EXPECT_EQ(scanned.count(), 0) << "frames without a usable code change nothing";
    EXPECT_FALSE(screen->isHandled());

    // The white space around the payload is absent from the id expected below, so the trimming is
    // checked along the whole path from the sink to the signal.
    runCamera(picture({QStringLiteral(" ") + payload(kItemId) + QStringLiteral("\n")}), 1);
    ASSERT_EQ(scanned.count(), 1);
    EXPECT_EQ(scanned.at(0).at(0).toString(), kItemId);
    EXPECT_TRUE(screen->isHandled());

    // The code stays in front of the camera, and others follow.
    for (int i = 0; i < 50; ++i)
        screen->handleDetection({payload(kOtherId)});
    const qsizetype decodedSoFar = decoded.count();
    QVideoSink* sink = screen->findChild<CameraPreview*>()->videoSink();
    // The frame goes straight to the sink because runCamera would wait for an answer that must not
    // come.
    sink->setVideoFrame(cameraFrame(picture({payload(kOtherId)}), QVideoFrameFormat::Format_NV12));
    test::settle();
    EXPECT_EQ(scanned.count(), 1);
    EXPECT_FALSE(screen->findChild<QrFrameDecoder*>()->isBusy()) << "frames after the accepted code are not decoded";
    EXPECT_EQ(decoded.count(), decodedSoFar);
}

TEST_F(ScanScreenTest, PassesABareIdOrOtherTextOnUnchanged)
{
    runCamera(picture({QStringLiteral("Not one of ours")}), 1);
    ASSERT_EQ(scanned.count(), 1);
    EXPECT_EQ(scanned.at(0).at(0).toString(), QStringLiteral("Not one of ours"));

    // A new screen is needed, as the first has accepted its one code. Being on the stack, it is
    // destroyed before the window that is its parent, and so leaves the parent's children in time.
    ScanScreen second(window.get());
    QSignalSpy secondScanned(&second, &ScanScreen::itemScanned);
    // Skips the camera and hands over the codes directly: the one without text is passed over, and
    // the bare id wins over the payload behind it.
    second.handleDetection({std::nullopt, kItemId, payload(kOtherId)});
    ASSERT_EQ(secondScanned.count(), 1);
    EXPECT_EQ(secondScanned.at(0).at(0).toString(), kItemId);
}

TEST_F(ScanScreenTest, WithoutACameraSaysSoWithTheCamerasError)
{
    ASSERT_TRUE(QMediaDevices::videoInputs().isEmpty()) << "this test expects a machine without a camera";
    auto* unavailable = screen->findChild<QLabel*>(QStringLiteral("scanUnavailable"));
    ASSERT_NE(unavailable, nullptr);
    EXPECT_TRUE(unavailable->isVisible());
    EXPECT_FALSE(screen->isCameraAvailable());
    const QString error = screen->findChild<QCamera*>()->errorString();
    EXPECT_FALSE(error.isEmpty());
    // The fixed first line is followed by the camera's own words, so the expected text is put
    // together from whatever error this platform gives.
    EXPECT_EQ(unavailable->text(), QStringLiteral("Camera unavailable on this device.\n") + error);
    EXPECT_EQ(unavailable->alignment(), Qt::AlignCenter);

    // The actions stay and do nothing harmful.
    for (const char* name : {"scanTorch", "scanSwitchCamera"}) {
        auto* action = screen->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isVisible()) << name;
        EXPECT_TRUE(action->toolTip().isEmpty()) << name;
        QTest::mouseClick(action, Qt::LeftButton);
    }
    EXPECT_TRUE(unavailable->isVisible());
    EXPECT_EQ(unavailable->text(), QStringLiteral("Camera unavailable on this device.\n") + error);

    // A camera that fails later says so the same way.
    Q_EMIT screen->findChild<QCamera*>()->errorOccurred(QCamera::CameraError, QStringLiteral("Camera unplugged"));
    EXPECT_EQ(unavailable->text(), QStringLiteral("Camera unavailable on this device.\nCamera unplugged"));
    EXPECT_TRUE(unavailable->isVisible());
}

TEST(CameraPreview, FillsByCroppingWithTheAimingFrameCentredOverIt)
{
    const auto window = test::themedWindow(400, 700);
    CameraPreview preview(window.get());
    // The size is chosen against the picture's 400 x 300 so that filling and fitting give
    // different results. Filling scales by the larger of 300/400 and 600/300, which is 2, and
    // makes 800 x 600; 250 columns are then cut from each side.
    preview.resize(300, 600);
    preview.show();

    // A landscape picture, left half red and right half blue, in a portrait preview.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, 200, 300, Qt::red);
    // BGRX8888 matches the memory layout of Format_RGB32 on a little-endian machine, so the rows
    // below are copied without conversion.
    QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRX8888));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y), 400 * 4);
    frame.unmap();
    preview.videoSink()->setVideoFrame(frame);
    test::settle();

    // Grabbed pixels match widget coordinates at a device pixel ratio of 1, which the positions
    // below assume. The picture's colour change at column 200 lands at 200 * 2 - 250 = 150, the
    // middle of the preview. Fitting the picture inside instead would make it 300 x 225 and leave
    // rows 1 and 598 uncovered.
    const QImage shown = preview.grab().toImage();
    // Cropped, not letter-boxed: the picture reaches the top and bottom edges, and its
    // middle is what shows.
    EXPECT_EQ(shown.pixelColor(10, 1), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(10, 598), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(290, 300), QColor(Qt::blue));

    auto* aim = preview.findChild<QWidget*>(QStringLiteral("scanAimingFrame"));
    ASSERT_NE(aim, nullptr);
    // Centred in 300 x 600: (300 - 220) / 2 = 40 across and (600 - 220) / 2 = 190 down.
    EXPECT_EQ(aim->geometry(), QRect(40, 190, 220, 220));
    // A white border three pixels wide with rounded corners, empty inside.
    for (const int x : {40, 41, 42})
        EXPECT_EQ(shown.pixelColor(x, 300), QColor(Qt::white)) << x;
    // Column 43 is the first past the border's 40 to 42. Row 300 is the middle of the frame's
    // height, away from the rounded corners, so the edge is straight here.
    EXPECT_EQ(shown.pixelColor(43, 300), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(100, 300), QColor(Qt::red)) << "the frame is empty inside";
    EXPECT_EQ(shown.pixelColor(200, 300), QColor(Qt::blue)) << "the frame is empty inside";
    EXPECT_EQ(shown.pixelColor(40, 190), QColor(Qt::red)) << "the corner is an arc";
    // The frame's last row is 190 + 220 - 1 = 409, so this checks that the border also closes at
    // the bottom.
    EXPECT_EQ(shown.pixelColor(150, 409), QColor(Qt::white));
}
