/*
 * Six demo sites serve fixed pages in the shapes format-2 definitions read: an HTML results table,
 * an RSS feed, a listing whose rows link to detail pages, a paged JSON API, a GBK-encoded page,
 * and a chain of pages joined by next links. Each registers one handler under its own key. The
 * handler routes on the decoded path, reads the keyword from the query (from the path on
 * lang_pages), and returns notFound for anything else. Keywords act as switches: one containing
 * 无结果 gives each site its empty page, and some sites turn other words into a rate-limit message, a
 * redesigned layout, a gateway error page or endless paging. Links are built from the site's base
 * path.
 */
#include "demo/languagesites.h"

#include "core/texttools.h"
#include "demo/demoserver.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Every keyword reaches HTML through this, so markup typed into a search shows as text.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The path part of a site's base ("/lang_table"): its pages link to
// absolute paths under it, as a site behind a path does.
QString prefixOf(const DemoRequest &request)
{
    return QUrl(request.siteBase).path();
}

// Repeats the pair 20 times; a two-character pair such as "f1" gives 40 characters.
QString hashOf(const QString &pair)
{
    return pair.repeated(20);
}

// Empty, non-numeric, zero or negative input gives page 1; for example "abc" and "-2" both give 1.
int pageOf(const QString &text)
{
    bool ok = false;
    const int page = text.toInt(&ok);
    return ok && page > 0 ? page : 1;
}

bool noHits(const QString &keyword)
{
    return keyword.contains(u"无结果"_s);
}

// --- lang_table --------------------------------------------------------------

struct TableRow
{
    // Used in the link path "/t/<id>". Row 104 also gets an opening <b> before its keyword.
    int id;
    QString query;  // the link's varying query, written as in HTML
    QString extra;  // more attributes after href
    QString name;   // after the keyword, as HTML
    QString size;   // empty: no size cell at all
    int seeders;
    int leechers;
    QString date;
};

// A keyword containing 频繁 gets only a message and no table at all. One containing 改版 gets 40 cards
// with no results table and no "nothing found" text. Otherwise a "hot" table with its own link and
// size comes before the results table.
DemoResponse tablePage(const DemoRequest &request, const QString &keyword)
{
    const QString head = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"_s + escaped(keyword)
                         + u" - 表格种子站</title></head>\n<body>\n"_s;
    if (keyword.contains(u"频繁"_s))
        return DemoResponse::html(head + u"<div class=\"msg\">访问过于频繁，请稍后再试</div></body></html>"_s);
    if (keyword.contains(u"改版"_s)) {
        // The site's new look: cards instead of the table, and no word of
        // "nothing found".
        QString html = head + u"<div class=\"cards\">\n"_s;
        for (int n = 1; n <= 40; ++n)
            html += u"<div class=\"card\"><span class=\"title\">"_s + escaped(keyword) + u" 新版卡片 "_s
                    + QString::number(n) + u"</span></div>\n"_s;
        return DemoResponse::html(html + u"</div></body></html>"_s);
    }
    const QString prefix = prefixOf(request);
    // Rows outside the results table, which no definition should read.
    QString html = head + u"<table class=\"hot\"><tr><td class=\"n\"><a href=\""_s + prefix
                   + u"/t/9?x=hot\">热门：示例合集</a></td><td class=\"s\">9.9 GiB</td></tr></table>\n"_s;
    // The empty page still carries the hot table, so a definition that read it would report a hit.
    if (noHits(keyword))
        return DemoResponse::html(html + u"<p>没有找到相关种子</p></body></html>"_s);
    html += u"<table id=\"results\">\n<tr><th>名称</th><th>大小</th><th>做种</th><th>下载</th><th>日期</th></tr>\n"_s;
    // The rows test what a definition must cope with. They include an escaped ampersand in a name
    // and in a query, an extra title attribute after href, and row 103 with no size cell. Sizes
    // come in GiB, MiB and a bare MB. Dates appear with and without a time, and row 104's name
    // starts with a stray "</b>".
    const QList<TableRow> rows = {
        {101, u"x=a1b2"_s, {}, u" 2025 1080p &amp; 特效版"_s, u"1.37 GiB"_s, 35, 4, u"2025-11-30 21:05"_s},
        {102, u"x=c3d4&amp;y=1"_s, u" title=\"花絮\""_s, u" 幕后花絮"_s, u"612.4 MiB"_s, 12, 0, u"2025-11-28"_s},
        {103, u"x=e5"_s, {}, u" 原声音乐 FLAC"_s, {}, 7, 1, u"2025-11-27 08:00"_s},
        {104, u"x=f6f7f8"_s, {}, u"</b> 导演剪辑版"_s, u"800MB"_s, 0, 2, u"2025-11-26"_s},
    };
    for (const TableRow &row : rows) {
        // Row 104 becomes "<b>keyword</b> 导演剪辑版" once the stray "</b>" in its name follows the
        // keyword, so the name reads cleanly only after tags are stripped.
        const QString name = (row.id == 104 ? u"<b>"_s : QString()) + escaped(keyword) + row.name;
        html += u"<tr><td class=\"n\"><a href=\""_s + prefix + u"/t/"_s + QString::number(row.id) + u'?' + row.query
                + u'"' + row.extra + u'>' + name + u"</a></td>"_s;
        // A row without a size has no size cell, so the seeders cell follows the name cell
        // directly.
        if (!row.size.isEmpty())
            html += u"<td class=\"s\">"_s + row.size + u"</td>"_s;
        html += u"<td class=\"se\">"_s + QString::number(row.seeders) + u"</td><td class=\"le\">"_s
                + QString::number(row.leechers) + u"</td><td class=\"d\">"_s + row.date + u"</td></tr>\n"_s;
    }
    // The footer always says 4 results, matching the four rows above.
    return DemoResponse::html(html + u"</table>\n<p class=\"foot\">共 4 条结果</p></body></html>"_s);
}

