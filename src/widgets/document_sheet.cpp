/*
 * Shows a PDF held in memory and lets the owner save it, open a copy in another program or print
 * it. The bytes in m_pdf feed the preview, saveTo() and openCopy(), while printing paints the
 * pages anew with m_paint. Outcomes are told in one message line through say(). Saving and
 * printing first ask a replaceable chooser, which answers through a callback, and m_printing holds
 * printing to one job at a time.
 */
#include "widgets/document_sheet.h"

#include "core/disk_space.h"
#include "core/file_store.h"
#include "documents/safe_file_name.h"
#include "providers/when_finished.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/button.h"
#include "widgets/file_dialog.h"
#include "widgets/plain_label.h"
#include "widgets/slow_progress.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace tallimor {
namespace {

void chooseWithFileDialog(QWidget* parent, const QString& proposedPath, std::function<void(const QString&)> answer)
{
    openFileDialog(parent,
                   {FileDialogSpec::Purpose::Save, QStringLiteral("Save document"), QStringLiteral("PDF documents (*.pdf)"),
                    QStringLiteral("documentSaveDialog"), QStringLiteral("pdf")},
                   proposedPath, std::move(answer));
}

} // namespace

DocumentSheet::DocumentSheet(const QByteArray& pdf, const QString& fileName, QWidget* parent)
    : QWidget(parent)
    , m_pdf(pdf)
    , m_fileName(fileName)
    , m_preview(new QPdfDocument(this))
    , m_view(new QPdfView(this))
    , m_message(makeLabel({}, this))
    , m_chooseSavePath(chooseWithFileDialog)
    , m_choosePrinter(chooseWithPrintDialog)
{
    setObjectName(QStringLiteral("documentSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 16);
    column->setSpacing(12);

    auto* title = makeLabel(fileName, this);
    title->setObjectName(QStringLiteral("documentTitle"));
    title->setFont(textFont(TextRole::TitleLarge));
    // Plain text, so that characters in a file name that look like markup are shown as they stand.
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);

    // The data goes in before open(), as QBuffer takes no new data while it is open. The buffer
    // then stays open, since the preview reads from it for as long as it lives.
    m_source.setData(m_pdf);
    m_source.open(QIODevice::ReadOnly);
    m_preview->load(&m_source);
    m_view->setObjectName(QStringLiteral("documentPreview"));
    m_view->setDocument(m_preview);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    column->addWidget(m_view, 1);

    m_message->setObjectName(QStringLiteral("documentMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(textFont(TextRole::BodyMedium));
    m_message->hide();
    column->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    auto* close = makeButton(ButtonKind::Text, QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("documentClose"));
    auto* open = makeButton(ButtonKind::Outlined, QStringLiteral("Open"), this, QStringLiteral("open_in_new"));
    open->setObjectName(QStringLiteral("documentOpen"));
    auto* save = makeButton(ButtonKind::Filled, QStringLiteral("Save…"), this, QStringLiteral("file_download"));
    save->setObjectName(QStringLiteral("documentSave"));
    auto* print = makeButton(ButtonKind::Outlined, QStringLiteral("Print…"), this, QStringLiteral("print"));
    print->setObjectName(QStringLiteral("documentPrint"));
    // Stays hidden until setPagePainter() supplies something to print with.
    print->hide();
    m_print = print;
    buttons->addWidget(close);
    buttons->addWidget(print);
    buttons->addWidget(open);
    buttons->addWidget(save);
    column->addLayout(buttons);

    // The overlay is looked up at the click because the sheet is built before it is put into one.
    // Without an overlay around it, Close does nothing.
    connect(close, &QPushButton::clicked, this, [this] {
        if (ModalOverlay* overlay = ModalOverlay::enclosing(this))
            overlay->dismiss();
    });
    connect(open, &QPushButton::clicked, this, [this] { openCopy(); });
    connect(print, &QPushButton::clicked, this, &DocumentSheet::print);
    connect(save, &QPushButton::clicked, this, &DocumentSheet::askWhereToSave);
    // Reads m_problem each time it runs, so a failure keeps its error colour when the theme is
    // applied again.
    bindToTheme(this, [this, title] {
        setForeground(title, scheme().onSurface);
        setForeground(m_message, m_problem ? scheme().error : scheme().onSurfaceVariant);
    });
}

DocumentSheet::~DocumentSheet()
{
    // The view renders pages on a thread of its own, reading them from m_source through the
    // document: both go before the buffer, which as a member would go first.
    delete m_view;
    // After the view, which still uses the document. Deleting a child takes it off its parent's
    // list, so QWidget's destructor does not delete either of them again.
    delete m_preview;
}

QString DocumentSheet::proposedFileName() const { return safeFileName(m_fileName); }

// isHidden() tells of the label's own hide(), not of its parents, so the message can be read even
// while the sheet is not on screen.
QString DocumentSheet::message() const { return m_message->isHidden() ? QString() : m_message->text(); }

// The colour is set at once for this message, and m_problem is kept so that the theme binding can
// choose the same one later.
void DocumentSheet::say(const QString& text, bool problem)
{
    setShownText(m_message, text);
    m_problem = problem;
    setForeground(m_message, problem ? scheme().error : scheme().onSurfaceVariant);
    m_message->show();
}

void DocumentSheet::askWhereToSave()
{
    const QString folder = documentsFolderPath();
    m_chooseSavePath(this, QDir(folder).filePath(proposedFileName()), [this](const QString& path) {
        // An empty path counts as no choice: nothing is written and the last message stays.
        if (!path.isEmpty())
            saveTo(path);
    });
}

bool DocumentSheet::saveTo(const QString& path)
{
    const QFileInfo target(path);
    // A failed write leaves the sheet open with its message, so the owner can choose another
    // place.
    if (!writeWholeFile(path, m_pdf)) {
        say(unsavedFileSentence(path, m_pdf.size(), QStringLiteral("document")), true);
        return false;
    }
    // The absolute path names the folder even when `path` was relative.
    say(QStringLiteral("Saved to %1.").arg(QDir::toNativeSeparators(target.absoluteFilePath())), false);
    return true;
}

bool DocumentSheet::openCopy()
{
    // A folder of its own for each copy, never one of the program's: the viewer may still
    // be reading the file long after this sheet is gone, so it stays.
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("tallimor-document-XXXXXX")));
    const QString path = folder.filePath(proposedFileName());
    // The folder is checked first, so nothing is written when it could not be made. Since the
    // folder is new, the copy can bear its proposed name without meeting another file.
    if (!folder.isValid() || !writeWholeFile(path, m_pdf)) {
        say(QStringLiteral("The document could not be opened. Use Save… instead."), true);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        say(QStringLiteral("No program to open PDF files was found. Use Save… instead."), true);
        return false; // nothing opened the copy: the folder goes with it
    }
    // Until here the folder would be deleted with this local object, which clears up after both
    // failures above. Once a viewer has been started, the copy has to outlast this method.
    folder.setAutoRemove(false);
    // Takes away an earlier failure, so message() is empty after a copy has opened.
    m_message->hide();
    return true;
}

void DocumentSheet::setPagePainter(PagePainter paint)
{
    m_paint = std::move(paint);
    // An empty painter hides the button again.
    m_print->setVisible(bool(m_paint));
}

void DocumentSheet::print()
{
    if (!m_paint || m_printing)
        return;
    // The answer may come after the sheet has been deleted, so the callback holds a QPointer and
    // gives up when it is null.
    m_choosePrinter(this, [sheet = QPointer<DocumentSheet>(this)](std::shared_ptr<QPrinter> printer) {
        if (!sheet)
            return;
        if (!printer)
            sheet->say(noPrinterText(), true);
        else
            sheet->printOn(std::move(printer));
    });
}

void DocumentSheet::printOn(std::shared_ptr<QPrinter> printer)
{
    // Checked again because m_printing is set only below: print() can run twice before the first
    // question is answered, and the second answer must not start another job.
    if (m_printing)
        return;
    m_printing = true;
    m_print->setEnabled(false);
    // Read now, because the printer is moved to the pool below. One without a name is called by
    // the file it writes to.
    const QString name = printer->printerName().isEmpty() ? QDir::toNativeSeparators(printer->outputFileName())
                                                          : printer->printerName();
    // The callback shares ownership of the progress, which therefore lasts beyond this method,
    // until the job's end has been handled.
    auto progress = std::make_shared<SlowProgress>(this, QStringLiteral("Printing…"));
    whenFinished(printOnPool(std::move(printer), m_paint), this, [this, name, progress](QFuture<void> done) {
        // Reset before the outcome is looked at, so Print… is available again after a failure as
        // well as a success.
        m_printing = false;
        m_print->setEnabled(true);
        if (failedWithError(done))
            say(QStringLiteral("The document could not be printed."), true);
        else
            say(sentToPrinterText(name), false);
    });
}

// The painter is handed over before the sheet is shown, so Print… is there from the start; without
// one it stays hidden.
BottomSheet* showDocument(QWidget* context, const QByteArray& pdf, const QString& fileName, PagePainter paint)
{
    auto* sheet = new DocumentSheet(pdf, fileName);
    if (paint)
        sheet->setPagePainter(std::move(paint));
    return showBottomSheet(context, sheet, {}, BottomSheet::Height::Tall);
}

} // namespace tallimor
