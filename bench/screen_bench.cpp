// Times what an owner waits for through the program's real screens on the large shop: its
// provider container, router and screens over a threaded database on a copy of the shop,
// offscreen, from the click to the content on screen (the page's content face, then the
// layout and paint events it posted). Each figure is a median over the runs, with its p95,
// its goal, and the longest single event the UI thread delivered meanwhile (CPU). Usage:
//     tallimor_screen_bench [--folder DIR] [--runs N]
// The large shop is the repository benchmark's (DIR/large.db), built when missing; it is
// measured on a copy beside it, since check-outs, sales and returns write.
#include "app/app_routes.h"
#include "data/app_database.h"
#include "data/repositories/customer_repository.h"
#include "documents/spreadsheet_import.h"
#include "features/kit/async_view.h"
#include "features/kit/csv_import_page.h"
#include "features/kit/csv_transfer.h"
#include "features/kit/detail_screen.h"
#include "features/kit/list_screen.h"
#include "features/kit/paged_list_model.h"
#include "features/customers/customer_detail_screen.h"
#include "features/rentals/rental_checkout_screen.h"
#include "features/rentals/rental_detail_screen.h"
#include "features/rentals/rental_return_screen.h"
#include "features/sales/sale_create_screen.h"
#include "features/sales/sale_detail_screen.h"
#include "features/parts/customer_picker.h"
#include "features/parts/item_picker.h"
#include "features/parts/picker_sheet.h"
#include "navigation/redirect.h"
#include "navigation/router.h"
#include "providers/change_counter.h"
#include "registry/provider_container.h"
#include "shop/generated_shop.h"
#include "shop_copy.h"
#include "statement_log.h"
#include "ui_timing.h"
#include "widgets/app_theme.h"
#include "widgets/chip.h"
#include "widgets/filter_chips.h"
#include "widgets/busy_button.h"
#include "widgets/form_footer.h"
#include "widgets/modal_overlay.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

using namespace tallimor;
using tallimor::bench::StallMonitor;
using tallimor::bench::TimedApplication;

namespace {

QTextStream out(stdout);

// What the program's event loop does besides delivering events: it deletes what was
// deleted later (pages closed, sheets gone). processEvents outside exec() never does, and
// closed pages would live on, watching, and run after every write.
void deleteLaterOnes()
{
    // A null receiver means the deferred deletes of all objects in this thread. Naming the event
    // type delivers them even though no exec() loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until `done` holds, woken by whatever arrives (an answer of the
// database thread is an event), so the time is not rounded up to a polling step. It sleeps
// between events as the program's loop does (QCoreApplication::processEvents never waits,
// and spinning takes a core from the database thread on a busy machine), and wakes every
// few milliseconds at least, for a condition no event announces.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 120000)
{
    // The condition is asked before anything else, so one that already holds returns true without
    // a single event being handled, and one that comes true on the last wake still counts even
    // past the timeout. False is returned only once the timeout has passed with the condition
    // unmet.
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    // The dispatcher call below may sleep until an event comes. Without this 5 ms tick a quiet
    // program would stay in it, and neither the condition nor the timeout would be looked at
    // again.
    wake.start(5);
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Done after each batch of events, so pages and sheets closed while waiting are gone
        // before the condition is asked again.
        deleteLaterOnes();
    }
    return true;
}

// The layout and paint events the change posted: content counts as on screen after them.
void paintPosted()
{
    // Two passes: events already posted are delivered first, then processEvents handles what they
    // posted in turn, such as a paint asked for by a layout.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    deleteLaterOnes();
}

// One measured action: its goals, which callers give by position in the braces, then what
// Bench::time gathers. `ms`, `uiMs` and `statements` gain one entry for each run that reached its
// content, so the same index means the same run in all three. A failed run adds to `failed` alone.
struct Figure {
    QString what;
    double goalMs;
    // Empty when the action is judged by its median alone.
    std::optional<double> goalP95Ms;
    QList<double> ms;
    // The longest event of all the successful runs together, not of one run; `longestEvent`
    // describes that same event.
    double longestEventMs = 0;
    QString longestEvent;
    int failed = 0;
    // Statements the database thread started while the action was timed, per run, and
    // those it started between the content on screen and the next run's click (what the
    // action left behind, and what preparing the next run read).
    QList<int> statements;
    QList<double> uiMs;
    // `during` and `duringMs` run in parallel, an entry and its cost at the same index, with the
    // statements of all runs joined. `after` and `afterMs` are paired the same way.
    QList<bench::StatementLog::Entry> during;
    QList<double> duringMs;
    QList<bench::StatementLog::Entry> after;
    QList<double> afterMs;
};

double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype at = std::min<qsizetype>(values.size() - 1, qsizetype(fraction * values.size()));
    return values.at(at);
}

