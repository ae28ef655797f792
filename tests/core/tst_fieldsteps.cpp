/*
 * Checks the per-field step pipeline. FieldStep::parse turns a step name and its arguments into a
 * step, or into a problem naming the bad argument, and runSteps applies a list of steps to one
 * text in order. Each steps row gives its steps as a name then arguments, an input, and the
 * expected value, byte count, 0-based indices of the first failed and first unmatched step, and
 * any pattern error code. The run happens with a PatternErrors made current and a StepContext
 * holding a base, a page address, a field lookup, a fixed now and a rule name. A rule that hits
 * the regex limit stays off until the errors are cleared.
 */
#include "core/fieldstep.h"
#include "core/fieldsteps.h"
#include "core/patternerrors.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A step as a definition writes it: its name, then its arguments (strings,
// or integers for piece's N and regex_capture's group).
using StepSpec = QVariantList;

// Converts a spec into parse's arguments, skipping index 0, the step name. Strings pass as strings
// and anything else as a 64-bit integer, so {piece, /, 2} gives / and 2.
QList<FieldStep::Argument> arguments(const StepSpec &spec)
{
    QList<FieldStep::Argument> out;
    for (qsizetype i = 1; i < spec.size(); ++i) {
        const QVariant &v = spec.at(i);
        if (v.userType() == QMetaType::QString)
            out.append(v.toString());
        else
            out.append(v.toLongLong());
    }
    return out;
}

// -1 means none: no byte count, no failed step, no unmatched step. Step indices are 0-based, while
// error codes number steps from 1, so a failure at index 1 is reported as steps[2].
struct Row
{
    Row(QList<StepSpec> steps, QString input, QString value, qint64 bytes = -1, int failed = -1, int unmatched = -1,
        QString error = {})
        : steps(std::move(steps)), input(std::move(input)), value(std::move(value)), bytes(bytes), failed(failed),
          unmatched(unmatched), error(std::move(error))
    {
    }
    QList<StepSpec> steps;
    QString input;
    QString value;
    qint64 bytes = -1;
    int failed = -1;
    int unmatched = -1;
    QString error; // the pattern error reported ("rule\tcode"), if any
};

// addRow with "%s" keeps a name that contains % from being read as a format.
void add(const char *name, const Row &row)
{
    QTest::addRow("%s", name) << row.steps << row.input << row.value << row.bytes << row.failed << row.unmatched
                              << row.error;
}

// 30000 a's followed by a b: against (a+)+$ no match is possible, and backtracking through the
// splits of the run goes on until the regex limit stops it.
const QString Hostile = QString(30000, u'a') + u'b';

} // namespace

class TestFieldSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
    void problems_data();
    void problems();
    void everyNameParses();
    void failedRuleIsNotRunAgain();
};

