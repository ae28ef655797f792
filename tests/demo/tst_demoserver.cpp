/*
 * Tests the demo server: two servers are set up with the same site `t`, and only one of them is
 * given latency. The first test checks that the distant server's replies come late but carry the
 * same status and body, and that they never delay the near server. It also checks that each
 * request is recorded under its full path. The second test fetches pages from the near server
 * under site paths that are not added here, such as `/lang_table`. It checks the status, the exact
 * content type, text decoded by the declared charset or a fallback, and the number of JSON rows.
 * `initTestCase` must register the sites and start both servers before any test row runs.
 */
#include "demo/demoserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

// The demo server's latency: a distant site answers late, as it would
// have answered at once, and never holds up another site meanwhile.
class TestDemoServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void latencyDelaysWithoutBlocking_data();
    void latencyDelaysWithoutBlocking();
    void languageSitesAnswer_data();
    void languageSitesAnswer();

private:
    // The one server given latency in `initTestCase`; its request log is cleared at the start of
    // each latency row so that only that row's path is counted.
    DemoServer m_distant;
    // Has no latency, so it sets the pace the distant server is compared against.
    DemoServer m_near;
};

void TestDemoServer::initTestCase()
{
    // Both servers get the same handler, so any difference in reply order or body can only come
    // from the latency.
    for (DemoServer *server : {&m_distant, &m_near}) {
        server->addSite(u"t"_s, [](const DemoRequest &request) {
            // The handler sees the path with the site prefix removed: a request for `/t/missing`
            // reaches it as `/missing`, and it gets a 404 before any delay of its own is set.
            if (request.path == u"/missing"_s)
                return DemoResponse::notFound();
            DemoResponse response = DemoResponse::html(u"page "_s + request.path);
            if (request.path == u"/slow"_s)
                response.delayMs = 100;
            return response;
        });
        // A failed start ends `initTestCase` here, which fails the whole test before any row runs.
        QVERIFY(server->start());
    }
    // Set after the start, on the distant server only; 1500 ms is far above the 100 ms page delay,
    // so the order check cannot be decided by that page delay.
    m_distant.setLatencyMs(1500);
}

void TestDemoServer::latencyDelaysWithoutBlocking_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("plain page") << u"/t/page"_s << 200;
    QTest::newRow("page with a delay of its own") << u"/t/slow"_s << 200;
    QTest::newRow("not found") << u"/t/missing"_s << 404;
}

// Both requests are sent before either finishes, distant first; they only make progress while the
// `QTRY` wait below runs the event loop.
void TestDemoServer::latencyDelaysWithoutBlocking()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    m_distant.clearRequests();
    QNetworkAccessManager manager;
    QStringList finished;
    QList<QByteArray> bodies;
    for (DemoServer *server : {&m_distant, &m_near}) {
        // Every data path begins with `/t/`, so both requests go to the site registered in
        // `initTestCase`.
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server->root() + path)));
        const QString name = server == &m_distant ? u"distant"_s : u"near"_s;
        // A `QCOMPARE` failing inside the lambda only returns from the lambda; the failure is
        // still recorded, and the name and body are then never appended.
        connect(reply, &QNetworkReply::finished, this, [&finished, &bodies, reply, name, status] {
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
            finished.append(name);
            bodies.append(reply->readAll());
            reply->deleteLater();
        });
    }
    // Up to 30 s for both replies, well above the 1.6 s the distant page needs at most.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    // The near server must finish first although its request went out second, so waiting out the
    // distant latency must not stop the near server from answering.
    QCOMPARE(finished, QStringList({u"near"_s, u"distant"_s}));
    // Latency changes only timing: for the `/t/missing` row both bodies are the same not-found
    // body.
    QCOMPARE(bodies.at(0), bodies.at(1));
    // Exactly one logged request, under its full path, for example `/t/slow` while the handler saw
    // `/slow`.
    QCOMPARE(m_distant.requests(), QStringList({path}));
}

