#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace tallimor::gallery {

// One picture of the gallery: a window built on demand and the name of its file.
struct Page {
    QString name;
    std::function<QWidget*()> build;
};

QList<Page> pages();

} // namespace tallimor::gallery
