/*
 * Lets the user match a CSV file's columns to an importer's fields, then checks the rows and
 * writes them. The constructor builds the controls from the records, and match() reads the choices
 * back for both the preview and the import. startImport checks the rows on a pool thread; a single
 * refusal sends the result to _showRefusals and nothing is written, otherwise _write runs the
 * importer's write through the runner. Either way importEnded follows once there is an outcome to
 * report, and it brings the outcome card into sight.
 */
#include "features/kit/csv_import_page.h"

#include "features/kit/action_runner.h"
#include "features/kit/detail_parts.h"
#include "providers/pool_task.h"
#include "providers/when_finished.h"
#include "registry/provider_container.h"
#include "widgets/app_bar.h"
#include "widgets/app_theme.h"
#include "widgets/busy_button.h"
#include "widgets/form_footer.h"
#include "widgets/form_field.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar.h"
#include "widgets/theme_binding.h"
#include "widgets/typography.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tallimor {
namespace {

// Groups thousands the US way whatever the system's locale, so 100000 reads "100,000".
QString count(qsizetype n) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(n)); }

QString rows(qsizetype n) { return n == 1 ? QStringLiteral("1 row") : count(n) + QStringLiteral(" rows"); }

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The text can hold the file's name, and plain text keeps any markup in it from being
    // rendered.
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(TextRole::BodyMedium));
    return label;
}

QTableWidget* table(const QStringList& header, const QString& objectName)
{
    auto* made = new QTableWidget(0, int(header.size()));
    made->setObjectName(objectName);
    made->setHorizontalHeaderLabels(header);
    made->verticalHeader()->hide();
    made->setEditTriggers(QAbstractItemView::NoEditTriggers);
    made->setSelectionMode(QAbstractItemView::NoSelection);
    made->horizontalHeader()->setStretchLastSection(true);
    return made;
}

} // namespace

