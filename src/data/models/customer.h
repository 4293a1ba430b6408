#pragma once
#include "data/executor.h"

#include <QDateTime>

namespace tallimor {

// A row of customers.
struct Customer {
    QString id;
    QString name;
    QString businessName;
    QString phone;
    QString email;
    QString address;
    QString notes;
    QDateTime createdAt;

    static Customer fromMap(const Row& row);
    Row toMap() const;

    bool operator==(const Customer&) const = default;
};

} // namespace tallimor