void registerTableSite(DemoServer &server)
{
    server.addSite(u"lang_table"_s, [](const DemoRequest &request) {
        if (request.path == u"/search"_s)
            return tablePage(request, request.query.queryItemValue(u"q"_s, QUrl::FullyDecoded));
        // The path holds no query, so a detail page echoes just the id, for example "101".
        if (request.path.startsWith(u"/t/"_s))
            return DemoResponse::html(u"<html><body>种子 "_s + escaped(request.path.mid(3)) + u"</body></html>"_s);
        return DemoResponse::notFound();
    });
}

// --- lang_feed ---------------------------------------------------------------

struct FeedItem
{
    QString title;  // the <title> element's content after the keyword
    bool cdata;
    QString date;
    qint64 size;
    int seeders;
    int peers;
};

DemoResponse feedPage(const DemoRequest &request, const QString &keyword)
{
    // Removing "]]>" keeps the keyword from closing a CDATA section early. Plain titles use the
    // HTML-escaped keyword instead.
    QString cdataKeyword = keyword;
    cdataKeyword.remove(u"]]>"_s);
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<rss version=\"2.0\" xmlns:torznab=\"http://torznab.example/schemas/2015/feed\">\n"
                  "<channel><title><![CDATA["_s
                  + cdataKeyword + u" - 订阅源]]></title><link>"_s + request.siteBase + u"/</link>"_s;
    if (noHits(keyword))
        return DemoResponse::text((xml + u"<description>没有结果</description></channel></rss>\n"_s).toUtf8(),
                                  "application/rss+xml; charset=utf-8");
    xml += u"<description>搜索结果</description>\n"_s;
    // In CDATA titles "&amp;" stays literal text, while in the plain title it is an entity an XML
    // reader decodes. The third title's angle brackets are legal only because it is in CDATA.
    // Sizes are in bytes, and the dates use three time-zone forms.
    const QList<FeedItem> items = {
        {u" Tom &amp; Jerry 合集"_s, true, u"Mon, 01 Dec 2025 08:30:00 +0800"_s, 4831838208, 25, 30},
        {u" Fast &amp; Furious"_s, false, u"Tue, 02 Dec 2025 21:15:30 GMT"_s, 1503238553, 8, 9},
        {u" <纪录片> 4K"_s, true, u"Wed, 03 Dec 2025 00:00:00 -0500"_s, 734003200, 0, 1},
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        const FeedItem &item = items.at(i);
        const QString number = QString::number(i + 1);
        // The guid and the link carry the same detail address.
        const QString link = request.siteBase + u"/details/"_s + number;
        // The magnet hash for item n is "fn" repeated 20 times. "&amp;dn" in the attribute decodes
        // to "&dn".
        xml += u"<item>\n<title>"_s
               + (item.cdata ? QString(u"<![CDATA["_s + cdataKeyword + item.title + u"]]>"_s)
                             : QString(escaped(keyword) + item.title))
               + u"</title>\n<guid>"_s + link + u"</guid>\n<link>"_s + link + u"</link>\n<pubDate>"_s + item.date
               + u"</pubDate>\n<torznab:attr name=\"size\" value=\""_s + QString::number(item.size)
               + u"\"/>\n<torznab:attr name=\"seeders\" value=\""_s + QString::number(item.seeders)
               + u"\"/>\n<torznab:attr name=\"peers\" value=\""_s + QString::number(item.peers)
               + u"\"/>\n<torznab:attr name=\"magneturl\" value=\"magnet:?xt=urn:btih:"_s + hashOf(u"f"_s + number)
               + u"&amp;dn=lang-feed-"_s + number + u"\"/>\n</item>\n"_s;
    }
    return DemoResponse::text((xml + u"</channel></rss>\n"_s).toUtf8(), "application/rss+xml; charset=utf-8");
}

