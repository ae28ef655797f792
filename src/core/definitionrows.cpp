/*
 * Cuts a fetched page, HTML or JSON, into numbered rows of key and text cells as a SiteDefinition
 * describes. count and extract form a lighter path: they split by markers, clean and prefix
 * values, and do nothing more. cut is the full path. It checks error texts first, then the page
 * information, then not-found texts, then the region, and then cuts rows either per row marker or
 * per field marker; its verdict tells rows, no results, a changed layout, a site error or bad JSON
 * apart. FieldCutter is shared by cut and cutDetail and turns one raw value into a cell:
 * clean-ups, then prefix, then steps, then the link filter and reporting. Steps can read cells
 * that are already in the list. cutDetail merges a detail page into a listed row while its helper
 * cells still exist, and finish then drops those helpers and derives bytes and iso_date.
 */
#include "core/definitionrows.h"

#include "core/allsearchrow.h"
#include "core/cutreport.h"
#include "core/fieldsteps.h"
#include "core/jsonpath.h"
#include "core/markerscan.h"
#include "core/markersearch.h"
#include "core/searchlimits.h"
#include "core/texttools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString readEntities(QString text)
{
    // Every entity handled below starts with '&', so text without one is returned untouched and no
    // replace pass runs.
    if (!text.contains(u'&'))
        return text;
    text.replace(u"&lt;"_s, u"<"_s);
    text.replace(u"&gt;"_s, u">"_s);
    text.replace(u"&quot;"_s, u"\""_s);
    text.replace(u"&#39;"_s, u"'"_s);
    text.replace(u"&amp;"_s, u"&"_s); // last, so that "&amp;lt;" stays "&lt;"
    return text;
}

} // namespace

// Each remove entry drops all of its occurrences, in list order, before entities are decoded. A
// removal therefore has to match the page's raw, still-encoded text: "<b>" does not remove
// "&lt;b&gt;".
QString DefinitionRows::cleaned(const SiteDefinition::Field &field, QString value)
{
    for (const QString &what : field.remove)
        value.remove(what);
    if (field.entities)
        value = readEntities(std::move(value));
    return value;
}

// An empty prefix leaves the value alone. An empty value stays empty unless the field sets
// prefixWhenFound and its start marker was found, so a bare prefix is only a value for such
// fields. With prefix "P", "12" gives "P12".
QString DefinitionRows::prefixed(const SiteDefinition::Field &field, QString value, const QString &prefix, bool found)
{
    if (prefix.isEmpty() || (value.isEmpty() && !(field.prefixWhenFound && found)))
        return value;
    return prefix + value;
}

// Counts the page's row markers. The count marker comes first when one is set; otherwise the row
// start marker is used for row splits or when there are no fields, and the first field's start
// marker is used for field splits.
qsizetype DefinitionRows::count(const SiteDefinition &definition, QStringView body)
{
    if (!definition.countMarker.isEmpty())
        return countFrom(body, definition.countMarker);
    const QString &marker = definition.split == SiteDefinition::Split::Rows || definition.fields.isEmpty()
                                ? definition.rowStart
                                : definition.fields.constFirst().start;
    // An empty marker counts as no rows. The loop below would never move past it, because at +
    // marker.size() adds nothing.
    if (marker.isEmpty())
        return 0;
    qsizetype n = 0;
    // Matches do not overlap, since each search resumes after the previous match ends: "aa" in
    // "aaaa" counts 2.
    for (qsizetype at = markerIndex(body, marker); at >= 0; at = markerIndex(body, marker, at + marker.size()))
        ++n;
    return n;
}

QList<ListRow> DefinitionRows::extract(const SiteDefinition &definition, const QString &body, const QString &base)
{
    // The readers' counters are 16-bit: a page of bare markers is no million rows.
    return extract(definition, body, base, SearchLimits::listedRows(count(definition, body)));
}

