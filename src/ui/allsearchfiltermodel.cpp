/*
 * Filters and sorts AllSearchModel rows for the view. setFilterText splits the typed text into
 * case-folded words, and a row passes only when its folded name holds every word. lessThan
 * compares the source model's own per-column keys rather than display text. When the source is an
 * AllSearchModel, both read its precomputed keys through m_rows. With any other model, the filter
 * falls back to the Name column's text and sorting to the base class.
 */
#include "ui/allsearchfiltermodel.h"

#include "ui/allsearchmodel.h"

AllSearchFilterModel::AllSearchFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // The base lessThan, used when the source is not an AllSearchModel, compares this role's
    // values, so sizes and counts still order as numbers there.
    setSortRole(AllSearchModel::SortKeyRole);
}

void AllSearchFilterModel::setSourceModel(QAbstractItemModel *model)
{
    // Null when the model is not an AllSearchModel. It is set before the base call, because that
    // call may already run filterAcceptsRow and lessThan over the new rows.
    m_rows = qobject_cast<AllSearchModel *>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void AllSearchFilterModel::setFilterText(const QString &text)
{
    m_text = text;
    // QChar::isSpace takes the ideographic space a Chinese keyboard types.
    m_words.clear();
    const QString folded = text.toCaseFolded();
    qsizetype start = -1;
    // Runs one past the end and treats the end as a space, so the last word is flushed. For "ab
    // c", start is set at 0 and then at 4, giving "ab" and "c". Runs of spaces never give an empty
    // word.
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool space = i == folded.size() || folded.at(i).isSpace();
        if (space && start >= 0) {
            m_words.append(folded.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    // Re-runs filterAcceptsRow over every source row with the new words.
    invalidateFilter();
}

QString AllSearchFilterModel::filterText() const
{
    return m_text;
}

bool AllSearchFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // An empty or all-space text leaves no words, so every row passes.
    if (m_words.isEmpty())
        return true;
    QString folded;
    if (m_rows) {
        folded = m_rows->foldedNameAt(sourceRow);
    } else {
        const QModelIndex name = sourceModel()->index(sourceRow, AllSearchModel::Name, sourceParent);
        folded = name.data().toString().toCaseFolded();
    }
    // Words match anywhere and in any order: "地球 1080" accepts a name holding both, whatever lies
    // between them.
    for (const QString &word : m_words) {
        if (!folded.contains(word))
            return false;
    }
    return true;
}

bool AllSearchFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_rows)
        return QSortFilterProxyModel::lessThan(left, right);
    // The proxy hands over source indexes, so row() indexes the model's per-row keys directly.
    const int a = left.row();
    const int b = right.row();
    // Rows without the value go last: in a descending sort the proxy asks
    // lessThan(right, left), so "missing is less" puts them last there.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    auto missingLast = [descending](bool aMissing, bool bMissing) { return descending ? aMissing : bMissing; };
    switch (left.column()) {
    case AllSearchModel::Name:
        // Compares the collator keys built once per row when it landed, instead of collating both
        // names again on every comparison.
        return m_rows->nameKeyAt(a).compare(m_rows->nameKeyAt(b)) < 0;
    case AllSearchModel::Size:
    case AllSearchModel::Seeders:
    case AllSearchModel::Leechers: {
        const auto value = [this, column = left.column()](int row) {
            return column == AllSearchModel::Size      ? m_rows->sizeBytesAt(row)
                   : column == AllSearchModel::Seeders ? m_rows->seedersAt(row)
                                                       : m_rows->leechersAt(row);
        };
        const qint64 x = value(a);
        const qint64 y = value(b);
        // A negative value means none. When exactly one side lacks it, missingLast decides:
        // ascending with x = -1 and y = 5 returns bMissing, false, so the missing row is not less
        // and stays after.
        if ((x < 0) != (y < 0))
            return missingLast(x < 0, y < 0);
        return x < y;
    }
    case AllSearchModel::Date: {
        const qint64 x = m_rows->dateKeyAt(a);
        const qint64 y = m_rows->dateKeyAt(b);
        if ((x == NoDateKey) != (y == NoDateKey))
            return missingLast(x == NoDateKey, y == NoDateKey);
        return x < y;
    }
    case AllSearchModel::Source:
        return m_rows->rowAt(a).title < m_rows->rowAt(b).title;
    default:
        // The Address column, and any column not named above, compares the address text.
        return m_rows->rowAt(a).address < m_rows->rowAt(b).address;
    }
}
