#pragma once
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace tallimor {

// Progress for work that runs elsewhere (a worker, the database thread): a window-modal
// note with a busy bar over the window of `context`, shown only once the work has taken
// a third of a second, gone when this object is. Hold it in the work's continuation.
class SlowProgress {
public:
    static constexpr int kShowAfterMs = 333;

    SlowProgress(QWidget* context, const QString& text);
    ~SlowProgress();
    SlowProgress(const SlowProgress&) = delete;
    SlowProgress& operator=(const SlowProgress&) = delete;

    void setText(const QString& text);
    // Null once its window is gone.
    QProgressDialog* dialog() const;

private:
    QPointer<QProgressDialog> m_dialog;
};

} // namespace tallimor
