/*
 * Reconciles a box layout with the parts named in a render. take() moves a reusable part out of
 * m_parts, place() records it in m_named, and end() deletes what is left in m_parts before putting
 * the layout in order. The named list then becomes the standing one for the next render.
 */
#include "features/kit/kept_parts.h"

#include <QBoxLayout>

namespace tallimor {

KeptParts::KeptParts(QWidget* holder, QBoxLayout* layout) : QObject(holder), m_holder(holder), m_layout(layout)
{
    setObjectName(QStringLiteral("keptParts"));
}

KeptParts* KeptParts::of(QWidget* holder)
{
    // Direct children only, since a card inside the holder may have a KeptParts of its own under
    // the same object name.
    if (auto* kept = holder->findChild<KeptParts*>(QStringLiteral("keptParts"), Qt::FindDirectChildrenOnly))
        return kept;
    auto* layout = qobject_cast<QBoxLayout*>(holder->layout());
    Q_ASSERT(layout);
    return new KeptParts(holder, layout);
}

void KeptParts::begin()
{
    Q_ASSERT(!m_rendering);
    m_named.clear();
    m_rendering = true;
}

QWidget* KeptParts::take(const QString& key, const QString& shape)
{
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const Part& part = m_parts.at(i);
        if (part.key != key)
            continue;
        if (part.shape != shape || !part.widget)
            return nullptr; // deleted at end()
        // Copied out first, because `part` refers into the list that removeAt() changes.
        QWidget* widget = part.widget;
        m_parts.removeAt(i);
        return widget;
    }
    return nullptr;
}

void KeptParts::place(QWidget* widget, const QString& key, const QString& shape, int stretch, Qt::Alignment alignment)
{
    Q_ASSERT(m_rendering);
    m_named.append({key, shape, widget, stretch, alignment});
}

void KeptParts::end()
{
    Q_ASSERT(m_rendering);
    m_rendering = false;
    for (const Part& gone : std::as_const(m_parts))
        delete gone.widget.data();
    // The deletions above come first so that positions match. With A, B, C standing and A, C
    // named, C has already moved up to 1 and is left untouched.
    for (int i = 0; i < m_named.size(); ++i) {
        const Part& part = m_named.at(i);
        // A part kept in its place is left alone: touching the layout would lay the page out again.
        const int at = m_layout->indexOf(part.widget);
        if (at == i)
            continue;
        if (at >= 0)
            m_layout->removeWidget(part.widget);
        m_layout->insertWidget(i, part.widget, part.stretch, part.alignment);
    }
    m_parts = std::move(m_named);
    m_named.clear();
}

} // namespace tallimor
