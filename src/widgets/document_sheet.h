#pragma once
#include "widgets/print_job.h"

#include <QBuffer>
#include <QByteArray>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPdfDocument;
class QPdfView;

namespace tallimor {

class BottomSheet;

// The program's share-or-save facility: a PDF shown in a sheet over the window, titled with
// its file name, to save where the owner chooses ("Save…"), open in the system's viewer
// ("Open") or put away ("Close"). What goes wrong is said in the sheet, in plain words.
class DocumentSheet : public QWidget {
    Q_OBJECT
public:
    // Asks where to save, proposing `proposedPath`; `answer` gets the chosen path, and is
    // not called when the owner cancels. The program asks with a file dialog.
    using SavePathChooser =
        std::function<void(QWidget* parent, const QString& proposedPath, std::function<void(const QString&)> answer)>;

    DocumentSheet(const QByteArray& pdf, const QString& fileName, QWidget* parent = nullptr);
    ~DocumentSheet() override;

    QString fileName() const { return m_fileName; }
    // The name the save dialog proposes: the file name made safe for any file system.
    QString proposedFileName() const;
    QPdfDocument* preview() const { return m_preview; }
    const QByteArray& pdf() const { return m_pdf; }
    // What the sheet last said (a save or a failed open), or empty text.
    QString message() const;

    // Writes the document to `path`, whole or not at all. A failure is said in the sheet.
    bool saveTo(const QString& path);
    // Writes a copy into a fresh temporary folder and asks the system to open it.
    bool openCopy();

    // Replaces the file dialog that Save… opens (tests answer it here).
    void setSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }

    // Offers "Print…", painting the document's pages with `paint` on the chosen printer.
    void setPagePainter(PagePainter paint);
    // Replaces the print dialog that Print… opens (tests answer it here).
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    // Asks for a printer, then prints on a pool thread and says how it went.
    void print();

private:
    void askWhereToSave();
    void say(const QString& text, bool problem);
    void printOn(std::shared_ptr<QPrinter> printer);

    QByteArray m_pdf;
    QString m_fileName;
    QBuffer m_source; // what the preview reads
    QPdfDocument* m_preview;
    QPdfView* m_view;
    QLabel* m_message;
    bool m_problem = false; // the message tells of a failure
    SavePathChooser m_chooseSavePath;
    PagePainter m_paint;
    PrinterChooser m_choosePrinter;
    QWidget* m_print;
    bool m_printing = false; // a job is on its way: Print… waits for it
};

// Shows `pdf` in a document sheet over the window of `context`; it closes itself.
// `paint`, when given, prints the same pages.
BottomSheet* showDocument(QWidget* context, const QByteArray& pdf, const QString& fileName, PagePainter paint = {});

} // namespace tallimor
