/*
 * Builds a small shop folder and then runs one of three endless loops on it: restores into the
 * open shop, restores over a damaged database file, or CSV imports. Each loop prints a line to
 * stdout as it passes a stage, starting with "ready", so whoever reads the output knows how far
 * the work had come when the process was killed. Both restore loops start with prepareRestoreShop,
 * which keeps what an earlier run finished, so a restarted worker goes on with the shop as the
 * last kill left it.
 */
#include "restore_worker.h"

#include "core/csv.h"
#include "core/file_store.h"
#include "data/app_database.h"
#include "data/database_copy.h"
#include "backups/backup_maker.h"
#include "backups/backup_restore.h"
#include "data/models/customer.h"
#include "data/repositories/customer_repository.h"
#include "documents/spreadsheet_import.h"
#include "backups/backup_service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace tallimor::crash {
namespace {

void say(const QString& line)
{
    // Output to a pipe is normally buffered in blocks, so without the flush a line could still sit
    // in this process when it is killed and never be read.
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

ShopPaths shopIn(const QString& folder)
{
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("tallimor.db")), dir.filePath(QStringLiteral("files")), dir.filePath(QStringLiteral("backups"))};
}

QString statePath(const QString& folder, QChar letter, const QString& extension)
{
    return QDir(folder).filePath(QStringLiteral("states/state-%1.%2").arg(letter).arg(extension));
}

// A state big enough that a kill lands inside a restore, not between two.
void makeState(const QString& folder, QChar letter)
{
    // The database gets its final name only after the images are written, so finding it here means
    // the image step was already passed.
    const QString database = statePath(folder, letter, QStringLiteral("db"));
    if (QFile::exists(database))
        return;
    // A killed run can leave a half-filled file under this name; opening it again would add a
    // second set of customers to the first.
    const QString building = database + QStringLiteral(".building");
    QFile::remove(building);
    {
        auto db = AppDatabase::openAt(building, AppDatabase::Mode::Inline);
        QList<Customer> customers;
        for (int i = 0; i < kRestoreCustomers; ++i) {
            Customer customer;
            customer.name = QStringLiteral("%1 %2").arg(letter).arg(i);
            // 1500 characters for each of 1500 customers makes 2.25 million characters of notes in
            // one state.
            customer.notes = QString(1500, letter);
            customers << customer;
        }
        CustomerRepository(*db).createAll(customers);
    }
    const QString images = statePath(folder, letter, QStringLiteral("files"));
    // Images from an interrupted run go first; then 16 files of 256 KiB, 4 MiB in all, are written
    // anew.
    QDir(images).removeRecursively();
    QDir().mkpath(images);
    // Images enough that copying them takes a while, as a shop's signatures do.
    for (int i = 0; i < 16; ++i)
        writeWholeFile(QDir(images).filePath(QStringLiteral("sig-%1-%2.png").arg(letter).arg(i)), QByteArray(256 * 1024, letter.toLatin1()));
    copyDatabaseFile(building, database);
    QFile::remove(building);
}

} // namespace

void prepareRestoreShop(const QString& folder)
{
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("states")));
    makeState(folder, u'a');
    makeState(folder, u'b');
    const ShopPaths paths = shopIn(folder);
    // The images are copied before the database, so a kill between the two leaves no database and
    // the next run enters this block again.
    if (!QFile::exists(paths.database)) {
        copyFolder(statePath(folder, u'a', QStringLiteral("files")), paths.files);
        copyDatabaseFile(statePath(folder, u'a', QStringLiteral("db")), paths.database);
    }
}

void restoreIntoOpenShopUntilKilled(const QString& folder)
{
    prepareRestoreShop(folder);
    const ShopPaths paths = shopIn(folder);
    const std::shared_ptr<AppDatabase> database = AppDatabase::openAt(paths.database);
    BackupService service(database, [paths] { return paths; });
    // Each restore brings the other state, so the test can tell whether the data went in.
    const QString held = database->run([](AppDatabase& db) {
        // Customers are named like "a 17", so the first letter of any one name tells which state
        // the shop holds.
        return db.rawQuery(QStringLiteral("SELECT substr(name, 1, 1) AS letter FROM customers LIMIT 1")).first().value(QStringLiteral("letter")).toString();
    }).result();
    say(QStringLiteral("ready"));
    // With "a" held, turn starts at 0 and picks b; otherwise it starts at 1 and picks a.
    for (int turn = held == QStringLiteral("a") ? 0 : 1;; ++turn) {
        const QChar letter = turn % 2 == 0 ? u'b' : u'a';
        service.restore(statePath(folder, letter, QStringLiteral("db"))).waitForFinished();
        say(QStringLiteral("restored %1").arg(letter));
    }
}

void restoreAtStartupUntilKilled(const QString& folder)
{
    prepareRestoreShop(folder);
    const ShopPaths paths = shopIn(folder);
    // The backup has to be taken while the shop file is still whole, because the loop below
    // overwrites its header on each pass.
    if (listBackups(paths.backups).isEmpty())
        makeBackup(paths, QDateTime::currentDateTime());
    say(QStringLiteral("ready"));
    for (;;) {
        // One write over the header: the file no longer opens.
        QFile shop(paths.database);
        if (shop.open(QIODevice::ReadWrite)) {
            // ReadWrite does not truncate, so only the first 100 bytes change and the rest of the
            // file stays.
            shop.write(QByteArray(100, 'x'));
            shop.close();
        }
        QDir().mkpath(paths.files);
        writeWholeFile(QDir(paths.files).filePath(QStringLiteral("sig-d.png")), QByteArrayLiteral("signed since the backup"));
        say(QStringLiteral("signed"));
        const StartupRestore done = restoreNewestGoodBackup(paths, QDateTime::currentDateTime());
        say(QStringLiteral("restored ") + done.damagedKeptAs);
    }
}

void importUntilKilled(const QString& database, quint32 seed)
{
    const auto db = AppDatabase::openAt(database, AppDatabase::Mode::Inline);
    const auto& import = spreadsheet::customerImport();
    QStringList header;
    for (const spreadsheet::ImportField& field : import.fields)
        header << field.label;
    QRandomGenerator random(seed);
    // The start lies between 0 and 999,999,000, which fits an int, and two different draws are at
    // least 1000 batches apart: a draw of 42 gives 42000, 42001 and so on.
    const int first = int(random.bounded(1000000)) * 1000;
    say(QStringLiteral("ready"));
    for (int batch = first;; ++batch) {
        QString text = csv::recordLine(header);
        for (int row = 0; row < kImportRows; ++row) {
            QStringList fields(header.size());
            fields[0] = QStringLiteral("Batch %1 row %2").arg(batch).arg(row);
            text += csv::recordLine(fields);
        }
        // The import's own road from the file's bytes: decode, parse, match, check, write.
        const csv::Table table = csv::parse(csv::decode(text.toUtf8()).text);
        const QList<int> match = spreadsheet::matchColumns(table.records.first().fields, import.fields);
        const auto checked = spreadsheet::checkRows(import, table.records.mid(1), match);
        if (!checked.refused.isEmpty() || checked.records.size() != kImportRows) {
            std::fprintf(stderr, "the import refused its own rows: %s\n", checked.refused.first().reason.toUtf8().constData());
            std::exit(3);
        }
        // A batch announced here but not yet reported as imported was in the middle of its write
        // when the kill came.
        say(QStringLiteral("importing %1").arg(batch));
        CustomerRepository(*db).createAll(checked.records);
        say(QStringLiteral("imported %1").arg(batch));
    }
}

} // namespace tallimor::crash