// Rows 1..count of the page, using only clean-ups and prefixes. Steps, row ends, skip and limit
// are not applied on this path.
QList<ListRow> DefinitionRows::extract(const SiteDefinition &definition, const QString &body, const QString &base,
                                       qsizetype count)
{
    QList<ListRow> rows;
    // One not-found text anywhere on the page means no rows, before any field is read.
    for (const QString &text : definition.notFound) {
        if (markerIndex(body, text) >= 0)
            return rows;
    }
    const qsizetype fieldCount = definition.fields.size();
    if (fieldCount == 0)
        return rows;
    // Each prefix has {base} filled once, and is indexed in parallel with definition.fields.
    std::vector<QString> prefixes;
    prefixes.reserve(size_t(fieldCount));
    for (const SiteDefinition::Field &field : definition.fields) {
        QString prefix = field.prefix;
        prefix.replace(u"{base}"_s, base);
        prefixes.push_back(prefix);
    }

    // Rows are numbered by their place among kept rows, so a dropped row leaves no gap in the
    // numbering. The cells are moved into the row.
    auto addRow = [&](QList<ListRow::Cell> &cells, bool anyCut) {
        if (anyCut)
            rows.append(ListRow{QString::number(rows.size() + 1), std::move(cells)});
    };

    if (definition.split == SiteDefinition::Split::Rows) {
        // Pieces from 1 onward follow each row marker; the piece before the first marker is never
        // a row, so at most size() - 1 rows exist.
        const MarkerPieces pieces(body, definition.rowStart);
        count = qMin(count, pieces.size() - 1);
        // count can be negative when the page has no pieces at all, so reserve is given at least
        // zero.
        rows.reserve(qMax<qsizetype>(count, 0));
        for (qsizetype n = 1; n <= count; ++n) {
            const QStringView row = pieces.piece(n);
            QList<ListRow::Cell> cells;
            cells.reserve(fieldCount);
            bool anyCut = false;
            for (qsizetype f = 0; f < fieldCount; ++f) {
                const SiteDefinition::Field &field = definition.fields.at(f);
                QString value;
                // A field's start is looked for anywhere in its row piece, and its end only after
                // that start. A start without an end leaves the value empty while found stays
                // true.
                const qsizetype start = markerIndex(row, field.start);
                const bool found = start >= 0;
                if (found) {
                    const qsizetype from = start + field.start.size();
                    const qsizetype end = markerIndex(row, field.end, from);
                    if (end >= 0)
                        value = cleaned(field, row.mid(from, end - from).toString());
                }
                // The cleaned value is tested before the prefix is added, so a prefix alone never
                // keeps a row.
                anyCut = anyCut || !value.isEmpty();
                cells.append({field.key, prefixed(field, std::move(value), prefixes[size_t(f)], found)});
            }
            addRow(cells, anyCut);
        }
        return rows;
    }

    // Each field splits the whole page at its own marker: row i takes the
    // i-th piece of every field, so a row missing a field shifts that column.
    std::vector<MarkerPieces> pieces;
    pieces.reserve(size_t(fieldCount));
    // Each field splits the whole page at its own start marker, once, and these pieces are reused
    // for every row.
    for (const SiteDefinition::Field &field : definition.fields)
        pieces.emplace_back(body, field.start);
    rows.reserve(qMax<qsizetype>(count, 0));
    // count is not capped by the pieces here; has(n) below stands in for a field with fewer
    // markers than the page's count.
    for (qsizetype n = 1; n <= count; ++n) {
        QList<ListRow::Cell> cells;
        cells.reserve(fieldCount);
        bool anyCut = false;
        for (qsizetype f = 0; f < fieldCount; ++f) {
            const SiteDefinition::Field &field = definition.fields.at(f);
            const MarkerPieces &split = pieces[size_t(f)];
            const bool found = split.has(n);
            // A missing piece gives an empty value with found false; otherwise the piece is cut at
            // the field's end marker and then cleaned.
            QString value = found ? cleaned(field, cutBefore(split.piece(n), field.end)) : QString();
            anyCut = anyCut || !value.isEmpty();
            cells.append({field.key, prefixed(field, std::move(value), prefixes[size_t(f)], found)});
        }
        addRow(cells, anyCut);
    }
    return rows;
}