void TestFieldSteps::steps_data()
{
    QTest::addColumn<QList<StepSpec>>("steps");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("unmatched");
    QTest::addColumn<QString>("error");

    // Plain text.
    add("replace every", {{{u"replace"_s, u"-"_s, u"+"_s}}, u"a-b-c"_s, u"a+b+c"_s});
    add("replace to empty", {{{u"replace"_s, u"ab"_s, u""_s}}, u"abab c"_s, u" c"_s});
    add("replace respects case", {{{u"replace"_s, u"a"_s, u"x"_s}}, u"Aa"_s, u"Ax"_s});
    // 100000 a's, each turned into 100 b's, would make ten million characters, past the bound. The
    // field is emptied, the step counts as failed at index 0, and the later default does not fill
    // it.
    add("replace growing past the bound empties the field",
        {{{u"replace"_s, u"a"_s, QString(100, u'b')}, {u"default"_s, u"x"_s}}, QString(100000, u'a'), {}, -1, 0});
    add("remove", {{{u"remove"_s, u"&nbsp;"_s}}, u"a&nbsp;b&nbsp;"_s, u"ab"_s});
    add("before", {{{u"before"_s, u" - "_s}}, u"名字 - 站点 - x"_s, u"名字"_s});
    // A missing marker empties the field and marks the step as unmatched, not failed.
    add("before, no marker", {{{u"before"_s, u"|"_s}}, u"abc"_s, {}, -1, -1, 0});
    add("after", {{{u"after"_s, u"id="_s}}, u"x?id=42&id=7"_s, u"42&id=7"_s});
    add("after, no marker", {{{u"after"_s, u"id="_s}}, u"x"_s, {}, -1, -1, 0});
    // On empty input nothing is searched, so no step counts as unmatched.
    add("after on empty finds nothing, unmatched not counted", {{{u"after"_s, u"id="_s}}, {}, {}});
    add("between", {{{u"between"_s, u"<b>"_s, u"</b>"_s}}, u"<i>x</i><b>粗</b><b>y</b>"_s, u"粗"_s});
    add("between, no end", {{{u"between"_s, u"<b>"_s, u"</b>"_s}}, u"<b>x"_s, {}, -1, -1, 0});
    // A 2001-character marker that almost matches 400000 a's must still end as a plain miss.
    add("before a long near-miss marker", {{{u"before"_s, QString(QString(2000, u'a') + u'b')}}, QString(400000, u'a'), {}, -1,
                                           -1, 0});
    add("piece first", {{{u"piece"_s, u"/"_s, 1}}, u"a/b/c"_s, u"a"_s});
    add("piece second", {{{u"piece"_s, u"/"_s, 2}}, u"a/b/c"_s, u"b"_s});
    // N counts from 1, and a negative N counts from the end, so -1 is the last of three pieces and
    // -3 the first. 4 and -4 fall outside and are unmatched.
    add("piece last", {{{u"piece"_s, u"/"_s, -1}}, u"a/b/c"_s, u"c"_s});
    add("piece negative first", {{{u"piece"_s, u"/"_s, -3}}, u"a/b/c"_s, u"a"_s});
    add("piece past the end", {{{u"piece"_s, u"/"_s, 4}}, u"a/b/c"_s, {}, -1, -1, 0});
    add("piece before the start", {{{u"piece"_s, u"/"_s, -4}}, u"a/b/c"_s, {}, -1, -1, 0});
    // With no separator in the text, the whole text is the one piece.
    add("piece without a separator", {{{u"piece"_s, u" | "_s, -1}}, u"abc"_s, u"abc"_s});
    // An empty piece counts as unmatched, like a missing one.
    add("piece with an empty piece", {{{u"piece"_s, u","_s, 2}}, u"a,,c"_s, {}, -1, -1, 1 - 1});
    add("strip tags", {{{u"strip_tags"_s}}, u"<b class=\"x\">粗</b> 体<br/>"_s, u"粗 体"_s});
    // A < that opens no tag stays, as does one at the end.
    add("strip tags, a lone <", {{{u"strip_tags"_s}}, u"1 < 2 <b>x</b> <"_s, u"1 < 2 x <"_s});
    // 200000 <'s with no tag come back unchanged.
    add("strip tags, hostile <<<", {{{u"strip_tags"_s}}, QString(200000, u'<'), QString(200000, u'<')});
    // Trimming also drops the ideographic space and the no-break space.
    add("trim wide spaces", {{{u"trim"_s}}, u"\u3000 名字\u00A0\t\n"_s, u"名字"_s});
    add("lower", {{{u"lower"_s}}, u"ABC Ä"_s, u"abc ä"_s});
    add("upper", {{{u"upper"_s}}, u"abc1"_s, u"ABC1"_s});

    // Entities and XML.
    add("entities decimal and hex", {{{u"entities"_s}}, u"&#x4E2D;&#25991; &#X4e2d;"_s, u"中文 中"_s});
    add("entities named", {{{u"entities"_s}}, u"&lt;&amp;&gt;&quot;&apos;&nbsp;&copy;&reg;&hellip;&mdash;&ndash;"_s,
                           u"<&>\"'\u00A0©®…—–"_s});
    add("entities quotes, dots, money",
        {{{u"entities"_s}}, u"&lsquo;&rsquo;&ldquo;&rdquo;&middot;&times;&yen;&euro;&eacute;&yuml;"_s,
         u"‘’“”·×¥€éÿ"_s});
    add("entities beyond the basic plane", {{{u"entities"_s}}, u"&#x1F600;&#128512;"_s, u"\U0001F600\U0001F600"_s});
    // Surrogates, code points above U+10FFFF, zero, empty or malformed numbers, unknown names and
    // a reference without ; all stay as written.
    add("entities invalid left as written",
        {{{u"entities"_s}}, u"&#xD800; &#x110000; &#0; &#; &bogus; &amp &#12a; &#-5; &#x 41;"_s,
         u"&#xD800; &#x110000; &#0; &#; &bogus; &amp &#12a; &#-5; &#x 41;"_s});
    // Decoding is a single pass: &amp;lt; becomes &lt;, not <.
    add("entities decoded once", {{{u"entities"_s}}, u"&amp;lt;"_s, u"&lt;"_s});
    // Names are case-sensitive: &AMP; is unknown and stays, while &Eacute; is a name of its own,
    // distinct from &eacute;.
    add("entities are case-sensitive", {{{u"entities"_s}}, u"&AMP; &Eacute;"_s, u"&AMP; É"_s});
    // Text inside a section is kept verbatim, entities included, while entities outside it are
    // decoded.
    add("cdata kept as written inside", {{{u"cdata"_s}}, u"<![CDATA[a &amp; <b>]]> &amp; c"_s, u"a &amp; <b> & c"_s});
    add("cdata two sections", {{{u"cdata"_s}}, u"<![CDATA[x]]>&lt;<![CDATA[&lt;]]>"_s, u"x<&lt;"_s});
    // An unclosed section keeps everything from its opening to the end verbatim.
    add("cdata unclosed runs to the end", {{{u"cdata"_s}}, u"x &lt; <![CDATA[y &lt;"_s, u"x < y &lt;"_s});
    add("cdata none", {{{u"cdata"_s}}, u"&#x4E2D;"_s, u"中"_s});

    // JSON, addresses.
    add("json unescape", {{{u"json_unescape"_s}}, uR"(\u5730\u7403 \"q\" \/ \\ \n\t\b\f\r)"_s,
                           u"地球 \"q\" / \\ \n\t\b\f\r"_s});
    add("json surrogate pair", {{{u"json_unescape"_s}}, uR"(\ud83d\ude00!)"_s, u"\U0001F600!"_s});
    // A high surrogate with no low one after it, or a low one alone, becomes U+FFFD.
    add("json lone high surrogate", {{{u"json_unescape"_s}}, uR"(\ud83d x)"_s, u"\uFFFD x"_s});
    add("json high then a non-low", {{{u"json_unescape"_s}}, uR"(\ud83d\u0041)"_s, u"\uFFFDA"_s});
    add("json lone low surrogate", {{{u"json_unescape"_s}}, uR"(\ude00)"_s, u"\uFFFD"_s});
    add("json unknown or cut escapes stay", {{{u"json_unescape"_s}}, uR"(\x \u12 \)"_s, uR"(\x \u12 \)"_s});
    // + stays a plus, and % sequences that are not two hex digits stay; only valid ones decode.
    add("url decode", {{{u"url_decode"_s}}, u"%E4%B8%AD%20a+b%zz%4"_s, u"中 a+b%zz%4"_s});
    // Decoded bytes that are not valid UTF-8 become U+FFFD.
    add("url decode, bad UTF-8", {{{u"url_decode"_s}}, u"%FFa"_s, u"\uFFFDa"_s});
    // The value is decoded with + read as a space, and the fragment after # is not searched.
    add("query", {{{u"query"_s, u"name"_s}}, u"http://x.example/d?id=5&name=%E4%B8%AD+%E6%96%87#name=no"_s,
                  u"中 文"_s});
    // &amp; separates parameters just as & does.
    add("query after &amp;", {{{u"query"_s, u"dn"_s}}, u"magnet:?xt=urn:btih:abc&amp;dn=a+b"_s, u"a b"_s});
    // Without a ?, the whole text is read as the query.
    add("query without ?", {{{u"query"_s, u"b"_s}}, u"a=1&b=2"_s, u"2"_s});
    add("query missing", {{{u"query"_s, u"page"_s}}, u"/list?p=2"_s, {}, -1, -1, 0});
    // Links resolve against context.pageAddress. A path from the root keeps only its host, a
    // relative path joins the page's folder, and .. climbs one folder. A query alone replaces the
    // page's query, and a scheme-relative link takes the page's scheme.
    add("resolve absolute path", {{{u"resolve"_s}}, u"/t/1.html"_s, u"http://site.example/t/1.html"_s});
    add("resolve relative", {{{u"resolve"_s}}, u"t/1.html"_s, u"http://site.example/base/list/t/1.html"_s});
    add("resolve parent", {{{u"resolve"_s}}, u"../t/1"_s, u"http://site.example/base/t/1"_s});
    add("resolve query only", {{{u"resolve"_s}}, u"?p=2"_s, u"http://site.example/base/list/page.html?p=2"_s});
    add("resolve scheme-relative", {{{u"resolve"_s}}, u"//cdn.example/x"_s, u"http://cdn.example/x"_s});
    // Absolute links and magnets are kept as they are, with surrounding spaces trimmed.
    add("resolve keeps an absolute link", {{{u"resolve"_s}}, u" https://other.example/a?b=1 "_s,
                                           u"https://other.example/a?b=1"_s});
    add("resolve keeps a magnet", {{{u"resolve"_s}}, u"magnet:?xt=urn:btih:abc&dn=x"_s,
                                   u"magnet:?xt=urn:btih:abc&dn=x"_s});
    add("resolve empty", {{{u"resolve"_s}}, {}, {}});

    // Templates over the row.
    add("prepend base", {{{u"prepend"_s, u"{base}/"_s}}, u"x"_s, u"http://site.example/base/x"_s});
    // prepend adds nothing to an empty value, so an empty field stays empty.
    add("prepend nothing to empty", {{{u"prepend"_s, u"{base}/"_s}}, {}, {}});
    add("append a field", {{{u"append"_s, u"#{_id}"_s}}, u"x"_s, u"x#42"_s});
    add("constant over fields", {{{u"constant"_s, u"{base}/t/{_id}/{mc}"_s}}, {}, u"http://site.example/base/t/42/名字"_s});
    // An unknown field fills in as empty.
    add("constant with an unknown field", {{{u"constant"_s, u"a{nope}b"_s}}, u"x"_s, u"ab"_s});
    // A field's value is inserted once and not expanded again, so the {base} inside it stays.
    add("constant braces in a field's value stay", {{{u"constant"_s, u"{brace}"_s}}, {}, u"{base}"_s});
    add("default for empty", {{{u"default"_s, u"无"_s}}, {}, u"无"_s});
    add("default keeps a value", {{{u"default"_s, u"无"_s}}, u"有"_s, u"有"_s});

    // Regular expressions: case-sensitive, bounded.
    add("regex replace groups", {{{u"regex_replace"_s, uR"((\d+)/(\d+)/(\d+))"_s, uR"(\3.\2.\1)"_s}},
                                 u"2014/01/02"_s, u"02.01.2014"_s});
    add("regex replace respects case", {{{u"regex_replace"_s, u"abc"_s, u"x"_s}}, u"ABC abc"_s, u"ABC x"_s});
    // Matching is case-sensitive unless the pattern itself turns on (?i).
    add("regex replace (?i)", {{{u"regex_replace"_s, u"(?i)abc"_s, u"x"_s}}, u"ABC abc"_s, u"x x"_s});
    // Without a group argument, capture returns group 1, or the whole match when the pattern has
    // no groups.
    add("regex capture group 1 by default", {{{u"regex_capture"_s, uR"(id=(\d+))"_s}}, u"a id=123&x"_s, u"123"_s});
    add("regex capture whole match without groups", {{{u"regex_capture"_s, uR"(\d+)"_s}}, u"共 37 页"_s, u"37"_s});
    add("regex capture group 0", {{{u"regex_capture"_s, uR"((\d+)-(\d+))"_s, 0}}, u"a 1-2 b"_s, u"1-2"_s});
    add("regex capture group 2", {{{u"regex_capture"_s, uR"((\d+)-(\d+))"_s, 2}}, u"a 1-2 b"_s, u"2"_s});
    // One match of . takes a whole surrogate pair, not half of it.
    add("regex capture a surrogate pair as one", {{{u"regex_capture"_s, u"^(.)"_s}}, u"\U0001F600x"_s,
                                                  u"\U0001F600"_s});
    add("regex capture no match", {{{u"regex_capture"_s, uR"(\d+)"_s}}, u"无"_s, {}, -1, -1, 0});
    // trim runs at index 0, and the regex at index 1 hits the limit, reported as steps[2] under
    // rule f. The field is emptied, and the default after it does not fill it.
    add("regex replace catastrophic", {{{u"trim"_s}, {u"regex_replace"_s, u"(a+)+$"_s, u"x"_s}, {u"default"_s, u"d"_s}},
                                       Hostile, {}, -1, 1, -1, u"f.steps[2]\tregex-limit"_s});
    add("regex capture catastrophic", {{{u"regex_capture"_s, u"(a+)+$"_s}}, Hostile, {}, -1, 0, -1,
                                       u"f.steps[1]\tregex-limit"_s});
    // size first sets a byte count from 1 KB. constant then puts Hostile in the field, and the
    // regex fails at index 2, which clears the count too.
    add("a field emptied by a regex keeps no size",
        {{{u"size"_s}, {u"constant"_s, u"{big}"_s}, {u"regex_replace"_s, u"(a+)+$"_s, u"x"_s}}, u"1 KB"_s, {}, -1, 2,
         -1, u"f.steps[3]\tregex-limit"_s});
    // 20000 a's, each replaced by 200 z's, would make four million characters. This overflow is
    // reported as regex-limit.
    add("regex replace growing past the bound",
        {{{u"regex_replace"_s, u"a"_s, QString(200, u'z')}}, QString(20000, u'a'), {}, -1, 0, -1,
         u"f.steps[1]\tregex-limit"_s});

    // Sizes: the value becomes a readable size, the count is kept.
    add("size GiB", {{{u"size"_s}}, u"1.37 GiB"_s, u"1.37 GiB"_s, 1471026299});
    add("size MiB", {{{u"size"_s}}, u"612.4 MiB"_s, u"612.4 MiB"_s, 642147942});
    // 1.2 × 2^30 = 1288490188.8 rounds to 1288490189. The value is shown in the largest unit, with
    // two decimals below 10 and one from 10 up.
    add("size GB without space", {{{u"size"_s}}, u"1.2GB"_s, u"1.20 GiB"_s, 1288490189});
    add("size MB", {{{u"size"_s}}, u"800MB"_s, u"800.0 MiB"_s, qint64(800) << 20});
    add("size bare bytes", {{{u"size"_s}}, u"4831838208"_s, u"4.50 GiB"_s, 4831838208});
    // A comma separates thousands: 1,024 KB is 1048576 bytes, shown as 1.00 MiB.
    add("size thousands comma", {{{u"size"_s}}, u"1,024 KB"_s, u"1.00 MiB"_s, 1048576});
    // Below 1 KiB the count is shown as whole bytes.
    add("size small", {{{u"size"_s}}, u"512"_s, u"512 B"_s, 512});
    // 1048575 bytes is 1023.999 KiB, which rounds to 1024.0 and so moves up to 1.00 MiB.
    add("size rounds up a unit", {{{u"size"_s}}, u"1048575"_s, u"1.00 MiB"_s, 1048575});
    // 9.999 MiB is 10484711 bytes, which rounds up to 10.0 and so takes one decimal.
    add("size ten", {{{u"size"_s}}, u"9.999 MiB"_s, u"10.0 MiB"_s, 10484711});
    add("size PB", {{{u"size"_s}}, u"2 PB"_s, u"2.00 PiB"_s, qint64(2) << 50});
    // size and date pass an empty value without failing.
    add("size of nothing is no failure", {{{u"size"_s}, {u"date"_s}}, {}, {}});
    // Unreadable text fails the size step at index 0 but is kept, and the steps after it still
    // run.
    add("size unreadable stays", {{{u"size"_s}, {u"trim"_s}}, u" 未知 "_s, u"未知"_s, -1, 0});
    add("size from a cell", {{{u"strip_tags"_s}, {u"entities"_s}, {u"trim"_s}, {u"size"_s}},
                             u"<td>&nbsp;3.5&nbsp;GB</td>"_s, u"3.50 GiB"_s, qint64(3.5 * (1 << 30))});

    // Dates, now being 2026-03-10 12:30:15 on the site's clock.
    add("date layout", {{{u"date"_s, u"yyyy-MM-dd"_s, u"dd/MM/yyyy HH:mm"_s}}, u"21/11/2026 12:30"_s,
                        u"2026-11-21 12:30"_s});
    add("date layout with seconds", {{{u"date"_s, u"dd.MM.yy HH:mm:ss"_s}}, u"21.11.96 01:02:03"_s,
                                     u"1996-11-21 01:02:03"_s});
    // When no layout fits, the forms that are read without a layout are tried.
    add("date no layout fits, a known form", {{{u"date"_s, u"dd/MM/yyyy"_s}}, u"2026-11-21"_s, u"2026-11-21"_s});
    add("date with seconds", {{{u"date"_s}}, u"2026-11-21 12:30:45"_s, u"2026-11-21 12:30:45"_s});
    add("date Chinese", {{{u"date"_s}}, u"2026年1月2日 08:00"_s, u"2026-01-02 08:00"_s});
    // A month and day with no year are put in the year before now's, since this year's day would
    // still lie ahead of now.
    add("date without a year", {{{u"date"_s}}, u"12-25"_s, u"2025-12-25"_s});
    // Ten digits are read as seconds since the epoch and thirteen as milliseconds, with the
    // milliseconds dropped. Eleven digits are neither and fail.
    add("date epoch seconds", {{{u"date"_s}}, u"1700000000"_s, u"2023-11-14 22:13:20"_s});
    add("date epoch milliseconds", {{{u"date"_s}}, u"1700000000123"_s, u"2023-11-14 22:13:20"_s});
    add("date eleven digits", {{{u"date"_s}}, u"17000000001"_s, u"17000000001"_s, -1, 0});
    add("date RFC 2822", {{{u"date"_s}}, u"Sun, 01 Dec 2013 12:00:00 +0800"_s, u"2013-12-01 12:00:00"_s});
    add("date RFC 822", {{{u"date"_s}}, u"Sun, 01 Dec 13 12:00:00 GMT"_s, u"2013-12-01 12:00:00"_s});
    add("date RFC 822 without a weekday", {{{u"date"_s}}, u"01 Dec 2013 08:09 EST"_s, u"2013-12-01 08:09:00"_s});
    // Ages count back from context.now. The output shows seconds, minutes or just the day to match
    // the unit of the age.
    add("date seconds ago", {{{u"date"_s}}, u"30 秒前"_s, u"2026-03-10 12:29:45"_s});
    add("date minutes ago", {{{u"date"_s}}, u"5 分钟前"_s, u"2026-03-10 12:25"_s});
    add("date hours ago", {{{u"date"_s}}, u"3小时前"_s, u"2026-03-10 09:30"_s});
    // 13 hours back crosses midnight into the day before.
    add("date hours ago over midnight", {{{u"date"_s}}, u"13 个小时前"_s, u"2026-03-09 23:30"_s});
    add("date days ago", {{{u"date"_s}}, u"3天前"_s, u"2026-03-07"_s});
    add("date weeks ago", {{{u"date"_s}}, u"2 周前"_s, u"2026-02-24"_s});
    // Months and years step the calendar back and keep the day of the month.
    add("date months ago", {{{u"date"_s}}, u"1 个月前"_s, u"2026-02-10"_s});
    add("date years ago", {{{u"date"_s}}, u"2年前"_s, u"2024-03-10"_s});
    add("date today", {{{u"date"_s}}, u"今天 08:05"_s, u"2026-03-10 08:05"_s});
    add("date yesterday", {{{u"date"_s}}, u"昨天 23:59"_s, u"2026-03-09 23:59"_s});
    add("date yesterday alone", {{{u"date"_s}}, u"昨天"_s, u"2026-03-09"_s});
    add("date day before yesterday", {{{u"date"_s}}, u"前天"_s, u"2026-03-08"_s});
    // 刚刚 reads as now, to the minute.
    add("date just now", {{{u"date"_s}}, u"刚刚"_s, u"2026-03-10 12:30"_s});
    add("date English minutes", {{{u"date"_s}}, u"10 minutes ago"_s, u"2026-03-10 12:20"_s});
    add("date English an hour", {{{u"date"_s}}, u"an hour ago"_s, u"2026-03-10 11:30"_s});
    add("date English days", {{{u"date"_s}}, u"2 Days Ago"_s, u"2026-03-08"_s});
    // Unreadable text, ages too far back and an English age without ago all fail at index 0 and
    // keep the text.
    add("date unreadable stays", {{{u"date"_s}}, u"明天"_s, u"明天"_s, -1, 0});
    add("date ages too far back", {{{u"date"_s}}, u"999999 年前"_s, u"999999 年前"_s, -1, 0});
    add("date English without ago", {{{u"date"_s}}, u"3 days"_s, u"3 days"_s, -1, 0});

    // A whole field.
    add("pipeline", {{{u"between"_s, u"title=\""_s, u"\""_s}, {u"entities"_s}, {u"trim"_s}, {u"default"_s, u"无题"_s}},
                     u"<a title=\" &#x4E2D;&#25991; &amp; B \">"_s, u"中文 & B"_s});
    // after finds no x, so index 0 is unmatched and the field is empty. size passes the empty
    // value, default puts in 1 KB, the second size reads 1024 bytes, and date fails on the size
    // text at index 4, keeping it.
    add("pipeline, first unmatched and first failed",
        {{{u"after"_s, u"x"_s}, {u"size"_s}, {u"default"_s, u"1 KB"_s}, {u"size"_s}, {u"date"_s}}, u"abc"_s,
         u"1.00 KiB"_s, 1024, 4, 0});
}

