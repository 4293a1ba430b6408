// The one-window-per-shop test's child: tallimor_instance_worker [--wait-for-go] [--deaf]
// Claims the shop of its documents folder (found from HOME and the XDG folders, as the
// program finds it) through the program's own ShopInstance and prints what it got: "ours",
// "raised" or "unanswered". Holding the shop, it shows a minimized window and prints
// "forward" each time a later start brings that window forward, until its input ends. With
// --deaf it holds the shop but never answers (its event loop never runs). With
// --wait-for-go it reads one line of input before claiming, so two workers claim at once.
#include "app/shop_instance.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// One line of input, read without a buffer that could swallow what follows; false at its end.
bool readLine()
{
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1) {
        if (c == '\n')
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    using tallimor::ShopInstance;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimor"));
    QApplication::setOrganizationName(QStringLiteral("Tallimor"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--wait-for-go")) && !readLine())
        return 2;

    const auto shop = ShopInstance::forStartupShop();
    switch (shop->claim()) {
    case ShopInstance::Claim::Raised:
        say("raised");
        return 0;
    case ShopInstance::Claim::Unanswered:
        say("unanswered");
        return 1;
    case ShopInstance::Claim::Ours:
        say("ours");
        break;
    }
    if (arguments.contains(QStringLiteral("--deaf"))) {
        while (readLine()) {
        }
        return 0;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tallimor"));
    window.resize(320, 200);
    window.showMinimized();
    shop->setWindow(&window);
    QObject::connect(shop.get(), &ShopInstance::broughtForward, &window, [&window] {
        say(window.isVisible() && !window.isMinimized() ? "forward" : "still minimized");
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] {
        char bytes[64];
        if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0)
            QApplication::quit();
    });
    return QApplication::exec();
}
