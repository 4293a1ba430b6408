// Texts as an export writes them: each guarded against formulas, written as one record and
// read back, comes out as it went in, its guard taken off again.
#include "core/csv.h"

#include <cstdint>
#include <cstdlib>

using namespace tallimor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input is the fields, separated by NUL bytes, as UTF-8.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList fields;
    for (const QByteArray& piece : bytes.split('\0'))
        fields.append(QString::fromUtf8(piece));
    // An export's row has its header's columns, never one empty cell alone (an empty line).
    if (fields.size() > csv::kMaxColumns || fields == QStringList{QString()})
        return 0;

    QStringList written;
    for (const QString& field : fields)
        written.append(csv::guardFormula(field));
    const QString line = csv::recordLine(written);
    const csv::Table table = csv::parse(line + line);
    if (table.unclosedQuoteLine || table.tooManyColumnsRow || table.records.size() != 2)
        std::abort();
    for (const csv::Record& record : table.records) {
        if (record.fields.size() != fields.size())
            std::abort();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (csv::unguardFormula(record.fields[i]) != fields[i])
                std::abort();
        }
    }
    // A line break inside a cell keeps the cell on its row, as a spreadsheet shows it.
    if (table.records[0].row != 1 || table.records[1].row != 2)
        std::abort();
    return 0;
}
