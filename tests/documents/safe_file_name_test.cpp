/*
 * Pins down what safeFileName makes of a proposed name, first by a table of exact results and then
 * by names too long to store. Forbidden characters become underscores, dots and spaces at the ends
 * go, and a name with nothing left becomes "document". The result ends in a lower-case ".pdf".
 */
#include "documents/safe_file_name.h"

#include <gtest/gtest.h>

using namespace tallimor;

TEST(SafeFileName, GivesANameEveryFileSystemTakesEndingInPdf)
{
    // Each forbidden character gets its own underscore, so "A/B:C*?.pdf" ends in two. Accented
    // letters and inner spaces stay.
    const struct {
        QString proposed;
        QString safe;
    } cases[] = {
        {QStringLiteral("INV-1001.pdf"), QStringLiteral("INV-1001.pdf")},
        {QStringLiteral("A/B:C*?.pdf"), QStringLiteral("A_B_C__.pdf")},
        {QStringLiteral("a\\b\"c<d>e|f.pdf"), QStringLiteral("a_b_c_d_e_f.pdf")},
        {QStringLiteral("tab\there\nnew.pdf"), QStringLiteral("tab_here_new.pdf")},
        {QStringLiteral(" . INV 7 .. .pdf"), QStringLiteral("INV 7.pdf")},
        {QStringLiteral("..."), QStringLiteral("document.pdf")},
        {QStringLiteral("..pdf"), QStringLiteral("document.pdf")},
        {QStringLiteral(".pdf"), QStringLiteral("document.pdf")},
        {QString(), QStringLiteral("document.pdf")},
        {QStringLiteral("   "), QStringLiteral("document.pdf")},
        {QStringLiteral("report"), QStringLiteral("report.pdf")},
        {QStringLiteral("Report.PDF"), QStringLiteral("Report.pdf")},
        {QStringLiteral("Café Müller.pdf"), QStringLiteral("Café Müller.pdf")},
    };
    for (const auto& each : cases)
        EXPECT_EQ(safeFileName(each.proposed), each.safe) << each.proposed.toStdString();
}

// File systems allow 255 bytes: a long name is cut at a whole character, keeping ".pdf".
TEST(SafeFileName, CutsALongNameToWhatFileSystemsAllow)
{
    // The units take 1, 2 and 4 bytes in UTF-8, so 300 of them make 300, 600 and 1200 bytes, all
    // over the limit.
    for (const QString& unit : {QStringLiteral("a"), QStringLiteral("é"), QStringLiteral("\U0001F4C4")}) {
        const QString safe = safeFileName(unit.repeated(300) + QStringLiteral(".pdf"));
        EXPECT_LE(safe.toUtf8().size(), 255) << unit.toStdString();
        // The lower bound catches a cut that throws away far more than the limit asks.
        EXPECT_GT(safe.toUtf8().size(), 200) << unit.toStdString();
        EXPECT_TRUE(safe.endsWith(QStringLiteral(".pdf")));
        // chopped(4) takes off ".pdf". The last unit is two UTF-16 code units, so half of one left
        // at the end makes the division round down, and the rebuilt name comes out shorter than
        // the real one.
        EXPECT_EQ(safe.chopped(4), unit.repeated(safe.chopped(4).size() / unit.size())) << "cut inside a character";
    }
}