Chip* chipLabelled(QWidget* screen, const QString& label)
{
    // Hidden chips are passed over, so a chip with the same text on a part of the screen that is
    // not showing is not clicked by mistake. Null when no visible chip has the label.
    for (Chip* chip : screen->findChildren<Chip*>()) {
        if (chip->text() == label && chip->isVisible())
            return chip;
    }
    return nullptr;
}

// Owns the program under test (container, router and window) and drives it as an owner would. The
// usual path is a prepare step made of goTo, fillForm or waitUntil, then one click inside time(),
// then showsContent or listSettled as the sign that the result has arrived. time() keeps each
// figure for printTable, while scrolling and the import print results of their own.
class Bench {
public:
    explicit Bench(const QString& shopFile)
        : m_container(std::shared_ptr<AppDatabase>(AppDatabase::openAt(shopFile)))
    {
        // The session callback answers signedIn every time, so pages open as they do for a
        // signed-in user. The router is handed the address of m_session, which must therefore
        // outlive it.
        m_router.reset(new Router(routeTableOf(appRoutes(), m_container), [] { return SessionStatus::signedIn; }, &m_session));
        m_window.resize(1280, 800);
        auto* column = new QVBoxLayout(&m_window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_router->view());
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        // The first page is laid out and painted before the log is attached, so this start-up work
        // is not part of the first figure.
        paintPosted();
        m_log = std::make_unique<bench::StatementLog>(database());
    }
    ~Bench()
    {
        // The order matters: the log goes while the database it listens to is still there, then
        // the router, and paintPosted then carries out the deletes they left pending while the
        // container and window still exist.
        m_log.reset();
        m_router.reset();
        paintPosted();
    }

