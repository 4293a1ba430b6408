#pragma once
#include <QString>
#include <QWidget>

namespace tallimor {

// The avatar's letter: the first user-perceived character of the name (a whole grapheme
// cluster, so an accented letter or an emoji stays in one piece), upper-cased; "?" for an
// empty name.
QString avatarLetter(const QString& name);

// A round letter avatar on the primary container, as list tiles paint theirs.
class Avatar : public QWidget {
    Q_OBJECT
public:
    explicit Avatar(const QString& name, int diameter = 40, QWidget* parent = nullptr);

    QString letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
};

} // namespace tallimor
