#pragma once

#include <QList>
#include <QString>

// What the cutting of one search met, for `definitions try`: how many rows
// each field filled, which markers never matched, which steps failed or
// found nothing. Each entry names the rule as the file does
// ("fields.mc.start", "fields.dx.steps[2] (size)") and its line.
class CutReport
{
public:
    struct Entry
    {
        QString rule;
        int line = 0;
        int column = 0;
        qsizetype hits = 0;   // rows (or pages) it matched or filled
        qsizetype misses = 0; // rows (or pages) it was tried on and did not
    };

    // A field of the listing or of the detail page, in file order.
    void field(const QString &rule, int line, int column, bool filled);
    // A marker tried once: found or not.
    void marker(const QString &rule, int line, int column, bool found);
    // A step that failed (could not read its value) or found nothing.
    void step(const QString &rule, int line, int column);

    const QList<Entry> &fields() const;
    // Markers that were tried and never matched.
    QList<Entry> unmatchedMarkers() const;
    const QList<Entry> &steps() const;

    void merge(const CutReport &other);

private:
    static Entry &entry(QList<Entry> &list, const QString &rule, int line, int column);

    QList<Entry> m_fields;
    QList<Entry> m_markers;
    QList<Entry> m_steps;
};