    AppDatabase& database() { return m_container.appDatabase(); }
    // A profiler's control pipe (perf record --control fifo:PATH --delay=-1): it samples
    // only while an action is timed.
    void profileThrough(const QString& fifo)
    {
        // Unbuffered, so each command reaches the profiler when it is written and not at some
        // later flush, which would shift the sampled stretch away from the action. Opening a FIFO
        // for writing waits until something has it open for reading.
        m_profiler.setFileName(fifo);
        if (!m_profiler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            out << "cannot open " << fifo << "\n";
    }
    void profiling(bool on)
    {
        // Without a control pipe this does nothing, so time() can call it on every run.
        if (m_profiler.isOpen())
            m_profiler.write(on ? "enable\n" : "disable\n");
    }
    // Each timed run's statements, their start after the click and their cost, go to `trace`.
    void traceTo(QTextStream* trace) { m_trace = trace; }
    Router& router() { return *m_router; }

    // Times `act` (the click) to `shown` (the content), `runs` times, `prepare` before each.
    void time(Figure& figure, int runs, const std::function<bool(int)>& prepare, const std::function<void(int)>& act,
              const std::function<bool()>& shown)
    {
        // Position in the statement log just past the last successful run's own statements, or -1
        // when the run before failed or there was none. It marks where the statements "after the
        // content" begin.
        int shownAt = -1;
        qint64 shownNs = 0;
        for (int run = 0; run < runs; ++run) {
            // Runs before the previous run's leftovers are collected, so what it reads is counted
            // among the statements between that run's content and this click. The last run has no
            // next click, so nothing is collected after it.
            const bool prepared = prepare(run);
            if (shownAt >= 0) {
                QList<double> costs;
                const QList<bench::StatementLog::Entry> later = m_log->between(shownAt, m_log->nowNs(), &costs);
                figure.after << later;
                figure.afterMs << costs;
                if (m_trace) {
                    *m_trace << "  then, to the next click:\n";
                    for (int i = 0; i < later.size(); ++i)
                        *m_trace << "  +" << QString::number((later[i].startNs - shownNs) / 1e6, 'f', 1) << " ms after "
                                 << QString::number(costs[i], 'f', 2) << " ms  db  "
                                 << bench::StatementLog::prefixOf(later[i].sql, 110) << "\n";
                }
            }
            // Cleared before this run's outcome is known: if it fails, the next round must not
            // gather statements from an older position as if they followed this run.
            shownAt = -1;
            if (!prepared) {
                ++figure.failed;
                continue;
            }
            // Whatever preparing left posted is handled now, outside the clock, so it is not
            // charged to the click.
            paintPosted();
            TimedApplication::instance().record(true);
            profiling(true);
            // Taken just before the clock starts: entries from this position on belong to the
            // action.
            const int first = m_log->size();
            QElapsedTimer timer;
            timer.start();
            act(run);
            const bool reached = waitUntil(shown);
            // Still inside the clock, because the figure runs to the content being painted and not
            // merely to the page saying it has content.
            paintPosted();
            const double ms = timer.nsecsElapsed() / 1e6;
            TimedApplication::instance().record(false);
            profiling(false);
            // Read after recording has stopped, and used twice: as the end of this run's
            // statements and as the zero point for those that follow.
            shownNs = m_log->nowNs();
            // A timeout gives no time worth keeping, so the run is only counted as failed. shownAt
            // is still -1 here, and the next round skips the leftovers.
            if (!reached) {
                ++figure.failed;
                continue;
            }
            QList<double> costs;
            const QList<bench::StatementLog::Entry> ran = m_log->between(first, shownNs, &costs);
            figure.duringMs << costs;
            if (m_trace) {
                // Puts the click on the log's clock by counting back from the end. With the
                // content shown at 5,000,000,000 ns and a run of 32 ms, the click is at
                // 4,968,000,000 ns, and a statement that started at 4,970,500,000 ns is printed as
                // +2.5 ms.
                const qint64 clickNs = shownNs - qint64(ms * 1e6);
                *m_trace << figure.what << " run " << run + 1 << ": " << QString::number(ms, 'f', 1) << " ms\n";
                // Statements and the UI thread's longer events, in the order they began.
                QList<std::pair<qint64, QString>> lines;
                for (int i = 0; i < ran.size(); ++i)
                    lines.append({ran[i].startNs - clickNs, QStringLiteral("%1 ms  db  %2")
                                                                .arg(costs[i], 0, 'f', 2)
                                                                .arg(bench::StatementLog::prefixOf(ran[i].sql, 110))});
                // Here wallStartNs is used as it stands, with no click time subtracted, beside
                // statement starts that were already made relative to the click.
                for (const auto& event : TimedApplication::instance().noted())
                    lines.append({event.wallStartNs, QStringLiteral("%1 ms  UI  %2").arg(event.cpuNs / 1e6, 0, 'f', 2).arg(event.what)});
                // Stable, so when a statement and a UI event begin at the same nanosecond the
                // statement, added first, stays first.
                std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& [at, line] : lines)
                    *m_trace << "  +" << QString::number(at / 1e6, 'f', 1) << " ms " << line << "\n";
                m_trace->flush();
            }
            figure.during << ran;
            figure.statements << int(ran.size());
            figure.uiMs << TimedApplication::instance().totalMs();
            // The next round starts reading the log here, so no statement is counted both as part
            // of the action and as left behind by it.
            shownAt = first + int(ran.size());
            figure.ms << ms;
            if (TimedApplication::instance().longestMs() > figure.longestEventMs) {
                figure.longestEventMs = TimedApplication::instance().longestMs();
                figure.longestEvent = TimedApplication::instance().longest();
            }
        }
        // A copy is kept for the table, so later changes to the caller's figure would not show
        // there. The reference below stays valid because nothing else is added to the list before
        // this method ends.
        m_figures << figure;
        const Figure& done = m_figures.last();
        out << "  " << done.what << ": median " << QString::number(percentile(done.ms, 0.5), 'f', 1) << " ms over "
            << done.ms.size() << " runs" << (done.failed ? QStringLiteral(" (%1 failed)").arg(done.failed) : QString())
            << "; longest UI event " << done.longestEvent << "\n";
        QStringList each;
        for (int i = 0; i < done.ms.size(); ++i)
            each << QStringLiteral("%1 ms (UI %2, %3 st)")
                        .arg(done.ms[i], 0, 'f', 1)
                        .arg(done.uiMs.value(i), 0, 'f', 1)
                        .arg(done.statements.value(i));
        out << "    runs: " << each.join(QStringLiteral(", ")) << "\n";
        out << "    statements while timed, all runs:\n";
        // Only the first twelve lines of the summary are printed, and eight for the statements
        // after the content, to keep the report readable.
        for (const QString& line : bench::StatementLog::summary(done.during, done.duringMs).mid(0, 12))
            out << "      " << line << "\n";
        out << "    statements after the content, to the next click (all runs):\n";
        for (const QString& line : bench::StatementLog::summary(done.after, done.afterMs).mid(0, 8))
            out << "      " << line << "\n";
        out.flush();
    }

    void printTable() const
    {
        out << "\n| What the owner does | Median ms | p95 ms | Goal ms | Longest UI event ms |\n|---|---:|---:|---:|---:|\n";
        for (const Figure& figure : m_figures) {
            const double median = percentile(figure.ms, 0.5);
            const double p95 = percentile(figure.ms, 0.95);
            // The goal is an upper bound that must be beaten, as the "<" in the table says: a
            // median of exactly 40 ms against a goal of 40 is missed. The p95 counts only where
            // the figure has a goal for it.
            const bool missed = median >= figure.goalMs || (figure.goalP95Ms && p95 >= *figure.goalP95Ms);
            out << "| " << figure.what << " | " << QString::number(median, 'f', 1) << (missed ? " (missed)" : "") << " | "
                << QString::number(p95, 'f', 1) << " | < " << figure.goalMs
                << (figure.goalP95Ms ? QStringLiteral(", p95 < %1").arg(*figure.goalP95Ms) : QString()) << " | "
                << QString::number(figure.longestEventMs, 'f', 1) << " |\n";
        }
        out.flush();
    }

