#pragma once
#include "widgets/card.h"

class QHBoxLayout;
class QVBoxLayout;

namespace tallimor {

class ElidedLabel;

// A card with a title row (title taking the free width, `trailing` at its right end), a
// divider, then `child` stretched to the card's width.
class SectionCard : public Card {
    Q_OBJECT
public:
    explicit SectionCard(const QString& title, QWidget* child = nullptr, QWidget* trailing = nullptr,
                         QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QWidget* child() const { return m_child; }
    // Replaces the content; the old one is deleted.
    void setChild(QWidget* child);
    void setTrailing(QWidget* trailing);

private:
    ElidedLabel* m_title;
    QHBoxLayout* m_header;
    QVBoxLayout* m_column;
    QWidget* m_child = nullptr;
    QWidget* m_trailing = nullptr;
};

} // namespace tallimor