namespace {

// Pages smaller than this that hold no row are taken for empty result
// pages; a larger one has changed its layout.
constexpr qsizetype LayoutChangedChars = 512;

// Builds a report rule name: table "fields", key "title" and part "start" give
// "fields.title.start".
QString ruleOf(const QString &table, const SiteDefinition::Field &field, QStringView part)
{
    return table + u'.' + field.key + u'.' + part;
}

// Replaces the text of the first cell with this key, or appends a new cell. Each key therefore
// appears once, and order is kept when a value is replaced.
void setCell(QList<ListRow::Cell> &cells, const QString &key, QString text)
{
    for (ListRow::Cell &cell : cells) {
        if (cell.key == key) {
            cell.text = std::move(text);
            return;
        }
    }
    cells.append({key, std::move(text)});
}

// An absent key and an empty cell both read as empty text.
QString cellOf(const QList<ListRow::Cell> &cells, QStringView key)
{
    for (const ListRow::Cell &cell : cells) {
        if (cell.key == key)
            return cell.text;
    }
    return {};
}

// Links the program or the user would open: http(s), magnet, ed2k and
// thunder; anything else a page put there is dropped.
bool isAddressKey(QStringView key)
{
    // The match is exact and case-sensitive. Cells with other keys are never filtered by scheme.
    return key == u"dz" || key == u"xzdz" || key == u"fhdz" || key == u"cl" || key == u"zzdz";
}

bool isOpenableLink(QStringView value)
{
    for (QStringView scheme : {u"http://", u"https://", u"magnet:", u"ed2k://", u"thunder://"}) {
        if (value.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// One field's value from its cut text: the clean-ups, the prefix, the steps.
class FieldCutter
{
public:
    // Holds references only, so the definition and the context must outlive the cutter. table
    // names the field list in reports, as "fields" or "detail.fields".
    FieldCutter(const SiteDefinition &definition, const CutContext &context, QString table)
        : m_definition(definition)
        , m_context(context)
        , m_table(std::move(table))
    {
    }

    // Appends the field's cell; false when a required field came out empty.
    bool add(const SiteDefinition::Field &field, const QString &prefix, QString value, bool found,
             QList<ListRow::Cell> &cells) const
    {
        // Clean-ups and prefix come before the steps, so the steps work on the prefixed value.
        value = DefinitionRows::prefixed(field, DefinitionRows::cleaned(field, std::move(value)), prefix, found);
        qint64 bytes = -1;
        DateReading date;
        if (!field.steps.isEmpty()) {
            StepContext steps;
            steps.base = m_context.base;
            steps.pageAddress = m_context.pageAddress;
            steps.now = m_context.now;
            steps.rule = m_table + u'.' + field.key;
            // The lambda reads the cells list as it is now, so a step sees fields placed earlier
            // in this row, and in a detail cut also the listing's cells. It does not see fields
            // placed later.
            steps.field = [&cells](const QString &key) { return cellOf(cells, key); };
            const StepResult result = runSteps(field.steps, std::move(value), steps);
            value = result.value;
            bytes = result.bytes;
            date = result.date;
            if (m_context.report) {
                // Both step indices are reported; a negative or out-of-range index means no such
                // step. The index is 0-based but shown 1-based, so failedStep 2 is reported as
                // "steps[3] (name)".
                for (int failed : {result.failedStep, result.unmatchedStep}) {
                    if (failed < 0 || failed >= field.steps.size())
                        continue;
                    const FieldStep &step = field.steps.at(failed);
                    const QString part = u"steps["_s + QString::number(failed + 1) + u"] ("_s + step.name + u')';
                    m_context.report->step(ruleOf(m_table, field, part),
                                           step.line, step.column);
                }
            }
        }
        // The scheme check runs after the steps, so a link a step built is filtered as well. A
        // cleared link counts as empty for required.
        if (isAddressKey(field.key) && !value.isEmpty() && !isOpenableLink(value))
            value.clear();
        if (m_context.report)
            m_context.report->field(m_table + u'.' + field.key, field.place.line, field.place.column, !value.isEmpty());
        const bool empty = value.isEmpty();
        // setCell rather than append: in a detail cut the cells start as the listing's, and this
        // replaces its value.
        setCell(cells, field.key, std::move(value));
        // The exact size and date the steps read, after the field they came from.
        if (bytes >= 0)
            setCell(cells, u"bytes"_s, QString::number(bytes));
        if (date.key != NoDateKey)
            setCell(cells, u"iso_date"_s, isoDate(date));
        // An empty field that is not required still gets a cell and keeps the row whole.
        return !(field.required && empty);
    }

    void marker(const SiteDefinition::Field &field, QStringView part, const SiteDefinition::Place &place,
                bool found) const
    {
        if (m_context.report)
            m_context.report->marker(ruleOf(m_table, field, part), place.line, place.column, found);
    }

private:
    const SiteDefinition &m_definition;
    const CutContext &m_context;
    QString m_table;
};

// The same {base} fill as in extract, computed once per cut for the given field list.
std::vector<QString> prefixesOf(const QList<SiteDefinition::Field> &fields, const QString &base)
{
    std::vector<QString> prefixes;
    prefixes.reserve(size_t(fields.size()));
    for (const SiteDefinition::Field &field : fields) {
        QString prefix = field.prefix;
        prefix.replace(u"{base}"_s, base);
        prefixes.push_back(prefix);
    }
    return prefixes;
}

// A row's cells from one piece of HTML: each field after its first start
// marker, up to the next end marker.
bool cutHtmlFields(const QList<SiteDefinition::Field> &fields, const std::vector<QString> &prefixes, QStringView text,
                   const FieldCutter &cutter, QList<ListRow::Cell> &cells)
{
    // whole is false once any required field comes out empty.
    bool whole = true;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        const SiteDefinition::Field &field = fields.at(f);
        QString value;
        bool found = false;
        // Fields that are not cut from the page get an empty value with found false. They still
        // pass through add, where the prefix and steps may give them a value.
        if (field.isCut()) {
            const qsizetype start = markerIndex(text, field.start);
            found = start >= 0;
            cutter.marker(field, u"start", field.startPlace, found);
            if (found) {
                const qsizetype from = start + field.start.size();
                // The end marker is searched only after the start marker's end, so it belongs to
                // that start.
                const qsizetype end = markerIndex(text, field.end, from);
                cutter.marker(field, u"end", field.endPlace, end >= 0);
                if (end >= 0)
                    value = text.mid(from, end - from).toString();
            }
        }
        // add is called before the && so every field is cut even once the row is already
        // incomplete.
        whole = cutter.add(field, prefixes[size_t(f)], std::move(value), found, cells) && whole;
    }
    return whole;
}

bool cutJsonFields(const QList<SiteDefinition::Field> &fields, const std::vector<QString> &prefixes,
                   const QJsonValue &row, const FieldCutter &cutter, QList<ListRow::Cell> &cells)
{
    bool whole = true;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        const SiteDefinition::Field &field = fields.at(f);
        QString value;
        bool found = false;
        if (field.isCut()) {
            // A path the row lacks gives undefined, which counts as not found.
            const QJsonValue at = JsonPath::at(row, field.path);
            found = !at.isUndefined();
            cutter.marker(field, u"path", field.startPlace, found);
            value = JsonPath::text(at);
        }
        whole = cutter.add(field, prefixes[size_t(f)], std::move(value), found, cells) && whole;
    }
    return whole;
}

// Helper cells (leading '_') and the derived bytes and iso_date do not count: a row holding only
// these is not listed.
bool anyShown(const QList<ListRow::Cell> &cells)
{
    return std::any_of(cells.cbegin(), cells.cend(), [](const ListRow::Cell &cell) {
        return !cell.text.isEmpty() && !cell.key.startsWith(u'_') && cell.key != u"bytes"_s && cell.key != u"iso_date"_s;
    });
}

// The first error text the page holds, as its verdict.
bool siteError(const SiteDefinition &definition, QStringView body, const QJsonValue *json, PageCut &cut)
{
    // Error markers are tried in definition order and the first that matches decides. Path markers
    // need a JSON page, and text markers need their text on the page.
    for (const SiteDefinition::ErrorMarker &error : definition.errors) {
        QString said;
        if (!error.path.isEmpty()) {
            if (!json)
                continue;
            said = JsonPath::text(JsonPath::at(*json, error.path));
            // A path value that is empty, "false" or "0" is taken to report no error.
            if (said.isEmpty() || said == u"false"_s || said == u"0"_s)
                continue;
        } else if (markerIndex(body, error.text) < 0) {
            continue;
        }
        cut.verdict = PageCut::Verdict::SiteError;
        // The definition's own message wins. Otherwise the message is the page's value, its first
        // 200 characters, or the marker text, passed through cleanCell.
        cut.message = !error.message.isEmpty() ? error.message : cleanCell(said.isEmpty() ? error.text : said.left(200));
        // A page's words may be nothing but hidden characters: still say why.
        if (cut.message.trimmed().isEmpty())
            cut.message = u"站点返回了错误"_s;
        return true;
    }
    return false;
}

// True when any not-found text appears anywhere in the body.
bool notFound(const SiteDefinition &definition, QStringView body)
{
    return std::any_of(definition.notFound.cbegin(), definition.notFound.cend(),
                       [&](const QString &text) { return markerIndex(body, text) >= 0; });
}

// JSON answers read the marker's path. HTML answers take the text between start and end, and an
// end that is missing gives nothing.
QString statedOrNext(const SiteDefinition::Span &marker, QStringView body, const QJsonValue *json)
{
    if (json)
        return JsonPath::text(JsonPath::at(*json, marker.path));
    const qsizetype start = markerIndex(body, marker.start);
    if (start < 0)
        return {};
    const qsizetype from = start + marker.start.size();
    const qsizetype end = markerIndex(body, marker.end, from);
    return end < 0 ? QString() : body.mid(from, end - from).toString();
}

void pagesOf(const SiteDefinition &definition, QStringView body, const QJsonValue *json, const CutContext &context,
             PageCut &cut)
{
    const SiteDefinition::Pages &pages = definition.pages;
    // Only stated counts and next links are read from the page; a fixed count comes from the
    // definition alone.
    if (pages.kind != SiteDefinition::Pages::Kind::Stated && pages.kind != SiteDefinition::Pages::Kind::Next)
        return;
    const QString text = statedOrNext(pages.marker, body, json).trimmed();
    const bool stated = pages.kind == SiteDefinition::Pages::Kind::Stated;
    if (context.report)
        context.report->marker(stated ? u"pages.stated"_s : u"pages.next"_s, pages.marker.place.line,
                               pages.marker.place.column, !text.isEmpty());
    if (stated) {
        bool isNumber = false;
        const qint64 count = text.toLongLong(&isNumber);
        // "12" gives 12, capped at SearchLimits::MaxPages. Text that is not a number, "0", or a
        // negative number gives -1.
        cut.statedPages = isNumber && count > 0 ? int(qMin<qint64>(count, SearchLimits::MaxPages)) : -1;
    } else {
        // The next link is read as HTML text, so entities such as &amp; are decoded before it is
        // used as an address.
        cut.next = readEntities(text);
    }
}

} // namespace

PageCut DefinitionRows::cut(const SiteDefinition &definition, const QString &body, const CutContext &context,
                            qsizetype maxRows)
{
    PageCut cut;
    const bool json = definition.response == SiteDefinition::Response::Json;
    const std::vector<QString> prefixes = prefixesOf(definition.fields, context.base);
    const FieldCutter cutter(definition, context, u"fields"_s);
    // found counts every whole, shown row, including those past maxRows or the definition's limit,
    // so the caller can tell how many were left out. A negative limit sets no limit.
    auto listRow = [&](QList<ListRow::Cell> &cells, bool whole) {
        if (!whole || !anyShown(cells))
            return;
        ++cut.found;
        if (cut.rows.size() >= maxRows
            || (definition.limit >= 0 && cut.rows.size() >= definition.limit))
            return;
        cut.rows.append(ListRow{QString::number(cut.rows.size() + 1), std::move(cells)});
    };

    if (json) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) {
            cut.verdict = PageCut::Verdict::NotJson;
            return cut;
        }
        // The top value is the array or the object the document holds, and paths are read from it.
        const QJsonValue top = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        // Order matters: an error text ends the cut first; pages are read before a not-found page
        // returns, so that page still says how many pages exist.
        if (siteError(definition, body, &top, cut))
            return cut;
        pagesOf(definition, body, &top, context, cut);
        if (notFound(definition, body))
            return cut;
        const QJsonValue rows = JsonPath::at(top, definition.rowsPath);
        if (context.report)
            context.report->marker(u"rows.path"_s, definition.rowStartPlace.line, definition.rowStartPlace.column,
                                   rows.isArray());
        // A missing or non-array rows path is always taken for a changed layout, whatever the
        // page's size.
        if (!rows.isArray()) {
            cut.verdict = PageCut::Verdict::LayoutChanged;
            return cut;
        }
        const QJsonArray array = rows.toArray();
        // skip drops the first entries. The loop reads every entry, so found also counts rows past
        // the cap.
        for (qsizetype n = definition.skip; n < array.size(); ++n) {
            const QJsonValue row = array.at(n);
            QList<ListRow::Cell> cells;
            cells.reserve(definition.fields.size() + 2);
            const bool whole = cutJsonFields(definition.fields, prefixes, row, cutter, cells);
            listRow(cells, whole);
        }
        cut.verdict = cut.rows.isEmpty() ? PageCut::Verdict::NoResults : PageCut::Verdict::Rows;
        return cut;
    }

    if (siteError(definition, body, nullptr, cut))
        return cut;
    pagesOf(definition, body, nullptr, context, cut);
    if (notFound(definition, body))
        return cut;
    // A trimmed body of 600 characters without rows gives LayoutChanged; one of 100 gives
    // NoResults.
    auto changedOrEmpty = [&]() {
        cut.verdict = body.trimmed().size() >= LayoutChangedChars ? PageCut::Verdict::LayoutChanged
                                                                  : PageCut::Verdict::NoResults;
        return cut;
    };

    // The rows' region: the text after its start marker up to its end (or the page's).
    QString region;
    // within points at the whole body, or at region once a region is cut; region lives in this
    // scope for as long as within is used.
    const QString *within = &body;
    if (definition.region.isSet()) {
        const qsizetype start = markerIndex(body, definition.region.start);
        if (context.report)
            context.report->marker(u"rows.region.start"_s, definition.region.place.line, definition.region.place.column,
                                   start >= 0);
        if (start < 0)
            return changedOrEmpty();
        const qsizetype from = start + definition.region.start.size();
        // An empty region end, or one that is not found, lets the region run to the end of the
        // page.
        const qsizetype end = definition.region.end.isEmpty() ? -1 : markerIndex(body, definition.region.end, from);
        if (context.report && !definition.region.end.isEmpty())
            context.report->marker(u"rows.region.end"_s, definition.region.place.line, definition.region.place.column,
                                   end >= 0);
        region = end < 0 ? body.mid(from) : body.mid(from, end - from);
        within = &region;
    }

    if (definition.split == SiteDefinition::Split::Rows) {
        const MarkerPieces pieces(*within, definition.rowStart);
        if (context.report)
            context.report->marker(u"rows.start"_s, definition.rowStartPlace.line, definition.rowStartPlace.column,
                                   pieces.size() > 1);
        if (pieces.size() <= 1)
            return changedOrEmpty();
        const MarkerSearch rowEnd(definition.rowEnd);
        // skip counts row pieces: with skip 2, the first row read is piece 3.
        for (qsizetype n = 1 + definition.skip; n < pieces.size(); ++n) {
            QStringView row = pieces.piece(n);
            if (!definition.rowEnd.isEmpty()) {
                // A row is cut at its row end when that is found; otherwise it runs to the next
                // row marker.
                const qsizetype end = rowEnd.indexIn(row);
                if (end >= 0)
                    row = row.first(end);
            }
            QList<ListRow::Cell> cells;
            cells.reserve(definition.fields.size() + 2);
            const bool whole = cutHtmlFields(definition.fields, prefixes, row, cutter, cells);
            listRow(cells, whole);
            // Reading stops once maxRows rows are listed, so later rows add nothing to found here.
            if (cut.rows.size() >= maxRows)
                break;
        }
        cut.verdict = cut.rows.isEmpty() ? PageCut::Verdict::NoResults : PageCut::Verdict::Rows;
        return cut;
    }

    // Split at each field's own marker: row i takes the i-th piece of each.
    const qsizetype count = qMin(DefinitionRows::count(definition, *within), maxRows + definition.skip);
    if (count == 0)
        return changedOrEmpty();
    // Fields that are not cut have no pieces; they get empty values with found false and are not
    // reported as markers.
    std::vector<std::optional<MarkerPieces>> pieces(size_t(definition.fields.size()));
    for (qsizetype f = 0; f < definition.fields.size(); ++f) {
        if (definition.fields.at(f).isCut())
            pieces[size_t(f)].emplace(*within, definition.fields.at(f).start);
    }
    for (qsizetype n = 1 + definition.skip; n <= count; ++n) {
        QList<ListRow::Cell> cells;
        cells.reserve(definition.fields.size() + 2);
        bool whole = true;
        for (qsizetype f = 0; f < definition.fields.size(); ++f) {
            const SiteDefinition::Field &field = definition.fields.at(f);
            const std::optional<MarkerPieces> &split = pieces[size_t(f)];
            const bool found = split && split->has(n);
            if (split)
                cutter.marker(field, u"start", field.startPlace, found);
            // add runs before the && so that every field is cut even when the row is already
            // incomplete.
            whole = cutter.add(field, prefixes[size_t(f)], found ? cutBefore(split->piece(n), field.end) : QString(),
                               found, cells)
                    && whole;
        }
        listRow(cells, whole);
    }
    cut.verdict = cut.rows.isEmpty() ? PageCut::Verdict::NoResults : PageCut::Verdict::Rows;
    return cut;
}