    template <typename Screen>
    Screen* current() const
    {
        // Null when the current page is of another type, which lets callers use it both to fetch
        // the screen and to ask whether it has been reached.
        return qobject_cast<Screen*>(m_router->currentPage());
    }

    template <typename Screen>
    bool showsContent() const
    {
        // False while another page is current and while the right page still shows a face other
        // than its content. As the end condition of a timed action it therefore waits for both the
        // navigation and the data.
        auto* screen = current<Screen>();
        return screen && screen->body()->face() == AsyncView::Face::Content;
    }

    template <typename Screen>
    bool goTo(const QString& location)
    {
        // A location the router turns down fails at once. Otherwise this waits for the page to be
        // current, not for its data; callers that need rows wait for listSettled as well.
        return m_router->go(location) && waitUntil([this] { return current<Screen>() != nullptr; });
    }

    // The open choosing sheet of type P once it shows rows.
    template <typename P>
    P* openSheet()
    {
        // Stays null if no sheet qualifies before waitUntil gives up, and callers then abandon the
        // form. The search is repeated on each wake, since the sheet and its rows can arrive some
        // events after the click.
        P* found = nullptr;
        waitUntil([&] {
            for (P* sheet : m_window.findChildren<P*>()) {
                // A sheet that has been closed can still be among the window's children until its
                // delete is carried out. Asking the overlay whether it is finished keeps the
                // previous run's sheet from being taken for the new one.
                const ModalOverlay* overlay = ModalOverlay::enclosing(sheet);
                if (overlay && !overlay->isFinished() && sheet->isVisible() && sheet->filter()->rowCount() > 0)
                    found = sheet;
            }
            return found != nullptr;
        });
        return found;
    }

