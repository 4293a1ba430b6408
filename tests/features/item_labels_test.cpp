// Item label sheets: every code read back by the program's own decoder off the page as a
// printer would put it on paper, and the inventory list's action that makes them.
#include "screen_fixture.h"

#include "data/repositories/inventory_repository.h"
#include "documents/label_sheet.h"
#include "features/kit/paged_list_model.h"
#include "features/inventory/inventory_list_screen.h"
#include "features/inventory/label_printing.h"
#include "core/item_qr_payload.h"
#include "features/scan/qr_frame_decoder.h"
#include "support/pdf_probe.h"
#include "support/repository_fixtures.h"
#include "widgets/app_dialog.h"
#include "widgets/chip.h"
#include "widgets/chip_group.h"
#include "widgets/document_sheet.h"
#include "widgets/icons.h"

#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QUuid>

namespace tallimor::test {
namespace {

// Checks label sheets first as PDFs made straight from the layouts, then through the inventory
// screen's print action, its dialog and a printer. The shared step is to render a page, cut out
// one label's rectangle and decode what is inside, so a missing, doubled or misplaced code is
// caught. The screen fixture seeds 207 items and waits for the list; its helpers search, click the
// action and look up the dialog or the document. The printing fixture builds on it and swaps in a
// printer that writes a file before the test body clicks anything.
QList<ItemLabel> itemLabels(int count)
{
    QList<ItemLabel> labels;
    for (int i = 0; i < count; ++i) {
        // Each label gets a fresh random id, so no two codes on a sheet are alike and a code read
        // from the wrong label cannot compare equal.
        labels << ItemLabel{itemQrPayload(QUuid::createUuid().toString(QUuid::WithoutBraces)),
                            QStringLiteral("Cordless drill %1").arg(i), QStringLiteral("TL-%1").arg(1000 + i)};
    }
    return labels;
}

// The codes found on `label` (in points) of a page rendered at `dpi`.
FrameCodes codesOn(const QImage& page, int dpi, const QRectF& label)
{
    // Layout rectangles are in points, 72 to the inch, and the picture is in pixels: at 300 dpi
    // the scale is about 4.17, so a label 72 points wide is 300 pixels wide.
    const qreal scale = dpi / 72.0;
    // The rectangle is rounded outward so no edge pixel of the label is lost, then clipped to the
    // page, because QImage::copy fills whatever lies outside the picture with blank pixels.
    return decodeCodes(page.copy(QRectF(label.topLeft() * scale, label.size() * scale).toAlignedRect() & page.rect()));
}

} // namespace

// A full sheet of each layout rendered as a printer would, at 150 and 300 dpi: each label's
// own picture holds one code, and it reads back as that label's item payload.
TEST(ItemLabelCodes, ScanBackFromThePrintedPage)
{
    for (const LabelSheetLayout& layout : labelSheetLayouts()) {
        // Exactly one sheetful, so all labels land on page 1 and a slot number is also the index
        // into the list.
        const QList<ItemLabel> labels = itemLabels(layout.perPage());
        const PdfProbe pdf(labelSheetDocument(layout, labels));
        for (const int dpi : {150, 300}) {
            SCOPED_TRACE(layout.id.toStdString() + " at " + std::to_string(dpi) + " dpi");
            const QImage page = pdf.render(1, dpi);
            ASSERT_FALSE(page.isNull());
            int decoded = 0;
            for (int slot = 0; slot < labels.size(); ++slot) {
                const FrameCodes codes = codesOn(page, dpi, layout.labelRect(slot));
                // Two codes here would mean that a neighbour's code reaches into this label's
                // rectangle; none, that the code was not found.
                ASSERT_EQ(codes.size(), 1) << "label " << slot;
                // An entry can be there without a value, so this has to hold before the code is
                // dereferenced below.
                ASSERT_TRUE(codes.first().has_value()) << "label " << slot;
                EXPECT_EQ(*codes.first(), labels[slot].code) << "label " << slot;
                ++decoded;
            }
            EXPECT_EQ(decoded, labels.size());
        }
    }
}

class ItemLabelsTest : public ScreenTest {
protected:
    // Leaves every test with 207 items in the database and the inventory screen open with its
    // first page loaded.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // More than the list's first page of 200, and two that the search leaves out.
        onDatabase([](AppDatabase& db) {
            // The number is padded to three digits, \"Drill 000\" to \"Drill 204\", so that order
            // by name is also order by number and a search for \"Drill 00\" keeps exactly ten.
            for (int i = 0; i < 205; ++i)
                seedItem(db, QStringLiteral("Drill %1").arg(i, 3, 10, QLatin1Char('0')));
            seedItem(db, QStringLiteral("Tent"));
            seedItem(db, QStringLiteral("Canopy"));
        });
        screen = open<InventoryListScreen>(QStringLiteral("/inventory"));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(listReady());
    }