void TestFieldSteps::steps()
{
    QFETCH(QList<StepSpec>, steps);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(qint64, bytes);
    QFETCH(int, failed);
    QFETCH(int, unmatched);
    QFETCH(QString, error);

    // Every spec must parse; a refusal stops the row, with parse's problem as the message.
    QList<FieldStep> parsed;
    for (const StepSpec &spec : steps) {
        const FieldStep::Parsed p = FieldStep::parse(spec.first().toString(), arguments(spec));
        QVERIFY2(p.step, qPrintable(p.problem));
        parsed.append(*p.step);
    }
    // The row the templates read: _id, mc, a field whose value holds braces, and big holding
    // Hostile.
    const QHash<QString, QString> row{{u"_id"_s, u"42"_s}, {u"mc"_s, u"名字"_s}, {u"brace"_s, u"{base}"_s},
                                      {u"big"_s, Hostile}};
    StepContext context;
    context.base = u"http://site.example/base"_s;
    context.pageAddress = u"http://site.example/base/list/page.html?q=1"_s;
    context.field = [&row](const QString &name) { return row.value(name); };
    // now is fixed so that ages and a missing year give the same dates on every run.
    context.now = QDateTime(QDate(2026, 3, 10), QTime(12, 30, 15), Qt::UTC);
    context.rule = u"f"_s;

    PatternErrors errors;
    // runSteps reports pattern errors to the PatternErrors that is current, so codes() below holds
    // this run's errors.
    errors.makeCurrent();
    const StepResult result = runSteps(parsed, input, context);
    errors.release();
    QCOMPARE(result.value, value);
    QCOMPARE(result.bytes, bytes);
    QCOMPARE(result.failedStep, failed);
    QCOMPARE(result.unmatchedStep, unmatched);
    QCOMPARE(errors.codes(), error.isEmpty() ? QStringList() : QStringList{error});
    // When a date step ran and nothing failed, the parsed date, written in ISO form with a space
    // for the T, must equal the shown value.
    const bool dated = std::any_of(steps.begin(), steps.end(), [](const StepSpec &s) { return s.first() == u"date"_s; });
    if (dated && failed < 0)
        QCOMPARE(isoDate(result.date).replace(u'T', u' '), value);
}

