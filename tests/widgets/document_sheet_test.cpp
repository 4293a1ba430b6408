// The share-or-save facility on real widgets and real files: preview, Save… through the
// file dialog's answer, failures in the owner's words, and Open handing a copy to the system.
#include "support/temp_home.h"
#include "support/future_wait.h"
#include "widget_test_support.h"
#include "widgets/bottom_sheet.h"
#include "widgets/document_sheet.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// A small real PDF of `pages` pages.
QByteArray samplePdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer starts with a page already open, so three pages take only two newPage()
        // calls.
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("Page %1").arg(page + 1));
    }
    // Ending the painter makes the writer finish the PDF in the buffer; returning before this
    // would hand out an incomplete document.
    painter.end();
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Root may write into any folder. For as long as this lives, the calling thread gives up
// that power, so a read-only folder is read-only for the test as for an ordinary user.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        // Version 3 spreads the capability bits over two 32-bit structs, which is why the data
        // arrays have two elements.
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // These three capabilities have the numbers 1, 2 and 3, so they all sit in the first
        // struct, as the mask 0xE. Only the effective set is reduced: the permitted set stays, and
        // that is what lets the destructor raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_changed)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

// Points the temporary folder at a folder of the test's own for its length.
class OwnTemporaryFolder {
public:
    // The members are built before the body runs, so the folder is created and the old value saved
    // before TMPDIR changes. The destructor puts the saved value back before the folder is
    // removed, as members are destroyed after its body.
    OwnTemporaryFolder() : m_previous(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_folder.path().toUtf8()); }
    ~OwnTemporaryFolder() { qputenv("TMPDIR", m_previous); }
    QString path() const { return m_folder.path(); }
    QStringList entries() const { return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

// Stands in for the system's viewer: takes every file URL it is asked to open.
class FileOpener : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name, so `open` has to remain a slot taking a QUrl; this is also
    // why the class needs Q_OBJECT and the moc include at the end.
    FileOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler is registered for the whole process and points at this object, so the
    // registration must not outlive it.
    ~FileOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// Gives each test a fresh documents folder and a window. show() puts up the sheet with a chooser
// that replaces the dialog, click() presses a button by object name, and the members keep what the
// chooser was offered and whether the overlay still exists: `overlay` turns null once its object
// is destroyed.
class DocumentSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        documents = TempHome::freshDocumentsFolder();
        window = themedWindow(1000, 800);
    }
    void TearDown() override
    {
        window.reset();
        settle();
    }

    // Shows the sheet and answers its save dialog with `answer` (given the proposed path).
    DocumentSheet* show(const QByteArray& pdf, const QString& fileName)
    {
        overlay = showDocument(window.get(), pdf, fileName);
        auto* sheet = window->findChild<DocumentSheet*>(QStringLiteral("documentSheet"));
        // A fatal ASSERT cannot be used in a function that returns a value, so callers check the
        // returned pointer themselves.
        EXPECT_NE(sheet, nullptr);
        if (sheet) {
            // `answer` is read when the chooser runs, so a test may set it before or after show(),
            // but before the click. The reply comes at once, within the chooser's call, and the
            // tests check the result without waiting.
            sheet->setSavePathChooser([this](QWidget*, const QString& proposed, std::function<void(const QString&)> reply) {
                proposedPaths << proposed;
                reply(answer(proposed));
            });
        }
        return sheet;
    }

    void click(DocumentSheet* sheet, const char* objectName)
    {
        auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(objectName));
        ASSERT_NE(button, nullptr) << objectName;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString documents;
    std::unique_ptr<QWidget> window;
    QPointer<BottomSheet> overlay;
    QStringList proposedPaths;
    std::function<QString(const QString&)> answer = [](const QString& proposed) { return proposed; };
};

} // namespace

