// The site language's cutting beside the format-1 engine it grew from, on
// the same pages in one run: the same definition through both paths, and a
// format-2 definition with five steps per field, over HTML and JSON.
#include "core/definitionloader.h"
#include "core/definitionrows.h"
#include "core/patternerrors.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Base is the same text as the base line in all three definitions below, so "{base}" in a
// definition and the base handed to extract() and cut() agree.
const QString Base = u"http://t.example/site"_s;

// `rows` table rows of about 2 KB each: a name after a varying link, a
// size, a date, seeders, and filler a site's markup would carry.
QString tablePage(int rows)
{
    // Built once and appended to every row: its 1800 characters bring each row close to the 2 KB
    // the comment above gives, without changing what the fields hold.
    const QString filler = u"<span class=\"ad\">"_s + QString(1800, u'x') + u"</span>"_s;
    // The header row starts "<tr><th>", so the format-1 row start "<tr><td" passes over it. The
    // stepped definition starts rows at a bare "<tr>" and carries skip = 1 for it.
    QString page = u"<html><body><table id=\"results\"><tr><th>名称</th></tr>\n"_s;
    for (int i = 0; i < rows; ++i) {
        // Rows differ in the link's query (x is seven times the index) and in the episode number.
        // Each name holds one hex and one decimal character reference, so entity decoding has work
        // on every row. For example, row 3 links "/site/t/3?x=21" and has size "1.3 GiB".
        page += u"<tr><td class=\"name\"><a href=\"/site/t/"_s + QString::number(i) + u"?x="_s
                + QString::number(i * 7) + u"\"> 地球 &#x4E2D;&#25991; 第"_s + QString::number(i) + u"集 </a></td>"_s
                + filler + u"<td class=\"size\">1."_s + QString::number(i % 10) + u" GiB</td><td class=\"date\">2025-11-"_s
                + QString::number(10 + i % 18) + u" 12:30</td><td class=\"se\">"_s + QString::number(i % 97)
                + u" seeders</td></tr>\n"_s;
    }
    // The closing "</table>" also ends the region that the stepped definition's rows are confined
    // to.
    return page + u"</table></body></html>"_s;
}

QString jsonPage(int rows)
{
    QString page = u"{\"results\":["_s;
    for (int i = 0; i < rows; ++i) {
        // A comma goes before every object except the first, so the array stays valid JSON for any
        // count, including zero.
        page += (i ? u","_s : QString()) + u"{\"name\":\"\\u5730\\u7403 "_s + QString::number(i)
                + u"\",\"size\":"_s + QString::number(1000000000LL + i) + u",\"info_hash\":\"ABCDEF"_s
                + QString::number(i) + u"\",\"added\":"_s + QString::number(1764547200 + i)
                + u",\"seeders\":"_s + QString::number(i % 97) + u",\"pad\":\""_s + QString(1800, u'y') + u"\"}"_s;
    }
    return page + u"]}"_s;
}

// A definition that fails to load becomes a default SiteDefinition. Each benchmark treats an empty
// name as that failure and skips with an error instead of timing it.
SiteDefinition load(const char *text)
{
    DefinitionLoader::Result loaded = DefinitionLoader::load(text, u"bench.toml"_s);
    return loaded.definition.value_or(SiteDefinition());
}

// Format-1 fields are start and end markers cut from each row. dz takes the href and gets "{base}"
// put in front of it, and mc decodes entities.
const char *const FormatOne = R"(format = 1
name = "one"
title = "one"
base = "http://t.example/site"
[search]
address = "{base}/s?q={keyword}"
[rows]
start = "<tr><td"
[fields]
mc = { start = '">', end = "</a>", entities = true }
dz = { start = '<a href="', end = '"', prefix = "{base}" }
dx = { start = '<td class="size">', end = "</td>" }
rq = { start = '<td class="date">', end = "</td>" }
seeders = { start = '<td class="se">', end = "</td>" }
)";

