#pragma once
#include <QString>
#include <QVariantList>

struct sqlite3;

// A second, read-only connection to a shop file that steps a statement through SQLite's C
// API alone, reading every column of every row and building nothing: the floor a
// repository listing is compared with.
class RawConnection {
public:
    explicit RawConnection(const QString& path);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Prepares, binds, steps to the end and finalises; answers the number of rows.
    qint64 run(const QString& sql, const QVariantList& args);

private:
    sqlite3* m_connection = nullptr;
};