void registerFeedSite(DemoServer &server)
{
    server.addSite(u"lang_feed"_s, [](const DemoRequest &request) {
        if (request.path == u"/rss"_s)
            return feedPage(request, request.query.queryItemValue(u"q"_s, QUrl::FullyDecoded));
        return DemoResponse::notFound();
    });
}

// --- lang_detail -------------------------------------------------------------

struct DetailItem
{
    int id;
    QString name;  // after the keyword
    QString size;  // on the detail page
};

// One list shared by the listing and the detail pages, so their ids agree. Item 203 has no size,
// and its detail page answers 404.
const QList<DetailItem> &detailItems()
{
    static const QList<DetailItem> items = {
        {201, u" 第一季"_s, u"4831838208"_s}, {202, u" 第二季"_s, u"1,024 KB"_s}, {203, u" 第三季"_s, {}},
        {204, u" 第四季"_s, u"1.2GB"_s},      {205, u" 特别篇"_s, u"512 B"_s},
    };
    return items;
}

DemoResponse detailListing(const DemoRequest &request, const QString &keyword)
{
    QString html = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"_s + escaped(keyword)
                   + u" - 详情页站</title></head>\n<body>\n"_s;
    if (noHits(keyword))
        return DemoResponse::html(html + u"<p>没有找到</p></body></html>"_s);
    html += u"<ul class=\"list\">\n"_s;
    // Each listed item gets the next day number after a fixed date prefix, counting from 1.
    int day = 0;
    for (const DetailItem &item : detailItems()) {
        html += u"<li class=\"row\"><a class=\"t\" href=\""_s + prefixOf(request) + u"/item/"_s
                + QString::number(item.id) + u"\">"_s + escaped(keyword) + item.name + u"</a> <em>2025-12-0"_s
                + QString::number(++day) + u"</em></li>\n"_s;
    }
    return DemoResponse::html(html + u"</ul></body></html>"_s);
}

// An unknown id, or one whose item has no size, gives notFound. For "202" the real magnet uses
// hashOf("d2"). The side bar's magnet comes first in the page, so only the class="magnet" marker
// tells them apart.
DemoResponse detailPage(const QString &id)
{
    for (const DetailItem &item : detailItems()) {
        if (QString::number(item.id) != id || item.size.isEmpty())
            continue;
        const QString last = id.right(1);
        // Another magnet link first, in the side bar: the definition's
        // marker names the right one.
        DemoResponse response = DemoResponse::html(
            u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>详情</title></head>\n<body>\n"
            "<div class=\"side\"><a href=\"magnet:?xt=urn:btih:"_s
            + hashOf(u"00"_s) + u"\">热门</a></div>\n<h1>第 "_s + id + u" 项</h1>\n<p class=\"size\">文件大小："_s
            + item.size + u"</p>\n<a class=\"magnet\" href=\"magnet:?xt=urn:btih:"_s + hashOf(u"d"_s + last)
            + u"&amp;dn=lang-detail-"_s + id + u"\">磁力链接</a>\n</body></html>"_s);
        // Slow, not stuck: the other rows are listed meanwhile.
        if (item.id == 204)
            response.delayMs = 250;
        return response;
    }
    return DemoResponse::notFound();
}

void registerDetailSite(DemoServer &server)
{
    server.addSite(u"lang_detail"_s, [](const DemoRequest &request) {
        if (request.path == u"/list"_s)
            return detailListing(request, request.query.queryItemValue(u"q"_s, QUrl::FullyDecoded));
        if (request.path.startsWith(u"/item/"_s))
            return detailPage(request.path.mid(6));
        return DemoResponse::notFound();
    });
}

// --- lang_json ---------------------------------------------------------------

// A JSON string as a strict encoder writes it: every character outside
// ASCII as \uXXXX (UTF-16, so a surrogate pair for one beyond the BMP),
// and "/" escaped too.
QString jsonString(const QString &text)
{
    QString out = u"\""_s;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\' || c == u'/')
            out += u"\\"_s + c;
        else if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            out += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            out += c;
    }
    return out + u'"';
}

