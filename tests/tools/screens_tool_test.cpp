// The screens tool over the whole route table, and the checks it makes of each page.
#include "app/app_routes.h"
#include "data/app_database.h"
#include "page_check.h"
#include "support/pdf_probe.h"
#include "support/future_wait.h"
#include "tool_process.h"
#include "widgets/circular_progress.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;
using namespace std::chrono_literals;

namespace {

const QString kTool = QStringLiteral(TALLIMOR_SCREENS_BIN);

// The files the tool promises for one route: both themes at both sizes, and for every
// route but the session's own also once more as pushed.
QStringList expectedFiles(const Route& route, const QString& label = {})
{
    // "/rentals/:id/return" loses its first slash, turns the others into dashes and drops the
    // colon: "rentals-id-return". A label goes behind that, as in "rentals-id-agreement-unsigned".
    QString stem = route.pattern.mid(1);
    stem.replace(QLatin1Char('/'), QLatin1Char('-')).remove(QLatin1Char(':'));
    if (!label.isEmpty())
        stem += QLatin1Char('-') + label;
    QStringList files;
    // A route with replacesAll gives 2 themes by 3 sizes, 6 names; any other route gives those and
    // the same again with "_pushed", 12 in all.
    for (const QString& variant : route.replacesAll ? QStringList{QString()} : QStringList{QString(), QStringLiteral("_pushed")})
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")})
            for (const QString& size : {QStringLiteral("1280x800"), QStringLiteral("600x900"), QStringLiteral("1920x1080")})
                files << stem + variant + QLatin1Char('_') + theme + QLatin1Char('_') + size + QStringLiteral(".png");
    return files;
}

// Builds the full set of file names from the route table and the fixed lists of labels, dialogs
// and documents, then holds it against what one run of the tool left in the folder and printed. A
// new route is picked up from the table by itself; a new label, dialog or document has to be added
// here, or the comparison fails on the extra file.
TEST(ScreensToolTest, PicturesEveryRouteOfTheTableInBothThemesAndSizes)
{
    ASSERT_TRUE(toolBuilt(kTool));
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // The whole table is rendered in one process, hence the long limit of 15 minutes. A run cut
    // off by it comes back with exit code -1 and fails the next line.
    const ToolRun run = runTool(kTool, {out.path()}, 15 * 60 * 1000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    QSet<QString> expected;
    const RouteTable table = placeholderTableOf(appRoutes());
    for (const Route& route : table.routes()) {
        for (const QString& file : expectedFiles(route))
            expected << file;
        // The rental page again for rentals in the other states it shows.
        if (route.pattern == QStringLiteral("/rentals/:id")) {
            for (const QString& label : {QStringLiteral("due-today"), QStringLiteral("on-time"),
                                         QStringLiteral("returned"), QStringLiteral("cancelled")}) {
                for (const QString& file : expectedFiles(route, label))
                    expected << file;
            }
        }
        // The reservation page for reservations in the other states it shows.
        if (route.pattern == QStringLiteral("/rentals/reservations/:id")) {
            for (const QString& label : {QStringLiteral("pickup-today"), QStringLiteral("late"), QStringLiteral("missed"),
                                         QStringLiteral("overbooked"), QStringLiteral("picked-up"),
                                         QStringLiteral("cancelled")}) {
                for (const QString& file : expectedFiles(route, label))
                    expected << file;
            }
        }
        // The agreement signed (the main rental's) and not yet signed.
        if (route.pattern == QStringLiteral("/rentals/:id/agreement")) {
            for (const QString& file : expectedFiles(route, QStringLiteral("unsigned")))
                expected << file;
        }
    }
    // The dialogs and sheets, over the pages that open them.
    for (const char* dialog : {"dialog-customer-picker", "dialog-item-picker", "dialog-date-picker", "dialog-snack-bar",
                               "dialog-payment", "dialog-confirm-delete"})
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")})
            for (const QString& size : {QStringLiteral("1280x800"), QStringLiteral("600x900"), QStringLiteral("1920x1080")})
                expected << QString::fromLatin1(dialog) + QLatin1Char('_') + theme + QLatin1Char('_') + size
                                + QStringLiteral(".png");
    // The demo shop's documents, each beside a picture of its first page.
    const QStringList documents{QStringLiteral("document-invoice"), QStringLiteral("document-receipt"),
                                QStringLiteral("document-long-invoice"), QStringLiteral("document-agreement"),
                                QStringLiteral("document-labels")};
    for (const QString& document : documents)
        expected << document + QStringLiteral(".png");
    // These names are spelled out by hand to check the expected set itself: if expectedFiles()
    // built wrong names, the comparison below would point at the tool instead. The last one makes
    // sure that the login route gets no pushed pictures.
    ASSERT_TRUE(expected.contains(QStringLiteral("rentals-id-return_pushed_light_1280x800.png")));
    ASSERT_TRUE(expected.contains(QStringLiteral("login_dark_600x900.png")));
    ASSERT_TRUE(expected.contains(QStringLiteral("dashboard_dark_1920x1080.png")));
    ASSERT_TRUE(expected.contains(QStringLiteral("rentals-id-agreement-unsigned_pushed_dark_1280x800.png")));
    ASSERT_TRUE(expected.contains(QStringLiteral("settings-agreements_light_600x900.png")));
    ASSERT_FALSE(expected.contains(QStringLiteral("login_pushed_dark_600x900.png")));
    const QStringList written = QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    // Compared as sets, since the order of a folder listing does not matter; a missing picture
    // fails this as much as one too many.
    EXPECT_EQ(QSet<QString>(written.cbegin(), written.cend()), expected);

    // What it prints is the list of files it wrote.
    QStringList printed = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The output names the PDF files too; those lines are counted on their own further down.
    printed.removeIf([](const QString& line) { return !line.endsWith(QStringLiteral(".png")); });
    // The printed lines stay a list, so a file named twice raises the count above that of the set.
    EXPECT_EQ(printed.size(), expected.size());
    for (const QString& line : printed)
        EXPECT_TRUE(expected.contains(QFileInfo(line).fileName())) << line.toStdString();

    // Each page or dialog picture must have the size its name states. Document pictures carry no
    // size in their names and are checked by their proportions below.
    for (const QString& file : written) {
        if (file.startsWith(QStringLiteral("document-")))
            continue;
        const QImage image(out.filePath(file));
        const QSize size = file.contains(QStringLiteral("1280x800"))   ? QSize(1280, 800)
                           : file.contains(QStringLiteral("1920x1080")) ? QSize(1920, 1080)
                                                                        : QSize(600, 900);
        EXPECT_EQ(image.size(), size) << file.toStdString();
    }

    const QStringList pdfs = QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QStringList expectedPdfs;
    for (const QString& document : documents)
        expectedPdfs << document + QStringLiteral(".pdf");
    EXPECT_EQ(QSet<QString>(pdfs.cbegin(), pdfs.cend()), QSet<QString>(expectedPdfs.cbegin(), expectedPdfs.cend()));
    // Filters the whole output again, because the PDF lines were removed from the list above.
    const QStringList pdfLines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral(".pdf"));
    EXPECT_EQ(pdfLines.size(), expectedPdfs.size()) << "every document is named on the output";
    // What each document must show at the least: the title on its first page and a number of
    // pages. The long invoice must run to 5 pages or more, which makes it the case that covers
    // page breaks.
    const struct {
        const char* stem;
        const char* title;
        int minPages;
    } kinds[] = {{"document-invoice", "INVOICE", 1}, {"document-receipt", "RECEIPT", 1},
                 {"document-long-invoice", "INVOICE", 5}, {"document-agreement", "RENTAL AGREEMENT", 1},
                 {"document-labels", "", 1}}; // labels have no title
    for (const auto& kind : kinds) {
        QFile file(out.filePath(QString::fromLatin1(kind.stem) + QStringLiteral(".pdf")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kind.stem;
        const PdfProbe pdf(file.readAll());
        const QStringList pages = pdf.pages();
        EXPECT_GE(pages.size(), kind.minPages) << kind.stem;
        // value(0) gives an empty string when there are no pages, so a document without any fails
        // the count above instead of stopping the program on a bad index.
        EXPECT_TRUE(pages.value(0).contains(QString::fromLatin1(kind.title))) << kind.stem;
        // The picture is of a Letter page, portrait, and not blank.
        const QImage picture(out.filePath(QString::fromLatin1(kind.stem) + QStringLiteral(".png")));
        // Has to stop the test here: a picture that did not load has width 0, and the next line
        // divides by the width.
        ASSERT_FALSE(picture.isNull()) << kind.stem;
        // 792 / 612 is about 1.294. The tolerance leaves room for sides rounded to whole pixels
        // and still fails a landscape page, at about 0.773.
        EXPECT_NEAR(double(picture.height()) / picture.width(), 792.0 / 612.0, 0.01) << kind.stem;
        // Counts the pixels darker than grey level 160 of 255 and asks for more than one in 200. A
        // picture of 612 by 792 has 484704 pixels, so it needs at least 2424 dark ones.
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                inked += qGray(picture.pixel(x, y)) < 160 ? 1 : 0;
        }
        EXPECT_GT(inked, picture.width() * picture.height() / 200) << kind.stem;
    }
    QFile invoice(out.filePath(QStringLiteral("document-invoice.pdf")));
    ASSERT_TRUE(invoice.open(QIODevice::ReadOnly));
    const QString invoiceText = PdfProbe(invoice.readAll()).layoutText();
    EXPECT_TRUE(invoiceText.contains(QStringLiteral("Discount"))) << invoiceText.toStdString();
    EXPECT_TRUE(invoiceText.contains(QStringLiteral("Tax"))) << invoiceText.toStdString();
    // One pixel in the middle of the same page in both themes is enough to tell that the theme
    // option reaches the drawing and not just the file name.
    const QImage light(out.filePath(QStringLiteral("dashboard_light_1280x800.png")));
    const QImage dark(out.filePath(QStringLiteral("dashboard_dark_1280x800.png")));
    EXPECT_NE(light.pixel(640, 400), dark.pixel(640, 400)) << "the dark theme is applied";
}

// Runs the tool twice into the same folder: once for a single known route, and once for a route
// that is not in the table. The files are counted before the second run, so nothing it might write
// can change those results.
TEST(ScreensToolTest, RendersOnlyTheRoutesAskedFor)
{
    ASSERT_TRUE(toolBuilt(kTool));
    QTemporaryDir out;
    const ToolRun run = runTool(kTool, {QStringLiteral("--route"), QStringLiteral("/rentals/:id/return"), out.path()},
                                5 * 60 * 1000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList written = QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_EQ(written.size(), 12) << "two themes, go and push, three sizes";
    EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty()) << "documents come with the whole run";
    EXPECT_TRUE(written.filter(QStringLiteral("dialog-")).isEmpty()) << "dialogs come with the whole run";
    EXPECT_TRUE(written.contains(QStringLiteral("rentals-id-return_pushed_dark_600x900.png")));

    const ToolRun unknown = runTool(kTool, {QStringLiteral("--route"), QStringLiteral("/nowhere"), out.path()}, 5 * 60 * 1000);
    // Exactly 1, the tool's own refusal: runTool() gives -1 for a crash or a timeout, so neither
    // can pass for it.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("/nowhere"))) << unknown.err.toStdString();
}

// A window as the tool shows pages in, over a database on its own thread.
class PageCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // a folder for its database.
        ASSERT_TRUE(dir.isValid());
        database = AppDatabase::openAt(dir.filePath(QStringLiteral("check.db")), AppDatabase::Mode::Threaded);
        window.resize(400, 300);
        new QVBoxLayout(&window);
    }

