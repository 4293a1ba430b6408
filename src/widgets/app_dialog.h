#pragma once
#include "widgets/button.h"
#include "widgets/modal_overlay.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tallimor {

// A Material dialog in the window of its context: title, content, and a row of buttons at
// the bottom right. It answers through ModalOverlay's callback.
class AppDialog : public ModalOverlay {
    Q_OBJECT
public:
    AppDialog(QWidget* context, const QString& title, QWidget* content = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Replaces the content; the old one is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // A button that closes the dialog with `answer` when clicked.
    QPushButton* addAnswerButton(const QString& text, ButtonKind kind, const QVariant& answer);
    // A button whose click the caller handles (a form checks its fields before finishing).
    QPushButton* addButton(const QString& text, ButtonKind kind);

protected:
    QRect panelGeometry(const QRect& area) const override;

private:
    QLabel* m_title;
    QVBoxLayout* m_column;
    QHBoxLayout* m_buttons;
    QWidget* m_content = nullptr;
};

} // namespace tallimor
