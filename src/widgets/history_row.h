#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <utility>

class QHBoxLayout;
class QLabel;

namespace tallimor {

class ElidedLabel;

// One compact, tappable row of a history section: an optional leading icon, a title, a
// subtitle and optional trailing widgets. A click, Space or Enter emits clicked(); a click
// on a trailing button is that button's.
class HistoryRow : public QAbstractButton {
    Q_OBJECT
public:
    // Space between the row's edges and its content; content beside rows uses it too, so
    // that amounts end in one column.
    static constexpr int kSideInset = 8;

    HistoryRow(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // Without a colour set, the theme's secondary-text colour. Colours given are shown as
    // shownColor() gives them, so a light-screen red still reads in dark mode.
    void setSubtitleColor(const QColor& color);
    QColor subtitleColor() const;
    // Without a colour, the theme's on-surface-variant colour.
    void setLeadingIcon(const QString& iconName, const QColor& color = {});
    QString leadingIcon() const { return m_iconName; }
    void addTrailing(QWidget* widget);
    // An icon at the end (a chevron, a pencil) in the on-surface-variant colour.
    void addTrailingIcon(const QString& iconName);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void restyle();

    QHBoxLayout* m_row;
    QLabel* m_icon;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QString m_iconName;
    QList<std::pair<QLabel*, QString>> m_trailingIcons;
    QColor m_iconColor;
    QColor m_subtitleColor;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};

} // namespace tallimor
