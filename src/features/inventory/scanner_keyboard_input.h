#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tallimor {

// A USB barcode scanner types what it reads, then Enter, as a keyboard would. While `screen`
// is on show and no text input has the focus, this collects such typing; an Enter after
// text that reads as an item's QR payload reports the item. Typing into a text field stays
// text in that field.
class ScannerKeyboardInput : public QObject {
    Q_OBJECT
public:
    explicit ScannerKeyboardInput(QWidget* screen);

Q_SIGNALS:
    void itemScanned(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listening() const;

    QPointer<QWidget> m_screen;
    QString m_typed;
    QElapsedTimer m_sinceLastKey;
};

} // namespace tallimor
