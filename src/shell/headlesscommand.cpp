/*
 * Runs the commands that need no window: searching one source or all of them, trying one
 * definition file, checking every configured site, and checking definition files.
 * HeadlessCommand::run picks one coroutine by the command, awaits its exit status and ends the Qt
 * event loop with it. Rows go to standard output as TSV or JSON built through cells, while
 * failures, cut lists, refusals and pattern errors go to standard error as tab-separated lines
 * whose fields are escaped. Status 0 is success, 1 a failure or an empty or flawed result, and 2
 * an unknown source.
 */
#include "shell/headlesscommand.h"

#include "core/allsearch.h"
#include "core/allsearchrow.h"
#include "core/cutreport.h"
#include "core/definedsource.h"
#include "core/definitionsearch.h"
#include "core/definitioncatalog.h"
#include "core/definitionloader.h"
#include "core/sitedefinition.h"
#include "core/searchlimits.h"
#include "core/siteconfig.h"
#include "core/sourcefetch.h"
#include "core/texttools.h"
#include "shell/allsearchsources.h"
#include "shell/commandline.h"
#include "shell/escapedtext.h"
#include "shell/sitecheck.h"
#include "shell/sourcetable.h"
#include "ui/allsearchmodel.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QMultiHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Writes the UTF-8 bytes as they are, adding no newline and not flushing; callers flush stdout
// where its order against stderr matters.
void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}


QString asTsv(const QList<ListRow> &rows, const QStringList &fields)
{
    // The first line is the field names themselves, then one line per row with its cells in the
    // same order.
    QString out = fields.join(u'\t') + u'\n';
    for (const ListRow &row : rows)
        out += HeadlessCommand::cells(row, fields).join(u'\t') + u'\n';
    return out;
}

