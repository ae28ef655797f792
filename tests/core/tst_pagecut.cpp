// The site language's rules as a user meets them: what a format-2 file may
// say (each problem at its line and column), and what a page comes out as.
#include "core/cutreport.h"
#include "core/definitionloader.h"
#include "core/definitionrows.h"
#include "core/patternerrors.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A sound format-2 file, and one of a JSON answer; each row changes one
// thing in one of them.
QByteArray fixture(const char *name)
{
    // JYX_TEST_DATA is a string literal joined to the path at compile time. A file that cannot be
    // opened gives an empty array rather than an error, so a missing fixture shows up only as
    // failing checks or as the assert in with().
    QFile file(QStringLiteral(JYX_TEST_DATA "/pagecut/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both fixtures are read once, during static initialization before any test slot runs. Every data
// row below starts from these two texts.
const QByteArray Sound = fixture("sound.toml");

const QByteArray Json = fixture("json.toml");

QByteArray with(const QByteArray &text, const char *from, const char *to)
{
    // The assert makes a row whose search text no longer occurs in the fixture stop loudly,
    // instead of quietly testing the unchanged file. QByteArray::replace changes every occurrence
    // of from, not just the first.
    QByteArray changed = text;
    Q_ASSERT(changed.contains(from));
    return changed.replace(from, to);
}

} // namespace

class TestPageCut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void problemsNameTheirPlace_data();
    void problemsNameTheirPlace();
    void pagesComeOutAs_data();
    void pagesComeOutAs();
    void detailMergesIntoItsRow();
};

// Each row gives a file and the line and column of the problem whose message contains words. An
// empty words means the file must load with no problems at all, and the 0, 0 position is then
// unused.
void TestPageCut::problemsNameTheirPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("words");

    QTest::addRow("sound") << Sound << 0 << 0 << QString();
    QTest::addRow("sound JSON") << Json << 0 << 0 << QString();
    // The edits switch Sound to format 1 and remove [pages] and the region. The problem expected
    // is then the one about "end" in [rows], reported at the start of its line.
    QTest::addRow("steps in a file of format 1")
        << with(with(with(Sound, "format = 2", "format = 1"), "[pages]\nstated = { start = \"共 \", end = \" 页\" }\n", ""),
                "region = { start = \"<ol>\", end = \"</ol>\" }\n", "")
        << 9 << 1 << u"\"end\" in [rows] needs format = 2"_s;
    // words need only occur inside a problem's message, so several rows give just a fragment of
    // it, such as a prefix or a tail.
    QTest::addRow("an unknown step") << with(Sound, "\"strip_tags\", \"trim\"", "\"strip_tags\", \"trimm\"") << 15 << 60
                                     << u"fields.mc.steps[2] (trimm): unknown step \"trimm\"; known: replace"_s;
    QTest::addRow("a step's argument of the wrong kind")
        << with(Sound, "[\"constant\", \"{base}/t/{_id}\"]", "[\"constant\", 3]") << 16 << 30
        << u"fields.dz.steps[1] (constant): "_s;
    QTest::addRow("a step's pattern that does not compile")
        << with(Sound, "steps = [\"size\"]", "steps = [[\"regex_capture\", \"(unclosed[\"]]") << 17 << 64
        << u"is not a valid regular expression"_s;
    QTest::addRow("piece 0") << with(Sound, "steps = [\"size\"]", "steps = [[\"piece\", \"/\", 0]]") << 17 << 61
                             << u"must not be 0"_s;
    QTest::addRow("a template naming a field below it")
        << with(Sound, "{base}/t/{_id}", "{base}/t/{dx}") << 16 << 17
        << u"fields.dz.steps[1] names {dx}, a field below it"_s;
    QTest::addRow("a template naming no field") << with(Sound, "{base}/t/{_id}", "{base}/t/{nope}") << 16 << 17
                                                << u"which is no field of this row"_s;
    // Four nested edits bring Sound down to format 1. They drop [pages], the region, the row end
    // marker and the error table, so the problem left to find is the helper field _id.
    QTest::addRow("a helper field in format 1")
        << with(with(with(with(Sound, "format = 2", "format = 1"), "[pages]\nstated = { start = \"共 \", end = \" 页\" }\n", ""),
                     "region = { start = \"<ol>\", end = \"</ol>\" }\nstart = \"<li>\"\nend = \"</li>\"\n", "start = \"<li>\"\n"),
                "error = [{ text = \"访问过于频繁\", message = \"站点限制了访问\" }]\n", "")
        << 11 << 1 << u"field name \"_id\" is not a column key"_s;
    QTest::addRow("a field of the JSON answer with a marker") << with(Json, "mc = { path = \"name\"", "mc = { start = \"<b>\"")
                                                               << 14 << 16 << u"\"start\" has no use in a JSON answer"_s;
    QTest::addRow("an empty key in a path") << with(Json, "data.items", "data..items") << 9 << 8
                                            << u"rows.path has an empty key"_s;
    // 11 is one past the largest count a search reads, which is 10.
    QTest::addRow("more pages than a search reads")
        << with(Sound, "stated = { start = \"共 \", end = \" 页\" }", "count = 11") << 19 << 9
        << u"pages.count must be a whole number from 1 to 10"_s;
    QTest::addRow("further pages without {page}") << with(Sound, "&p={page}", "") << 18 << 1
                                                  << u"[pages] reads further pages by {page}"_s;
    QTest::addRow("two ways to find pages")
        << with(Sound, "stated = { start = \"共 \", end = \" 页\" }", "count = 2\nnext = { start = \"a\", end = \"b\" }")
        << 18 << 1 << u"[pages] gives one of count, stated or next"_s;
    QTest::addRow("a detail page outside the base")
        << Sound + "[detail]\naddress = \"http://other.example/{_id}\"\n[detail.fields]\nfhdz = { start = \"a\", end = \"b\" }\n"
        << 21 << 11 << u"detail.address must start with {base}"_s;
    QTest::addRow("a detail address naming no field")
        << Sound + "[detail]\naddress = \"{base}/t/{nope}\"\n[detail.fields]\nfhdz = { start = \"a\", end = \"b\" }\n"
        << 21 << 11 << u"detail.address names {nope}, which is no field of the row"_s;
    QTest::addRow("a detail page without fields") << Sound + "[detail]\naddress = \"{base}/t/{_id}\"\n" << 20 << 1
                                                  << u"missing table [detail.fields]"_s;
    QTest::addRow("an address made a javascript: link")
        << with(Sound, "[\"constant\", \"{base}/t/{_id}\"]", "[\"constant\", \"javascript:go({_id})\"]") << 16 << 17
        << u"field dz's step constant makes a javascript: link"_s;
    QTest::addRow("an error without its text") << with(Sound, "{ text = \"访问过于频繁\", ", "{ ") << 12 << 10
                                               << u"an error needs \"text\""_s;
}