// argument is the 0-based index of the argument blamed, or -1 when no single one is. Too few
// arguments blame none, too many blame the first extra one, and a bad value blames itself.
void TestFieldSteps::problems_data()
{
    QTest::addColumn<StepSpec>("step");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("problem");
    const auto add = [](const char *name, const StepSpec &step, int argument, const QString &problem) {
        QTest::addRow("%s", name) << step << argument << problem;
    };
    add("unknown step names the known", {u"strip"_s}, -1,
        u"unknown step \"strip\"; known: replace, remove, regex_replace, regex_capture, before, after, between, "
        "piece, strip_tags, trim, entities, cdata, json_unescape, url_decode, query, prepend, append, constant, "
        "default, resolve, size, date, lower, upper"_s);
    add("names are lower case", {u"Trim"_s}, -1, u"unknown step \"Trim\""_s);
    add("too few", {u"replace"_s, u"a"_s}, -1, u"step \"replace\" takes 2 arguments (FROM TO), not 1"_s);
    add("too many", {u"between"_s, u"a"_s, u"b"_s, u"c"_s}, 2,
        u"step \"between\" takes 2 arguments (START END), not 3"_s);
    add("none taken", {u"trim"_s, u"x"_s}, 0, u"step \"trim\" takes no arguments, not 1"_s);
    add("optional group, too many", {u"regex_capture"_s, u"(a)"_s, 1, 2}, 2,
        u"step \"regex_capture\" takes 1 or 2 arguments (PATTERN [GROUP]), not 3"_s);
    add("integer for a string", {u"after"_s, 3}, 0, u"argument 1 of \"after\" (MARKER) must be a string"_s);
    add("string for an integer", {u"piece"_s, u"/"_s, u"2"_s}, 1,
        u"argument 2 of \"piece\" (N) must be an integer"_s);
    add("piece 0", {u"piece"_s, u"/"_s, 0}, 1,
        u"argument 2 of \"piece\" (N) must not be 0: 1 is the first piece, -1 the last"_s);
    add("empty FROM", {u"replace"_s, u""_s, u"x"_s}, 0, u"argument 1 of \"replace\" (FROM) must not be empty"_s);
    add("empty marker", {u"between"_s, u"a"_s, u""_s}, 1, u"argument 2 of \"between\" (END) must not be empty"_s);
    add("empty layout", {u"date"_s, u"yyyy"_s, u""_s}, 1, u"argument 2 of \"date\" (LAYOUT) must not be empty"_s);
    // MaxLayouts + 1 layouts put the first extra one at index MaxLayouts.
    add("too many layouts", StepSpec{u"date"_s} + StepSpec(FieldStep::MaxLayouts + 1, u"yyyy"_s), FieldStep::MaxLayouts,
        u"step \"date\" takes at most 16 layouts, not 17"_s);
    // ab(c is four characters long, so the missing parenthesis is placed at character 5, just past
    // the pattern's end.
    add("bad regex says why and where", {u"regex_replace"_s, u"ab(c"_s, u"x"_s}, 0,
        u"argument 1 of \"regex_replace\" (PATTERN) is not a valid regular expression: missing closing "
        "parenthesis (at character 5 of the pattern)"_s);
    add("bad regex in a capture", {u"regex_capture"_s, u"a**"_s}, 0,
        u"argument 1 of \"regex_capture\" (PATTERN) is not a valid regular expression: quantifier does not follow "
        "a repeatable item (at character 3 of the pattern)"_s);
    // Groups run from 0, the whole match, up to the pattern's count, so (a)(b) allows 0 to 2.
    add("group beyond the pattern's", {u"regex_capture"_s, u"(a)(b)"_s, 3}, 1,
        u"argument 2 of \"regex_capture\" (GROUP) names group 3, but the pattern has groups 0 to 2"_s);
    add("negative group", {u"regex_capture"_s, u"(a)"_s, -1}, 1,
        u"argument 2 of \"regex_capture\" (GROUP) names group -1, but the pattern has groups 0 to 1"_s);
    add("unclosed template", {u"prepend"_s, u"{base/"_s}, 0,
        u"argument 1 of \"prepend\" (TEMPLATE) has an unclosed \"{\""_s);
    add("brace inside a brace", {u"constant"_s, u"{a{b}"_s}, 0,
        u"argument 1 of \"constant\" (TEMPLATE) has an unclosed \"{\""_s);
    add("empty placeholder", {u"append"_s, u"x{}"_s}, 0, u"argument 1 of \"append\" (TEMPLATE) names an empty {}"_s);
}