QString asJson(const QList<ListRow> &rows, const QStringList &fields)
{
    // One object per row, keyed by field name, every value a JSON string; a field name given twice
    // leaves only the later column, since inserting a key again replaces it.
    QJsonArray array;
    for (const ListRow &row : rows) {
        const QStringList values = HeadlessCommand::cells(row, fields);
        QJsonObject object;
        for (qsizetype i = 0; i < fields.size(); ++i)
            object.insert(fields.at(i), values.at(i));
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// search all's rows as asJson prints them, the sort values among `fields`
// as JSON numbers ("iso_date" a string), each left out where unknown.
QString allSearchJson(const QList<ListRow> &rows, const QStringList &fields)
{
    // These become JSON numbers; iso_date is a sort value too but stays a string.
    static const QStringList numbers = {u"bytes"_s, u"seeders"_s, u"leechers"_s};
    QJsonArray array;
    for (const ListRow &row : rows) {
        const QStringList values = HeadlessCommand::cells(row, fields);
        QJsonObject object;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString &field = fields.at(i);
            const bool sortValue = numbers.contains(field) || field == u"iso_date"_s;
            // Ordinary fields are always present, even when empty; sort values are left out when
            // empty. Example: bytes "" is omitted, bytes "1048576" becomes the number 1048576.
            if (!sortValue)
                object.insert(field, values.at(i));
            else if (!values.at(i).isEmpty())
                object.insert(field, numbers.contains(field) ? QJsonValue(values.at(i).toLongLong()) : values.at(i));
        }
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QString failureLine(const QString &name, const FetchOutcome &failure)
{
    // Four escaped columns: the name given, the address fetched, the outcome's code and its
    // description.
    return escapedText(name) + u'\t' + escapedText(failure.address) + u'\t' + escapedText(failure.code()) + u'\t'
           + escapedText(failure.describe()) + u'\n';
}

// A list cut at the row cap, in the failure line's shape: name, the last
// page asked for, "list-cut", what was left out.
QString cutLine(const QString &name, const QList<FetchOutcome> &outcomes, qsizetype found)
{
    // With no outcomes recorded the address column is "-".
    const QString address = outcomes.isEmpty() ? u"-"_s : outcomes.constLast().address;
    return escapedText(name) + u'\t' + escapedText(address) + u"\tlist-cut\t"_s + SearchLimits::cutNote(found)
           + u'\n';
}

// One line per definition regex that failed in a search: the source, the
// rule, its code and the words.
void writePatternErrors(const QString &name, const PatternErrors &errors)
{
    // codes() and messages() are read at the same index, so each code pairs with the message in
    // its position.
    for (qsizetype i = 0; i < errors.codes().size(); ++i) {
        // A code is the rule and its outcome, tab-separated.
        const QString rule = errors.codes().at(i).section(u'\t', 0, 0);
        const QString code = errors.codes().at(i).section(u'\t', 1);
        write(stderr, escapedText(name) + u'\t' + escapedText(rule) + u'\t' + escapedText(code) + u'\t'
                          + escapedText(errors.messages().at(i)) + u'\n');
    }
}

// Every keyword source at once; rows with the same address merged, in the
// order they arrived, each naming its sources.
QCoro::Task<int> searchAll(const CommandLine &line, const SiteConfig &sites, PageFetcher &fetcher)
{
    // answer.index points into this list, so it must be the same list, in the same order, that
    // start() is given below.
    const QList<HeadlessSource> sources = allSearchSources(sites.definitions());
    AllSearch search(fetcher, sites);
    // The window's list merges them, so both print the same rows.
    AllSearchModel merged;
    int answered = 0;
    // The handler captures locals by reference; it lives on the connection to search, which ends
    // with this coroutine, so it never outlives them.
    QObject::connect(&search, &AllSearch::answered, &search, [&](const AllSearchAnswer &answer) {
        const HeadlessSource &source = sources.at(answer.index);
        for (const QString &error : answer.patternErrors) {
            // Each part is escaped on its own and then rejoined, so the tabs between rule, code
            // and words stay separators.
            QStringList parts = error.split(u'\t'); // rule, code, words
            for (QString &part : parts)
                part = escapedText(part);
            write(stderr, escapedText(source.name) + u'\t' + parts.join(u'\t') + u'\n');
        }
        // A refused source is reported and dropped: no rows are merged and it does not count as
        // answered.
        if (!answer.refusal.isEmpty()) {
            write(stderr, escapedText(source.name) + u"\trefused\t"_s + escapedText(answer.refusal) + u'\n');
            return;
        }
        // A failure is only reported when it left no rows; a source that got rows despite a failed
        // page is merged as usual.
        if (answer.rows.isEmpty() && answer.failure) {
            write(stderr, failureLine(source.name, *answer.failure));
            return;
        }
        if (answer.cutFrom > 0)
            write(stderr, cutLine(source.name, answer.outcomes, answer.cutFrom));
        // Answered: one of its pages came. A source that fetched nothing
        // (no netdisk filter set) answered nothing.
        if (answer.answeredFetch)
            ++answered;
        QList<AllSearchRow> rows;
        rows.reserve(answer.rows.size());
        for (const ListRow &listed : answer.rows)
            rows.append(allSearchRow(source.name, source.title, listed));
        merged.addRows(rows);
    });
    // isRunning guards the case where every source settled inside start(): finished would already
    // have been emitted and awaiting it would never return.
    search.start(sources, line.keyword);
    if (search.isRunning())
        co_await qCoro(&search, &AllSearch::finished);
    // Rows handed to addRows may land later, so output waits until the model has none pending.
    while (merged.pendingRows() > 0)
        co_await qCoro(&merged, &AllSearchModel::rowsLanded);
    QList<ListRow> printed;
    printed.reserve(merged.rowCount());
    for (int i = 0; i < merged.rowCount(); ++i) {
        const AllSearchRow &row = merged.rowAt(i);
        // A negative count means unknown and prints as empty, which allSearchJson then leaves out.
        const auto count = [](qint64 value) { return value < 0 ? QString() : QString::number(value); };
        // The first column is the comma-joined names of every source that gave this address, and
        // cells put item text in column 0, so "source" leads the field list below.
        printed.append({merged.sourcesAt(i).join(u','),
                        {{u"name"_s, row.name},
                         {u"size"_s, row.size},
                         {u"date"_s, row.date},
                         {u"address"_s, row.address},
                         {u"bytes"_s, count(row.bytes)},
                         {u"iso_date"_s, row.isoDate},
                         {u"seeders"_s, count(row.seeders)},
                         {u"leechers"_s, count(row.leechers)}}});
    }
    const QStringList fields = {u"source"_s, u"name"_s,  u"size"_s,     u"date"_s,    u"address"_s,
                                u"bytes"_s,  u"iso_date"_s, u"seeders"_s, u"leechers"_s};
    write(stdout, line.format == u"json"_s ? allSearchJson(printed, fields) : asTsv(printed, fields));
    // Success needs at least one source to have had a page answered, even if no row came; none
    // gives 1.
    co_return answered > 0 ? 0 : 1;
}

QCoro::Task<int> search(const CommandLine &line, const SiteConfig &sites, PageFetcher &fetcher)
{
    // The all source is checked before --list, so with source all the list is never printed.
    if (line.source == u"all"_s)
        co_return co_await searchAll(line, sites, fetcher);
    if (line.listSources) {
        // One line per source: name, site key, title and keyword help, each escaped.
        for (const HeadlessSource &source : headlessSources(sites.definitions()))
            write(stdout, escapedText(source.name) + u'\t' + escapedText(source.siteKey) + u'\t'
                              + escapedText(source.title) + u'\t' + escapedText(source.keywordHelp) + u'\n');
        co_return 0;
    }
    const std::optional<HeadlessSource> source = findHeadlessSource(line.source, sites.definitions());
    // usageError gives the unknown-source message here, since the search command, not listing and
    // not all, reaches findHeadlessSource again.
    if (!source) {
        write(stderr, escapedText(HeadlessCommand::usageError(line, sites.definitions())) + u'\n');
        co_return 2;
    }
    SourceFetch fetch(fetcher, sites);
    // Named, not a temporary: g++ 12 destroys temporaries of a co_await
    // expression twice.
    const SourceQuery query{line.keyword, line.page};
    const QList<ListRow> rows = co_await source->run(fetch, query);
    const QStringList fields = headlessFields(*source);
    write(stdout, line.format == u"json"_s ? asJson(rows, fields) : asTsv(rows, fields));
    // The cut note follows the printed rows and does not change the status.
    if (fetch.cutFrom() > 0)
        write(stderr, cutLine(source->name, fetch.outcomes(), fetch.cutFrom()));
    const std::optional<FetchOutcome> failure = fetch.firstFailure();
    // Empty rows with a failed page give 1; the line names the site key rather than the source
    // name.
    if (rows.isEmpty() && failure) {
        write(stderr, failureLine(source->siteKey, *failure));
        co_return 1;
    }
    // A field the definition could not cut: the rows are not what the site said.
    writePatternErrors(source->name, fetch.patternErrors());
    // Pattern errors make the status 1 even when rows were printed.
    co_return fetch.patternErrors().isEmpty() ? 0 : 1;
}

// One search with one definition file alone: its rows, then what each
// field, marker and step met, so that a user sees which one failed.
QCoro::Task<int> tryDefinition(const CommandLine &line, const SiteConfig &sites, PageFetcher &fetcher)
{
    // Only the first file is tried; value(0) yields an empty name rather than failing when the
    // list is empty.
    const QString file = line.definitionFiles.value(0);
    const DefinitionLoader::Result loaded = DefinitionLoader::loadFile(file);
    for (const DefinitionProblem &problem : loaded.problems)
        write(stderr, escapedText(problem.text()) + u'\n');
    // Load problems are printed first, so a file that did not load still says why before the
    // status 1.
    if (!loaded.definition)
        co_return 1;
    const SiteDefinition &definition = *loaded.definition;
    // Without a search address or fields there is nothing to fetch or cut, so the run stops with
    // 1.
    if (definition.searchAddress.isEmpty() || definition.fields.isEmpty()) {
        write(stderr, escapedText(file) + u": definitions try runs a file with [search], [rows] and [fields]\n"_s);
        co_return 1;
    }
    const HeadlessSource source = definedSource(definition);
    SourceFetch fetch(fetcher, sites);
    CutReport report;
    const SourceQuery query{line.keyword, line.page};
    // The report gathers, per field, marker and step, how many rows it hit and missed, with its
    // place in the file.
    const QList<ListRow> rows = co_await DefinitionSearch::run(definition, fetch, query, &report);
    const QStringList fields = headlessFields(source);
    write(stdout, line.format == u"json"_s ? asJson(rows, fields) : asTsv(rows, fields));
    // Flushed so the rows appear before the diagnostics that follow when both streams share a
    // terminal.
    std::fflush(stdout);

    // Prefix in file:line:column: form, so each diagnostic points at the rule in the definition
    // file.
    auto at = [&](const CutReport::Entry &entry) -> QString {
        return escapedText(file) + u':' + QString::number(entry.line) + u':' + QString::number(entry.column) + u": "_s;
    };
    // Starting from whether rows came means an empty result is always status 1, whatever else
    // passes.
    bool sound = !rows.isEmpty();
    // Every failed page is printed, not just the first, and any one of them fails the run.
    for (const FetchOutcome &outcome : fetch.outcomes()) {
        if (outcome.failed()) {
            write(stderr, failureLine(source.siteKey, outcome));
            sound = false;
        }
    }
    // Printed only when detail pages were fetched; this count does not affect the status.
    if (fetch.detailPages() > 0)
        write(stderr, escapedText(file) + u": "_s + QString::number(fetch.detailPages()) + u" detail pages, "_s
                          + QString::number(fetch.detailFailures()) + u" failed\n"_s);
    // Field fill rates are information only: "filled 7 of 10 rows" does not fail the run.
    for (const CutReport::Entry &entry : report.fields())
        write(stderr, at(entry) + u"field "_s + escapedText(entry.rule) + u" filled "_s + QString::number(entry.hits)
                          + u" of "_s + QString::number(entry.hits + entry.misses) + u" rows\n"_s);
    // A marker that never matched in any try fails the run.
    for (const CutReport::Entry &entry : report.unmatchedMarkers()) {
        write(stderr, at(entry) + u"marker "_s + escapedText(entry.rule) + u" never matched (tried "_s
                          + QString::number(entry.misses) + u" times)\n"_s);
        sound = false;
    }
    // Each step listed here failed or found nothing in some rows, and each one fails the run.
    for (const CutReport::Entry &entry : report.steps()) {
        write(stderr, at(entry) + u"step "_s + escapedText(entry.rule) + u" failed or found nothing in "_s
                          + QString::number(entry.misses) + u" rows\n"_s);
        sound = false;
    }
    writePatternErrors(source.name, fetch.patternErrors());
    co_return sound && fetch.patternErrors().isEmpty() ? 0 : 1;
}

QCoro::Task<int> checkSites(const SiteConfig &sites, PageFetcher &fetcher)
{
    // All at once, printed in the configuration's order; every source of a
    // site that more than one searches.
    std::vector<QCoro::Task<SiteCheck>> checks;
    // Keys in configuration order; a key whose site value is empty is skipped.
    for (const QString &key : sites.checkedKeys()) {
        if (sites.site(key).isEmpty())
            continue;
        // One check per source of the site, so a site searched by several sources is checked once
        // for each.
        for (const QString &source : SiteCheck::sourcesOf(sites, key))
            checks.push_back(SiteCheck::run(fetcher, sites, key, source));
    }
    if (checks.empty()) {
        write(stderr, u"no site is configured\n"_s);
        co_return 1;
    }
    bool allPassed = true;
    // Tasks are awaited in the order they were made, so lines keep configuration order; each line
    // is flushed at once so progress shows as checks finish.
    for (QCoro::Task<SiteCheck> &task : checks) {
        const SiteCheck check = co_await std::move(task);
        allPassed = allPassed && check.passed();
        write(stdout, check.line() + u'\n');
        std::fflush(stdout);
    }
    // One failed check makes the whole run 1.
    co_return allPassed ? 0 : 1;
}

} // namespace

namespace HeadlessCommand {

// Only a search naming a source can be refused; listing and every other command return empty.
QString usageError(const CommandLine &line, const DefinitionCatalog &definitions)
{
    if (line.command != Command::Search || line.listSources)
        return {};
    if (line.source == u"all"_s)
        return line.page == u"1"_s ? QString() : u"search all reads page 1 of every source; --page does not apply"_s;
    const std::optional<HeadlessSource> source = findHeadlessSource(line.source, definitions);
    if (!source)
        return u"unknown source: "_s + line.source + u" (juyuanxia search --list)"_s;
    // A source without a refusal function accepts any keyword; a refusal comes back prefixed with
    // the source's name.
    const QString refused = source->refusal ? source->refusal(line.keyword) : QString();
    return refused.isEmpty() ? QString() : u"search "_s + source->name + u": "_s + refused;
}

int checkDefinitions(const QStringList &files)
{
    bool sound = true;
    for (const QString &file : files) {
        // Each file is checked on its own; a bad one does not stop the rest.
        const DefinitionLoader::Result result = DefinitionLoader::loadFile(file);
        QList<DefinitionProblem> problems = result.problems;
        // A file that replaces a built-in must carry what that reader reads.
        if (result.definition) {
            // A fresh copy of the built-ins for each file, so one file's definition never affects
            // the next file's check.
            DefinitionCatalog catalog = DefinitionCatalog::builtIns();
            if (!catalog.add(*result.definition))
                problems += catalog.problems();
        }
        for (const DefinitionProblem &problem : std::as_const(problems))
            write(stderr, escapedText(problem.text()) + u'\n');
        // "ok" names the definition loaded, and appears only for a file with no problems at all.
        if (problems.isEmpty())
            write(stdout, escapedText(file) + u": ok ("_s + result.definition->name + u")\n"_s);
        sound = sound && problems.isEmpty();
    }
    std::fflush(stdout);
    // One file with problems makes the status 1.
    return sound ? 0 : 1;
}

QCoro::Task<> run(const CommandLine &line, const SiteConfig &sites, PageFetcher &fetcher)
{
    int status = 0;
    // Any command other than the two named here goes to search.
    if (line.command == Command::CheckSites)
        status = co_await checkSites(sites, fetcher);
    else if (line.command == Command::TryDefinition)
        status = co_await tryDefinition(line, sites, fetcher);
    else
        status = co_await search(line, sites, fetcher);
    // Flushed before exit so buffered rows are not lost when the event loop ends.
    std::fflush(stdout);
    QCoreApplication::exit(status);
}

} // namespace HeadlessCommand

// Cells in field order; column 0 is the row's item text. One pass over
// the row's cells (the last of a key wins), so a definition with tens of
// thousands of fields costs as many steps, not their square.
QStringList HeadlessCommand::cells(const ListRow &row, const QStringList &fields)
{
    // A multi-hash because the same field name may appear at several columns; each of them
    // receives the cell.
    QMultiHash<QString, qsizetype> columnsOf;
    columnsOf.reserve(fields.size());
    // Starts at 1 so a cell keyed like the first field never overwrites the item text in column 0.
    for (qsizetype i = 1; i < fields.size(); ++i)
        columnsOf.insert(fields.at(i), i);
    QStringList values(fields.size());
    // Guards an empty field list, which would have no column 0 to fill.
    if (!values.isEmpty())
        values[0] = row.text;
    // Later cells overwrite earlier ones with the same key. Example: fields {source, name, size}
    // and cells name=a, name=b give {text, "b", ""}; a field with no cell stays empty.
    for (const ListRow::Cell &cell : row.cells) {
        for (auto [column, end] = columnsOf.equal_range(cell.key); column != end; ++column)
            values[*column] = cell.text;
    }
    for (QString &value : values)
        value = cleanCell(value);
    return values;
}

