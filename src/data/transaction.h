#pragma once
#include "data/executor.h"

namespace tallimor {

class AppDatabase;

// BEGIN EXCLUSIVE on creation; commit() makes it stick, otherwise the destructor rolls
// back, so an exception thrown anywhere inside leaves nothing behind.
class Transaction final : public Executor {
public:
    explicit Transaction(AppDatabase& database);
    ~Transaction() override;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

    using Executor::rawQuery;
    void forEachResult(const QString& sql, const QVariantList& args, const ResultVisitor& visit) override;
    int execute(const QString& sql, const QVariantList& args = {}) override;
    qint64 lastInsertRowId() override;

private:
    void requireOpen() const;

    AppDatabase& m_database;
    bool m_open = true;
};

} // namespace tallimor
