#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QWidget>
#include <functional>

class QLabel;
class QPdfDocument;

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

private:
    void askWhereToSave();
    void say(const QString& text, bool problem);

    QByteArray m_pdf;
    QString m_fileName;
    QBuffer m_source; // what the preview reads
    QPdfDocument* m_preview;
    QLabel* m_message;
    bool m_problem = false; // the message tells of a failure
    SavePathChooser m_chooseSavePath;
};

// Shows `pdf` in a document sheet over the window of `context`; it closes itself.
BottomSheet* showDocument(QWidget* context, const QByteArray& pdf, const QString& fileName);

} // namespace tallimor
