// Starts the program's own start-up code in a fresh process, again and again, on a copy of
// the large shop, and times what an owner waits for: the first frame of the window, and the
// dashboard's figures read through the database thread right after it. Usage:
//     tallimor_startup_bench [--folder DIR] [--runs N]
// The process is started anew for every run (the file stays in the system's page cache, so
// this is a warm-cache start: a cold disk adds its read time). No account session is on
// file, so the first frame is the session's first screen.
#include "app/startup.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "data/repositories/billing_repository.h"
#include "data/repositories/dashboard_repository.h"
#include "data/repositories/inventory_repository.h"
#include "providers/when_finished.h"
#include "shop/database_files.h"
#include "shop/generated_shop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace tallimor;

namespace {

constexpr char kFrameLine[] = "first-frame";
constexpr char kFiguresLine[] = "dashboard-figures";

// Tells the parent once the window's first paint is done.
class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the paint event has been handled: the frame is then complete.
            QTimer::singleShot(0, this, [] {
                std::printf("%s\n", kFrameLine);
                std::fflush(stdout);
                readDashboard();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void readDashboard()
    {
        auto database = AppDatabase::open();
        auto figures = database->run([](AppDatabase& db) {
            const InventoryRepository inventory(db);
            const BillingRepository billing(db);
            return DashboardRepository(db, inventory, billing).load();
        });
        whenFinished(figures, qApp, [](QFuture<DashboardSnapshot> done) {
            done.waitForFinished();
            std::printf("%s\n", kFiguresLine);
            std::fflush(stdout);
            QApplication::quit();
        });
    }

    bool m_seen = false;
};

// What main() does, with the first paint and the dashboard read reported on stdout.
int child(int argc, char** argv)
{
    dates::avoidTimeZoneFileLookups();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimor"));
    QApplication::setOrganizationName(QStringLiteral("Tallimor"));
    int exitCode = 0;
    {
        const auto window = startTallimor();
        FirstPaint firstPaint;
        window->installEventFilter(&firstPaint);
        window->show();
        exitCode = QApplication::exec();
    }
    AppDatabase::closeShared();
    return exitCode;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

int parent(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Keep the shops in <dir>."), QStringLiteral("dir"));
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Starts (default 11)."), QStringLiteral("n"), QStringLiteral("11"));
    parser.addOptions({folderOption, runsOption});
    parser.process(app);
    QTextStream out(stdout);

    QTemporaryDir temporary;
    const QString folder = parser.isSet(folderOption) ? parser.value(folderOption) : temporary.path();
    QDir().mkpath(folder);
    const QString shopFile = QDir(folder).filePath(QStringLiteral("large.db"));
    shop::ensureShopFile(shopFile, shop::largeShopSize());

    // A home of its own: the program finds its database in the documents folder.
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Documents/Tallimor"));
    QDir().mkpath(documents);
    shop::settleLog(shopFile);
    if (!QFile::copy(shopFile, documents + QStringLiteral("/tallimor.db"))) {
        out << "cannot copy " << shopFile << "\n";
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const int runs = std::max(1, parser.value(runsOption).toInt());
    QList<double> frames, figures;
    // One start first, not counted: it creates the indexes a file of an older program lacks.
    for (int run = -1; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments({QStringLiteral("--child")});
        QElapsedTimer timer;
        timer.start();
        process.start();
        double frameMs = -1, figuresMs = -1;
        while (figuresMs < 0 && process.waitForReadyRead(60000)) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (line == kFrameLine)
                    frameMs = timer.nsecsElapsed() / 1e6;
                else if (line == kFiguresLine)
                    figuresMs = timer.nsecsElapsed() / 1e6;
            }
        }
        process.waitForFinished(60000);
        if (frameMs < 0 || figuresMs < 0) {
            out << "run " << run << " did not finish: " << process.readAllStandardError() << "\n";
            return 1;
        }
        if (run < 0) {
            out << "first start (creates missing indexes): frame " << frameMs << " ms, figures " << figuresMs << " ms\n";
            continue;
        }
        frames << frameMs;
        figures << figuresMs;
    }
    out << "large shop, " << runs << " starts, medians: first frame " << QString::number(median(frames), 'f', 1)
        << " ms (goal 150), dashboard figures read " << QString::number(median(figures), 'f', 1) << " ms (goal 250)\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--child") == 0)
            return child(argc, argv);
    }
    return parent(argc, argv);
}
