/*
 * Holds the merged results of a search over every source. addRows queues rows, and a zero-interval
 * single-shot timer drains them in chunks through landChunk. landChunk merges each row whose
 * addressKey was seen before into the existing Entry and appends the rest in one insertion. Each
 * Entry keeps the shown row with keys worked out once (folded name, collator key, date key,
 * bytes), which data() and the filter model read. m_rowOfKey maps an address key to its row index,
 * and m_nameRanks caches name order for SortKeyRole; clear() drops all of it inside one model
 * reset.
 */
#include "ui/allsearchmodel.h"

#include <QElapsedTimer>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// What the 来源 column shows for a source: its title, else its name.
const QString &shownTitle(const AllSearchRow &row)
{
    // An empty title falls back to the source name, so every entry has some 来源 text.
    return row.title.isEmpty() ? row.source : row.title;
}

// A cell as the view shows it: a view lays out and elides the whole text
// of every visible cell on each repaint, which a name of 100,000
// characters cut from a page turns into seconds.
QString shownText(const QString &text)
{
    // A 600-character name shows its first 500 characters plus "…". When character 500 is the
    // first half of a surrogate pair, the cut moves to 499 so no half pair is shown.
    if (text.size() <= AllSearchModel::ShownChars)
        return text;
    qsizetype cut = AllSearchModel::ShownChars;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + u'…';
}

QString countText(qint64 count)
{
    // A negative count, meaning none, shows as an empty cell rather than a number.
    return count < 0 ? QString() : QString::number(count);
}

// The row's bytes as given, else read from its size; its date key from
// its isoDate, else from its date (not written back: allSearchRow() did
// that, and writing it costs a fifth of landing the row).
qint64 fillSortValues(AllSearchRow &row)
{
    // Negative bytes mean none were given, so the size text is read instead. The filled value
    // stays in the queued row, so merge and entryFor see it.
    if (row.bytes < 0)
        row.bytes = sizeInBytes(row.size);
    if (!row.isoDate.isEmpty()) {
        // An isoDate that reads to NoDateKey falls through to the date text.
        if (const qint64 key = readDate(row.isoDate, QDate()).key; key != NoDateKey)
            return key;
    }
    return readDate(row.date, QDate()).key;
}

} // namespace

AllSearchModel::AllSearchModel(QObject *parent, const QLocale &locale)
    : QAbstractTableModel(parent)
    , m_collator(locale)
{
    // "第2集" before "第10集".
    m_collator.setNumericMode(true);
    // Single-shot with interval 0: landChunk runs on the next turn of the event loop, and
    // landChunk restarts the timer while rows remain.
    m_landTimer.setSingleShot(true);
    m_landTimer.setInterval(0);
    connect(&m_landTimer, &QTimer::timeout, this, &AllSearchModel::landChunk);
}

int AllSearchModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int AllSearchModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AllSearchModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end and columns past Address get an empty value.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const Entry &entry = m_entries[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shownText(data(index, Qt::EditRole).toString());
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case Source:
            return entry.row.title;
        case Name:
            return entry.row.name;
        case Size:
            return entry.row.size;
        case Seeders:
            // Counts come back as text, empty when none, so an editor never shows -1.
            return countText(entry.row.seeders);
        case Leechers:
            return countText(entry.row.leechers);
        case Date:
            return entry.row.date;
        default:
            return entry.row.address;
        }
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Seeders || index.column() == Leechers))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role == SortKeyRole) {
        switch (index.column()) {
        case Source:
            return entry.row.title;
        case Name:
            // Names give their rank from nameRank, so sorting by this role follows the collator
            // order; equal names share a rank.
            return nameRank(index.row());
        case Size:
            return entry.row.bytes;
        case Seeders:
            return entry.row.seeders;
        case Leechers:
            return entry.row.leechers;
        case Date:
            // The date key from fillSortValues or a later merge; NoDateKey when no date was read.
            return entry.date;
        default:
            return entry.row.address;
        }
    }
    return {};
}

QVariant AllSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList headers = {u"来源"_s, u"名称"_s, u"大小"_s, u"做种"_s, u"下载"_s, u"日期"_s, u"地址"_s};
    // Vertical headers, other roles and out-of-range sections are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers.at(section);
}

