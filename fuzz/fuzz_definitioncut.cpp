#include "fuzzinput.h"

#include "core/bodydecoder.h"
#include "core/cutreport.h"
#include "core/definitionloader.h"
#include "core/definitionrows.h"
#include "core/jsonpath.h"
#include "core/searchlimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A JSON answer: the rows' array, fields and the error and page count all
// by key paths, nested keys and array indexes among them; a detail answer
// in JSON too.
constexpr char JsonDefinition[] = R"(format = 2
name = "fuzzjson"
title = "JSON"
base = "http://fuzz.example"

[search]
address = "{base}/api?q={keyword}&page={page}"
response = "json"

[pages]
stated = { path = "meta.pages.0" }

[rows]
path = "data.items"
skip = 1
limit = 4
not_found = ['"none"']
error = [{ path = "error.message" }, { path = "blocked", message = "站点限制了访问" }]

[fields]
mc = { path = "name", required = true, steps = ["trim"] }
_hash = { path = "hash.0", steps = ["lower"] }
fhdz = { steps = [["constant", "magnet:?xt=urn:btih:{_hash}"]] }
dx = { path = "files.0.size", steps = ["size"] }
rq = { path = "added", steps = ["date"] }
seeders = { path = "peers.seeders" }
leechers = { path = "peers.list.1.n" }
dz = { path = "link", steps = ["resolve"] }
_all = { path = "files" }

[detail]
address = "{base}/item/{_hash}"
response = "json"

[detail.fields]
fhdz = { path = "item.magnet" }
mc = { path = "item.title.0", steps = ["json_unescape", "trim"] }
dx = { path = "item.bytes", steps = ["size"] }
)";

// A results table inside a region, rows ending at their own end marker, a
// header row skipped, a limit, error texts, helper fields and fields made
// by constant and resolve steps. PAGES is one of the two markers below.
constexpr char TableDefinition[] = R"(format = 2
name = "fuzztable"
title = "表格"
base = "http://fuzz.example"

[search]
address = "{base}/search?q={keyword}&p={page}"

[pages]
PAGES

[rows]
region = { start = '<table id="results">', end = "</table>" }
start = "<tr"
end = "</tr>"
skip = 1
limit = 5
not_found = ["没有找到"]
error = [{ text = "访问过于频繁", message = "站点限制了访问" }, "Too many requests"]

[fields]
_id = { start = 'href="/t/', end = '"' }
mc = { start = '<a href="', end = "</a>", required = true, steps = [["after", ">"], "strip_tags", "entities", "trim"] }
dz = { steps = [["constant", "{base}/t/{_id}"]] }
xzdz = { start = '<a class="dl" href="', end = '"', steps = ["entities", "resolve"] }
dx = { start = '<td class="s">', end = "</td>", steps = ["size"] }
seeders = { start = '<td class="se">', end = "</td>", steps = [["regex_capture", '(\d+)']] }
rq = { start = '<td class="d">', end = "</td>", steps = ["date"] }
_tail = { start = "<td>", end = "</td>", steps = [["piece", "|", -1], "trim"] }
cl = { steps = [["constant", "{_tail}"], ["default", "none"], ["prepend", "http://fuzz.example/c/"]] }
)";

constexpr char NextPages[] = R"(next = { start = '<a class="next" href="', end = '"' })";
constexpr char StatedPages[] = R"(stated = { start = "共 ", end = " 页" })";

// Rows split at each field's own marker within a region, the count the
// page states, and a detail page per row.
constexpr char DetailDefinition[] = R"(format = 2
name = "fuzzdetail"
title = "详情"
base = "http://fuzz.example"

[search]
address = "{base}/list?q={keyword}&p={page}"

[pages]
stated = { start = "共 ", end = " 页" }

[rows]
split = "page"
region = { start = '<ol class="hits">', end = "</ol>" }
not_found = ["没有更多结果"]
error = ["访问过于频繁"]

[fields]
_id = { start = "/item/", end = '"', required = true }
mc = { start = '<a class="t" href="', end = "</a>", steps = [["after", '">'], "entities", "trim"] }
dz = { start = '<a class="t" href="', end = '"', steps = ["resolve"] }
rq = { start = "<em>", end = "</em>", steps = ["date"] }

