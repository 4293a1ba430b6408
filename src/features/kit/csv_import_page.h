#pragma once
#include "features/kit/csv_transfer.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;

namespace tallimor {

class ActionRunner;
class FormFooter;
class ProviderContainer;

// The import of a CSV file: which column feeds each field (matched by the header's names,
// changeable per field), the first rows as they would be imported, and "Import", which
// checks every row and writes all of them in one transaction, or none when any row is
// refused; the page then tells what was imported or which rows were refused and why.
class CsvImportPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 5;
    // Refused rows listed on the page; the count says how many more there are.
    static constexpr int kListedRefusals = 200;

    CsvImportPage(ProviderContainer& container, CsvImporter importer, CsvFile file, QWidget* parent = nullptr);
    ~CsvImportPage() override;

    bool hasHeader() const { return m_hasHeader; }
    // For each field, the column chosen (-1: not imported).
    QList<int> match() const;
    void setColumn(int field, int column);
    QComboBox* columnChoice(int field) const { return m_choices.value(field); }
    QTableWidget* preview() const { return m_preview; }
    // The outcome of the last import, as shown.
    QString report() const;
    QTableWidget* refusedRows() const { return m_refused; }
    void startImport();

Q_SIGNALS:
    // After the rows were checked, and written when none was refused.
    void importEnded();

private:
    qsizetype dataRowCount() const;
    void _fillPreview();
    void _showRefusals(const CsvImportCheck& check);
    void _write(const CsvImportCheck& check);

    ProviderContainer& m_container;
    CsvImporter m_importer;
    CsvFile m_file;
    bool m_hasHeader = false;
    QList<QComboBox*> m_choices;
    QTableWidget* m_preview;
    QLabel* m_report;
    QTableWidget* m_refused;
    FormFooter* m_footer;
    ActionRunner* m_runner;
};

} // namespace tallimor
