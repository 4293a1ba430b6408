#include "data/app_database.h"
#include "features/kit/paged_list_model.h"
#include "providers/int_state_provider.h"
#include "support/database_thread_hold.h"
#include "support/future_wait.h"
#include "model_checker.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tallimor::test {
namespace {

// Rows are plain names; the "table" is a list the test changes between refreshes.
struct Name {
    QString text;
    bool operator==(const Name&) const = default;
};

CardTile tileOf(const Name& name) { return CardTile{name.text, name.text.toUpper()}; }
PageCursor cursorOf(const Name& name) { return {name.text, name.text}; }

class PagedModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database = AppDatabase::openAt(folder.filePath(QStringLiteral("t.db")));
        model = std::make_unique<PagedListModel<Name>>(*database, &tick, &cursorOf, &tileOf);
        checker = std::make_unique<ModelChecker>(model.get());
        QObject::connect(model.get(), &QAbstractItemModel::modelReset, [this] { resets << rowNames(); });
    }

    // Reads `table` (copied when asked, as a query would) in keyset pages.
    PagedListModel<Name>::Reader readerOf(const QStringList* table)
    {
        return [table](const std::optional<PageCursor>& after, int limit) {
            QList<Name> page;
            for (const QString& name : *table) {
                if ((!after || name > after->id) && page.size() < limit)
                    page.append({name});
            }
            return page;
        };
    }

    bool settled()
    {
        return spinUntil([&] { return model->status() == PagedListModelBase::Status::Ready && !model->isFetching(); });
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->recordAt(row).text;
        return names;
    }

    QTemporaryDir folder;
    std::unique_ptr<AppDatabase> database;
    IntStateProvider tick;
    std::unique_ptr<PagedListModel<Name>> model;
    std::unique_ptr<ModelChecker> checker;
    QList<QStringList> resets;
};

TEST_F(PagedModel, OnlyTheNewestQueryShowsRows)
{
    const QStringList first{"a1", "a2"}, second{"b1"}, third{"c1", "c2", "c3"};
    // Typing fast: every query is asked before the database thread answers the first.
    DatabaseThreadHold held(*database);
    model->setReader(readerOf(&first));
    model->setReader(readerOf(&second));
    model->setReader(readerOf(&third));
    held.release();
    ASSERT_TRUE(waitForFuture(held.task()));
    ASSERT_TRUE(settled());
    EXPECT_EQ(rowNames(), third);
    // No page of an older query was ever shown.
    for (const QStringList& shown : resets)
        EXPECT_TRUE(shown.isEmpty() || shown == third) << shown.join(',').toStdString();
}

// A read of the old query that the database thread had already answered when the search
// changed: too late to cancel, its answer reaches the model after the new query was asked
// for, and must change nothing on screen.
TEST_F(PagedModel, AnAnswerForAnOlderQueryArrivingAfterANewerOneIsAskedIsDropped)
{
    QStringList older;
    for (int i = 0; i < PagedListModelBase::kPageSize + 5; ++i)
        older << QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0'));
    const QStringList newer{"b1", "b2"};
    const struct {
        const char* name;
        bool nextPage; // the old query's first page is in and its next one is on the way
    } cases[] = {{"first page", false}, {"next page", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<PagedListModel<Name>>(*database, &tick, &cursorOf, &tileOf);
        checker = std::make_unique<ModelChecker>(model.get());
        if (c.nextPage) {
            model->setReader(readerOf(&older));
            ASSERT_TRUE(settled());
            ASSERT_EQ(model->rowCount(), PagedListModelBase::kPageSize);
        }
        {
            // Held while the read is asked for, so its answer cannot come before the model
            // listens for it.
            DatabaseThreadHold held(*database);
            if (c.nextPage)
                model->fetchMore({});
            else
                model->setReader(readerOf(&older));
            ASSERT_TRUE(model->isFetching());
        }
        // The old read has run to its end on the database thread; its answer waits in this
        // thread's queue, which nothing runs until the new query is asked for.
        database->run([](AppDatabase&) {}).waitForFinished();

        // What the rows were after each change the view was told of.
        std::vector<std::string> shownSince;
        QObject listening;
        const auto record = [&] { shownSince.push_back(rowNames().join(u' ').toStdString()); };
        QObject::connect(model.get(), &QAbstractItemModel::modelReset, &listening, record);
        QObject::connect(model.get(), &QAbstractItemModel::rowsInserted, &listening, record);
        QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved, &listening, record);
        QObject::connect(model.get(), &QAbstractItemModel::rowsMoved, &listening, record);
        QObject::connect(model.get(), &QAbstractItemModel::dataChanged, &listening, record);
        model->setReader(readerOf(&newer));
        ASSERT_TRUE(settled());
        // The old query's rows stayed as they were until the new ones replaced them at once.
        EXPECT_EQ(shownSince, std::vector<std::string>{"b1 b2"});
    }
}

TEST_F(PagedModel, RefreshAppliesTheDifferenceByIdKeepingPersistentRows)
{
    QStringList table{"b", "d", "f", "h"};
    model->setReader(readerOf(&table));
    ASSERT_TRUE(settled());
    const QPersistentModelIndex kept = model->index(2); // "f"
    int resetsBefore = int(resets.size());

    table = QStringList{"a", "d", "e", "f"}; // "b" and "h" gone, "a" and "e" new
    tick.set(tick.value() + 1);
    ASSERT_TRUE(spinUntil([&] { return rowNames() == table; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(resets.size(), resetsBefore) << "a refresh is no reset";
    ASSERT_TRUE(kept.isValid());
    EXPECT_EQ(kept.data(kRecordIdRole).toString(), QStringLiteral("f"));
    EXPECT_EQ(kept.row(), 3);
}

TEST_F(PagedModel, PagesStopAtTheFirstShortOne)
{
    QStringList table;
    for (int i = 0; i < 2 * PagedListModelBase::kPageSize + 5; ++i)
        table << QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'));
    model->setReader(readerOf(&table));
    ASSERT_TRUE(settled());
    EXPECT_EQ(model->rowCount(), PagedListModelBase::kPageSize);
    // Asking twice while a page is on its way asks once (the database thread is held so the
    // page is surely still on its way).
    DatabaseThreadHold held(*database);
    model->fetchMore({});
    model->fetchMore({});
    held.release();
    ASSERT_TRUE(waitForFuture(held.task()));
    ASSERT_TRUE(settled());
    EXPECT_EQ(model->rowCount(), 2 * PagedListModelBase::kPageSize);
    EXPECT_TRUE(model->canFetchMore({}));
    model->fetchMore({});
    ASSERT_TRUE(settled());
    EXPECT_EQ(rowNames(), table);
    EXPECT_FALSE(model->canFetchMore({}));
}

TEST_F(PagedModel, AFailedFirstPageIsAnErrorStateWithItsText)
{
    model->setReader([](const std::optional<PageCursor>&, int) -> QList<Name> {
        throw std::runtime_error("disk I/O error");
    });
    ASSERT_TRUE(spinUntil([&] { return model->status() == PagedListModelBase::Status::Error; }));
    EXPECT_EQ(model->errorText(), QStringLiteral("disk I/O error"));
}

} // namespace
} // namespace tallimor::test
