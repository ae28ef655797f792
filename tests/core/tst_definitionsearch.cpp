// One search of a source the engine reads, against a site on 127.0.0.1:
// which pages it asks for (never outside its base), in which order its
// rows come, what its detail pages add.
#include "core/definitionloader.h"
#include "core/definitionsearch.h"
#include "core/pagefetcher.h"
#include "core/siteconfig.h"
#include "core/sourcefetch.h"
#include "demo/demoserver.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The demo server serves this site under `/rules_site/`. Recorded requests keep that 12-character
// prefix, which pagesAndDetails strips before comparing.
const QString Site = u"rules_site"_s;

// Builds one list entry. With an id, the entry also carries an empty anchor with that data-id:
// item("甲", "7") gives `<li><a data-id="7"></a><b>甲</b></li>`.
QString item(const QString &name, const QString &id = {})
{
    return u"<li>"_s + (id.isEmpty() ? QString() : u"<a data-id=\""_s + id + u"\"></a>"_s) + u"<b>"_s + name
           + u"</b></li>"_s;
}

QString next(const QString &link)
{
    return u"<a class=\"next\" href=\""_s + link + u"\">下一页</a>"_s;
}

// Answers each path with a page built to test one search rule; p comes from the query and is 0
// when absent. offsite links on to another site's path and otherport to another port. chain links
// to p=2, which loops back to p=1, and endless always links on. count has rows only on p=1, while
// stated says 3 pages in all and serves an extra row past them. detail gives rows whose ids lead
// to item/7, off the base, and item/9. Other paths, item/9 among them, get a 404.
DemoResponse page(const DemoRequest &request, quint16 port)
{
    const int p = request.query.queryItemValue(u"p"_s).toInt();
    const QString path = request.path;
    QString body;
    if (path == u"/offsite"_s)
        body = item(u"甲"_s) + item(u"乙"_s) + next(u"/other_site/offsite?p=2"_s);
    else if (path == u"/otherport"_s)
        body = item(u"甲"_s) + next(u"http://127.0.0.1:"_s + QString::number(port + 1) + u"/rules_site/otherport?p=2"_s);
    else if (path == u"/chain"_s)
        body = p == 1 ? QString(item(u"甲"_s) + item(u"乙"_s) + next(u"chain?p=2"_s))
                      : QString(item(u"丙"_s) + next(u"/rules_site/chain?p=1"_s)); // back to the first: a loop
    else if (path == u"/endless"_s)
        body = item(u"第"_s + QString::number(p) + u"页"_s) + next(u"endless?p="_s + QString::number(p + 1));
    else if (path == u"/count"_s)
        body = p == 1 ? QString(item(u"甲"_s) + item(u"乙"_s)) : u"没有结果"_s;
    else if (path == u"/stated"_s)
        body = p <= 3 ? item(u"第"_s + QString::number(p) + u"页"_s) + u" 共 3 页"_s : item(u"多余"_s);
    else if (path == u"/detail"_s)
        body = item(u"甲"_s, u"7"_s) + item(u"乙"_s, u"../../lang_json/api/search"_s) + item(u"丙"_s, u"9"_s);
    else if (path == u"/item/7"_s)
        body = u"<a href=\"magnet:?xt=urn:btih:7777\">下载</a>"_s;
    else
        return DemoResponse::notFound();
    return DemoResponse::text(body.toUtf8(), "text/html; charset=utf-8");
}

// Runs one search for keyword x from the given page. It is a coroutine so the slot can drive it
// with QCoro::waitFor.
QCoro::Task<QList<ListRow>> search(const SiteDefinition &definition, SourceFetch &fetch, QString page)
{
    co_return co_await DefinitionSearch::run(definition, fetch, SourceQuery{u"x"_s, page});
}

} // namespace

class TestDefinitionSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pagesAndDetails_data();
    void pagesAndDetails();

private:
    DemoServer m_demo;
};

// Starts the server once for all rows. The handler captures the port so that otherport can link to
// the port above it.
void TestDefinitionSearch::initTestCase()
{
    QVERIFY(m_demo.start());
    const quint16 port = m_demo.port();
    m_demo.addSite(Site, [port](const DemoRequest &request) { return page(request, port); });
}

