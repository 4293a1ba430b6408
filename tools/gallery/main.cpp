// The widget gallery: every shared block and toolkit piece in the light and the dark theme,
// written as PNG files for a look by eye.
#include "gallery_pages.h"
#include "widgets/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QWidget>
#include <memory>

// Takes an output folder, then applies each theme in turn and builds, shows and grabs every page
// under it, saving the picture as the page's name plus "-light.png" or "-dark.png". The pages are
// built afresh after each theme change, so none is carried over from the light round to the dark.
// A missing argument ends with 2, and the first folder or picture that cannot be written ends the
// run with 1.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(assets);
    if (argc < 2) {
        QTextStream(stderr) << "usage: tallimor_gallery <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.absolutePath())) {
        QTextStream(stderr) << "cannot create " << out.absolutePath() << "\n";
        return 1;
    }
    int written = 0;
    for (const auto brightness : {tallimor::Brightness::Light, tallimor::Brightness::Dark}) {
        tallimor::AppTheme::instance().apply(app, brightness);
        const QString suffix = brightness == tallimor::Brightness::Light ? QStringLiteral("light")
                                                                         : QStringLiteral("dark");
        for (const auto& page : tallimor::gallery::pages()) {
            std::unique_ptr<QWidget> window(page.build());
            window->show();
            // Handles the events that show() has queued, so the grab finds a window already laid
            // out.
            QApplication::processEvents();
            const QString file = out.filePath(page.name + QLatin1Char('-') + suffix + QStringLiteral(".png"));
            if (!window->grab().save(file)) {
                QTextStream(stderr) << "cannot write " << file << "\n";
                return 1;
            }
            ++written;
        }
    }
    QTextStream(stdout) << written << " pictures in " << out.absolutePath() << "\n";
    return 0;
}
