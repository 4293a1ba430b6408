// The crash-note test's child: tallimor_run_marker_worker
// Starts as the program does on the shop of its documents folder (found from HOME and the XDG
// folders): claims the shop, writes this run's marker through the program's own code, prints
// "note: <details>" for an earlier run that did not end cleanly or "no note", then ends
// cleanly when its input ends. A later start on a shop another run holds prints "raised".
#include "app/run_note.h"
#include "app/shop_instance.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimor"));
    QApplication::setOrganizationName(QStringLiteral("Tallimor"));
    QApplication::setApplicationVersion(QStringLiteral("worker"));
    const auto shop = tallimor::ShopInstance::forStartupShop();
    if (shop->claim() != tallimor::ShopInstance::Claim::Ours) {
        std::puts("raised");
        return 0;
    }
    const auto marker = tallimor::markThisRun(*shop);
    const auto note = tallimor::takeLastRunNote();
    if (note)
        std::printf("note: %s\n", qPrintable(QString(*note).replace(QLatin1Char('\n'), QStringLiteral(" | "))));
    else
        std::puts("no note");
    std::fflush(stdout);
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1) {
    }
    marker->removeAtCleanExit();
    return 0;
}
