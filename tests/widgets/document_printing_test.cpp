// Print… in the document sheet, on real widgets: the print dialog's answer stands in for the
// owner's choice, and a QPrinter writing a PDF file stands in for the paper.
#include "support/future_wait.h"
#include "support/pdf_probe.h"
#include "support/temp_home.h"
#include "widget_test_support.h"
#include "widgets/document_sheet.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Two pages with a word on each, painted in points on any paged device.
void paintTwoPages(QPagedPaintDevice& device)
{
    QPainter painter(&device);
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    painter.drawText(QPointF(100, 100), QStringLiteral("Alpha"));
    device.newPage();
    painter.drawText(QPointF(100, 100), QStringLiteral("Omega"));
}

QByteArray pdfOf(const PagePainter& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    paint(writer);
    return bytes;
}

class DocumentPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempHome::freshDocumentsFolder();
        window = themedWindow(1000, 800);
        ASSERT_TRUE(output.isValid());
    }
    void TearDown() override
    {
        window.reset();
        settle();
    }

    // The sheet for `paint`'s pages, its print dialog answered by `choose`.
    DocumentSheet* show(PagePainter paint)
    {
        showDocument(window.get(), pdfOf(paint), QStringLiteral("INV-7.pdf"), paint);
        auto* sheet = window->findChild<DocumentSheet*>(QStringLiteral("documentSheet"));
        EXPECT_NE(sheet, nullptr);
        if (sheet) {
            sheet->setPrinterChooser([this](QWidget*, PrinterAnswer answer) {
                ++asked;
                choose(std::move(answer));
            });
        }
        return sheet;
    }

    // A printer the owner chose: one that writes a PDF file.
    std::shared_ptr<QPrinter> pdfPrinter() const
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printedPath());
        return printer;
    }
    QString printedPath() const { return output.filePath(QStringLiteral("printed.pdf")); }

    QPushButton* printButton(DocumentSheet* sheet) const
    {
        return sheet->findChild<QPushButton*>(QStringLiteral("documentPrint"));
    }
    void clickPrint(DocumentSheet* sheet)
    {
        QPushButton* button = printButton(sheet);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<QWidget> window;
    QTemporaryDir output;
    int asked = 0;
    std::function<void(PrinterAnswer)> choose = [this](PrinterAnswer answer) { answer(pdfPrinter()); };
};

} // namespace

TEST_F(DocumentPrintingTest, PrintsTheSamePagesAndSaysWhere)
{
    DocumentSheet* sheet = show(paintTwoPages);
    ASSERT_NE(sheet, nullptr);
    clickPrint(sheet);
    const QString sent = QStringLiteral("Sent to %1.").arg(printedPath());
    ASSERT_TRUE(spinUntil([&] { return sheet->message() == sent; })) << sheet->message().toStdString();
    EXPECT_EQ(asked, 1);
    QFile printed(printedPath());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const PdfProbe probe(printed.readAll());
    EXPECT_EQ(probe.info(QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_EQ(compactLines(probe.layoutText()), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Omega")}));
    EXPECT_TRUE(printButton(sheet)->isEnabled());
}

struct FailureCase {
    const char* name;
    bool printerInstalled;
    const char* said;
};

class DocumentPrintingFailure : public DocumentPrintingTest, public ::testing::WithParamInterface<FailureCase> {};

// No printer on the computer, or a job the printer drops (a painter that fails mid-way):
// said in the sheet, in the owner's words, and Print… can be tried again.
TEST_P(DocumentPrintingFailure, IsSaidInTheSheet)
{
    if (!GetParam().printerInstalled)
        choose = [](PrinterAnswer answer) { answer(nullptr); };
    DocumentSheet* sheet = show([](QPagedPaintDevice& device) {
        paintTwoPages(device);
        if (dynamic_cast<QPrinter*>(&device)) // the sheet's own PDF is made first
            throw std::runtime_error("the printer went away");
    });
    ASSERT_NE(sheet, nullptr);
    clickPrint(sheet);
    const QString said = QString::fromUtf8(GetParam().said);
    ASSERT_TRUE(spinUntil([&] { return sheet->message() == said; })) << sheet->message().toStdString();
    EXPECT_TRUE(printButton(sheet)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    DocumentPrinting, DocumentPrintingFailure,
    ::testing::Values(FailureCase{"noPrinter", false, "No printer is set up on this computer. Use Save… instead."},
                      FailureCase{"jobFails", true, "The document could not be printed."}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancelled in the dialog: nothing printed and nothing said.
TEST_F(DocumentPrintingTest, ACancelledDialogPrintsNothing)
{
    std::atomic<int> painted = 0;
    choose = [](PrinterAnswer) {};
    DocumentSheet* sheet = show([&painted](QPagedPaintDevice& device) {
        ++painted;
        paintTwoPages(device);
    });
    ASSERT_NE(sheet, nullptr);
    const int madeThePdf = painted;
    clickPrint(sheet);
    EXPECT_TRUE(runQueuedEvents());
    EXPECT_EQ(painted, madeThePdf);
    EXPECT_TRUE(sheet->message().isEmpty());
    EXPECT_FALSE(QFile::exists(printedPath()));
}

// The pages are painted on a pool thread: the window answers while a slow job runs, and
// a second Print… meanwhile starts no second job.
TEST_F(DocumentPrintingTest, ASlowJobLeavesTheWindowFreeAndRunsOnce)
{
    QSemaphore started;
    QSemaphore release;
    std::atomic<int> jobs = 0;
    std::atomic<bool> onUiThread = false;
    QThread* ui = QThread::currentThread();
    bool made = false;
    DocumentSheet* sheet = show([&](QPagedPaintDevice& device) {
        if (!made) { // the sheet's own PDF, made here on the test's thread
            made = true;
            paintTwoPages(device);
            return;
        }
        ++jobs;
        onUiThread = QThread::currentThread() == ui;
        started.release();
        release.acquire();
        paintTwoPages(device);
    });
    ASSERT_NE(sheet, nullptr);
    clickPrint(sheet);
    ASSERT_TRUE(spinUntil([&] { return started.available() > 0; }));
    EXPECT_FALSE(printButton(sheet)->isEnabled());
    sheet->print(); // as a shortcut or a second click would ask
    EXPECT_TRUE(runQueuedEvents());
    release.release();
    ASSERT_TRUE(spinUntil([&] { return sheet->message().startsWith(QStringLiteral("Sent to ")); }))
        << sheet->message().toStdString();
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(onUiThread);
}

TEST_F(DocumentPrintingTest, NoPrintButtonWithoutPages)
{
    showDocument(window.get(), pdfOf(paintTwoPages), QStringLiteral("INV-7.pdf"));
    auto* sheet = window->findChild<DocumentSheet*>(QStringLiteral("documentSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(printButton(sheet), nullptr);
    EXPECT_FALSE(printButton(sheet)->isVisible());
}