    // Left to each test, because the order matters: widgets added before this call appear together
    // with the window, while those added to a window already on screen need a show() of their own.
    void showWindow() { window.show(); }

    // Puts the widget into the window's layout, which makes the window its parent and owner, and
    // hands it back under its own type so a test can create and keep it in one line.
    template <typename W>
    W* add(W* widget)
    {
        window.layout()->addWidget(widget);
        return widget;
    }

    // Members are destroyed from the last to the first: the window goes first, then the database,
    // and the folder is removed only after the database that has its file in there.
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
    QWidget window;
};

// A page loading in two steps, as a detail screen reads its record and then more, with
// its progress indicator on until the end; the first step is held until the wait has begun.
// Settled means both steps have landed, whether or not the indicator is watched.
TEST_F(PageCheckTest, SettlesOnceEveryDatabaseAnswerHasLanded)
{
    showWindow();
    // Both rounds share one window. The widgets of the first stay in it, but its indicator is
    // hidden by the end, so it cannot hold up the second.
    for (const bool progressCounts : {true, false}) {
        auto* progress = add(new CircularProgress);
        auto* label = add(new QLabel);
        progress->show();
        label->show();
        QSemaphore gate;
        // The job blocks the database's thread, not this one, until the gate opens. Its query
        // gives one row, so the first step answers 1.
        database->run([&gate](AppDatabase& db) {
                    gate.acquire();
                    return int(db.rawQuery(QStringLiteral("SELECT 1 AS one")).size());
                })
            .then(qApp, [this, progress, label](int rows) {
                // The second job is queued only when the first answer arrives, so a wait that
                // stopped at the first answer would be too early. It adds 2 to the 1 row, and the
                // label reads "3" only if both steps have landed. With qApp as context, the
                // widgets are changed on the GUI thread.
                database->run([](AppDatabase&) { return 2; }).then(qApp, [progress, label, rows](int more) {
                    label->setText(QString::number(rows + more));
                    progress->hide();
                });
            });
        // Shows that loading is still under way before the wait starts; otherwise the test could
        // pass without having waited for anything.
        ASSERT_TRUE(progress->isVisible());
        gate.release();
        EXPECT_TRUE(screens::waitUntilSettled(&window, *database, progressCounts, 30s)) << progressCounts;
        EXPECT_EQ(label->text(), QStringLiteral("3")) << progressCounts;
        EXPECT_FALSE(screens::progressShown(&window)) << progressCounts;
    }
}

