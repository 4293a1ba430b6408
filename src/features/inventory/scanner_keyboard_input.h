#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QKeyEvent;
class QWidget;

namespace tallimor {

// A USB barcode scanner types what it reads, then Enter, as a keyboard would, far faster
// than a person. While `screen` is on show and the focus is inside it (its search field
// included), keys that could begin an item's QR payload are held back instead of reaching
// the field or the list; an Enter after a whole payload opens the item, and the held keys
// are dropped, so the search text, the list's position and its type-ahead stay as they
// were. Anything else (another key, a pause of a person's typing) lets the held keys
// through, in order, to where they were going.
class ScannerKeyboardInput : public QObject {
    Q_OBJECT
public:
    explicit ScannerKeyboardInput(QWidget* screen);

    // The pause after which held keys go on: a scanner's keys follow far closer.
    static constexpr int kReleaseAfterMs = 120;

Q_SIGNALS:
    void itemScanned(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldKey {
        QPointer<QObject> target;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };

    bool listening() const;
    bool handleKey(QObject* watched, const QKeyEvent& key);
    // Sends the held keys on to their widgets.
    void release();

    QPointer<QWidget> m_screen;
    QString m_typed;
    QList<HeldKey> m_held;
    QTimer m_releaseTimer;
    bool m_replaying = false;
};

} // namespace tallimor