CsvImportPage::CsvImportPage(ProviderContainer& container, CsvImporter importer, CsvFile file, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_importer(std::move(importer))
    , m_file(std::move(file))
    , m_footer(new FormFooter(QStringLiteral("Import")))
    , m_runner(new ActionRunner(this, container))
{
    setObjectName(QStringLiteral("csvImportPage"));
    const QStringList firstRecord = m_file.table.records.value(0).fields;
    // This one answer settles the column names, the row count, where the preview starts and
    // whether the import drops the first record.
    m_hasHeader = spreadsheet::isHeader(firstRecord, m_importer.fields);

    // Built from the page down: a widget put in its parent is styled again with all it holds,
    // so each part goes in once, as it is made, and not again with every parent.
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = makeScrollingColumn(&column);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new AppBar(m_importer.title));
    page->addWidget(scroll, 1);
    page->addWidget(m_footer);

    // Both texts go in with one arg call, so a "%2" within the file name stays as it is.
    QString about = QStringLiteral("%1 · %2 to import").arg(m_file.name, rows(dataRowCount()));
    if (m_file.encoding == csv::Encoding::Windows1252)
        about += QStringLiteral("\nThis file is not UTF-8 text: it was read as Windows-1252 (Western European). "
                                "Check the letters in the first rows below.");
    if (!m_hasHeader)
        about += QStringLiteral("\nThe first row names none of the fields, so it is imported as a row too. "
                                "Choose the column of each field.");
    auto* aboutLabel = note(about, this);
    aboutLabel->setObjectName(QStringLiteral("csvImportAbout"));
    column->addWidget(aboutLabel);

    // The columns a field can take: by header name, or by position without a header.
    qsizetype width = 0;
    // The widest of the first kPreviewRows + 1 records counts, the extra one being the header.
    // With a header of 2 fields and a row of 4, the width is 4 and the last two are offered as
    // "Column 3" and "Column 4".
    for (const csv::Record& record : m_file.table.records.mid(0, kPreviewRows + 1))
        width = std::max(width, record.fields.size());
    QStringList columnNames;
    for (qsizetype c = 0; c < width; ++c) {
        const QString name = m_hasHeader ? firstRecord.value(c).trimmed() : QString();
        columnNames.append(name.isEmpty() ? QStringLiteral("Column %1").arg(c + 1) : name);
    }
    // One column index for each field, in the order of the importer's fields; without a header
    // every field starts at -1, "Not imported".
    const QList<int> matched = m_hasHeader ? spreadsheet::matchColumns(firstRecord, m_importer.fields)
                                           : QList<int>(m_importer.fields.size(), -1);
    auto* fields = new QWidget;
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionCard(QStringLiteral("Columns"), fields));
    QStringList fieldLabels;
    for (qsizetype f = 0; f < m_importer.fields.size(); ++f) {
        const spreadsheet::ImportField& field = m_importer.fields[f];
        auto* choice = new QComboBox;
        choice->setObjectName(QStringLiteral("columnFor%1").arg(f));
        choice->addItem(QStringLiteral("Not imported"), -1);
        for (qsizetype c = 0; c < columnNames.size(); ++c)
            choice->addItem(columnNames[c], int(c));
        // Each item's data is its column index, with -1 on the first item, so column 0 sits at
        // item 1. findData answers -1 for a value it can't find, and max turns that into item 0,
        // "Not imported".
        choice->setCurrentIndex(std::max(0, choice->findData(matched[f])));
        fitDropDown(choice);
        // Connected only after the items and the first choice are in, since both can change the
        // index and _fillPreview would then run before m_preview is made.
        connect(choice, &QComboBox::currentIndexChanged, this, &CsvImportPage::_fillPreview);
        auto* row = new FormField(field.required ? field.label + QStringLiteral(" (required)") : field.label, choice, nullptr);
        fieldColumn->addWidget(row);
        m_choices.append(choice);
        fieldLabels.append(field.label);
    }

    // The preview has one column for each field, not for each column of the file, so it shows the
    // rows as they will be imported.
    m_preview = table(fieldLabels, QStringLiteral("csvPreview"));
    m_preview->setMinimumHeight(200);
    column->addWidget(new SectionCard(QStringLiteral("First rows"), m_preview));

    auto* outcome = new QWidget;
    auto* outcomeColumn = new QVBoxLayout(outcome);
    outcomeColumn->setContentsMargins(0, 0, 0, 0);
    m_report = note(QString(), outcome);
    m_report->setObjectName(QStringLiteral("csvImportReport"));
    m_refused = table({QStringLiteral("Row"), QStringLiteral("Why it was refused")}, QStringLiteral("csvRefusedRows"));
    m_refused->setMinimumHeight(240);
    // A reason is read whole: it wraps in its cell, and the row grows with it.
    m_refused->setWordWrap(true);
    m_refused->setTextElideMode(Qt::ElideNone);
    m_refused->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_refused->hide();
    outcomeColumn->addWidget(m_report);
    outcomeColumn->addWidget(m_refused);
    auto* outcomeCard = new SectionCard(QStringLiteral("Outcome"), outcome);
    outcomeCard->setObjectName(QStringLiteral("csvImportOutcome"));
    outcomeCard->hide();
    column->addWidget(outcomeCard);
    column->addStretch();

    m_footer->button()->setObjectName(QStringLiteral("csvImportButton"));
    m_footer->setBusyText(QStringLiteral("Importing…"));
    m_runner->setControls({m_footer->button()});
    connect(m_footer, &FormFooter::submitted, this, &CsvImportPage::startImport);
    connect(this, &CsvImportPage::importEnded, outcomeCard, [scroll, outcomeCard] {
        outcomeCard->show();
        // The report sits under the columns and the preview: bring it into sight once the
        // card has its place.
        QMetaObject::invokeMethod(
            scroll, [scroll, outcomeCard] { scroll->ensureWidgetVisible(outcomeCard, 0, 0); }, Qt::QueuedConnection);
    });
    bindToTheme(this, [this, aboutLabel] {
        setForeground(aboutLabel, scheme().onSurfaceVariant);
        setForeground(m_report, scheme().onSurface);
    });
    // The first choices were made before their signals were connected, so the preview is filled
    // once here.
    _fillPreview();
}

// The file is moved out, because the member's own destructor would let go of the records on this
// thread.
CsvImportPage::~CsvImportPage() { releaseOnPool(std::move(m_file)); }

// Answers one column index for each field, in field order, with -1 for a field that is not
// imported. Three fields set to the second column, "Not imported" and the first column give {1,
// -1, 0}.
QList<int> CsvImportPage::match() const
{
    QList<int> chosen;
    for (const QComboBox* choice : m_choices)
        chosen.append(choice->currentData().toInt());
    return chosen;
}

// A field index out of range does nothing, and a column that isn't offered selects "Not imported".
// A changed index sends the same signal as a user's choice, so the preview follows.
void CsvImportPage::setColumn(int field, int column)
{
    QComboBox* choice = m_choices.value(field);
    if (choice)
        choice->setCurrentIndex(std::max(0, choice->findData(column)));
}