// file picks a definition in the test data's definitionsearch folder, and path fills its PATH.
// names are the mc cells in row order, and asked is the list of requests with the site prefix
// removed. magnet is the first row's fhdz cell, and detailFailures is the count the fetch keeps.
void TestDefinitionSearch::pagesAndDetails_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("page"); // the page asked for
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("asked"); // under the site's base, in order
    QTest::addColumn<QString>("magnet");    // the first row's, from its detail page
    QTest::addColumn<int>("detailFailures");

    QTest::addRow("a next link off the base's path is not followed")
        << u"next"_s << u"offsite"_s << u"1"_s << QStringList{u"甲"_s, u"乙"_s} << QStringList{u"offsite?p=1"_s} << QString() << 0;
    QTest::addRow("a next link to another port is not followed")
        << u"next"_s << u"otherport"_s << u"1"_s << QStringList{u"甲"_s} << QStringList{u"otherport?p=1"_s} << QString() << 0;
    QTest::addRow("relative next links, in page order, a loop back read once")
        << u"next"_s << u"chain"_s << u"1"_s << QStringList{u"甲"_s, u"乙"_s, u"丙"_s} << QStringList{u"chain?p=1"_s, u"chain?p=2"_s}
        << QString() << 0;
    // endless never stops linking on, so the ten pages asked for and listed show where the search
    // stops.
    QStringList tenPages, tenAsked;
    for (int p = 1; p <= 10; ++p) {
        tenPages.append(u"第"_s + QString::number(p) + u"页"_s);
        tenAsked.append(u"endless?p="_s + QString::number(p));
    }
    QTest::addRow("a site whose every page links on is read 10 pages deep")
        << u"next"_s << u"endless"_s << u"1"_s << tenPages << tenAsked << QString() << 0;
    // Page 2 answers with no rows, so the search asks for it and stops there.
    QTest::addRow("a fixed count ends at the first page without rows")
        << u"count"_s << u"count"_s << u"1"_s << QStringList{u"甲"_s, u"乙"_s} << QStringList{u"count?p=1"_s, u"count?p=2"_s}
        << QString() << 0;
    QTest::addRow("a stated count names the last page, from page 1")
        << u"stated"_s << u"stated"_s << u"1"_s << QStringList{u"第1页"_s, u"第2页"_s, u"第3页"_s}
        << QStringList{u"stated?p=1"_s, u"stated?p=2"_s, u"stated?p=3"_s} << QString() << 0;
    // Starting at the stated last page reads that page alone.
    QTest::addRow("a stated count names the last page, from page 3")
        << u"stated"_s << u"stated"_s << u"3"_s << QStringList{u"第3页"_s} << QStringList{u"stated?p=3"_s} << QString() << 0;
    // Of the three detail addresses, item/7 adds its magnet to the first row, the one leading off
    // the base is never requested, and item/9 answers 404. Both of the latter count as detail
    // failures.
    QTest::addRow("detail pages: one merged, one off the base never asked for, one 404")
        << u"detail"_s << u"detail"_s << u"1"_s << QStringList{u"甲"_s, u"乙"_s, u"丙"_s}
        << QStringList{u"detail?p=1"_s, u"item/7"_s, u"item/9"_s} << u"magnet:?xt=urn:btih:7777"_s << 2;
}

void TestDefinitionSearch::pagesAndDetails()
{
    QFETCH(QString, file);
    QFETCH(QString, path);
    QFETCH(QString, page);
    QFETCH(QStringList, names);
    QFETCH(QStringList, asked);
    QFETCH(QString, magnet);
    QFETCH(int, detailFailures);
    QFile text(QStringLiteral(JYX_TEST_DATA "/definitionsearch/") + file + u".toml"_s);
    QVERIFY(text.open(QIODevice::ReadOnly));
    // BASE and PATH in the definition are replaced by the demo site's base and this row's path
    // before loading.
    const QByteArray definitionText =
        text.readAll().replace("BASE", m_demo.siteBase(Site).toUtf8()).replace("PATH", path.toUtf8());
    const DefinitionLoader::Result loaded = DefinitionLoader::load(definitionText, file + u".toml"_s);
    QVERIFY2(loaded.definition, qPrintable(loaded.problems.value(0).text()));

    SiteConfig sites = m_demo.siteConfig();
    PageFetcher fetcher(sites.network());
    SourceFetch fetch(fetcher, sites);
    QList<QStringList> streamed;
    // Records each batch of rows as it is streamed, by row text, which holds the row's number.
    fetch.setRowSink([&streamed](const QList<ListRow> &rows) {
        QStringList numbers;
        for (const ListRow &row : rows)
            numbers.append(row.text);
        streamed.append(numbers);
    });
    // Clearing first leaves only this search's requests to compare.
    m_demo.clearRequests();
    const QList<ListRow> rows = QCoro::waitFor(search(*loaded.definition, fetch, page));

    QStringList listed;
    for (const ListRow &row : rows) {
        for (const ListRow::Cell &cell : row.cells) {
            if (cell.key == u"mc"_s)
                listed.append(cell.text);
        }
    }
    QCOMPARE(listed, names);
    QStringList requested;
    for (const QString &request : m_demo.requests())
        requested.append(request.startsWith(u"/rules_site/"_s) ? request.mid(12) : request);
    QCOMPARE(requested, asked);
    QString first;
    // rows.value(0) is an empty row when none came back, so first stays empty.
    for (const ListRow::Cell &cell : rows.value(0).cells) {
        if (cell.key == u"fhdz"_s)
            first = cell.text;
    }
    QCOMPARE(first, magnet);
    QCOMPARE(fetch.detailFailures(), detailFailures);
    // Numbered across pages; with detail pages each row goes on by itself,
    // as its page answers.
    QStringList numbers;
    for (qsizetype i = 1; i <= rows.size(); ++i)
        numbers.append(QString::number(i));
    QStringList joined;
    for (const QStringList &batch : streamed)
        joined += batch;
    // Batches can arrive in any order, so the numbers are sorted numerically before being compared
    // with 1 to the row count. A missing or repeated number fails the comparison.
    std::sort(joined.begin(), joined.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    QCOMPARE(joined, numbers);
    // With detail pages, each row is streamed in its own batch.
    if (!magnet.isEmpty())
        QCOMPARE(streamed.size(), rows.size());
    // Detail failures are counted without making the whole fetch fail.
    QVERIFY(!fetch.firstFailure());
}

QTEST_GUILESS_MAIN(TestDefinitionSearch)
#include "tst_definitionsearch.moc"