    static bool clickButton(QWidget* screen, const char* name)
    {
        // Found by object name, not by its text. A missing or disabled button gives false, so the
        // prepare step fails openly instead of clicking without effect and waiting for the full
        // timeout.
        auto* button = screen->findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    static void chooseRow(PickerSheet* sheet, int row)
    {
        QListView* list = sheet->listView();
        // The row is capped to the last one: asking for row 8 of a sheet with 3 rows picks row 2.
        // There must be at least one row, which openSheet has made sure of.
        const QModelIndex index = sheet->filter()->index(std::min(row, sheet->filter()->rowCount() - 1), 0);
        // The click is aimed at the row's rectangle in the viewport, so the row has to be scrolled
        // into view, and the scrolling settled, before that rectangle is read.
        list->scrollTo(index);
        paintPosted();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        paintPosted();
    }

    // A customer and an item chosen on a form with "chooseCustomer" and "addItem".
    template <typename Screen>
    bool fillForm(const QString& location, int customerRow)
    {
        // Each step needs the one before: the form must be the current page, and the customer's
        // sheet must have been dealt with before the item's is opened. Any failure returns false,
        // and time() counts the run as failed. Callers pass the run number as `customerRow`, so
        // that successive runs choose different customers while the list is long enough.
        if (!goTo<Screen>(location))
            return false;
        Screen* screen = current<Screen>();
        if (!clickButton(screen, "chooseCustomer"))
            return false;
        if (auto* sheet = openSheet<CustomerPicker>())
            chooseRow(sheet, customerRow);
        else
            return false;
        if (!clickButton(screen, "addItem"))
            return false;
        if (auto* sheet = openSheet<ItemPicker>())
            chooseRow(sheet, 0);
        else
            return false;
        // Ready means that the form itself has enabled its submit button. The footer is looked up
        // on each wake, so it may also appear late.
        return waitUntil([screen] {
            auto* footer = screen->template findChild<FormFooter*>(QStringLiteral("formFooter"));
            return footer && footer->button()->isEnabled();
        });
    }

    void submit()
    {
        // Does nothing when the page has no footer. The timed run then never sees its content and
        // is counted as failed after the timeout.
        auto* footer = m_router->currentPage()->findChild<FormFooter*>(QStringLiteral("formFooter"));
        if (footer)
            QTest::mouseClick(footer->button(), Qt::LeftButton);
    }

    PagedListModelBase* listModel() const
    {
        // Null on a page that is not a list, and also when the list's model is not a paged one.
        auto* screen = qobject_cast<ListScreen*>(m_router->currentPage());
        return screen ? qobject_cast<PagedListModelBase*>(screen->listView()->model()) : nullptr;
    }

    // True when the first load is over and no further page is being fetched. When it ends a timed
    // action, the click itself must already have set the model loading or fetching: waitUntil asks
    // before it delivers any event and would otherwise return on the old rows.
    bool listSettled() const
    {
        PagedListModelBase* model = listModel();
        return model && model->status() != PagedListModelBase::Status::Loading && !model->isFetching();
    }

    QStringList ids(const QString& sql)
    {
        // The query goes through the database's own run(), and the caller blocks on its result.
        // That is acceptable because this is used for preparing, outside any timed action. The
        // text is captured by value, and the statement has to name its column `id`.
        return database()
            .run([sql](AppDatabase& db) {
                QStringList found;
                for (const Row& row : db.rawQuery(sql))
                    found << row.value(QStringLiteral("id")).toString();
                return found;
            })
            .result();
    }

    // The longest UI-thread stall (wall, CPU) scrolling the inventory from its first to its
    // last item, as fast as pages come.
    std::pair<double, double> scrollInventory()
    {
        goTo<ListScreen>(QStringLiteral("/inventory"));
        auto* screen = qobject_cast<ListScreen*>(m_router->currentPage());
        // Every item: no search, no chip, from the top.
        screen->searchField()->clear();
        // Clearing the search can start a reload, so the list is allowed to settle before the
        // chips are looked at, and again after "All" has been clicked.
        waitUntil([this] { return listSettled(); });
        if (Chip* all = chipLabelled(screen, QStringLiteral("All")); all && !all->isChecked())
            QTest::mouseClick(all, Qt::LeftButton);
        waitUntil([this] { return listSettled(); });
        screen->listView()->scrollToTop();
        PagedListModelBase* model = listModel();
        // Started only once the unfiltered list stands at its top, so the stalls come from
        // scrolling and not from resetting the page.
        StallMonitor monitor;
        monitor.start();
        int pages = 0;
        while (model && !model->isAtEnd()) {
            ++pages;
            // Jumping to the bottom makes the list want its next page. The step ends when the row
            // count has grown or the model says there is no more, and the end is checked as well
            // because a last fetch may bring no rows.
            const int before = model->rowCount();
            screen->listView()->scrollToBottom();
            waitUntil([&] { return model->rowCount() > before || model->isAtEnd(); });
        }
        // Before the monitor stops, so painting the last rows still counts.
        paintPosted();
        const auto stalls = monitor.stop();
        out << "  scrolled through " << (model ? model->rowCount() : 0) << " items in " << pages << " steps\n";
        return stalls;
    }

    // Opens the import page for `rows` new customers (timing the UI thread's part of the
    // opening), imports them, and meanwhile reads the customers' first page again and again:
    // how long such a read waits while the import writes.
    void importWhileReading(int rows)
    {
        // The page is opened twice, first with 10 rows and then with the full number, so the two
        // times show how much of the opening grows with the file. Only the second page is
        // imported.
        const CsvImporter importer = makeCsvImporter(QStringLiteral("Import customers"), QStringLiteral("customer"),
                                                     QStringLiteral("customers"), spreadsheet::customerImport(),
                                                     &Providers::customerRepoProvider);
        // Builds the table in memory, with no file to read or parse. The header uses the
        // importer's own field labels, so its columns carry the names the importer knows.
        const auto fileOf = [&importer](int count) {
            CsvFile file;
            file.name = QStringLiteral("customers.csv");
            QStringList header;
            for (const spreadsheet::ImportField& field : importer.fields)
                header << field.label;
            file.table.records.append({header, 1});
            for (int i = 0; i < count; ++i) {
                QStringList fields(header.size());
                fields[0] = QStringLiteral("Imported customer %1").arg(i);
                file.table.records.append({fields, i + 2});
            }
            return file;
        };
        // The UI thread's part of opening the page, to its first paint.
        const auto open = [&](CsvFile file) {
            // The clock covers building the page, pushing it and its first paint. The file is
            // moved in, so copying a large table is not part of the figure.
            QElapsedTimer opening;
            opening.start();
            auto* page = new CsvImportPage(m_container, importer, std::move(file));
            m_router->pushPage(page);
            paintPosted();
            return std::pair{page, opening.nsecsElapsed() / 1e6};
        };
        const double smallOpenMs = open(fileOf(10)).second;
        // Leaves the small page, so the large one is opened from the dashboard and not on top of
        // another import page.
        m_router->go(QStringLiteral("/dashboard"));
        paintPosted();
        const auto [page, openMs] = open(fileOf(rows));

        bool ended = false;
        // Connected before the import starts, so an end that comes quickly is not missed. The page
        // is the connection's context, so the connection goes with it.
        QObject::connect(page, &CsvImportPage::importEnded, page, [&ended] { ended = true; });
        QElapsedTimer importing;
        importing.start();
        page->startImport();
        QList<double> waits;
        CustomerRepository customers(database());
        // One read at a time: the next is posted only after the last has been answered, so each
        // wait is that of a single read against the import and not of a queue of reads.
        while (!ended) {
            QElapsedTimer read;
            read.start();
            // The repository is captured by reference and used inside the database's run(), so it
            // has to live until the answer is in. Waiting for the answer below ensures that.
            QFuture<int> answer = database().run([&customers](AppDatabase&) {
                return int(customers.page(std::nullopt, std::nullopt, PagedListModelBase::kPageSize).size());
            });
            // Waiting through the event loop, and not by blocking on the future, lets the page's
            // own events and its importEnded signal through. Without that `ended` would never be
            // set.
            waitUntil([&] { return answer.isFinished(); });
            // The flag may have been set during the wait. Such a read finished after the import
            // had ended, so it is left out of the waits.
            if (!ended)
                waits << read.nsecsElapsed() / 1e6;
        }
        const double importMs = importing.nsecsElapsed() / 1e6;
        out << "\nImport of " << rows << " customers: the page opened in " << QString::number(openMs, 'f', 1)
            << " ms of UI thread (" << QString::number(smallOpenMs, 'f', 1) << " ms for 10 rows); the import took " << QString::number(importMs, 'f', 0) << " ms; "
            << waits.size() << " reads of the customers' first page posted meanwhile waited "
            << QString::number(percentile(waits, 0.5), 'f', 1) << " ms median, "
            << QString::number(waits.isEmpty() ? 0 : *std::max_element(waits.begin(), waits.end()), 'f', 1)
            << " ms at most (goal < 100); the page says: " << page->report() << "\n";
        out.flush();
        m_router->go(QStringLiteral("/dashboard"));
        paintPosted();
    }

private:
    // Members are destroyed from the last to the first, so those the router depends on, the
    // session counter and the container, are declared before it and outlive it.
    ChangeCounter m_session;
    ProviderContainer m_container;
    QWidget m_window;
    std::unique_ptr<Router> m_router;
    QList<Figure> m_figures;
    std::unique_ptr<bench::StatementLog> m_log;
    // Not owned: main holds the stream. Null means that no trace is written.
    QTextStream* m_trace = nullptr;
    QFile m_profiler;
};

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The file starts with the average over the last minute: "0.52 0.40 0.35 1/812 4242" gives
    // 0.52. Where it cannot be opened the answer is -1, which no real load can be.
    return file.readAll().split(' ').value(0).toDouble();
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin while it is being
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    AppTheme::instance().apply(app, Brightness::Light);
    QCommandLineParser parser;
    bench::addShopOptions(parser, 9);
    parser.addOption({QStringLiteral("only"),
                      QStringLiteral("Comma-separated parts to time: checkout, sale, return, customer, checkout-after, "
                                     "chips, tabs, search, import, scroll (default: all)."),
                      QStringLiteral("parts")});
    parser.addOption({QStringLiteral("trace"), QStringLiteral("Writes every timed run's statements to this file."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("profile-control"),
                      QStringLiteral("A profiler's control pipe, told to sample only while an action is timed."),
                      QStringLiteral("fifo")});
    parser.process(app);
    const QStringList only = parser.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Without --only the list is empty and every part runs; an empty value counts the same, as
    // empty pieces are skipped.
    const auto wants = [&only](const QString& part) { return only.isEmpty() || only.contains(part); };
    // Declared before the copy and the bench, so the temporary folder, when it is the one in use,
    // is removed only after both are gone.
    QTemporaryDir scratch;
    const int runs = bench::runsOption(parser);

    // The copy outlives the bench declared below it, so the database on it is closed before the
    // copy's own clean-up runs. Without a path there is nothing to measure, and the program ends
    // with 1.
    const bench::ShopCopy copy(bench::largeShop(bench::folderOption(parser, scratch), out));
    if (!copy.path())
        return 1;
    const double loadBefore = loadAverage();

    Bench bench(*copy.path());
    QFile traceFile(parser.value(QStringLiteral("trace")));
    // Declared after its file, so what it still holds is written out before the file closes.
    QTextStream trace(&traceFile);
    if (parser.isSet(QStringLiteral("trace")) && traceFile.open(QIODevice::WriteOnly | QIODevice::Text))
        bench.traceTo(&trace);
    if (parser.isSet(QStringLiteral("profile-control")))
        bench.profileThrough(parser.value(QStringLiteral("profile-control")));
    // Enough for two parts that must not share a customer: "customer" opens the first `runs` ids
    // and "checkout-after" the next `runs`. With 9 runs that is 0 to 8 and 9 to 17 of the 20 asked
    // for. This way each page in the first part really is opened for the first time.
    const QStringList customers =
        bench.ids(QStringLiteral("SELECT id FROM customers ORDER BY rowid DESC LIMIT %1").arg(runs * 2 + 2));
    // Read before any check-out is made, so these are rentals the shop already had. Each return
    // uses one up, hence one id for each run.
    const QStringList outRentals =
        bench.ids(QStringLiteral("SELECT id FROM rentals WHERE status = 'active' ORDER BY rowid LIMIT %1").arg(runs));

    Figure checkout{QStringLiteral("Check-out submit → rental detail"), 40, 80};
    if (wants(QStringLiteral("checkout"))) {
        // Filling in the form is the untimed preparation. The clock covers only the submit click,
        // the write behind it, and the detail page loading to its content.
        bench.time(
            checkout, runs, [&](int run) { return bench.fillForm<RentalCheckoutScreen>(QStringLiteral("/rentals/checkout"), run); },
            [&](int) { bench.submit(); }, [&] { return bench.showsContent<RentalDetailScreen>(); });
    }
    Figure sale{QStringLiteral("Sale submit → sale detail"), 40, 80};
    if (wants(QStringLiteral("sale"))) {
        bench.time(
            sale, runs, [&](int run) { return bench.fillForm<SaleCreateScreen>(QStringLiteral("/sales/new"), run); },
            [&](int) { bench.submit(); }, [&] { return bench.showsContent<SaleDetailScreen>(); });
    }
    Figure giveBack{QStringLiteral("Return submit → rental detail"), 40, 80};
    if (wants(QStringLiteral("return"))) {
        // The number of runs is the number of rentals found, which can be lower than asked for.
        // Going by `runs` could index past the end of the list.
        bench.time(
            giveBack, int(outRentals.size()),
            [&](int run) {
                // The detail page is opened first and the return screen pushed over it, the way an
                // owner gets there. It also means the end condition cannot hold early: while the
                // return screen is on top, the current page is not a detail screen.
                if (!bench.goTo<RentalDetailScreen>(QStringLiteral("/rentals/") + outRentals[run]))
                    return false;
                return bench.router().push(QStringLiteral("/rentals/") + outRentals[run] + QStringLiteral("/return"))
                       && waitUntil([&] {
                              // Looked up afresh on each wake, since the screen may not be current
                              // yet and its button is enabled only when the form is ready.
                              auto* screen = bench.current<RentalReturnScreen>();
                              auto* complete = screen ? screen->findChild<BusyButton*>(QStringLiteral("completeReturn")) : nullptr;
                              return complete && complete->isEnabled() && complete->isVisible();
                          });
            },
            [&](int) { Bench::clickButton(bench.router().currentPage(), "completeReturn"); },
            [&] { return bench.showsContent<RentalDetailScreen>(); });
    }

    Figure openCustomer{QStringLiteral("Open a customer (first time)"), 20, std::nullopt};
    if (wants(QStringLiteral("customer"))) {
        // Back on the list before each run, so every click starts from the same page, and each run
        // pushes a different customer.
        bench.time(
            openCustomer, runs, [&](int) { return bench.goTo<ListScreen>(QStringLiteral("/customers")); },
            [&](int run) { bench.router().push(QStringLiteral("/customers/") + customers[run]); },
            [&] { return bench.showsContent<CustomerDetailScreen>(); });
    }

    // A customer's page now stays alive in its branch, as after an owner looked one up.
    Figure checkoutAfter{QStringLiteral("Check-out submit → rental detail, a customer open in its branch"), 40, 80};
    if (wants(QStringLiteral("checkout-after"))) {
        bench.time(
            checkoutAfter, runs,
            [&](int run) {
                // The customer's page must have its content before the form is opened, so that
                // what stays alive in the other branch is a loaded page. The ids start at `runs`,
                // past those the "customer" part opened.
                return bench.goTo<ListScreen>(QStringLiteral("/customers")) && bench.router().push(QStringLiteral("/customers/") + customers[runs + run])
                       && waitUntil([&] { return bench.showsContent<CustomerDetailScreen>(); })
                       && bench.fillForm<RentalCheckoutScreen>(QStringLiteral("/rentals/checkout"), run + 2);
            },
            [&](int) { bench.submit(); }, [&] { return bench.showsContent<RentalDetailScreen>(); });
    }

    // Every chip and tab, each from "All" (or the first tab) and back.
    const auto timeChips = [&](const QString& location, const QString& screenName, const QStringList& chips) {
        for (const QString& label : chips) {
            Figure figure{QStringLiteral("%1, \"%2\" chip").arg(screenName, label), 10, std::nullopt};
            bench.time(
                figure, runs,
                [&](int) {
                    if (!bench.goTo<ListScreen>(location) || !waitUntil([&] { return bench.listSettled(); }))
                        return false;
                    Chip* all = chipLabelled(bench.router().currentPage(), QStringLiteral("All"));
                    // After the first run the timed chip is still the chosen one. Going back to
                    // "All" and waiting for its rows makes each click a real change of filter.
                    if (all && !all->isChecked()) {
                        QTest::mouseClick(all, Qt::LeftButton);
                        waitUntil([&] { return bench.listSettled(); });
                    }
                    // A label with no visible chip fails the run here, before the click would be
                    // given a null widget.
                    return chipLabelled(bench.router().currentPage(), label) != nullptr;
                },
                [&](int) { QTest::mouseClick(chipLabelled(bench.router().currentPage(), label), Qt::LeftButton); },
                [&] { return bench.listSettled(); });
        }
    };
    if (wants(QStringLiteral("chips"))) {
        timeChips(QStringLiteral("/invoices"), QStringLiteral("Invoices"), enumLabels<InvoiceStatus>());
        timeChips(QStringLiteral("/inventory"), QStringLiteral("Inventory"), enumLabels<ItemStatus>());
    }

    if (wants(QStringLiteral("tabs")) && bench.goTo<ListScreen>(QStringLiteral("/rentals"))) {
        QTabBar* tabs = qobject_cast<ListScreen*>(bench.router().currentPage())->tabBar();
        // Starts at 1 because tab 0 is where each run begins, so a click on it would change
        // nothing. With no tab bar the loop does not run.
        for (int tab = 1; tabs && tab < tabs->count(); ++tab) {
            Figure figure{QStringLiteral("Rentals, \"%1\" tab").arg(tabs->tabText(tab)), 10, std::nullopt};
            bench.time(
                figure, runs,
                [&](int) {
                    // Set directly, as this is only the way back and is not timed. The timed step
                    // below is a real click in the middle of the tab.
                    tabs->setCurrentIndex(0);
                    return waitUntil([&] { return bench.listSettled(); });
                },
                [&](int) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center()); },
                [&] { return bench.listSettled(); });
        }
    }

    // Searches with few or no matches: the whole text at once, as a paste or a scanner gives it.
    const auto timeSearch = [&](const QString& location, const QString& screenName, const QString& text) {
        Figure figure{QStringLiteral("%1 search \"%2\"").arg(screenName, text), 10, std::nullopt};
        bench.time(
            figure, runs,
            [&](int) {
                if (!bench.goTo<ListScreen>(location))
                    return false;
                // Emptied before each run because setting a line edit to the text it already holds
                // reports no change, and the second run would then search for nothing new.
                qobject_cast<ListScreen*>(bench.router().currentPage())->searchField()->clear();
                return waitUntil([&] { return bench.listSettled(); });
            },
            [&](int) { qobject_cast<ListScreen*>(bench.router().currentPage())->searchField()->setText(text); },
            [&] { return bench.listSettled(); });
    };
    if (wants(QStringLiteral("search"))) {
        timeSearch(QStringLiteral("/inventory"), QStringLiteral("Inventory"), QStringLiteral("SKU-049999"));
        timeSearch(QStringLiteral("/inventory"), QStringLiteral("Inventory"), QStringLiteral("qqq"));
        timeSearch(QStringLiteral("/customers"), QStringLiteral("Customers"), QStringLiteral("Customer 19999"));
    }

    bench.printTable();
    // Comes after all the timed figures because it adds 100,000 customers to the copy, which would
    // slow the customer lists and searches measured above.
    if (wants(QStringLiteral("import")))
        bench.importWhileReading(100000);

    out << "\n| Scrolling 50,000 items (run) | Longest stall wall ms | Longest stall CPU ms |\n|---|---:|---:|\n";
    int over = 0;
    // Fewer rounds than for clicks, as each walks the whole inventory, but at least three: 9 runs
    // give 4 and 4 runs give 3. When scrolling is not wanted the count is 0 and the table stays
    // empty.
    const int scrolls = wants(QStringLiteral("scroll")) ? std::max(3, runs / 2) : 0;
    for (int run = 0; run < scrolls; ++run) {
        const auto [wall, cpu] = bench.scrollInventory();
        // Wall time decides, not CPU time, because a person sees the whole pause. A stall of
        // exactly 16 ms is not counted.
        over += wall > 16 ? 1 : 0;
        out << "| " << run + 1 << " | " << QString::number(wall, 'f', 1) << " | " << QString::number(cpu, 'f', 1) << " |\n";
        out.flush();
        // Leaves the inventory, so the next round navigates to it again.
        bench.router().go(QStringLiteral("/dashboard"));
        waitUntil([] { return true; });
    }
    out << "\n" << over << " of " << scrolls << " scroll runs had a stall over 16 ms (goal: none).\n";
    // The load before and after lets a reader judge whether other work on the machine disturbed
    // the times; -1 means that it could not be read.
    out << "Load average: " << loadBefore << " before, " << loadAverage() << " after, on " << QThread::idealThreadCount()
        << " cores.\n";
    return 0;
}