// The first problem whose what contains words decides the outcome. Only its line and column are
// compared, and any other problems are ignored.
void TestPageCut::problemsNameTheirPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, words);
    const DefinitionLoader::Result result = DefinitionLoader::load(text, u"rules.toml"_s);
    if (words.isEmpty()) {
        // value(0) yields a default problem when the list is empty, so the failure message can be
        // built even when the check passes.
        QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.value(0).text()));
        QVERIFY(result.definition);
        return;
    }
    QVERIFY(!result.definition);
    QStringList said;
    for (const DefinitionProblem &problem : result.problems) {
        said.append(problem.text());
        if (problem.what.contains(words)) {
            QCOMPARE(problem.line, line);
            QCOMPARE(problem.column, column);
            return;
        }
    }
    // Reached only when no problem matched. Every problem's text is listed so the failure shows
    // what the loader did say.
    QFAIL(qPrintable(u"no problem says \""_s + words + u"\":\n"_s + said.join(u'\n')));
}

void TestPageCut::pagesComeOutAs_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("verdict");
    // For a SiteError row, the first entry is the expected message. stated is the page count read
    // from the page, or -1 where none is expected.
    QTest::addColumn<QStringList>("names"); // mc of each row listed, or the message
    QTest::addColumn<int>("stated");

    // 600 spaces make a page large. The rows below show that a page with no rows and no not-found
    // text counts as NoResults when small and LayoutChanged when large.
    const QString filler(600, u' ');
    // The middle li has no link, hence no _id, and is dropped. The <b> after </ol> is outside the
    // region. "共 3 页" states 3 pages. "<b> 地球 <em>1</em></b>" comes out as "地球 1" through the
    // strip_tags and trim steps.
    const QString rows = u"<ol><li><a href=\"/t/1\"><b> 地球 <em>1</em></b><i>1.5 GiB</i></li>"
                         "<li><b>no id</b></li><li><a href=\"/t/2\"><b>火星</b></li></ol><b>outside</b> 共 3 页"_s;
    QTest::addRow("rows within the region, a row without its required id dropped")
        << Sound << rows << int(PageCut::Verdict::Rows) << QStringList{u"地球 1"_s, u"火星"_s} << 3;
    // The first row has no <b> before its </li>. Its name stays empty rather than taking the next
    // row's text.
    QTest::addRow("a field never reaches past its row's end")
        << Sound << u"<ol><li><a href=\"/t/1\"></li><b>next row's</b><li><a href=\"/t/2\"><b>火星</b></li></ol>"_s
        << int(PageCut::Verdict::Rows) << QStringList{QString(), u"火星"_s} << -1;
    // chopped(6) removes " 共 3 页", and "共 999 页" is appended in its place. The stated 999 is then
    // capped to 10.
    QTest::addRow("a stated count past the cap") << Sound << rows.chopped(6) + u"共 999 页"_s
                                                 << int(PageCut::Verdict::Rows) << QStringList{u"地球 1"_s, u"火星"_s} << 10;
    QTest::addRow("a not-found text") << Sound << filler + u"没有结果"_s << int(PageCut::Verdict::NoResults) << QStringList{}
                                      << -1;
    QTest::addRow("a small page with no rows is empty")
        << Sound << u"<html>nothing</html>"_s << int(PageCut::Verdict::NoResults) << QStringList{} << -1;
    QTest::addRow("a large page with neither rows nor a not-found text")
        << Sound << u"<div class=\"cards\">"_s + filler + u"</div>"_s << int(PageCut::Verdict::LayoutChanged)
        << QStringList{} << -1;
    QTest::addRow("the region without rows, on a large page")
        << Sound << u"<ol>"_s + filler + u"</ol>"_s << int(PageCut::Verdict::LayoutChanged) << QStringList{} << -1;
    // The error text follows valid rows, yet SiteError wins. The message comes from the
    // definition, not from the page.
    QTest::addRow("an error text wins over rows")
        << Sound << rows + u"访问过于频繁"_s << int(PageCut::Verdict::SiteError) << QStringList{u"站点限制了访问"_s} << -1;
    QTest::addRow("JSON: skip, limit, nested keys and indexes, decoded strings")
        << Json
        << u"{\"data\":{\"items\":[{\"name\":\"skipped\"},{\"name\":\"\\u5730\\u7403 \\\"A\\/B\\\"\",\"link\":\"http://x.example/1\",\"peers\":[7,1]},               {\"link\":\"http://x.example/none\"},{\"name\":\"火星\",\"link\":\"javascript:alert(1)\"},{\"name\":\"limited\"}]}}"_s
        << int(PageCut::Verdict::Rows) << QStringList{u"地球 \"A/B\""_s, u"火星"_s} << -1;
    QTest::addRow("JSON: an empty array") << Json << u"{\"data\":{\"items\":[]}}"_s << int(PageCut::Verdict::NoResults)
                                          << QStringList{} << -1;
    QTest::addRow("JSON: the rows' key gone") << Json << u"{\"data\":{\"list\":[]}}"_s
                                              << int(PageCut::Verdict::LayoutChanged) << QStringList{} << -1;
    QTest::addRow("JSON: an error key says why") << Json << u"{\"error\":\"请求过多\",\"data\":{\"items\":[]}}"_s
                                                 << int(PageCut::Verdict::SiteError) << QStringList{u"请求过多"_s} << -1;
    // An error made only of control and direction characters falls back to a fixed message instead
    // of an empty one.
    QTest::addRow("JSON: an error of hidden characters only still says why")
        << Json << u"{\"error\":\"\\u0001\\u202e\",\"data\":{\"items\":[]}}"_s << int(PageCut::Verdict::SiteError)
        << QStringList{u"站点返回了错误"_s} << -1;
    QTest::addRow("JSON: a body that is none") << Json << u"<html>502 Bad Gateway</html>"_s
                                               << int(PageCut::Verdict::NotJson) << QStringList{} << -1;
}

