#pragma once
#include <QListView>

namespace tallimor {

// A list of card tiles that can scroll past its last tile by `bottomSpace`, so a floating
// button over its bottom edge never covers a tile at the end, while tiles still pass under
// it as the list scrolls.
class TileListView : public QListView {
    Q_OBJECT
public:
    explicit TileListView(QWidget* parent = nullptr);

    void setBottomSpace(int pixels);
    int bottomSpace() const { return m_bottomSpace; }

protected:
    void updateGeometries() override;

private:
    int m_bottomSpace = 0;
};

} // namespace tallimor
