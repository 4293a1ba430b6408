#pragma once
// Reads a PDF the way a person's tools do, through poppler's command-line programs
// (header-only). A missing program fails the test.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable failure messages for QString comparisons.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tallimor::test {

// One word as `pdftotext -bbox` places it, in points from the page's top-left corner.
struct PlacedWord {
    int page = 0; // from 1
    QString text;
    QRectF box;
};

// A PDF written to a temporary folder of its own, removed with it.
class PdfProbe {
public:
    explicit PdfProbe(const QByteArray& bytes)
    {
        EXPECT_TRUE(m_folder.isValid());
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    QString path() const { return m_folder.filePath(QStringLiteral("probe.pdf")); }

    // What a poppler program run on the file prints (`output`: the file it writes, if any).
    // A program that is missing or fails fails the test.
    QString run(const QString& program, QStringList arguments, const QString& output = QString()) const
    {
        QProcess process;
        arguments << path();
        if (program == QStringLiteral("pdftotext"))
            arguments << QStringLiteral("-");
        if (!output.isEmpty())
            arguments << output;
        process.start(program, arguments);
        if (!process.waitForStarted(30000)) {
            ADD_FAILURE() << program.toStdString() << " could not be started: install poppler-utils";
            return {};
        }
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << program.toStdString() << " did not finish";
            return {};
        }
        EXPECT_TRUE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) << program.toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The text with its layout, pages separated by form feeds.
    QString layoutText() const { return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}); }
    QStringList pages() const
    {
        QStringList pages = layoutText().split(QChar(u'\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    // pdfinfo's "Key: value" lines.
    QString info(const QString& key) const
    {
        const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(key)),
                                      QRegularExpression::MultilineOption);
        return line.match(run(QStringLiteral("pdfinfo"), {})).captured(1).trimmed();
    }

    QList<PlacedWord> words() const
    {
        const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox")});
        static const QRegularExpression pageTag(QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                                                               "xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
        QList<PlacedWord> words;
        int page = 0;
        for (auto it = pageTag.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(0).startsWith(QStringLiteral("<page"))) {
                ++page;
                continue;
            }
            words << PlacedWord{page, m.captured(5),
                                QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
        }
        return words;
    }

    // The pixel size of every image the file holds, as `pdfimages -list` lists them (an
    // image's transparency mask is no image of its own).
    QList<QSize> images() const
    {
        QList<QSize> sizes;
        const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list")}).split(QLatin1Char('\n'));
        for (const QString& line : lines.mid(2)) { // under the header and its rule
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            if (fields.size() > 4 && fields.at(2) == QStringLiteral("image"))
                sizes << QSize(fields.at(3).toInt(), fields.at(4).toInt());
        }
        return sizes;
    }

    // Page `page` (from 1) as an image at `dpi`.
    QImage render(int page, int dpi) const
    {
        const QString stem = m_folder.filePath(QStringLiteral("page-%1-%2").arg(page).arg(dpi));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile")},
            stem);
        return QImage(stem + QStringLiteral(".png"));
    }

private:
    QTemporaryDir m_folder;
};

// The darkest colour drawn inside `box` (in points) of a page rendered at `dpi`: the colour
// of solid glyph stems and rules, whose anti-aliased edges are only lighter blends of it.
inline QColor darkestIn(const QImage& page, const QRectF& box, int dpi)
{
    const qreal scale = dpi / 72.0;
    const QRect pixels = QRectF(box.topLeft() * scale, box.bottomRight() * scale).toAlignedRect() & page.rect();
    QColor darkest = Qt::white;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (qGray(c.rgb()) < qGray(darkest.rgb()))
                darkest = c;
        }
    }
    return darkest;
}

// Stretches of dark pixels, in points, along a row (`across`) or column of pixels at `at`,
// from `from` to `to`, of a page rendered at `dpi`.
inline QList<QPair<qreal, qreal>> darkRuns(const QImage& page, int dpi, bool across, qreal at, qreal from, qreal to)
{
    const qreal scale = dpi / 72.0;
    QList<QPair<qreal, qreal>> runs;
    int start = -1;
    const int fixed = qRound(at * scale);
    const int last = qRound(to * scale);
    for (int p = qRound(from * scale); p <= last + 1; ++p) {
        const bool dark = p <= last && qGray((across ? page.pixel(p, fixed) : page.pixel(fixed, p))) < 128;
        if (dark && start < 0)
            start = p;
        if (!dark && start >= 0) {
            runs << qMakePair(start / scale, p / scale);
            start = -1;
        }
    }
    return runs;
}

// The lines of `text` with their runs of spaces made single, blank lines left out.
inline QStringList compactLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

} // namespace tallimor::test
