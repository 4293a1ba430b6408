#include "app/startup.h"
#include "app/startup_error.h"
#include "data/app_database.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

QString labelText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override { documents = test::TempHome::freshDocumentsFolder(); }
    void TearDown() override { AppDatabase::closeShared(); }
    QString documents;
};

} // namespace

TEST_F(Startup, FirstStartCreatesTheDatabaseAndShowsTheApplication)
{
    const auto window = startTallimor();
    ASSERT_TRUE(qobject_cast<QMainWindow*>(window.get()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tallimor"));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Tallimor/tallimor.db")));
    EXPECT_EQ(AppDatabase::open().get(), AppDatabase::open().get()); // one database per run
}

TEST_F(Startup, FailuresShowTheStartupErrorWithTheUnderlyingMessage)
{
    struct Case {
        const char* name;
        std::function<void(const QString& documents)> prepare;
        QString expectedFragment;
    };
    const Case cases[] = {
        {"folder cannot be created",
         [](const QString& docs) {
             QFile blocker(docs + QStringLiteral("/Tallimor"));
             blocker.open(QIODevice::WriteOnly);
         },
         QStringLiteral("Could not create the folder")},
        {"database is a text file",
         [](const QString& docs) {
             QDir().mkpath(docs + QStringLiteral("/Tallimor"));
             QFile text(docs + QStringLiteral("/Tallimor/tallimor.db"));
             text.open(QIODevice::WriteOnly);
             text.write(QByteArray("not a database at all\n").repeated(100));
         },
         QStringLiteral("file is not a database")},
    };
    for (const Case& c : cases) {
        const QString docs = test::TempHome::freshDocumentsFolder();
        c.prepare(docs);
        const auto window = startTallimor();
        auto* error = qobject_cast<StartupError*>(window.get());
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(labelText(error, "startupErrorHeadline"), QStringLiteral("Tallimor could not start.")) << c.name;
        EXPECT_TRUE(labelText(error, "startupErrorMessage").contains(c.expectedFragment))
            << c.name << ": " << labelText(error, "startupErrorMessage").toStdString();
        EXPECT_FALSE(labelText(error, "startupErrorTrace").isEmpty()) << c.name;
        EXPECT_EQ(labelText(error, "startupErrorTrace").isEmpty() ? 0 : error->findChild<QLabel*>(QStringLiteral("startupErrorTrace"))->font().pixelSize(), 11);
    }
}