[detail]
address = "{base}/item/{_id}"

[detail.fields]
fhdz = { start = '<a class="magnet" href="', end = '"', steps = ["entities"] }
dx = { start = "文件大小：", end = "</p>", steps = ["size"] }
mc = { start = "<h1>", end = "</h1>", steps = ["strip_tags", "entities", "trim", ["prepend", "{_id} "]] }
)";

SiteDefinition loaded(const QByteArray &text)
{
    const DefinitionLoader::Result result = DefinitionLoader::load(text, u"fuzz.toml"_s);
    if (!result.definition) {
        for (const DefinitionProblem &problem : result.problems)
            fprintf(stderr, "%d:%d: %s\n", problem.line, problem.column, qPrintable(problem.what));
    }
    FUZZ_REQUIRE(result.definition.has_value());
    return *result.definition;
}

const QList<SiteDefinition> &definitions()
{
    static const QList<SiteDefinition> all = [] {
        const QByteArray table(TableDefinition);
        return QList<SiteDefinition>{
            loaded(JsonDefinition),
            loaded(QByteArray(table).replace("PAGES", NextPages)),
            loaded(QByteArray(table).replace("PAGES", StatedPages)),
            loaded(DetailDefinition),
        };
    }();
    return all;
}

bool isAddressKey(QStringView key)
{
    return key == u"dz" || key == u"xzdz" || key == u"fhdz" || key == u"cl" || key == u"zzdz";
}