void AllSearchModel::addRows(const QList<AllSearchRow> &rows)
{
    // An empty list starts no timer, so no chunk and no rowsLanded follow it.
    if (rows.isEmpty())
        return;
    m_pending.append(rows);
    // Several calls in one turn share one scheduled chunk, since the timer is started only when
    // idle.
    if (!m_landTimer.isActive())
        m_landTimer.start();
}

void AllSearchModel::clear()
{
    // Stopping the timer and dropping m_pending inside the reset keeps rows of the old search from
    // landing after it.
    beginResetModel();
    m_landTimer.stop();
    m_entries.clear();
    m_rowOfKey.clear();
    m_pending.clear();
    // m_pendingHead is the index of the next queued row to land; it is reset with the list.
    m_pendingHead = 0;
    m_nameRanks.clear();
    endResetModel();
}

int AllSearchModel::pendingRows() const
{
    return int(m_pending.size() - m_pendingHead);
}

void AllSearchModel::setChunkRows(int rows)
{
    // Zero or negative values become 1, so each chunk lands at least one row.
    m_chunkRows = qMax(1, rows);
}

int AllSearchModel::chunkRows() const
{
    return m_chunkRows;
}

const AllSearchRow &AllSearchModel::rowAt(int row) const
{
    // at() checks the index. The reference points into m_entries, whose elements may move when the
    // vector grows as rows land.
    return m_entries.at(size_t(row)).row;
}

QStringList AllSearchModel::sourcesAt(int row) const
{
    return m_entries.at(size_t(row)).sources;
}

qint64 AllSearchModel::sizeBytesAt(int row) const
{
    return m_entries.at(size_t(row)).row.bytes;
}

qint64 AllSearchModel::seedersAt(int row) const
{
    return m_entries.at(size_t(row)).row.seeders;
}

qint64 AllSearchModel::leechersAt(int row) const
{
    return m_entries.at(size_t(row)).row.leechers;
}

qint64 AllSearchModel::dateKeyAt(int row) const
{
    return m_entries.at(size_t(row)).date;
}

const QCollatorSortKey &AllSearchModel::nameKeyAt(int row) const
{
    return m_entries.at(size_t(row)).nameKey;
}

const QString &AllSearchModel::foldedNameAt(int row) const
{
    return m_entries.at(size_t(row)).foldedName;
}

void AllSearchModel::landChunk()
{
    // New rows are appended after the current ones, so first is the index the first added entry
    // will take.
    const int first = rowCount();
    const qsizetype end = qMin(m_pending.size(), m_pendingHead + m_chunkRows);
    std::vector<Entry> added;
    QList<int> changed; // rows listed before this chunk that took a source
    QElapsedTimer spent;
    spent.start();
    // The loop always takes the first queued row, even when the budget is already spent, so every
    // turn makes progress. After that it stops at end or once ChunkBudgetMs milliseconds have
    // passed.
    qsizetype i = m_pendingHead;
    // Rows with huge names cost more: a chunk also ends when its time is up.
    for (; i < end && (i == m_pendingHead || spent.elapsed() < ChunkBudgetMs); ++i) {
        AllSearchRow &row = m_pending[i];
        // Fills bytes in the queued row before it is merged or moved, and returns its date key.
        const qint64 date = fillSortValues(row);
        QString key = addressKey(row.address);
        // An empty key (no address) never merges: such a row is always added as its own entry and
        // never enters m_rowOfKey.
        if (!key.isEmpty()) {
            const auto found = m_rowOfKey.constFind(key);
            if (found != m_rowOfKey.cend()) {
                // at is a final row index. Below first, it names an entry already listed; from
                // first on, it names an entry added earlier in this chunk, found at added[at -
                // first].
                const int at = *found;
                // Merges into entries not yet inserted need no signal, because the insertion below
                // reports them whole. A listed row that changed is noted once for dataChanged.
                if (at >= first)
                    merge(added[size_t(at - first)], row, date);
                else if (merge(m_entries[size_t(at)], row, date) && !changed.contains(at))
                    changed.append(at);
                continue;
            }
            // Records the index the entry will have once added lands, so later duplicates in this
            // or a later chunk find it.
            m_rowOfKey.insert(key, first + int(added.size()));
        }
        added.push_back(entryFor(std::move(row), std::move(key), date));
    }
    // Rows before m_pendingHead are spent; once all are, the list is emptied.
    m_pendingHead = i;
    if (m_pendingHead == m_pending.size()) {
        m_pending.clear();
        m_pendingHead = 0;
    }
    // One insertion for the whole chunk. The name-rank cache is dropped because every row's rank
    // can shift when rows are added.
    if (!added.empty()) {
        beginInsertRows({}, first, first + int(added.size()) - 1);
        m_entries.insert(m_entries.end(), std::make_move_iterator(added.begin()),
                         std::make_move_iterator(added.end()));
        m_nameRanks.clear();
        endInsertRows();
    }
    for (int row : std::as_const(changed))
        Q_EMIT dataChanged(index(row, Source), index(row, Date));
    // Another turn lands the rest, leaving the event loop free to repaint and answer input between
    // chunks.
    if (pendingRows() > 0)
        m_landTimer.start();
    // Emitted after every chunk, including one that only merged rows.
    Q_EMIT rowsLanded();
}