// The sites of the format-2 example definitions serve the markup those
// definitions cut (docs/examples/definitions/lang*.toml).
void TestDemoServer::languageSitesAnswer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QStringList>("contains"); // in the body, decoded by the content's charset
    QTest::addColumn<QStringList>("lacks");
    QTest::addColumn<int>("jsonRows"); // -1: not read as JSON; -2: must not be JSON

    const QString earth = u"%E5%9C%B0%E7%90%83"_s; // 地球, UTF-8
    // Compared byte for byte with the reply header, so `text/html` without a charset would not
    // match this value.
    const QByteArray html = "text/html; charset=utf-8";
    // The table page must hold its header cell and result links with `&` escaped as `&amp;`, and
    // must not hold the empty-result text.
    QTest::addRow("table") << u"/lang_table/search?q="_s + earth << 200 << html
                           << QStringList{u"<table id=\"results\">"_s, u"<th>做种</th>"_s,
                                          u"<a href=\"/lang_table/t/102?x=c3d4&amp;y=1\" title=\"花絮\">地球 幕后花絮</a>"_s,
                                          u"<td class=\"n\"><a href=\"/lang_table/t/103?x=e5\">地球 原声音乐 FLAC</a></td><td class=\"se\">7</td>"_s}
                           << QStringList{u"没有找到"_s} << -1;
    // A 200 answer whose body carries only the error marker; lacking `<tr` proves that no result
    // rows come with it.
    QTest::addRow("table, error marker") << u"/lang_table/search?q=%E9%A2%91%E7%B9%81"_s << 200 << html
                                         << QStringList{u"访问过于频繁"_s} << QStringList{u"<tr"_s} << -1;
    // Still 200, but cards replace the table: no `<tr`, no `results` id, and no empty-result text.
    QTest::addRow("table, changed layout") << u"/lang_table/search?q=%E6%94%B9%E7%89%88"_s << 200 << html
                                           // a page of some size: 40 cards, not a short empty answer
                                           << QStringList{u"<div class=\"card\">"_s, u"改版 新版卡片 40<"_s}
                                           << QStringList{u"<tr"_s, u"没有找到"_s, u"results"_s} << -1;
    // The feed has its own content type; titles come both inside CDATA and as escaped text, and
    // the size is given as a byte count.
    QTest::addRow("feed") << u"/lang_feed/rss?q="_s + earth << 200 << QByteArray("application/rss+xml; charset=utf-8")
                          << QStringList{u"<title><![CDATA[地球 Tom &amp; Jerry 合集]]></title>"_s,
                                         u"<title>地球 Fast &amp; Furious</title>"_s,
                                         u"<torznab:attr name=\"size\" value=\"4831838208\"/>"_s,
                                         u"<pubDate>Mon, 01 Dec 2025 08:30:00 +0800</pubDate>"_s}
                          << QStringList{u"没有结果"_s} << -1;
    // The listing links only to detail pages, so no magnet may appear on it.
    QTest::addRow("detail listing") << u"/lang_detail/list?q="_s + earth << 200 << html
                                    << QStringList{u"<a class=\"t\" href=\"/lang_detail/item/203\">地球 第三季</a>"_s}
                                    << QStringList{u"magnet:"_s} << -1;
    // The magnet's hash is `d2` repeated 20 times, 40 hex characters.
    QTest::addRow("detail page") << u"/lang_detail/item/202"_s << 200 << html
                                 << QStringList{u"文件大小：1,024 KB</p>"_s,
                                                u"<a class=\"magnet\" href=\"magnet:?xt=urn:btih:"_s
                                                    + u"d2"_s.repeated(20) + u"&amp;dn=lang-detail-202\">"_s}
                                 << QStringList() << -1;
    // Even the 404 is served as UTF-8 HTML, and it carries no magnet.
    QTest::addRow("detail page, missing") << u"/lang_detail/item/203"_s << 404 << html << QStringList()
                                          << QStringList{u"magnet:"_s} << -1;
    // Only the body is checked here; this row does not time the delay.
    QTest::addRow("detail page, slow") << u"/lang_detail/item/204"_s << 200 << html
                                       << QStringList{u"文件大小：1.2GB</p>"_s} << QStringList() << -1;
    QTest::addRow("json, page 1") << u"/lang_json/api/search?q="_s + earth + u"&page=1"_s << 200
                                  << QByteArray("application/json; charset=utf-8")
                                  << QStringList{uR"("name":"\u5730\u7403 \"\u6d41\u6d6a\" 4K")"_s, uR"(AC\/DC)"_s,
                                                 uR"(\ud83c\udf0d)"_s, u"\"total_pages\":2"_s}
                                  << QStringList{u"地球"_s} << 3;
    // The second page has 2 results, and its date is a plain integer.
    QTest::addRow("json, page 2") << u"/lang_json/api/search?q="_s + earth + u"&page=2"_s << 200
                                  << QByteArray("application/json; charset=utf-8")
                                  << QStringList{u"\"added\":1764806399"_s} << QStringList() << 2;
    // With -2 the body must fail to parse as JSON, although the URL is the JSON API.
    QTest::addRow("json, not json") << u"/lang_json/api/search?q=%E5%9D%8F&page=1"_s << 200 << html
                                    << QStringList{u"502 Bad Gateway"_s} << QStringList() << -2;
    // The header has no charset, so the body is decoded with GB18030, and the body itself must not
    // declare one either; it mixes numeric character references with plain text.
    QTest::addRow("gbk, page 1") << u"/lang_gbk/search.php?kw=%B5%D8%C7%F2&p=1"_s << 200 << QByteArray("text/html")
                                 << QStringList{u"地球 &#x4E2D;&#25991;字幕版</a>"_s, u"第 1 页，共 2 页"_s}
                                 << QStringList{u"charset"_s} << -1;
    // Page 3 lies past the stated 2 pages, so only the empty-result text comes back, with no
    // result rows.
    QTest::addRow("gbk, past the last page") << u"/lang_gbk/search.php?kw=%B5%D8%C7%F2&p=3"_s << 200
                                             << QByteArray("text/html") << QStringList{u"没有找到"_s}
                                             << QStringList{u"class=\"r\""_s} << -1;
    // Page numbers are path segments; the first page links forward but not back.
    QTest::addRow("pages, page 1") << u"/lang_pages/s/"_s + earth + u"/1"_s << 200 << html
                                   << QStringList{u"共 3 页"_s, u"<a class=\"next\" href=\"/lang_pages/s/"_s + earth
                                                                    + u"/2\">"_s}
                                   << QStringList{u"class=\"prev\""_s} << -1;
    // The last of the 3 pages links back but not forward, and stops at the eighth episode.
    QTest::addRow("pages, last page") << u"/lang_pages/s/"_s + earth + u"/3"_s << 200 << html
                                      << QStringList{u"地球 第8集"_s, u"class=\"prev\""_s}
                                      << QStringList{u"class=\"next\""_s, u"第9集"_s} << -1;
    // This keyword never runs out: page 12 still links to page 13.
    QTest::addRow("pages, without end") << u"/lang_pages/s/%E6%97%A0%E5%B0%BD/12"_s << 200 << html
                                        << QStringList{u"无尽 无尽第12页"_s, u"/13\">下一页</a>"_s} << QStringList()
                                        << -1;
}