// The indicator is never hidden and the test starts no database work, so the indicator alone
// decides. Counting it, the wait must give up after 300 ms; leaving it out, the same window must
// settle within the generous 30 s.
TEST_F(PageCheckTest, ReportsAPageThatKeepsLoadingOnlyWhenProgressCounts)
{
    add(new CircularProgress);
    showWindow();
    EXPECT_FALSE(screens::waitUntilSettled(&window, *database, true, 300ms));
    EXPECT_TRUE(screens::waitUntilSettled(&window, *database, false, 30s)) << "the splash screen's case";
}

TEST_F(PageCheckTest, FindsTheErrorsAPageShows)
{
    // Each row says whether a label with this object name, text and visibility has to be reported.
    // The last row has "Error" in its text but not in its object name, so the wording alone must
    // not be enough.
    const struct {
        const char* objectName;
        const char* text;
        bool visible;
        bool reported;
    } cases[] = {
        {"loadError", "Database is locked", true, true},
        {"errorText", "No such table: rentals", true, true},
        {"nameError", "", true, false},            // a form's empty error line
        {"hiddenError", "Old failure", false, false},
        {"title", "Error rates this month", true, false}, // an ordinary label
    };
    QStringList expected;
    for (const auto& each : cases) {
        auto* label = add(new QLabel(QString::fromUtf8(each.text)));
        label->setObjectName(QString::fromUtf8(each.objectName));
        // An explicit false outlasts the showing of the window below, so this label stays hidden;
        // one set to true appears along with the window.
        label->setVisible(each.visible);
        if (each.reported)
            expected << QString::fromUtf8(each.text);
    }
    showWindow();
    showSnack(&window, QStringLiteral("Could not save the rental"));
    // The lists are compared in order: the labels as they were added, then the snack bar's
    // message.
    expected << QStringLiteral("Could not save the rental");

    EXPECT_EQ(screens::shownErrors(&window), expected);
    // The first call has already reported the message, so the second must return just the two
    // labels, which are reported each time they are on show.
    expected.removeLast();
    EXPECT_EQ(screens::shownErrors(&window), expected) << "a snack-bar message counts once";
}

} // namespace