AllSearchModel::Entry AllSearchModel::entryFor(AllSearchRow row, QString key, qint64 date) const
{
    // The folded name and collator key are built once here, so filtering and sorting never fold or
    // collate names again.
    QString folded = row.name.toCaseFolded();
    QCollatorSortKey nameKey = m_collator.sortKey(row.name);
    QStringList sources{row.source};
    QStringList titles{shownTitle(row)};
    // The entry's own title becomes the shown title, so a row without a title shows its source
    // name.
    row.title = titles.first();
    return Entry{.row = std::move(row),
                 .sources = std::move(sources),
                 .titles = std::move(titles),
                 .key = std::move(key),
                 .foldedName = std::move(folded),
                 .nameKey = std::move(nameKey),
                 .date = date};
}

bool AllSearchModel::merge(Entry &into, AllSearchRow &from, qint64 date)
{
    // A source is listed once, however many of its rows share the address. Adding it does not
    // count as a shown change.
    if (!into.sources.contains(from.source))
        into.sources.append(from.source);
    bool changed = false;
    const QString &title = shownTitle(from);
    if (!title.isEmpty() && !into.titles.contains(title)) {
        into.titles.append(title);
        // Titles "甲" then "乙" give "甲、乙"; another row titled "甲" adds nothing.
        into.row.title = into.titles.join(u"、"_s);
        changed = true;
    }
    // The first source keeps its name; a size or date it lacks comes from
    // the next that has one.
    if (into.row.bytes < 0 && from.bytes >= 0) {
        // The size text moves with its bytes, so the shown size and the sort value come from the
        // same source.
        into.row.size = std::move(from.size);
        into.row.bytes = from.bytes;
        changed = true;
    }
    if (into.date == NoDateKey && date != NoDateKey) {
        // Date text, isoDate and date key are taken together, for the same reason.
        into.row.date = std::move(from.date);
        into.row.isoDate = std::move(from.isoDate);
        into.date = date;
        changed = true;
    }
    // Sites count peers at different times: the most any one saw.
    for (auto count : {&AllSearchRow::seeders, &AllSearchRow::leechers}) {
        // None is -1, so any stated count replaces none. Seeders 12 then 30 keep 30, and 30 then
        // 12 also keep 30.
        if (from.*count > into.row.*count) {
            into.row.*count = from.*count;
            changed = true;
        }
    }
    return changed;
}

int AllSearchModel::nameRank(int row) const
{
    // The cache is rebuilt whenever its size differs from the row count; landChunk also clears it
    // on each insertion.
    if (m_nameRanks.size() != m_entries.size()) {
        std::vector<int> order(m_entries.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorts row indexes by name key. The sort is stable, so equal names keep row order.
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return m_entries[size_t(a)].nameKey.compare(m_entries[size_t(b)].nameKey) < 0;
        });
        m_nameRanks.assign(m_entries.size(), 0);
        for (size_t i = 1; i < order.size(); ++i) {
            const Entry &previous = m_entries[size_t(order[i - 1])];
            const bool same = m_entries[size_t(order[i])].nameKey.compare(previous.nameKey) == 0;
            // A row takes its position in that order, or the previous row's rank when the names
            // collate equal. Sorted keys a, b, b, c give ranks 0, 1, 1, 3.
            m_nameRanks[size_t(order[i])] = same ? m_nameRanks[size_t(order[i - 1])] : int(i);
        }
    }
    return m_nameRanks[size_t(row)];
}