void TestDemoServer::languageSitesAnswer()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QStringList, contains);
    QFETCH(QStringList, lacks);
    QFETCH(int, jsonRows);
    QNetworkAccessManager manager;
    // `StrictMode` makes a malformed path produce an invalid URL instead of being silently
    // corrected, so the already percent-encoded bytes are sent as written.
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(m_near.root() + path, QUrl::StrictMode)));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
    // Deletion waits for the event loop, so the reply stays readable for the rest of this
    // function.
    reply->deleteLater();
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    // This is an exact comparison, so `text/html` and `text/html; charset=utf-8` count as
    // different.
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), contentType);
    const QByteArray bytes = reply->readAll();
    // Every row that names a charset names UTF-8; without one, GB18030 is used, which also covers
    // GBK bytes.
    QStringDecoder decoder(contentType.contains("charset") ? "UTF-8" : "GB18030");
    const QString body = decoder.decode(bytes);
    // Fails when the bytes are invalid in the chosen encoding, even if the expected texts happen
    // to be found.
    QVERIFY(!decoder.hasError());
    for (const QString &text : contains)
        QVERIFY2(body.contains(text), qPrintable(text));
    for (const QString &text : lacks)
        QVERIFY2(!body.contains(text), qPrintable(text));
    QJsonParseError error;
    // Parsed for every row; the result is checked only for -2 (must fail) or a count of 0 or more,
    // and -1 ignores it.
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (jsonRows == -2)
        QVERIFY(error.error != QJsonParseError::NoError);
    if (jsonRows >= 0) {
        QCOMPARE(error.error, QJsonParseError::NoError);
        // For example, `json, page 1` expects the `results` array to hold 3 entries.
        QCOMPARE(json.object().value(u"results"_s).toArray().size(), jsonRows);
    }
}

QTEST_MAIN(TestDemoServer)
#include "tst_demoserver.moc"
