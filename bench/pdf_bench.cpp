// Times the invoice PDF as the document sheet gets it: a typical invoice of one page and a
// long one of at least ten pages (the goal: under 200 ms); and a sheet of item labels
// (1,000 by default, 34 Letter pages of 30). Usage:
//     tallimor_pdf_bench [--lines N] [--labels N] [--runs N] [--write FILE] [--write-labels FILE] [--sheet ID]
// --write keeps the long invoice in FILE, --write-labels the label sheets, to look at.
// Median and slowest of the runs, after one run that warms the font caches.
#include "data/models/business_profile.h"
#include "data/models/customer.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "documents/invoice_document.h"
#include "documents/label_sheet.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QTextStream>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <vector>

using namespace tallimor;

namespace {

// Everything invoiceDocument needs for one invoice, built once and then only read, so the timed
// runs all draw the same data and none of them pays for building it.
struct Sample {
    BusinessProfile profile;
    Customer customer;
    Invoice invoice;
    QList<InvoiceLine> lines;
};

// Builds the same invoice for the same lineCount each time, dates included, so figures from
// separate runs compare and the invoice written at the end matches the one timed. Amounts are in
// cents.
Sample sample(int lineCount)
{
    Sample s;
    s.profile.businessName = QStringLiteral("Maple & Main Rentals");
    s.profile.address = QStringLiteral("218 Main Street, Cedar Falls, IA 50613");
    s.profile.email = QStringLiteral("hello@maplemain.example");
    s.profile.phone = QStringLiteral("(555) 014-2290");
    s.customer.name = QStringLiteral("Sofia Alvarez");
    s.customer.email = QStringLiteral("sofia@example.com");
    s.invoice.number = QStringLiteral("MM-1042");
    s.invoice.issueDate = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    s.invoice.dueDate = s.invoice.issueDate.addDays(14);
    for (int i = 0; i < lineCount; ++i) {
        InvoiceLine line;
        line.description = QStringLiteral("Folding chair, white, event set %1").arg(i + 1);
        // Indexes 9, 19, 29 and so on get a much longer description, so rows are not all alike: 28
        // of them in the default 280 lines, none in the 5-line invoice.
        if (i % 10 == 9)
            line.description += QStringLiteral(" — delivered, set up and collected by the shop on the day agreed");
        line.quantity = 1 + i % 12;
        line.unitPriceCents = 250 + 5 * i;
        // The subtotal grows with the lines so that it agrees with them. Five lines have
        // quantities 1 to 5 at 250, 255, 260, 265 and 270 cents: 250 + 510 + 780 + 1060 + 1350 =
        // 3950.
        s.invoice.subtotalCents += line.quantity * line.unitPriceCents;
        s.lines << line;
    }
    s.invoice.discountCents = 1000;
    s.invoice.taxCents = 700;
    // Repeats the discount and tax set just above, so the three must change together. With five
    // lines: 3950 - 1000 + 700 = 3650.
    s.invoice.totalCents = s.invoice.subtotalCents - 1000 + 700;
    s.invoice.paidCents = 5000;
    s.invoice.notes = QStringLiteral("Thank you for renting with us.");
    return s;
}

// Counts the pages by reading the finished PDF back, so the figure comes from the output itself
// and not from the layout code. The buffer is declared before the document and is therefore
// destroyed after it, since the document reads from it.
int pageCount(const QByteArray& pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.pageCount();
}

// Times are in milliseconds; pages belongs to the document that was timed.
struct Timing {
    double median = 0;
    double slowest = 0;
    int pages = 0;
};

// Times make alone: whatever it captures is prepared by the caller beforehand. runs must be at
// least 1, as the median and the slowest are taken from a list that may not be empty; main sees to
// that.
Timing measure(const std::function<QByteArray()>& make, int runs)
{
    // This first document is not timed, but it is kept for the page count, which so stays outside
    // the timed runs as well.
    const QByteArray warm = make();
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray pdf = make();
        // The clock is read while pdf is still alive, so freeing the document is not part of the
        // time.
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Sorting puts the slowest run last and the median at size / 2: index 5 of 11 runs, and with
    // an even number the upper of the two middle ones.
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back(), pageCount(warm)};
}

Timing measure(const Sample& s, int runs)
{
    // Capturing by reference is enough even for a temporary such as sample(5), because the
    // callable is used only until this call returns.
    return measure([&s] { return invoiceDocument(s.profile, s.customer, s.invoice, s.lines); }, runs);
}