    // Waits until the model is ready and has no fetch under way; both are asked for, so rows are
    // not counted while more are still coming in.
    bool listReady()
    {
        return spinUntil([this] {
            auto* model = screen->model();
            return model->status() == PagedListModelBase::Status::Ready && !model->isFetching();
        });
    }

    // Types into the search field as a user would, then waits twice. The filter must have taken
    // the whole text first, because until then the list can still be ready with the rows of the
    // previous search.
    void search(const QString& text)
    {
        QTest::keyClicks(screen->searchField(), text);
        ASSERT_TRUE(spinUntil([&] { return screen->filter().search == text; }));
        ASSERT_TRUE(listReady());
    }

    // The assertion ends only this helper, not the test that called it, so a missing button is
    // reported here and the test then fails at its own wait for the dialog.
    void clickPrintLabels()
    {
        auto* action = screen->findChild<QToolButton*>(QStringLiteral("printLabels"));
        ASSERT_TRUE(action);
        QTest::mouseClick(action, Qt::LeftButton);
    }

    // Looked up anew at each call and null when there is none, so tests can wait for the dialog to
    // appear and can also check that it is gone.
    AppDialog* dialog() const { return window->findChild<AppDialog*>(QStringLiteral("labelDialog")); }
    DocumentSheet* sheet() const { return window->findChild<DocumentSheet*>(QStringLiteral("documentSheet")); }

    InventoryListScreen* screen = nullptr;
};

