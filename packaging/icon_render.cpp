// Renders the SVG master of the program's icon to a square PNG of one size, at build time:
//   tallimor_icon_render <master.svg> <size> <out.png>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: tallimor_icon_render <master.svg> <size> <out.png>\n", stderr);
        return 2;
    }
    // No display at build time; the master draws no text, so no fonts are needed either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer master(QString::fromLocal8Bit(argv[1]));
    bool sized = false;
    const int size = QByteArray(argv[2]).toInt(&sized);
    if (!master.isValid() || !sized || size <= 0) {
        std::fprintf(stderr, "tallimor_icon_render: cannot render %s at %s px\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    master.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "tallimor_icon_render: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