QList<ItemLabel> labels(int count)
{
    QList<ItemLabel> labels;
    for (int i = 0; i < count; ++i) {
        // A fresh UUID makes each label's first text different, within a sheet and from one start
        // of the program to the next. The CH- numbers count up from 10000, so 1,000 labels end at
        // CH-10999.
        labels << ItemLabel{QStringLiteral("tallimor:item:") + QUuid::createUuid().toString(QUuid::WithoutBraces),
                            QStringLiteral("Folding chair, white, event set %1").arg(i + 1),
                            QStringLiteral("CH-%1").arg(10000 + i)};
    }
    return labels;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("Lines of the long invoice."),
                                         QStringLiteral("n"), QStringLiteral("280"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs of each."),
                                        QStringLiteral("n"), QStringLiteral("11"));
    const QCommandLineOption writeOption(QStringLiteral("write"), QStringLiteral("Write the long invoice here."),
                                         QStringLiteral("file"));
    parser.addOption(writeOption);
    parser.addOption(linesOption);
    parser.addOption(runsOption);
    const QCommandLineOption labelsOption(QStringLiteral("labels"), QStringLiteral("Labels on the label sheets."),
                                          QStringLiteral("n"), QStringLiteral("1000"));
    parser.addOption(labelsOption);
    const QCommandLineOption writeLabelsOption(QStringLiteral("write-labels"),
                                               QStringLiteral("Write the label sheets here."), QStringLiteral("file"));
    parser.addOption(writeLabelsOption);
    const QCommandLineOption sheetOption(QStringLiteral("sheet"), QStringLiteral("The label sheet's id (letter-30, a4-24, a4-21)."),
                                         QStringLiteral("id"), QStringLiteral("letter-30"));
    parser.addOption(sheetOption);
    parser.process(app);
    // Text that is not a number converts to 0, which is raised to 1 here because measure needs at
    // least one run.
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTextStream out(stdout);
    const Timing typical = measure(sample(5), runs);
    out << "Invoice of 5 lines, " << typical.pages << " page: median " << QString::number(typical.median, 'f', 1)
        << " ms, slowest " << QString::number(typical.slowest, 'f', 1) << " ms\n";
    const int lines = parser.value(linesOption).toInt();
    const Timing longOne = measure(sample(lines), runs);
    out << "Invoice of " << lines << " lines, " << longOne.pages << " pages: median "
        << QString::number(longOne.median, 'f', 1) << " ms, slowest " << QString::number(longOne.slowest, 'f', 1)
        << " ms (goal 200 ms)\n";
    const QList<ItemLabel> sheet = labels(parser.value(labelsOption).toInt());
    // An id that matches no layout leaves the first one in use; the id printed with the result
    // tells which layout was measured.
    LabelSheetLayout layout = labelSheetLayouts().first();
    for (const LabelSheetLayout& each : labelSheetLayouts()) {
        if (each.id == parser.value(sheetOption))
            layout = each;
    }
    const Timing sheets = measure([&] { return labelSheetDocument(layout, sheet); }, runs);
    out << "Label sheets (" << layout.id << ") of " << sheet.size() << " labels, " << sheets.pages << " pages: median "
        << QString::number(sheets.median, 'f', 1) << " ms, slowest " << QString::number(sheets.slowest, 'f', 1)
        << " ms\n";
    if (parser.isSet(writeLabelsOption)) {
        QFile file(parser.value(writeLabelsOption));
        // The sheets are drawn once more for the file, and only if it could be opened.
        if (!file.open(QIODevice::WriteOnly) || file.write(labelSheetDocument(layout, sheet)) < 0) {
            QTextStream(stderr) << "cannot write " << file.fileName() << "\n";
            return 1;
        }
    }
    // Written before the page check below, so a long invoice that turns out too short can still be
    // looked at.
    if (parser.isSet(writeOption)) {
        const Sample s = sample(lines);
        QFile file(parser.value(writeOption));
        if (!file.open(QIODevice::WriteOnly) || file.write(invoiceDocument(s.profile, s.customer, s.invoice, s.lines)) < 0) {
            QTextStream(stderr) << "cannot write " << file.fileName() << "\n";
            return 1;
        }
    }
    // Fewer than ten pages would make the comparison with the goal meaningless, so the program
    // then ends with 1. The 200 ms goal itself is only printed and does not affect the exit code.
    if (longOne.pages < 10) {
        QTextStream(stderr) << "the long invoice has fewer than 10 pages: give more --lines\n";
        return 1;
    }
    return 0;
}