// The list loads its rows by the page, but labels are for everything the search matches. With 205
// matches and 200 rows loaded, a sheet made from the loaded rows alone would lack five labels.
TEST_F(ItemLabelsTest, TheActionShowsTheLabelsOfEveryItemTheSearchKeeps)
{
    EXPECT_TRUE(icons::hasIcon(QStringLiteral("qr_code")));
    search(QStringLiteral("drill"));
    EXPECT_EQ(screen->model()->rowCount(), 200); // one page loaded; the labels take all

    clickPrintLabels();
    ASSERT_TRUE(spinUntil([this] { return dialog() != nullptr; }));
    auto* count = dialog()->findChild<QLabel*>(QStringLiteral("labelItemCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), QStringLiteral("Labels for the 205 items shown."));
    auto* sheets = dialog()->findChild<ChipGroup*>(QStringLiteral("labelSheetChoice"));
    ASSERT_TRUE(sheets);
    // One chip for each layout, which is what lets the tests use a chip's index as an index into
    // labelSheetLayouts().
    ASSERT_EQ(sheets->count(), labelSheetLayouts().size());
    EXPECT_EQ(sheets->selectedIndexes(), QList<int>{0});
    // The A4 sheet of 24.
    QTest::mouseClick(sheets->chip(1), Qt::LeftButton);
    EXPECT_EQ(sheets->selectedIndexes(), QList<int>{1});

    auto* make = dialog()->findChild<QPushButton*>(QStringLiteral("labelMake"));
    ASSERT_TRUE(make);
    QTest::mouseClick(make, Qt::LeftButton);
    // The dialog is looked up again because the click may already have closed it; a null is
    // accepted here rather than failed.
    auto* progress = dialog() ? dialog()->findChild<QLabel*>(QStringLiteral("labelProgress")) : nullptr;
    if (progress) // unless the PDF was ready at once
        EXPECT_TRUE(progress->text().startsWith(QStringLiteral("Making page "))) << progress->text().toStdString();
    ASSERT_TRUE(spinUntil([this] { return sheet() != nullptr; }));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(sheet()->fileName(), QStringLiteral("item-labels.pdf"));

    const PdfProbe pdf(sheet()->pdf());
    // Eight sheets of 24 hold 192 labels, and the remaining 13 need a ninth.
    EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QStringLiteral("9")); // 205 on sheets of 24
    // A4 in points, which shows that the chip clicked above decided the paper and not the layout
    // proposed at first.
    EXPECT_TRUE(pdf.info(QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")));
    QStringList names;
    for (const PlacedWord& word : pdf.words()) {
        if (word.text == QStringLiteral("Drill"))
            names << word.text;
        EXPECT_NE(word.text, QStringLiteral("Tent"));
        EXPECT_NE(word.text, QStringLiteral("Canopy"));
    }
    // The word is printed once per label, so its count is the number of labels, over all the
    // pages.
    EXPECT_EQ(names.size(), 205);
}

// The sheet the action makes, scanned label by label: each code names the item whose SKU is
// printed beside it, by id, never by the SKU or name a scanner would have to look up.
TEST_F(ItemLabelsTest, EachCodeOnThePrintedSheetNamesItsItemsId)
{
    const QHash<QString, QString> idBySku = onDatabase([](AppDatabase& db) {
        QHash<QString, QString> ids;
        for (int i = 1; i <= 3; ++i) {
            const QString sku = QStringLiteral("MQ-%1").arg(i);
            const InventoryItem item = seedItem(db, QStringLiteral("Marquee %1").arg(i));
            // The SKU is set to a known text such as \"MQ-2\" so that it can be found among the
            // printed words and led back to the item's id.
            db.update(QStringLiteral("inventory_items"), {{QStringLiteral("sku"), sku}}, QStringLiteral("id = ?"), {item.id});
            ids.insert(sku, item.id);
        }
        return ids;
    });
    search(QStringLiteral("marquee"));
    ASSERT_EQ(screen->model()->rowCount(), 3);
    clickPrintLabels();
    ASSERT_TRUE(spinUntil([this] { return dialog() != nullptr; }));
    QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("labelMake")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([this] { return sheet() != nullptr; }));

    const LabelSheetLayout layout = labelSheetLayouts().first(); // the one the dialog proposes
    const PdfProbe pdf(sheet()->pdf());
    const QList<PlacedWord> words = pdf.words();
    constexpr int dpi = 300;
    const QImage page = pdf.render(1, dpi);
    ASSERT_FALSE(page.isNull());
    QSet<QString> scanned;
    for (int slot = 0; slot < idBySku.size(); ++slot) {
        SCOPED_TRACE(slot);
        const QRectF label = layout.labelRect(slot);
        QString sku;
        for (const PlacedWord& word : words) {
            // A word counts only if it is one of the three SKUs and its box lies wholly inside
            // this label, so a SKU printed on the neighbouring label is not taken for this one's.
            if (idBySku.contains(word.text) && label.contains(word.box))
                sku = word.text;
        }
        // Without a SKU the lookup below would give an empty id and the comparison would say
        // nothing about the real cause.
        ASSERT_FALSE(sku.isEmpty()) << "no SKU printed on the label";
        const FrameCodes codes = codesOn(page, dpi, label);
        ASSERT_EQ(codes.size(), 1);
        ASSERT_TRUE(codes.first().has_value());
        // The payload is spelled out here instead of built with itemQrPayload(), so a change to
        // the format makes this test fail.
        const QString payload = QStringLiteral("tallimor:item:") + idBySku.value(sku);
        EXPECT_EQ(codes.first()->toStdString(), payload.toStdString()) << sku.toStdString();
        scanned << sku;
    }
    // The set keeps a repeated SKU once: if two labels carried \"MQ-1\" it would hold two entries,
    // not three. The order of the labels is left open.
    EXPECT_EQ(scanned.size(), idBySku.size());
}

// Ticks left on three of the items shown: their labels only, in the list's order.
TEST_F(ItemLabelsTest, OnlyTheItemsLeftTickedGetLabels)
{
    search(QStringLiteral("drill"));
    clickPrintLabels();
    ASSERT_TRUE(spinUntil([this] { return dialog() != nullptr; }));
    auto* items = dialog()->findChild<QListWidget*>(QStringLiteral("labelItems"));
    auto* count = dialog()->findChild<QLabel*>(QStringLiteral("labelItemCount"));
    ASSERT_TRUE(items && count);
    ASSERT_EQ(items->count(), 205);
    EXPECT_EQ(items->item(7)->checkState(), Qt::Checked);

    QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("labelTickNone")), Qt::LeftButton);
    EXPECT_EQ(count->text(), QStringLiteral("Labels for 0 of the 205 items shown."));
    // Row and number agree because the names are padded. Row 204 lies beyond the first 200 rows,
    // so ticking must also work for items the list behind the dialog has not loaded.
    for (const int row : {3, 150, 204})
        items->item(row)->setCheckState(Qt::Checked);
    EXPECT_EQ(count->text(), QStringLiteral("Labels for 3 of the 205 items shown."));

    QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("labelMake")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([this] { return sheet() != nullptr; }));
    const PdfProbe pdf(sheet()->pdf());
    EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QStringLiteral("1"));
    QStringList numbers;
    for (const PlacedWord& word : pdf.words()) {
        // Picks the three-digit number out of names like \"Drill 150\"; their sequence in the PDF
        // is the order the labels were laid out in.
        if (word.text.size() == 3 && word.text.front().isDigit())
            numbers << word.text;
    }
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("003"), QStringLiteral("150"), QStringLiteral("204")}));
}