bool isOpenable(QStringView value)
{
    for (QStringView scheme : {u"http://", u"https://", u"magnet:", u"ed2k://", u"thunder://"}) {
        if (value.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A row as it is listed: one cell per key, no helper field, links the
// program can open, byte counts as digits, ISO dates, and no cell longer
// than the page allows: a number's digits ("1e18" reads 19 of them) and a
// link's %XX may outgrow what they were cut from, a template adds its own
// words, nothing more.
void checkFinished(const ListRow &row, qsizetype pageChars)
{
    static const QRegularExpression iso(u"^\\d{4}-\\d\\d-\\d\\d(T\\d\\d:\\d\\d(:\\d\\d)?)?$"_s);
    const qsizetype most = 8 * pageChars + 1024;
    QStringList keys;
    for (const ListRow::Cell &cell : row.cells) {
        FUZZ_REQUIRE(!cell.key.isEmpty() && !cell.key.startsWith(u'_'));
        FUZZ_REQUIRE(!keys.contains(cell.key));
        keys.append(cell.key);
        FUZZ_REQUIRE(cell.text.size() <= most);
        if (isAddressKey(cell.key))
            FUZZ_REQUIRE(cell.text.isEmpty() || isOpenable(cell.text));
        if (cell.key == u"bytes"_s) {
            bool isNumber = false;
            FUZZ_REQUIRE(cell.text.toLongLong(&isNumber) >= 0 && isNumber);
        }
        if (cell.key == u"iso_date"_s)
            FUZZ_REQUIRE(iso.match(cell.text).hasMatch());
    }
}

void checkReport(const CutReport &report)
{
    for (const QList<CutReport::Entry> &entries : {report.fields(), report.unmatchedMarkers(), report.steps()}) {
        for (const CutReport::Entry &entry : entries) {
            FUZZ_REQUIRE(!entry.rule.isEmpty() && entry.line >= 1 && entry.column >= 1);
            FUZZ_REQUIRE(entry.hits >= 0 && entry.misses >= 0 && entry.hits + entry.misses >= 1);
        }
    }
}

void cutWith(const SiteDefinition &definition, const QString &page, qsizetype maxRows)
{
    CutReport report;
    CutContext context;
    context.base = u"http://fuzz.example"_s;
    context.pageAddress = u"http://fuzz.example/list/page.html?q=1"_s;
    context.now = QDateTime(QDate(2026, 3, 10), QTime(12, 30), Qt::UTC);
    context.report = &report;
    PageCut cut = DefinitionRows::cut(definition, page, context, maxRows);

    FUZZ_REQUIRE(cut.rows.size() <= maxRows);
    FUZZ_REQUIRE(definition.limit < 0 || cut.rows.size() <= definition.limit);
    FUZZ_REQUIRE(cut.found >= cut.rows.size());
    FUZZ_REQUIRE((cut.verdict == PageCut::Verdict::Rows) == !cut.rows.isEmpty());
    FUZZ_REQUIRE(cut.verdict != PageCut::Verdict::SiteError || !cut.message.isEmpty());
    FUZZ_REQUIRE(cut.statedPages == -1 || (cut.statedPages >= 1 && cut.statedPages <= SearchLimits::MaxPages));
    if (definition.pages.kind != SiteDefinition::Pages::Kind::Stated)
        FUZZ_REQUIRE(cut.statedPages == -1);
    if (definition.pages.kind != SiteDefinition::Pages::Kind::Next)
        FUZZ_REQUIRE(cut.next.isEmpty());
    FUZZ_REQUIRE(cut.next.size() <= page.size());

    for (qsizetype i = 0; i < cut.rows.size(); ++i) {
        ListRow &row = cut.rows[i];
        FUZZ_REQUIRE(row.text == QString::number(i + 1));
        if (i == 0 && definition.detail.isSet()) {
            // The page is its own detail page: every cell the listing gave stays.
            QStringList before;
            for (const ListRow::Cell &cell : row.cells)
                before.append(cell.key);
            DefinitionRows::cutDetail(definition, page, context, row);
            FUZZ_REQUIRE(row.text == u"1"_s);
            for (const QString &key : before)
                FUZZ_REQUIRE(std::any_of(row.cells.cbegin(), row.cells.cend(),
                                         [&](const ListRow::Cell &cell) { return cell.key == key; }));
        }
        DefinitionRows::finish(definition, row);
        FUZZ_REQUIRE(row.text == QString::number(i + 1));
        checkFinished(row, page.size());
    }
    checkReport(report);
}

// A key path taken apart: the value at "a.b.c" is the value at "b.c" of the
// value at "a"; its text is what the value says.
void checkPath(const QString &page, const QString &path)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(page.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    const QJsonValue top = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    FUZZ_REQUIRE(JsonPath::at(top, u"") == top);
    const QJsonValue at = JsonPath::at(top, path);
    if (JsonPath::problem(path).isEmpty() && path.contains(u'.')) {
        const qsizetype dot = path.indexOf(u'.');
        const QJsonValue head = JsonPath::at(top, QStringView(path).first(dot));
        FUZZ_REQUIRE(JsonPath::at(head, QStringView(path).sliced(dot + 1)) == at);
    }
    const QString text = JsonPath::text(at);
    switch (at.type()) {
    case QJsonValue::String:
        FUZZ_REQUIRE(text == at.toString());
        break;
    case QJsonValue::Double:
        if (std::isfinite(at.toDouble())) {
            bool isNumber = false;
            FUZZ_REQUIRE(text.toDouble(&isNumber) == at.toDouble() && isNumber);
            FUZZ_REQUIRE(!text.contains(u'e') || at.toDouble() != std::floor(at.toDouble())
                         || std::fabs(at.toDouble()) >= 9.0e15);
        }
        break;
    case QJsonValue::Bool:
        FUZZ_REQUIRE(text == (at.toBool() ? u"true"_s : u"false"_s));
        break;
    case QJsonValue::Array:
    case QJsonValue::Object: {
        const QJsonDocument back = QJsonDocument::fromJson(text.toUtf8(), &error);
        FUZZ_REQUIRE(error.error == QJsonParseError::NoError);
        FUZZ_REQUIRE((back.isArray() ? QJsonValue(back.array()) : QJsonValue(back.object())) == at);
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        FUZZ_REQUIRE(text.isEmpty());
        break;
    }
}

} // namespace

// The first line is a key path, the rest a page cut by each definition
// above (at most 1..8 rows, after the line's length): the promises of the
// cut, the detail cut and the finished rows hold for any page.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = bytes.indexOf('\n');
    const QString path = newline < 0 ? QString() : QString::fromUtf8(bytes.first(qMin<qsizetype>(newline, 256)));
    const QString page = decodeBody(newline < 0 ? bytes : bytes.sliced(newline + 1), {});
    const qsizetype maxRows = 1 + (newline < 0 ? 0 : newline % 8);
    for (const SiteDefinition &definition : definitions())
        cutWith(definition, page, maxRows);
    checkPath(page, path);
    return 0;
}
