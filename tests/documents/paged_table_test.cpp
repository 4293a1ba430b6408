// The line table's own promise, wherever on a page it begins: each page holds one whole
// table that starts with the header row, and no page is left empty between two.
#include "documents/paged_table.h"
#include "documents/pdf_page.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>
#include <cmath>

using namespace tallimor;

namespace {

int pageOf(qreal y) { return int(std::floor(y / pdf::kTextHeight)); }

// 60 rows, every seventh long enough to wrap over three lines.
QList<QStringList> sampleRows()
{
    QList<QStringList> rows;
    for (int i = 0; i < 60; ++i) {
        QString text = QStringLiteral("row %1").arg(i);
        if (i % 7 == 3)
            text += QString(QStringLiteral(" and a long description")).repeated(8);
        rows << QStringList{text, QString::number(i)};
    }
    return rows;
}

// Writes `linesBefore` lines of text and then the table, draft first, as the documents do.
void writeWithTable(pdf::PdfPage& page, pdf::PagedTable& table, int linesBefore)
{
    const auto write = [linesBefore](QTextDocument& document, const std::function<void(QTextCursor&)>& insert) {
        QTextCursor cursor(&document);
        cursor.insertText(QString(linesBefore, u'\n'));
        insert(cursor);
    };
    const std::unique_ptr<QTextDocument> draft = page.draftDocument();
    write(*draft, [&table](QTextCursor& cursor) { table.insertDraft(cursor); });
    table.paginate();
    write(page.document(), [&table](QTextCursor& cursor) { table.insertPages(cursor); });
}

} // namespace

TEST(PagedTable, EachPageHoldsOneWholeTableWhereverTheTableBegins)
{
    // Sixty offsets of a 13-point line: the table begins anywhere over a page and a fifth.
    for (int linesBefore = 0; linesBefore < 60; ++linesBefore) {
        SCOPED_TRACE(linesBefore);
        pdf::PdfPage page(QStringLiteral("table"));
        pdf::PagedTable table({{QStringLiteral("Description")}, {QStringLiteral("Qty"), Qt::AlignHCenter}}, sampleRows());
        writeWithTable(page, table, linesBefore);

        QTextDocument& document = page.document();
        QAbstractTextDocumentLayout* layout = document.documentLayout();
        const QList<QTextFrame*> tables = document.rootFrame()->childFrames();
        ASSERT_EQ(tables.size(), table.pageStarts().size());
        ASSERT_GE(tables.size(), 3);
        int rows = 0;
        int expectedPage = -1;
        for (QTextFrame* frame : tables) {
            auto* each = qobject_cast<QTextTable*>(frame);
            ASSERT_NE(each, nullptr);
            EXPECT_EQ(each->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("Description"));
            const QRectF first = layout->blockBoundingRect(each->cellAt(0, 0).firstCursorPosition().block());
            const QRectF last = layout->blockBoundingRect(each->cellAt(each->rows() - 1, 0).lastCursorPosition().block());
            EXPECT_EQ(pageOf(first.top()), pageOf(last.bottom())) << "a table runs over a page break";
            if (expectedPage >= 0)
                EXPECT_EQ(pageOf(first.top()), expectedPage) << "a page is skipped";
            expectedPage = pageOf(first.top()) + 1;
            rows += each->rows() - 1;
        }
        EXPECT_EQ(rows, 60);
        EXPECT_EQ(document.pageCount(), expectedPage) << "the document ends with the last table";
    }
}

// A description longer than a page cannot help being cut, but it comes once, under the
// header, and no table is left with the header alone.
TEST(PagedTable, ARowTallerThanAPageStaysWithTheHeader)
{
    QList<QStringList> rows{{QStringLiteral("words ").repeated(2000), QStringLiteral("1")}};
    for (int i = 0; i < 5; ++i)
        rows << QStringList{QStringLiteral("row %1").arg(i), QStringLiteral("2")};
    pdf::PdfPage page(QStringLiteral("table"));
    pdf::PagedTable table({{QStringLiteral("Description")}, {QStringLiteral("Qty")}}, rows);
    writeWithTable(page, table, 0);

    const QList<QTextFrame*> tables = page.document().rootFrame()->childFrames();
    ASSERT_FALSE(tables.isEmpty());
    const QTextBlock header = qobject_cast<QTextTable*>(tables.first())->cellAt(0, 0).firstCursorPosition().block();
    EXPECT_EQ(pageOf(page.document().documentLayout()->blockBoundingRect(header).top()), 0)
        << "a new page would not help it";
    int total = 0;
    for (QTextFrame* frame : tables) {
        auto* each = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(each, nullptr);
        EXPECT_GE(each->rows(), 2) << "a table with its header alone";
        total += each->rows() - 1;
    }
    EXPECT_EQ(total, 6);
    EXPECT_EQ(table.pageStarts().first(), 0);
    EXPECT_EQ(table.pageStarts().value(1), 1) << "the long row fills the first table";
}
