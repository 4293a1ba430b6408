#pragma once
#include "data/executor.h"

#include "core/local_date_time.h"
#include <span>

namespace tallimor {

class ColumnPositions;

// A row of agreement_templates: a named text with {{placeholders}}.
struct AgreementTemplate {
    QString id;
    QString name;
    QString body;
    qint64 version = 1;
    bool isDefault = false;
    LocalDateTime updatedAt;

    static AgreementTemplate fromMap(const Row& row);
    // The columns fromRow reads, by name; a listing finds their places once per result.
    static std::span<const QLatin1String> columns();
    static AgreementTemplate fromRow(const ResultRow& row, const ColumnPositions& at);
    Row toMap() const;

    bool operator==(const AgreementTemplate&) const = default;
};

} // namespace tallimor
