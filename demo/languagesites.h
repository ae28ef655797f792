#pragma once

class DemoServer;

// Six sites no built-in source reads, one for each shape of site a format-2
// definition describes (docs/examples/definitions/lang*.toml). Every page is
// fixed but for the keyword it echoes; "无结果" in the keyword is a page
// without hits on each of them.
//
// lang_table (UTF-8)   /search?q=<kw>: a "热门" table, then
//                      <table id="results">: a header row and 4 rows (name
//                      link /lang_table/t/<id>?x=..., size, seeders,
//                      leechers, date); the 3rd row has no size cell. Links
//                      are absolute paths under the site's own prefix.
//                      "频繁": 访问过于频繁 (no rows); "改版": a 3 KB page
//                      with neither rows nor the not-found text.
// lang_feed (UTF-8)    /rss?q=<kw>: RSS 2.0, 3 items; CDATA titles (one
//                      with a literal "&amp;" inside the CDATA, one plain
//                      title with "&amp;" outside), torznab:attr size,
//                      seeders, peers and magneturl, RFC 822 pubDate.
// lang_detail (UTF-8)  /list?q=<kw>: 5 rows, each linking /lang_detail/
//                      item/<id> with a name and a date; the magnet link and
//                      the size are only on /item/<id>. Item 203 answers
//                      404; item 204 answers 250 ms late.
// lang_json            /api/search?q=<kw>&page=<n>: {"results": [...],
//                      "total_pages": 2}, 3 rows on page 1, 2 on page 2;
//                      names written with \uXXXX (a surrogate pair too),
//                      \" and \/. "坏": an HTML error page with status 200.
// lang_gbk (GBK, declared nowhere)  /search.php?kw=<GBK kw>&p=<n>: 2 pages
//                      ("共 2 页"), 2 rows each; names with &#x4E2D; and
//                      &#25991; entities.
// lang_pages (UTF-8)   /s/<kw>/<n>: 3 pages of 3, 3 and 2 rows ("共 3 页"),
//                      each page but the last with a "下一页" link to the
//                      next; past the last: 没有更多结果. "无尽": every page
//                      has one row and a link to the next, without end.
void registerLanguageSites(DemoServer &server);