// Making with nothing ticked keeps the dialog open with a message, and the same dialog must still
// work once items are ticked again.
TEST_F(ItemLabelsTest, NoneTickedSaysSoInTheDialogAndMakesNothing)
{
    clickPrintLabels();
    ASSERT_TRUE(spinUntil([this] { return dialog() != nullptr; }));
    QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("labelTickNone")), Qt::LeftButton);
    QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("labelMake")), Qt::LeftButton);
    // Pending work is let run before looking, since a check for something absent would pass too
    // early if the document were still on its way.
    drain();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QLabel*>(QStringLiteral("labelProgress"))->text(),
              QStringLiteral("No items to print labels for."));
    EXPECT_EQ(sheet(), nullptr);
    // Ticking them all again makes the sheet after all.
    QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("labelTickAll")), Qt::LeftButton);
    EXPECT_EQ(dialog()->findChild<QLabel*>(QStringLiteral("labelItemCount"))->text(),
              QStringLiteral("Labels for the 207 items shown."));
    QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("labelMake")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([this] { return sheet() != nullptr; }));
    // No chip was clicked, so this is the proposed layout. Seven sheets for 207 labels holds for
    // any layout of 30 to 34 labels: six of 34 give only 204.
    EXPECT_EQ(PdfProbe(sheet()->pdf()).info(QStringLiteral("Pages")), QStringLiteral("7"));
}

// With no match the message comes as a snack bar on the screen, not in the dialog, because no
// dialog opens.
TEST_F(ItemLabelsTest, NoItemsShownSaysSoAndOpensNothing)
{
    search(QStringLiteral("zzz"));
    clickPrintLabels();
    ASSERT_TRUE(spinUntil([this] { return snackText() == QStringLiteral("No items to print labels for."); }));
    drain();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(sheet(), nullptr);
}

