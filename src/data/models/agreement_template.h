#pragma once
#include "data/executor.h"

#include <QDateTime>

namespace tallimor {

// A row of agreement_templates: a named text with {{placeholders}}.
struct AgreementTemplate {
    QString id;
    QString name;
    QString body;
    qint64 version = 1;
    bool isDefault = false;
    QDateTime updatedAt;

    static AgreementTemplate fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const AgreementTemplate&) const = default;
};

} // namespace tallimor