void TestFieldSteps::problems()
{
    QFETCH(StepSpec, step);
    QFETCH(int, argument);
    QFETCH(QString, problem);
    const FieldStep::Parsed parsed = FieldStep::parse(step.first().toString(), arguments(step));
    QVERIFY(!parsed.step);
    // Only the start is compared, so a message may go on, as the unknown-step one does after its
    // list.
    QVERIFY2(parsed.problem.startsWith(problem), qPrintable(parsed.problem));
    QCOMPARE(parsed.argument, argument);
}

// Each name is tried with no arguments, then with one template, then with two: / and 1 for piece,
// or / and x otherwise. The first form that parses is the one checked.
void TestFieldSteps::everyNameParses()
{
    // Each name with the arguments it takes gives its own kind, and a
    // template names its fields once each, {base} aside.
    QSet<FieldStep::Kind> kinds;
    for (const QString &name : FieldStep::names()) {
        QList<FieldStep::Argument> args;
        const FieldStep::Parsed bare = FieldStep::parse(name, {});
        if (!bare.step) {
            const FieldStep::Parsed one = FieldStep::parse(name, {u"{base}{_id}{mc}{_id}"_s});
            args = one.step ? QList<FieldStep::Argument>{u"{base}{_id}{mc}{_id}"_s}
                            : QList<FieldStep::Argument>{u"/"_s, name == u"piece"_s ? FieldStep::Argument(qint64(1))
                                                                                    : FieldStep::Argument(u"x"_s)};
        }
        const FieldStep::Parsed parsed = FieldStep::parse(name, args);
        QVERIFY2(parsed.step, qPrintable(name + u": "_s + parsed.problem));
        QCOMPARE(parsed.step->name, name);
        kinds.insert(parsed.step->kind);
        // {base}{_id}{mc}{_id} must list _id and mc: {base} left out, the repeat listed once, in
        // first-seen order.
        const QStringList named = parsed.step->isTemplate() ? QStringList{u"_id"_s, u"mc"_s} : QStringList();
        QCOMPARE(parsed.step->placeholders(), named);
        // Only regex_ steps carry a compiled pattern.
        QCOMPARE(bool(parsed.step->regex), name.startsWith(u"regex_"_s));
    }
    // Every name gives a distinct kind, and there are as many as the Kind enum holds from 0
    // through Upper, so each kind has a name.
    QCOMPARE(kinds.size(), FieldStep::names().size());
    QCOMPARE(kinds.size(), int(FieldStep::Kind::Upper) + 1);
}