TEST_F(DocumentSheetTest, ShowsTheFileNameAndEveryPageOfThePreview)
{
    DocumentSheet* sheet = show(samplePdf(3), QStringLiteral("INV-1001.pdf"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    auto* title = sheet->findChild<QLabel*>(QStringLiteral("documentTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("INV-1001.pdf"));
    // The page count is only meaningful once the preview has loaded, so the test waits for Ready.
    ASSERT_TRUE(spinUntil([sheet] { return sheet->preview()->status() == QPdfDocument::Status::Ready; }));
    EXPECT_EQ(sheet->preview()->pageCount(), 3);
    for (const char* name : {"documentSave", "documentOpen", "documentClose", "documentPreview"})
        EXPECT_NE(sheet->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

    click(sheet, "documentClose");
    settle();
    EXPECT_FALSE(overlay) << "Close puts the sheet away";
}

TEST_F(DocumentSheetTest, SaveProposesTheSafeNameInTheDocumentsFolderAndWritesTheExactBytes)
{
    const QByteArray pdf = samplePdf(2);
    // The slash, the colon and the question mark each become an underscore: `INV/2026:7?.pdf` is
    // proposed as `INV_2026_7_.pdf`.
    DocumentSheet* sheet = show(pdf, QStringLiteral("INV/2026:7?.pdf"));
    ASSERT_NE(sheet, nullptr);
    click(sheet, "documentSave");

    const QString expected = QDir(documents).filePath(QStringLiteral("INV_2026_7_.pdf"));
    EXPECT_EQ(proposedPaths, QStringList{expected});
    EXPECT_EQ(readAll(expected), pdf);
    EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList{QStringLiteral("INV_2026_7_.pdf")}) << "nothing else left";
    EXPECT_EQ(sheet->message(), QStringLiteral("Saved to %1.").arg(QDir::toNativeSeparators(expected)));
    EXPECT_TRUE(overlay) << "the sheet stays for another save or Open";
}

// Without a stand-in, Save… asks with the file dialog, in the documents folder, and what the
// owner picks there is written.
TEST_F(DocumentSheetTest, SaveAsksWithAFileDialog)
{
    const QByteArray pdf = samplePdf(1);
    overlay = showDocument(window.get(), pdf, QStringLiteral("INV:7.pdf"));
    auto* sheet = window->findChild<DocumentSheet*>(QStringLiteral("documentSheet"));
    ASSERT_NE(sheet, nullptr);
    click(sheet, "documentSave");
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        dialog = window->findChild<QFileDialog*>(QStringLiteral("documentSaveDialog"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(documents).canonicalPath());
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("INV_7.pdf"));

    const QString chosen = QDir(documents).filePath(QStringLiteral("Chosen.pdf"));
    dialog->selectFile(chosen);
    // accept() is protected in QFileDialog but public in QDialog; the cast makes the call legal,
    // and as the method is virtual, QFileDialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept(); // as the dialog's Save button does
    EXPECT_EQ(readAll(chosen), pdf);
    EXPECT_EQ(sheet->message(), QStringLiteral("Saved to %1.").arg(QDir::toNativeSeparators(chosen)));
}

TEST_F(DocumentSheetTest, SaveWritesNothingWhenTheDialogIsCancelled)
{
    answer = [](const QString&) { return QString(); };
    DocumentSheet* sheet = show(samplePdf(1), QStringLiteral("INV-1001.pdf"));
    ASSERT_NE(sheet, nullptr);
    click(sheet, "documentSave");
    EXPECT_EQ(proposedPaths.size(), 1);
    EXPECT_TRUE(QDir(documents).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(sheet->message().isEmpty());
}

// The owner's words, never the system's, and no file or piece of one left behind.
TEST_F(DocumentSheetTest, AFolderThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    const QString readOnly = place.filePath(QStringLiteral("Read only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // A plain file used as a folder refuses new files whatever the rights, while the first folder
    // depends on permissions: its owner may list and enter it but not create files in it.
    QFile blocker(place.filePath(QStringLiteral("Not a folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QStringList folders{readOnly, blocker.fileName()};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // `answer` lives in the fixture and outlasts the loop variable, so the folder is captured
        // by value.
        answer = [folder](const QString&) { return QDir(folder).filePath(QStringLiteral("INV-1001.pdf")); };
        DocumentSheet* sheet = show(samplePdf(1), QStringLiteral("INV-1001.pdf"));
        ASSERT_NE(sheet, nullptr);
        {
            // The block limits the reduced rights to the probe and the save; the checks and the
            // clean-up after it run with the usual ones.
            const WithoutPermissionOverride asAnOrdinaryUser;
            QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
            ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the folder must refuse writes for the test to hold";
            click(sheet, "documentSave");
        }
        EXPECT_EQ(sheet->message(), QStringLiteral("The document could not be saved to %1. Choose another folder.")
                                        .arg(QDir::toNativeSeparators(folder)));
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("INV-1001.pdf"))));
        // The old sheet has to be gone before the next round, or findChild() in show() could
        // return it instead of the new one.
        overlay->dismiss();
        settle();
    }
    // Hidden entries are listed too, so a left-over temporary file with a dot name would be
    // noticed.
    EXPECT_TRUE(QDir(readOnly).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DocumentSheetTest, OpenHandsTheSystemACopyInAFreshTemporaryFolder)
{
    const OwnTemporaryFolder temporary;
    const FileOpener viewer;
    const QByteArray pdf = samplePdf(1);
    DocumentSheet* sheet = show(pdf, QStringLiteral("MM:1042.pdf"));
    ASSERT_NE(sheet, nullptr);
    click(sheet, "documentOpen");

    ASSERT_EQ(viewer.opened.size(), 1);
    const QString path = viewer.opened.first().toLocalFile();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("MM_1042.pdf"));
    // One step up from the file is the folder made for this copy, and two steps up is the
    // temporary folder.
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).absolutePath(), temporary.path()) << "a folder of its own";
    EXPECT_EQ(readAll(path), pdf);
    EXPECT_TRUE(QDir(documents).entryList(QDir::Files).isEmpty()) << "nothing in the documents folder";
    EXPECT_TRUE(sheet->message().isEmpty());

    click(sheet, "documentOpen");
    ASSERT_EQ(viewer.opened.size(), 2);
    // The file name is the same both times, so the two URLs can differ only by their folder.
    EXPECT_NE(viewer.opened.at(0), viewer.opened.at(1)) << "every copy in a fresh folder";
}

// Under the offscreen platform the system opens nothing and says so.
TEST_F(DocumentSheetTest, OpenWithoutAViewerSaysToSaveInsteadAndKeepsNoCopy)
{
    const OwnTemporaryFolder temporary;
    DocumentSheet* sheet = show(samplePdf(1), QStringLiteral("INV-1001.pdf"));
    ASSERT_NE(sheet, nullptr);
    click(sheet, "documentOpen");
    EXPECT_EQ(sheet->message(), QStringLiteral("No program to open PDF files was found. Use Save… instead."));
    // The listing covers folders as well, so neither the copy nor a folder made for it may remain.
    EXPECT_TRUE(temporary.entries().isEmpty()) << temporary.entries().join(u' ').toStdString();
}

#include "document_sheet_test.moc"