struct JsonItem
{
    QString name;   // after the keyword, already as JSON string text
    qint64 size;
    QString hash;
    qint64 added;   // seconds, or milliseconds
    int seeders;
    int leechers;
};

DemoResponse jsonPage(const QString &keyword, int page)
{
    // A keyword containing 坏 gets an HTML page titled as a gateway error in place of JSON, with
    // whatever status DemoResponse::html gives.
    if (keyword.contains(u"坏"_s))
        return DemoResponse::html(
            u"<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>"_s);
    const QList<QList<JsonItem>> pages = {
        {
            {uR"( \"\u6d41\u6d6a\" 4K)"_s, 4831838208, u"B1"_s, 1764547200, 12, 3},
            {uR"( AC\/DC \u5408\u96c6)"_s, 1503238553, u"B2"_s, 1764592245, 0, 0},
            {uR"( \ud83c\udf0d \u7eaa\u5f55\u7247)"_s, 734003200, u"B3"_s, 1764633600000, 7, 1},
        },
        {
            {uR"( \u7b2c\u4e8c\u9875 \u0026 more)"_s, 2147483648, u"B4"_s, 1764720000, 3, 2},
            {uR"( C:\\\u5f71\u89c6)"_s, 524288000, u"B5"_s, 1764806399, 100, 50},
        },
    };
    QString json = u"{\"results\":["_s;
    // A page past the last, such as 3, gets an empty array while total_pages still says 2. An
    // empty result says 0.
    if (!noHits(keyword) && page <= pages.size()) {
        // Dropping the closing quote lets each item's name continue the same JSON string. The "\""
        // written after item.name closes it, giving for example "kw \"...\" 4K".
        const QString name = jsonString(keyword).chopped(1);
        const QList<JsonItem> &items = pages.at(page - 1);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const JsonItem &item = items.at(i);
            json += (i > 0 ? u",\n"_s : u"\n"_s) + u"{\"name\":"_s + name + item.name + u"\",\"size\":"_s
                    + QString::number(item.size) + u",\"info_hash\":\""_s + hashOf(item.hash) + u"\",\"added\":"_s
                    + QString::number(item.added) + u",\"seeders\":"_s + QString::number(item.seeders)
                    + u",\"peers\":{\"leechers\":"_s + QString::number(item.leechers) + u"}}"_s;
        }
    }
    json += u"\n],\"total_pages\":"_s + (noHits(keyword) ? u"0"_s : QString::number(pages.size())) + u"}\n"_s;
    return DemoResponse::text(json.toUtf8(), "application/json; charset=utf-8");
}

void registerJsonSite(DemoServer &server)
{
    server.addSite(u"lang_json"_s, [](const DemoRequest &request) {
        if (request.path == u"/api/search"_s)
            return jsonPage(request.query.queryItemValue(u"q"_s, QUrl::FullyDecoded),
                            pageOf(request.query.queryItemValue(u"page"_s)));
        return DemoResponse::notFound();
    });
}

// --- lang_gbk ----------------------------------------------------------------

struct GbkItem
{
    int id;
    QString name;  // after the keyword, as HTML
    QString size;
    QString date;
};

// The second argument to gbkHtml is false on both pages. Names mix hex and decimal references with
// &amp; and &nbsp;, and sizes and dates come in several formats.
DemoResponse gbkPage(const DemoRequest &request, const QString &keyword, int page)
{
    QString html = u"<html><head><title>国标码资源站</title></head><body>\n<h2>"_s + escaped(keyword) + u"</h2>\n"_s;
    const QList<QList<GbkItem>> pages = {
        {
            {301, u" &#x4E2D;&#25991;字幕版"_s, u"1.2GB"_s, u"2025年11月20日"_s},
            {302, u" &#x56FD;&#35821;配音 &amp; 花絮"_s, u"800MB"_s, u"2025/11/21"_s},
        },
        {
            {303, u" &#x9AD8;&#28165;版"_s, u"1,024 KB"_s, u"2025.11.22"_s},
            {304, u" &#x6587;&#23383;&#x7248;&nbsp;"_s, u"4831838208"_s, u"2025-11-23 10:00"_s},
        },
    };
    // Only two pages exist, so page 3 or beyond gets the same empty page as a keyword with no
    // hits.
    if (noHits(keyword) || page > pages.size())
        return DemoResponse::gbkHtml(html + u"<p>没有找到</p></body></html>"_s, false);
    for (const GbkItem &item : pages.at(page - 1)) {
        html += u"<div class=\"r\"><h3><a href=\""_s + prefixOf(request) + u"/show/"_s + QString::number(item.id)
                + u".html\">"_s + escaped(keyword) + item.name + u"</a></h3><span class=\"size\">大小："_s + item.size
                + u"</span> <span class=\"date\">"_s + item.date + u"</span></div>\n"_s;
    }
    return DemoResponse::gbkHtml(html + u"<div class=\"pager\">第 "_s + QString::number(page)
                                     + u" 页，共 2 页</div>\n</body></html>"_s,
                                 false);
}

