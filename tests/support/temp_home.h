#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tallimor {
class AppDatabase;
}

namespace tallimor::test {

// Points HOME and the XDG folders at a temporary folder for the whole process, before
// QApplication exists, and gives each test a fresh documents folder of its own.
class TempHome {
public:
    static void installProcessHome();
    // A fresh, empty documents folder for the current test (QStandardPaths follows it).
    static QString freshDocumentsFolder();
};

// A new database file in a temporary folder, opened inline (statements run on the
// calling thread), for repository tests.
struct TempDatabase {
    TempDatabase();
    ~TempDatabase();
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    QString path() const;
};

} // namespace tallimor::test