// Each field runs five steps in the listed order. Rows come only from inside the results table
// region, end at "</tr>", and seeders are taken by a regex capture.
const char *const Stepped = R"(format = 2
name = "two"
title = "two"
base = "http://t.example/site"
[search]
address = "{base}/s?q={keyword}"
[rows]
region = { start = '<table id="results">', end = "</table>" }
start = "<tr>"
end = "</tr>"
skip = 1
[fields]
mc = { start = '<td class="name">', end = "</td>", required = true, steps = [["after", '">'], "strip_tags", "entities", "trim", ["remove", "第"]] }
dz = { start = '<a href="', end = '"', steps = ["entities", "resolve", ["replace", "?x=", "?id="], "trim", ["default", "{base}/"]] }
dx = { start = '<td class="size">', end = "</td>", steps = ["trim", ["replace", "GiB", "GB"], "strip_tags", "size", "trim"] }
rq = { start = '<td class="date">', end = "</td>", steps = ["trim", "strip_tags", ["before", "x"], ["default", "2025-01-01"], "date"] }
seeders = { start = '<td class="se">', end = "</td>", steps = [["regex_capture", '(\d+)'], "trim", ["default", "0"], ["remove", " "], "strip_tags"] }
)";

// Rows come from the "results" array by path. fhdz has no path: its constant step builds a magnet
// link that names {_hash}, so it uses the value the _hash field produced after its lower step.
const char *const Json = R"(format = 2
name = "json"
title = "json"
base = "http://t.example/site"
[search]
address = "{base}/api?q={keyword}"
response = "json"
[rows]
path = "results"
[fields]
mc = { path = "name", required = true, steps = ["trim"] }
_hash = { path = "info_hash", steps = ["lower"] }
fhdz = { steps = [["constant", "magnet:?xt=urn:btih:{_hash}"]] }
dx = { path = "size", steps = ["size"] }
rq = { path = "added", steps = ["date"] }
seeders = { path = "seeders" }
)";

// "MB" is the page's QString length in millions of UTF-16 units, not bytes. N is the row count
// used for the oN complexity fit.
void reportPage(benchmark::State &state, const QString &page)
{
    state.counters["MB"] = double(page.size()) / 1e6;
    state.SetComplexityN(state.range(0));
}

// Today's engine: a format-1 definition through extract().
void BM_Language_FormatOne_Extract(benchmark::State &state)
{
    // The page and the definition are built before the timed loop, so only extraction is measured.
    const QString page = tablePage(int(state.range(0)));
    const SiteDefinition definition = load(FormatOne);
    if (definition.name.isEmpty()) {
        state.SkipWithError("the benchmark\'s definition does not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(DefinitionRows::extract(definition, page, Base));
    reportPage(state, page);
}
BENCHMARK(BM_Language_FormatOne_Extract)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The same definition through the site language's cut().
void BM_Language_FormatOne_Cut(benchmark::State &state)
{
    const QString page = tablePage(int(state.range(0)));
    const SiteDefinition definition = load(FormatOne);
    if (definition.name.isEmpty()) {
        state.SkipWithError("the benchmark\'s definition does not load");
        return;
    }
    // Every cut call here gets the base, the page's own address (the base plus the search path),
    // an empty third value, a null fourth, and 32767.
    for (auto _ : state)
        benchmark::DoNotOptimize(DefinitionRows::cut(definition, page, {Base, Base + u"/s"_s, {}, nullptr}, 32767));
    reportPage(state, page);
}
BENCHMARK(BM_Language_FormatOne_Cut)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// Five steps per field, a region, row ends and a regex capture.
void BM_Language_FiveSteps(benchmark::State &state)
{
    const QString page = tablePage(int(state.range(0)));
    const SiteDefinition definition = load(Stepped);
    if (definition.name.isEmpty()) {
        state.SkipWithError("the benchmark\'s definition does not load");
        return;
    }
    // Only this benchmark installs a PatternErrors. It is cleared and made current before each
    // cut, and released once after the loop.
    PatternErrors errors;
    for (auto _ : state) {
        errors.clear();
        errors.makeCurrent();
        benchmark::DoNotOptimize(DefinitionRows::cut(definition, page, {Base, Base + u"/s"_s, {}, nullptr}, 32767));
    }
    errors.release();
    reportPage(state, page);
}
BENCHMARK(BM_Language_FiveSteps)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The page address ends in "/api" to match the JSON definition's search address; otherwise this
// benchmark has the same shape as the HTML ones.
void BM_Language_Json(benchmark::State &state)
{
    const QString page = jsonPage(int(state.range(0)));
    const SiteDefinition definition = load(Json);
    if (definition.name.isEmpty()) {
        state.SkipWithError("the benchmark\'s definition does not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(DefinitionRows::cut(definition, page, {Base, Base + u"/api"_s, {}, nullptr}, 32767));
    reportPage(state, page);
}
// Like the other language benchmarks, it runs at 100 and 1000 rows so the oN fit has two sizes to
// compare.
BENCHMARK(BM_Language_Json)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace
