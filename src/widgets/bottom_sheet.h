#pragma once
#include "widgets/modal_overlay.h"

namespace tallimor {

// A modal bottom sheet: a panel rising from the bottom edge of the window (at most 640
// wide), with a drag handle above the content. The content closes it with
// ModalOverlay::enclosing(this)->finish(value); a click above it or Escape dismisses it.
class BottomSheet : public ModalOverlay {
    Q_OBJECT
public:
    enum class Height {
        Content, // as tall as the content wants, up to 9/16 of the window
        Tall,    // most of the window's height
    };

    BottomSheet(QWidget* context, QWidget* content, Height height = Height::Content);
    QWidget* content() const { return m_content; }

protected:
    QRect panelGeometry(const QRect& area) const override;

private:
    QWidget* m_content;
    Height m_height;
};

// Opens a sheet over the window of `context` and hands its answer to `onClosed` (an invalid
// QVariant when dismissed).
BottomSheet* showBottomSheet(QWidget* context, QWidget* content, ModalOverlay::Answer onClosed,
                             BottomSheet::Height height = BottomSheet::Height::Content);

} // namespace tallimor
