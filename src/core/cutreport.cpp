/*
 * Tallies hits and misses per rule in three lists: fields, markers and steps. entry adds a
 * zero-count entry the first time a rule is seen, so each list keeps first-seen order. merge folds
 * another report in through the same look-up.
 */
#include "core/cutreport.h"

// Rules are matched by text only: the line and column of the first call are kept, and later ones
// are ignored. The returned reference is valid only until the next append.
CutReport::Entry &CutReport::entry(QList<Entry> &list, const QString &rule, int line, int column)
{
    // A few dozen rules at most: a linear look-up is cheapest.
    for (Entry &known : list) {
        if (known.rule == rule)
            return known;
    }
    list.append({rule, line, column, 0, 0});
    return list.last();
}

void CutReport::field(const QString &rule, int line, int column, bool filled)
{
    Entry &at = entry(m_fields, rule, line, column);
    ++(filled ? at.hits : at.misses);
}

void CutReport::marker(const QString &rule, int line, int column, bool found)
{
    Entry &at = entry(m_markers, rule, line, column);
    ++(found ? at.hits : at.misses);
}

void CutReport::step(const QString &rule, int line, int column)
{
    // Steps count only failures, so their hits stay 0.
    ++entry(m_steps, rule, line, column).misses;
}

const QList<CutReport::Entry> &CutReport::fields() const
{
    return m_fields;
}

// marker() always adds a count, so each entry returned was tried at least once.
QList<CutReport::Entry> CutReport::unmatchedMarkers() const
{
    QList<Entry> unmatched;
    for (const Entry &marker : m_markers) {
        if (marker.hits == 0)
            unmatched.append(marker);
    }
    return unmatched;
}

const QList<CutReport::Entry> &CutReport::steps() const
{
    return m_steps;
}

// Entries new to this report are appended in the other report's order, and counts are summed.
void CutReport::merge(const CutReport &other)
{
    for (const Entry &e : other.m_fields) {
        Entry &at = entry(m_fields, e.rule, e.line, e.column);
        at.hits += e.hits;
        at.misses += e.misses;
    }
    for (const Entry &e : other.m_markers) {
        Entry &at = entry(m_markers, e.rule, e.line, e.column);
        at.hits += e.hits;
        at.misses += e.misses;
    }
    for (const Entry &e : other.m_steps)
        entry(m_steps, e.rule, e.line, e.column).misses += e.misses;
}
