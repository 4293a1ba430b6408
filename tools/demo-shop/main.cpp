// Writes the demo shop's database into "<documents folder>/Tallimor/tallimor.db", where the
// program finds it when that folder is its documents folder. An existing database is kept;
// --rebuild replaces one this tool made. --check-documents only answers whether this
// process's environment makes the given folder the program's documents folder.
#include "core/dates.h"
#include "shop/demo_shop_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

using namespace tallimor;

int main(int argc, char* argv[])
{
    dates::avoidTimeZoneFileLookups();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the Tallimor demo shop into a documents folder."));
    parser.addHelpOption();
    const QCommandLineOption rebuild(QStringLiteral("rebuild"), QStringLiteral("Replace the demo shop already there."));
    const QCommandLineOption check(QStringLiteral("check-documents"),
                                   QStringLiteral("Write nothing; exit 0 only when this environment makes the folder "
                                                  "the program's documents folder."));
    parser.addOptions({rebuild, check});
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The documents folder."));
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }
    const QString documents = QDir(parser.positionalArguments().first()).absolutePath();

    if (parser.isSet(check)) {
        const QString found = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (QDir(found).absolutePath() == documents)
            return 0;
        err << "The documents folder here is " << QDir::toNativeSeparators(found) << ", not "
            << QDir::toNativeSeparators(documents) << "\n";
        return 1;
    }

    try {
        const auto built = shop::writeDemoShop(documents, parser.isSet(rebuild));
        out << (built ? "Built the demo shop in " : "The demo shop is already in ")
            << QDir::toNativeSeparators(shop::demoDatabasePath(documents)) << "\n";
    } catch (const shop::DemoShopError& error) {
        err << error.what() << "\n";
        return 1;
    }
    return 0;
}
