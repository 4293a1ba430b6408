#include "app/command_line.h"

#include "config.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace tallimor {
namespace {

// Options that QGuiApplication, QApplication and the X11 platform read from the command
// line; the parser must let them through, and those with a value take the next argument.
const QStringList& qtOptionsWithValue()
{
    static const QStringList names{
        QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),     QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("session"),          QStringLiteral("style"),
        QStringLiteral("stylesheet"), QStringLiteral("display"),            QStringLiteral("geometry"),
        QStringLiteral("name"),       QStringLiteral("title"),              QStringLiteral("visual"),
        QStringLiteral("qmljsdebugger"),
    };
    return names;
}

const QStringList& qtFlags()
{
    static const QStringList names{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                   QStringLiteral("dograb"), QStringLiteral("sync")};
    return names;
}

// The parser is a core one, which knows none of the toolkit's window options: listed here.
QString qtOptionsHelp()
{
    QString text = QStringLiteral("\nQt options, read by the toolkit:\n");
    for (const QString& name : qtOptionsWithValue())
        text += QStringLiteral("  -%1 <value>\n").arg(name);
    for (const QString& name : qtFlags())
        text += QStringLiteral("  -%1\n").arg(name);
    return text;
}

void addHidden(QCommandLineParser& parser, const QString& name, bool takesValue)
{
    QCommandLineOption option(name);
    if (takesValue)
        option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

void write(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> answerCommandLine(int argc, char* argv[])
{
    // A core application only: it needs no display, and it is gone before the real one starts.
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallimor"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(config::kAppVersion));

    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform offscreen), so "-abc" is one option here.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Tallimor keeps a small rental and sales business: inventory, customers, rentals, sales and invoices."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const QString& name : qtOptionsWithValue())
        addHidden(parser, name, true);
    for (const QString& name : qtFlags())
        addHidden(parser, name, false);

    if (!parser.parse(QCoreApplication::arguments())) {
        write(stderr, QStringLiteral("tallimor: %1\n\n%2").arg(parser.errorText(), parser.helpText()));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        write(stderr, QStringLiteral("tallimor: Unexpected argument '%1'.\n\n%2")
                          .arg(parser.positionalArguments().constFirst(), parser.helpText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        write(stdout, parser.helpText() + qtOptionsHelp());
        return 0;
    }
    if (parser.isSet(help)) {
        write(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        write(stdout, QStringLiteral("Tallimor %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

} // namespace tallimor