void registerGbkSite(DemoServer &server)
{
    server.addSite(u"lang_gbk"_s, [](const DemoRequest &request) {
        if (request.path == u"/search.php"_s) {
            // The value is taken still percent-encoded and turned into raw bytes, which fromGbk
            // then decodes. QUrlQuery's own decoding would read those bytes as UTF-8.
            const QByteArray raw = request.query.queryItemValue(u"kw"_s, QUrl::FullyEncoded).toLatin1();
            return gbkPage(request, fromGbk(QByteArray::fromPercentEncoding(raw)),
                           pageOf(request.query.queryItemValue(u"p"_s)));
        }
        return DemoResponse::notFound();
    });
}

// --- lang_pages --------------------------------------------------------------

constexpr int PagedHits = 8;
// With 8 hits and 3 per page, pages 1 to 3 show hits 1–3, 4–6 and 7–8. Page 4 computes first 10
// and last 8, so it gets the "no more" page.
constexpr int HitsPerPage = 3;
constexpr int PagedPages = 3;

DemoResponse pagedPage(const DemoRequest &request, const QString &keyword, int page)
{
    QString html = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"_s + escaped(keyword)
                   + u" - 分页站</title></head>\n<body>\n"_s;
    // An endless keyword makes first and last both equal the page, so every page has one hit and a
    // next link, with no last page.
    const bool endless = keyword.contains(u"无尽"_s);
    const int first = endless ? page : (page - 1) * HitsPerPage + 1;
    const int last = endless ? first : qMin(page * HitsPerPage, PagedHits);
    if (noHits(keyword) || first > last)
        return DemoResponse::html(html + u"<p>没有更多结果</p></body></html>"_s);
    const QString prefix = prefixOf(request);
    html += u"<ol class=\"hits\">\n"_s;
    for (int n = first; n <= last; ++n) {
        html += u"<li><a href=\""_s + prefix + u"/r/"_s + QString::number(400 + n) + u"\">"_s + escaped(keyword)
                + (endless ? QString(u" 无尽第"_s + QString::number(page) + u"页"_s)
                           : QString(u" 第"_s + QString::number(n) + u"集"_s))
                + u"</a> <span class=\"s\">"_s + QString::number(n * 100) + u" MB</span> <b class=\"se\">"_s
                + QString::number(n * 10) + u"</b></li>\n"_s;
    }
    // The keyword is percent-encoded so the link survives the decoded-path split in the handler.
    // Each link adds the page number after the final slash.
    const QString pageAddress = prefix + u"/s/"_s + QString::fromLatin1(QUrl::toPercentEncoding(keyword)) + u'/';
    html += u"</ol>\n<div class=\"pages\">"_s;
    if (!endless)
        html += u"共 3 页 "_s;
    if (page > 1)
        html += u"<a class=\"prev\" href=\""_s + pageAddress + QString::number(page - 1) + u"\">上一页</a> "_s;
    // Outside endless mode, only pages 1 and 2 link onward. A previous link appears from page 2
    // on.
    if (endless || page < PagedPages)
        html += u"<a class=\"next\" href=\""_s + pageAddress + QString::number(page + 1) + u"\">下一页</a>"_s;
    return DemoResponse::html(html + u"</div>\n</body></html>"_s);
}

void registerPagesSite(DemoServer &server)
{
    server.addSite(u"lang_pages"_s, [](const DemoRequest &request) {
        // "/s/<keyword>/<page>"
        const QStringList parts = request.path.split(u'/');
        // "/s/kw/2" splits into "", "s", "kw", "2": four parts, with the page last.
        if (parts.size() == 4 && parts.at(1) == u"s"_s)
            return pagedPage(request, parts.at(2), pageOf(parts.at(3)));
        if (request.path.startsWith(u"/r/"_s))
            return DemoResponse::html(u"<html><body>资源 "_s + escaped(request.path.mid(3)) + u"</body></html>"_s);
        return DemoResponse::notFound();
    });
}

} // namespace

// The six keys match the "lang_" keys DemoServer::siteConfig points at this server.
void registerLanguageSites(DemoServer &server)
{
    registerTableSite(server);
    registerFeedSite(server);
    registerDetailSite(server);
    registerJsonSite(server);
    registerGbkSite(server);
    registerPagesSite(server);
}