// The detail fields are cut into a copy of the row's cells, so their steps can read the listing's
// values. A detail answer that is not valid JSON leaves the row untouched.
void DefinitionRows::cutDetail(const SiteDefinition &definition, const QString &body, const CutContext &context,
                               ListRow &row)
{
    const SiteDefinition::Detail &detail = definition.detail;
    const std::vector<QString> prefixes = prefixesOf(detail.fields, context.base);
    const FieldCutter cutter(definition, context, u"detail.fields"_s);
    QList<ListRow::Cell> cells = row.cells; // the templates see the row's fields
    if (detail.response == SiteDefinition::Response::Json) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            return;
        const QJsonValue top = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        cutJsonFields(detail.fields, prefixes, top, cutter, cells);
    } else {
        cutHtmlFields(detail.fields, prefixes, body, cutter, cells);
    }
    // What the detail page could not give keeps the listing's value.
    for (ListRow::Cell &cell : cells) {
        // Only non-empty values are written back, so a field the detail page left empty never
        // erases the listing's value.
        if (!cell.text.isEmpty())
            setCell(row.cells, cell.key, std::move(cell.text));
    }
}

// Helper cells are dropped first. bytes and iso_date are then derived from the dx and rq cells,
// but only where no step has already set them and where the text can be read.
void DefinitionRows::finish(const SiteDefinition &definition, ListRow &row)
{
    Q_UNUSED(definition);
    row.cells.removeIf([](const ListRow::Cell &cell) { return cell.key.startsWith(u'_'); });
    if (cellOf(row.cells, u"bytes").isEmpty()) {
        const qint64 bytes = sizeInBytes(cellOf(row.cells, u"dx"));
        // sizeInBytes gives a negative number for text it cannot read, and then no bytes cell is
        // added.
        if (bytes >= 0)
            setCell(row.cells, u"bytes"_s, QString::number(bytes));
    }
    if (cellOf(row.cells, u"iso_date").isEmpty()) {
        const QString iso = isoDate(readDate(cellOf(row.cells, u"rq")));
        if (!iso.isEmpty())
            setCell(row.cells, u"iso_date"_s, iso);
    }
}