void TestPageCut::pagesComeOutAs()
{
    QFETCH(QByteArray, definition);
    QFETCH(QString, page);
    QFETCH(int, verdict);
    QFETCH(QStringList, names);
    QFETCH(int, stated);
    const DefinitionLoader::Result loaded = DefinitionLoader::load(definition, u"rules.toml"_s);
    QVERIFY(loaded.definition);
    PatternErrors errors;
    // errors collects pattern errors raised during the cut. It is released before any QCOMPARE,
    // because a failing comparison returns early and would otherwise leave it current.
    errors.makeCurrent();
    CutReport report;
    // The two addresses are the base and the page's own address. The report receives the cut's
    // account.
    const PageCut cut = DefinitionRows::cut(*loaded.definition, page, {u"http://site.example/s"_s,
                                                                     u"http://site.example/s/find?q=x"_s, {}, &report},
                                            100);
    errors.release();
    QCOMPARE(int(cut.verdict), verdict);
    if (cut.verdict == PageCut::Verdict::SiteError) {
        QCOMPARE(cut.message, names.value(0));
        return;
    }
    QStringList listed;
    // row is taken by value because finish changes it.
    for (ListRow row : cut.rows) {
        DefinitionRows::finish(*loaded.definition, row);
        QString name;
        for (const ListRow::Cell &cell : row.cells) {
            // After finish, no helper field, one whose key starts with an underscore, may remain
            // among the cells.
            QVERIFY2(!cell.key.startsWith(u'_'), qPrintable(cell.key));
            if (cell.key == u"mc"_s)
                name = cell.text;
            // A link the page made up that is no web, magnet or ed2k link is dropped.
            if (cell.key == u"dz"_s)
                QVERIFY2(cell.text.isEmpty() || cell.text.startsWith(u"http"_s), qPrintable(cell.text));
        }
        listed.append(name);
    }
    QCOMPARE(listed, names);
    QCOMPARE(cut.statedPages, stated);
}

