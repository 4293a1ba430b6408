#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QBoxLayout;

namespace tallimor {

// The parts of a page (or of one of its cards) kept from one render to the next. A render
// names its parts in order, each by a key (which part: "periodSection", a line's id) and its
// shape (what it is built of, where that cannot change in place: a button's kind); a part
// named with the key and shape it had last time is handed back as it stands, for the render
// to set its values, and any other is built new. Parts not named again are deleted, and the
// layout follows the order named. So a refresh that changes values costs no new widgets (no
// style-sheet polish, no text layout of a whole page), and the focus, the scroll position
// and a text selection stay where the owner left them.
//
// The parts stand first in `holder`'s box layout; whatever the layout holds after them (a
// stretch, a total) stays after them. The parts are kept by `holder` and die with it.
class KeptParts : public QObject {
    Q_OBJECT
public:
    // The parts of `holder`, which must have a QBoxLayout; made on first use.
    static KeptParts* of(QWidget* holder);

    // A render names its parts between begin() and end().
    void begin();
    // The part `key` of `shape`: the one standing if it is a W of that shape, else `build()`.
    template <typename W>
    W* part(const QString& key, const QString& shape, const std::function<W*()>& build, int stretch = 0,
            Qt::Alignment alignment = {})
    {
        QWidget* standing = take(key, shape);
        W* widget = qobject_cast<W*>(standing);
        if (!widget) {
            delete standing;
            widget = build();
        }
        place(widget, key, shape, stretch, alignment);
        return widget;
    }
    template <typename W>
    W* part(const QString& key, const std::function<W*()>& build, int stretch = 0, Qt::Alignment alignment = {})
    {
        return part<W>(key, QString(), build, stretch, alignment);
    }
    // Deletes what was not named and puts the rest in the order named.
    void end();

private:
    struct Part {
        QString key;
        QString shape;
        QPointer<QWidget> widget;
        int stretch = 0;
        Qt::Alignment alignment;
    };
    explicit KeptParts(QWidget* holder, QBoxLayout* layout);
    // The standing part `key` of `shape`, taken out of the old list; null when there is none.
    QWidget* take(const QString& key, const QString& shape);
    void place(QWidget* widget, const QString& key, const QString& shape, int stretch, Qt::Alignment alignment);

    QWidget* m_holder;
    QBoxLayout* m_layout;
    QList<Part> m_parts; // as last named
    QList<Part> m_named; // during a render
    bool m_rendering = false;
};

} // namespace tallimor