QString CsvImportPage::report() const { return m_report->text(); }

qsizetype CsvImportPage::dataRowCount() const
{
    return m_file.table.records.size() - (m_hasHeader ? 1 : 0);
}

void CsvImportPage::_fillPreview()
{
    // Only the rows shown: a copy of 100,000 records would stall the window.
    const QList<csv::Record> first = m_file.table.records.mid(m_hasHeader ? 1 : 0, kPreviewRows);
    const QList<int> chosen = match();
    m_preview->setRowCount(int(first.size()));
    for (int r = 0; r < first.size(); ++r) {
        const spreadsheet::FieldValues values = spreadsheet::fieldValues(first[r], chosen);
        // The table owns its items and deletes the one it replaces, so filling the preview again
        // on each new choice leaves none behind.
        for (int f = 0; f < values.size(); ++f)
            m_preview->setItem(r, f, new QTableWidgetItem(values[f]));
    }
}

void CsvImportPage::startImport()
{
    // The check runs outside the runner, so the runner's busy state covers only the write; the
    // footer's covers the check.
    if (m_runner->isBusy() || m_footer->isBusy())
        return;
    const QList<int> chosen = match();
    for (qsizetype f = 0; f < m_importer.fields.size(); ++f) {
        // Looks at the fields in order and stops at the first required one without a column, so
        // the message names one field at a time.
        if (m_importer.fields[f].required && chosen[f] < 0) {
            showSnack(this, QStringLiteral("Choose the column for %1.").arg(m_importer.fields[f].label));
            return;
        }
    }
    m_footer->setBusy(true);
    // Checking 100,000 rows takes a moment, and so does taking the header off them: on a
    // worker, which shares the records rather than copying them here.
    QFuture<CsvImportCheck> checked =
        runOnPool([check = m_importer.check, records = m_file.table.records, header = m_hasHeader, chosen] {
            return check(header ? records.mid(1) : records, chosen);
        });
    whenFinished(checked, this, [this](QFuture<CsvImportCheck> done) {
        // The footer's busy state ends before _write, where the runner puts the same button into
        // its own busy state.
        m_footer->setBusy(false);
        const CsvImportCheck check = done.result();
        if (check.refused.isEmpty())
            _write(check);
        else
            _showRefusals(check);
    });
}

void CsvImportPage::_showRefusals(const CsvImportCheck& check)
{
    const qsizetype refused = check.refused.size();
    // With 3 refused of 1,200 this reads "3 rows of 1,200 were refused. Correct them"; with one it
    // reads "1 row of 1,200 was refused. Correct it".
    QString text = QStringLiteral("Nothing was imported: %1 of %2 %3 refused. Correct %4 in the file and import it again.")
                       .arg(rows(refused), count(check.rows), refused == 1 ? QStringLiteral("was") : QStringLiteral("were"),
                            refused == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    // The table holds at most kListedRefusals rows, while the sentence above still counts every
    // refusal.
    const qsizetype listed = std::min<qsizetype>(refused, kListedRefusals);
    if (listed < refused)
        text += QStringLiteral(" The first %1 are listed below.").arg(count(listed));
    m_report->setText(text);
    m_refused->setRowCount(int(listed));
    for (int r = 0; r < listed; ++r) {
        m_refused->setItem(r, 0, new QTableWidgetItem(QString::number(check.refused[r].row)));
        auto* reason = new QTableWidgetItem(check.refused[r].reason);
        reason->setToolTip(check.refused[r].reason);
        m_refused->setItem(r, 1, reason);
    }
    m_refused->show();
    Q_EMIT importEnded();
}

void CsvImportPage::_write(const CsvImportCheck& check)
{
    Providers& providers = m_container.providers();
    // The check belongs to the callback that called this method and may be gone when the write
    // ends, so the lambdas take copies of the count and the write function.
    const qsizetype imported = check.rows;
    m_runner->runVoid([&providers, write = check.write] { return write(providers); },
                      [this, imported] {
                          // An earlier attempt with other columns may have left its refusals on
                          // show.
                          m_refused->hide();
                          m_report->setText(QStringLiteral("Imported %1 %2.").arg(count(imported), imported == 1 ? m_importer.one : m_importer.many));
                          // The runner ends the button's busy state before it calls this, so the
                          // button stays disabled and can't import the same rows a second time.
                          m_footer->button()->setEnabled(false);
                          showSnack(this, m_report->text());
                          Q_EMIT importEnded();
                      });
}

} // namespace tallimor