void TestPageCut::detailMergesIntoItsRow()
{
    const DefinitionLoader::Result loaded = DefinitionLoader::load(
        Sound + "[detail]\naddress = \"{base}/t/{_id}\"\n[detail.fields]\n"
                "fhdz = { start = 'href=\"magnet:', end = '\"', steps = [[\"prepend\", \"magnet:\"]] }\n"
                "dx = { start = \"大小：\", end = \"<\", steps = [\"size\"] }\n"
                "mc = { start = \"<h1>\", end = \"</h1>\" }\n",
        u"rules.toml"_s);
    QVERIFY2(loaded.definition, qPrintable(loaded.problems.value(0).text()));
    // A null report is accepted here, and 10 replaces the 100 used in pagesComeOutAs.
    const PageCut cut = DefinitionRows::cut(*loaded.definition, u"<ol><li><a href=\"/t/7\"><b>地球</b><i>1 GB</i></li></ol>"_s,
                                            {u"http://site.example/s"_s, u"http://site.example/s/find"_s, {}, nullptr}, 10);
    QCOMPARE(cut.rows.size(), 1);
    ListRow row = cut.rows.first();
    // The detail page gives a magnet link and a size; its empty name keeps the listing's.
    DefinitionRows::cutDetail(*loaded.definition, u"<h1></h1><a href=\"magnet:?xt=urn:btih:abc\">下载</a> 大小：2 GiB<"_s,
                              {u"http://site.example/s"_s, u"http://site.example/s/t/7"_s, {}, nullptr}, row);
    DefinitionRows::finish(*loaded.definition, row);
    QStringList cells;
    for (const ListRow::Cell &cell : row.cells)
        cells.append(cell.key + u'=' + cell.text);
    // The detail's dx replaces the listing's "1 GB" in place, as "2.00 GiB". bytes follows it with
    // 2 × 1024³ = 2147483648. fhdz, which the listing lacked, is appended last.
    QCOMPARE(cells, (QStringList{u"mc=地球"_s, u"dz=http://site.example/s/t/7"_s, u"dx=2.00 GiB"_s, u"bytes=2147483648"_s,
                                 u"fhdz=magnet:?xt=urn:btih:abc"_s}));
}

QTEST_GUILESS_MAIN(TestPageCut)
#include "tst_pagecut.moc"