// Within one search, a rule whose regex hit the limit stays failed: later texts under the same
// rule name come back empty with the same failed step, and the error is recorded once. Rule names
// are tracked separately, and clearing the errors lets the rule run again. On aab, (a+)+$ finds no
// match and leaves the text as it is, while baa becomes bx.
void TestFieldSteps::failedRuleIsNotRunAgain()
{
    const FieldStep step = *FieldStep::parse(u"regex_replace"_s, {u"(a+)+$"_s, u"x"_s}).step;
    PatternErrors errors;
    errors.makeCurrent();
    StepContext context;
    context.rule = u"mc"_s;
    QCOMPARE(runSteps({step}, Hostile, context).failedStep, 0);
    // The same rule on a harmless text in the same search: not run, empty.
    const StepResult again = runSteps({step}, u"aab"_s, context);
    QCOMPARE(again.value, QString());
    QCOMPARE(again.failedStep, 0);
    QCOMPARE(errors.codes(), QStringList{u"mc.steps[1]\tregex-limit"_s});
    // Another field's rule still runs.
    context.rule = u"dx"_s;
    QCOMPARE(runSteps({step}, u"aab"_s, context).value, u"aab"_s);
    // A new search runs it again.
    errors.clear();
    context.rule = u"mc"_s;
    QCOMPARE(runSteps({step}, u"baa"_s, context).value, u"bx"_s);
    errors.release();
}

QTEST_GUILESS_MAIN(TestFieldSteps)
#include "tst_fieldsteps.moc"
