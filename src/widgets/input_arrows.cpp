/*
 * Paints four small triangles, up and down for enabled and disabled inputs, saves them as PNG
 * files and returns style rules that point at them. The rules hold only file paths, so the folder
 * must outlive every style sheet that uses them: a QTemporaryDir normally deletes its files when
 * destroyed.
 */
#include "widgets/input_arrows.h"

#include "widgets/theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

namespace tallimor {
namespace {

// The rules below repeat this size as 10px by 6px, so a change here has to be made there as well.
constexpr int kWidth = 10;
constexpr int kHeight = 6;

// A small solid triangle.
QString writeArrow(const QTemporaryDir& folder, const QString& name, bool up, const QColor& color)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels; without the fill, the area around the triangle
    // could hold noise.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    if (up) {
        triangle.moveTo(0, kHeight);
        // Dividing by 2.0 keeps the tip exact for an odd width too. At the present size the up
        // arrow joins (0,6), (5,0) and (10,6).
        triangle.lineTo(kWidth / 2.0, 0);
        triangle.lineTo(kWidth, kHeight);
    } else {
        triangle.moveTo(0, 0);
        triangle.lineTo(kWidth / 2.0, kHeight);
        triangle.lineTo(kWidth, 0);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, color);
    painter.end();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    image.save(path);
    return path;
}

} // namespace

QString inputArrowRules(const ColorScheme& scheme, const QTemporaryDir& folder)
{
    const QColor disabled = withOpacity(scheme.onSurface, 0.38);
    // The file names carry the colour, so a theme switch never reuses a cached image.
    const QString tag = scheme.onSurfaceVariant.name().mid(1);
    // For an onSurfaceVariant of #444444 the files are down-444444.png, up-444444.png,
    // down-off-444444.png and up-off-444444.png; mid(1) has dropped the "#".
    const QString down = writeArrow(folder, QStringLiteral("down-") + tag, false, scheme.onSurfaceVariant);
    const QString up = writeArrow(folder, QStringLiteral("up-") + tag, true, scheme.onSurfaceVariant);
    const QString downOff = writeArrow(folder, QStringLiteral("down-off-") + tag, false, disabled);
    const QString upOff = writeArrow(folder, QStringLiteral("up-off-") + tag, true, disabled);

    // The markers follow the order of the arguments: %1 down, %2 up, %3 disabled down, %4 disabled
    // up. All four go into one arg() call, which fills them in a single pass, so a path that
    // itself contains "%1" is left intact. The right padding keeps an input's text clear of the
    // 28px-wide buttons.
    return QStringLiteral(R"QSS(
QComboBox { padding-right: 32px; }
QComboBox:focus { padding-right: 31px; }
QComboBox::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right;
    width: 28px; border: none; background: transparent;
}
QComboBox::down-arrow { image: url(%1); width: 10px; height: 6px; }
QComboBox::down-arrow:disabled { image: url(%3); }
QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit { padding-right: 32px; }
QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus { padding-right: 31px; }
QSpinBox::up-button, QDoubleSpinBox::up-button, QDateEdit::up-button, QTimeEdit::up-button {
    subcontrol-origin: border; subcontrol-position: top right;
    width: 28px; height: 18px; border: none; background: transparent; margin-top: 2px;
}
QSpinBox::down-button, QDoubleSpinBox::down-button, QDateEdit::down-button, QTimeEdit::down-button {
    subcontrol-origin: border; subcontrol-position: bottom right;
    width: 28px; height: 18px; border: none; background: transparent; margin-bottom: 2px;
}
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow, QDateEdit::up-arrow, QTimeEdit::up-arrow {
    image: url(%2); width: 10px; height: 6px;
}
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow, QDateEdit::down-arrow, QTimeEdit::down-arrow {
    image: url(%1); width: 10px; height: 6px;
}
QSpinBox::up-arrow:disabled, QDoubleSpinBox::up-arrow:disabled, QDateEdit::up-arrow:disabled,
QTimeEdit::up-arrow:disabled { image: url(%4); }
QSpinBox::down-arrow:disabled, QDoubleSpinBox::down-arrow:disabled, QDateEdit::down-arrow:disabled,
QTimeEdit::down-arrow:disabled { image: url(%3); }
)QSS")
        .arg(down, up, downOff, upOff);
}

} // namespace tallimor
