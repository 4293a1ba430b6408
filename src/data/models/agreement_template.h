#pragma once
#include "data/executor.h"

#include "core/local_date_time.h"
#include <span>

namespace tallimor {

class ColumnPositions;
template <typename Record> class RecordTable;

// A row of agreement_templates: a named text with {{placeholders}}.
struct AgreementTemplate {
    QString id;
    QString name;
    QString body;
    qint64 version = 1;
    bool isDefault = false;
    LocalDateTime updatedAt;

    // Its columns, each described once (agreement_template.cpp).
    static const RecordTable<AgreementTemplate>& table();
    static AgreementTemplate fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static AgreementTemplate fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const AgreementTemplate&) const = default;
};

// A placeholder a template body may hold: what is written, and what it stands for.
struct AgreementPlaceholder {
    QLatin1StringView token;       // "{{customer_name}}"
    QLatin1StringView description; // "Customer full name"
};
// Every placeholder filled for a rental, in the order they are filled and offered.
std::span<const AgreementPlaceholder> agreementPlaceholders();
// The double-brace tokens of `body` that are no placeholder ("{{customer}}", "{{ item_name }}"),
// each once, in order of appearance: filling leaves them as written.
QStringList unknownPlaceholders(const QString& body);

} // namespace tallimor