// The dialog is dismissed right after the click that starts the PDF, and only then is the pending
// work run, so a result arriving late has its chance to open a document and must not.
TEST_F(ItemLabelsTest, ADialogPutAwayWhileThePdfIsMadeShowsNoDocument)
{
    clickPrintLabels();
    ASSERT_TRUE(spinUntil([this] { return dialog() != nullptr; }));
    AppDialog* shown = dialog();
    QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("labelMake")), Qt::LeftButton);
    shown->dismiss();
    drain();
    EXPECT_EQ(sheet(), nullptr);
}

// Printing from the dialog: the print dialog answered with a printer that writes a PDF file,
// and the printer's unprintable edge stood in for, as a printer's driver would report it.
class ItemLabelPrintingTest : public ItemLabelsTest {
protected:
    // The chooser and the edge reader hang on the dialog's own LabelPrinting, so the dialog has to
    // be open before they can be replaced, and they must be replaced before a print button is
    // clicked.
    void SetUp() override
    {
        ItemLabelsTest::SetUp();
        ASSERT_TRUE(output.isValid());
        search(QStringLiteral("Drill 00"));
        clickPrintLabels();
        ASSERT_TRUE(spinUntil([this] { return dialog() != nullptr; }));
        printing = dialog()->findChild<LabelPrinting*>(QStringLiteral("labelPrinting"));
        ASSERT_TRUE(printing);
        // Answers at once with a printer, without showing any window. The printer is handed over
        // as a shared pointer, so it outlives this function for as long as the job holds it.
        printing->setPrinterChooser([this](QWidget*, PrinterAnswer answer) {
            auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printedPath());
            // Set up for other paper: the sheet brings its own.
            printer->setPageSize(QPageSize(QPageSize::Legal));
            answer(printer);
        });
        // Reads the member at the time of printing, so a test can still set `edge` after SetUp;
        // left alone, it is zero on all sides.
        printing->setEdgeReader([this](QPrinter&, const LabelSheetLayout&) { return edge; });
    }

    QString printedPath() const { return output.filePath(QStringLiteral("labels.pdf")); }
    QLabel* progress() const { return dialog()->findChild<QLabel*>(QStringLiteral("labelProgress")); }
    // A chip of -1 leaves the proposed layout. Otherwise the layout is chosen first, since the
    // button acts on the choice that stands when it is pressed.
    void clickInDialog(const char* name, int chip = -1)
    {
        if (chip >= 0)
            QTest::mouseClick(dialog()->findChild<ChipGroup*>(QStringLiteral("labelSheetChoice"))->chip(chip), Qt::LeftButton);
        auto* button = dialog()->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool said(const QString& text)
    {
        // The dialog is checked first because progress() reads through it.
        return spinUntil([&] { return dialog() && progress()->text() == text; });
    }
    // Gives empty bytes when the file is not there or cannot be opened.
    QByteArray printed() const
    {
        QFile file(printedPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir output;
    LabelPrinting* printing = nullptr;
    // In points, like the label rectangles.
    QMarginsF edge;
};

// The ten labels the search keeps, on the proposed Letter sheet at 100 %: each code scans
// back off the printed page as its label's payload.
TEST_F(ItemLabelPrintingTest, PrintsTheLabelsAtFullSizeAndTheirCodesScan)
{
    clickInDialog("labelPrint");
    ASSERT_TRUE(said(QStringLiteral("Sent to %1.").arg(printedPath()))) << progress()->text().toStdString();
    EXPECT_TRUE(dialog()->findChild<QPushButton*>(QStringLiteral("labelPrint"))->isEnabled());
    const PdfProbe pdf(printed());
    EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QStringLiteral("1"));
    // Letter is 612 x 792 points, while the printer was set to Legal, 612 x 1008, so the layout's
    // paper has won over the printer's.
    EXPECT_TRUE(pdf.info(QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792")));
    const LabelSheetLayout layout = labelSheetLayouts().first();
    constexpr int dpi = 300;
    const QImage page = pdf.render(1, dpi);
    ASSERT_FALSE(page.isNull());
    for (int slot = 0; slot < 10; ++slot) {
        // The layout's own rectangles are used unchanged, so a page that was shrunk or shifted in
        // printing would move the codes out of them.
        const FrameCodes codes = codesOn(page, dpi, layout.labelRect(slot));
        ASSERT_EQ(codes.size(), 1) << "label " << slot;
        ASSERT_TRUE(codes.first().has_value()) << "label " << slot;
        // Only the common beginning is compared, as the ids of the seeded items are not kept by
        // the fixture.
        EXPECT_TRUE(codes.first()->startsWith(itemQrPayload(QString()))) << codes.first()->toStdString();
    }
    int names = 0;
    for (const PlacedWord& word : pdf.words())
        names += word.text == QStringLiteral("Drill") ? 1 : 0;
    EXPECT_EQ(names, 10);
}

// An edge-to-edge A4 sheet on a printer that cannot print within 4 mm of the edge is
// refused before anything is printed, naming the sheets that fit.
TEST_F(ItemLabelPrintingTest, RefusesASheetThePrintersEdgeWouldCut)
{
    // 4 mm is 4 / 25.4 of an inch, about 11.3 points.
    const qreal fourMm = 4 * 72 / 25.4;
    edge = QMarginsF(fourMm, fourMm, fourMm, fourMm);
    clickInDialog("labelPrint", 1); // A4, 24 labels of 70 x 37 mm
    // Dereferencing relies on this layout being one that the edge cuts. The dialog must show this
    // very text.
    const QString refusal = *labelSheetCutByEdge(labelSheetLayouts().at(1), edge);
    ASSERT_TRUE(said(refusal)) << progress()->text().toStdString();
    EXPECT_TRUE(refusal.contains(labelSheetLayouts().first().name));
    drain();
    // The file would exist had the job been started, so its absence shows that the refusal came
    // first.
    EXPECT_FALSE(QFile::exists(printedPath()));
    // The Letter sheet keeps clear of that edge and prints.
    clickInDialog("labelPrint", 0);
    EXPECT_TRUE(said(QStringLiteral("Sent to %1.").arg(printedPath()))) << progress()->text().toStdString();
}

// A printer that cannot take the job (here: its output cannot be written) is said in the
// dialog, and printing can be tried again.
TEST_F(ItemLabelPrintingTest, AFailedJobIsSaidAndCanBeTriedAgain)
{
    printing->setPrinterChooser([this](QWidget*, PrinterAnswer answer) {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The folder in this path is never created, so the printer cannot open its output.
        printer->setOutputFileName(output.filePath(QStringLiteral("no-such-folder/labels.pdf")));
        answer(printer);
    });
    clickInDialog("labelPrint");
    ASSERT_TRUE(said(QStringLiteral("The labels could not be printed."))) << progress()->text().toStdString();
    EXPECT_TRUE(dialog()->findChild<QPushButton*>(QStringLiteral("labelPrint"))->isEnabled());
}

// The page is for checking the alignment of the label sheet, so it must come out as one A4 page
// without any text or picture, codes included.
TEST_F(ItemLabelPrintingTest, TheTestPagePrintsOutlinesOnly)
{
    clickInDialog("labelTestPage", 2); // A4, 21 labels
    ASSERT_TRUE(said(QStringLiteral("Sent to %1.").arg(printedPath()))) << progress()->text().toStdString();
    const PdfProbe pdf(printed());
    EXPECT_EQ(pdf.info(QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(pdf.info(QStringLiteral("Page size")).startsWith(QStringLiteral("595")));
    EXPECT_TRUE(pdf.words().isEmpty());
    EXPECT_TRUE(pdf.images().isEmpty());
}

} // namespace tallimor::test
