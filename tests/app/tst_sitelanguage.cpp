/*
 * Runs the built program against its demo sites with the example definitions and checks what it
 * prints. `run` launches the program and captures its status, stdout and stderr. Expected rows are
 * maps from field to text, compared with the parsed JSON output, and a "{demo}" prefix matches the
 * demo server's address on any port. `initTestCase` runs one `search all` and keeps its rows for
 * `searchAllListsEverySite`; every other test launches its own run. Tests that edit a definition
 * write the edited copy into the temporary directory, and the example files stay as they are.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The path is built by joining the JYX_SOURCE_DIR string literal at compile time, so the tests
// read the example definitions from the source tree.
const QString Folder = QStringLiteral(JYX_SOURCE_DIR "/docs/examples/definitions");

// A row as `search NAME --format json` prints it: field → text. A value
// starting "{demo}" is an address on the demo server, whose port differs
// from run to run.
using Row = QMap<QString, QString>;
using Rows = QList<Row>;

// Outcome of one run of the program. `status` stays -1 when the program did not finish in time or
// did not exit normally.
struct Run
{
    int status = -1;
    QByteArray out;
    QString err;
};

// Starts JYX_PROGRAM and waits up to 120 seconds for it. If it never finishes, or never starts,
// the default Run comes back with status -1 and empty output, so the caller's status check fails.
Run run(const QStringList &arguments)
{
    QProcess program;
    program.start(QStringLiteral(JYX_PROGRAM), arguments);
    Run result;
    if (!program.waitForFinished(120000))
        return result;
    // A crash is reported as -1, not as the exit code Qt gives a crashed process.
    result.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    // Stdout stays as bytes for QJsonDocument. Stderr is decoded as UTF-8 because the checks
    // search it for Chinese text.
    result.out = program.readAllStandardOutput();
    result.err = QString::fromUtf8(program.readAllStandardError());
    return result;
}

bool matches(const QString &actual, const QString &expected)
{
    if (!expected.startsWith(u"{demo}"_s))
        return actual == expected;
    // The regex is static, so it is compiled once. It is anchored with ^, so only the start of the
    // address is matched.
    static const QRegularExpression root(u"^http://127\\.0\\.0\\.1:\\d+/"_s);
    const QRegularExpressionMatch match = root.match(actual);
    // mid(6) drops the six characters of "{demo}".
    return match.hasMatch() && actual.mid(match.capturedLength()) == expected.mid(6);
}

// A JSON value as text: a number as its digits, a string as it is,
// nothing for a key that is absent.
QString text(const QJsonValue &value)
{
    // The cast to an integer keeps large counts in digits. 4831838208 printed as a double would
    // come out as "4.83184e+09". Any fraction is dropped. A non-string, non-number value, or an
    // absent key, gives an empty string.
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

// Compares each expected key of each row, in order; `why` says where they
// differ, naming the row by its nameKey.
bool sameRows(const QJsonArray &actual, const Rows &expected, const QString &nameKey, QString *why)
{
    // A size mismatch is reported before any cell is compared.
    if (actual.size() != expected.size()) {
        *why = u"%1 rows, expected %2"_s.arg(actual.size()).arg(expected.size());
        return false;
    }
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QJsonObject object = actual.at(i).toObject();
        // Only the keys listed in the expected row are checked, so extra fields in the output
        // pass. An expected empty value also matches an absent key, because text() gives "" for
        // it. This is how the table row with no size passes.
        for (auto cell = expected.at(i).cbegin(); cell != expected.at(i).cend(); ++cell) {
            if (!matches(text(object.value(cell.key())), cell.value())) {
                *why = u"row %1 (%2): %3 is \"%4\", expected \"%5\""_s.arg(i + 1)
                           .arg(text(object.value(nameKey)), cell.key(), text(object.value(cell.key())), cell.value());
                return false;
            }
        }
        // Any output field whose name starts with '_' fails the row, even when it is not in the
        // expected row.
        for (const QString &key : object.keys()) {
            if (key.startsWith(u'_')) {
                *why = u"row %1 shows the helper field %2"_s.arg(i + 1).arg(key);
                return false;
            }
        }
    }
    return true;
}

// Rows whose arrival order is not the page's (detail pages answer when
// they answer) are compared in name order.
QJsonArray sortedBy(const QJsonArray &rows, const QString &key)
{
    // The values are copied into a QList so std::stable_sort works on plain QJsonValue elements.
    // Rows with equal names keep their arrival order.
    QList<QJsonValue> list(rows.cbegin(), rows.cend());
    std::stable_sort(list.begin(), list.end(), [&key](const QJsonValue &a, const QJsonValue &b) {
        return text(a.toObject().value(key)) < text(b.toObject().value(key));
    });
    QJsonArray out;
    for (const QJsonValue &value : list)
        out.append(value);
    return out;
}

// Takes the rows by value and returns the sorted copy. A row without the key sorts as an empty
// string, so it comes first.
Rows sortedBy(Rows rows, const QString &key)
{
    std::stable_sort(rows.begin(), rows.end(), [&key](const Row &a, const Row &b) { return a.value(key) < b.value(key); });
    return rows;
}

// --- what the demo sites serve, read as the example definitions read it ---

Rows tableRows()
{
    // `dx` is the site's size text and `bytes` is that size in binary units, rounded. For example,
    // 1.37 × 1073741824 = 1471026298.88, which gives 1471026299. `rq` is the date as the site
    // shows it, and `iso_date` is the same date with 'T' in place of the space.
    return {
        {{u"mc"_s, u"地球 2025 1080p & 特效版"_s}, {u"dz"_s, u"{demo}lang_table/t/101?x=a1b2"_s},
         {u"dx"_s, u"1.37 GiB"_s}, {u"bytes"_s, u"1471026299"_s}, {u"seeders"_s, u"35"_s}, {u"leechers"_s, u"4"_s},
         {u"rq"_s, u"2025-11-30 21:05"_s}, {u"iso_date"_s, u"2025-11-30T21:05"_s}},
        {{u"mc"_s, u"地球 幕后花絮"_s}, {u"dz"_s, u"{demo}lang_table/t/102?x=c3d4&y=1"_s}, {u"dx"_s, u"612.4 MiB"_s},
         {u"bytes"_s, u"642147942"_s}, {u"seeders"_s, u"12"_s}, {u"leechers"_s, u"0"_s}, {u"rq"_s, u"2025-11-28"_s},
         {u"iso_date"_s, u"2025-11-28"_s}},
        // No size cell: no size, and nothing taken from the next cells.
        {{u"mc"_s, u"地球 原声音乐 FLAC"_s}, {u"dz"_s, u"{demo}lang_table/t/103?x=e5"_s}, {u"dx"_s, {}},
         {u"bytes"_s, {}}, {u"seeders"_s, u"7"_s}, {u"leechers"_s, u"1"_s}, {u"rq"_s, u"2025-11-27 08:00"_s},
         {u"iso_date"_s, u"2025-11-27T08:00"_s}},
        {{u"mc"_s, u"地球 导演剪辑版"_s}, {u"dz"_s, u"{demo}lang_table/t/104?x=f6f7f8"_s}, {u"dx"_s, u"800.0 MiB"_s},
         {u"bytes"_s, u"838860800"_s}, {u"seeders"_s, u"0"_s}, {u"leechers"_s, u"2"_s}, {u"rq"_s, u"2025-11-26"_s},
         {u"iso_date"_s, u"2025-11-26"_s}},
    };
}

// Repeats a two-character pair 20 times, giving 40 characters: "f1" becomes "f1f1…f1".
QString hash(const QString &pair)
{
    return pair.repeated(20);
}

Rows feedRows()
{
    // The date is copied before replace(), because replace() edits in place and `date` is a const
    // reference. For example, "2025-12-01T08:30:00" gives an `rq` of "2025-12-01 08:30:00".
    const auto item = [](const QString &name, int n, const QString &dx, const QString &bytes, const QString &seeders,
                         const QString &date) {
        const QString number = QString::number(n);
        return Row{{u"mc"_s, name},
                   {u"fhdz"_s, u"magnet:?xt=urn:btih:"_s + hash(u"f"_s + number) + u"&dn=lang-feed-"_s + number},
                   {u"dz"_s, u"{demo}lang_feed/details/"_s + number},
                   {u"dx"_s, dx},
                   {u"bytes"_s, bytes},
                   {u"seeders"_s, seeders},
                   {u"rq"_s, QString(date).replace(u'T', u' ')},
                   {u"iso_date"_s, date}};
    };
    return {
        // CDATA kept as written, "&amp;" and all.
        item(u"地球 Tom &amp; Jerry 合集"_s, 1, u"4.50 GiB"_s, u"4831838208"_s, u"25"_s, u"2025-12-01T08:30:00"_s),
        item(u"地球 Fast & Furious"_s, 2, u"1.40 GiB"_s, u"1503238553"_s, u"8"_s, u"2025-12-02T21:15:30"_s),
        item(u"地球 <纪录片> 4K"_s, 3, u"700.0 MiB"_s, u"734003200"_s, u"0"_s, u"2025-12-03T00:00:00"_s),
    };
}

Rows detailRows()
{
    // An empty `bytes` means the row has no magnet link, so `fhdz` is expected empty. Both dates
    // come from the last digit of the id: 203 gives "2025-12-03".
    const auto item = [](const QString &name, int id, const QString &bytes) {
        const QString number = QString::number(id);
        return Row{{u"mc"_s, u"地球 "_s + name},
                   {u"dz"_s, u"{demo}lang_detail/item/"_s + number},
                   {u"fhdz"_s,
                    bytes.isEmpty() ? QString()
                                    : u"magnet:?xt=urn:btih:"_s + hash(u"d"_s + number.right(1)) + u"&dn=lang-detail-"_s
                                          + number},
                   {u"bytes"_s, bytes},
                   {u"rq"_s, u"2025-12-0"_s + number.right(1)},
                   {u"iso_date"_s, u"2025-12-0"_s + number.right(1)}};
    };
    Rows rows = {item(u"第一季"_s, 201, u"4831838208"_s), item(u"第二季"_s, 202, u"1048576"_s),
                 // Its detail page answers 404: the row as the listing gave it.
                 item(u"第三季"_s, 203, {}), item(u"第四季"_s, 204, u"1288490189"_s), item(u"特别篇"_s, 205, u"512"_s)};
    // 4831838208 bytes is exactly 4.5 GiB, 1048576 bytes is 1.00 MiB, and 512 bytes prints as "512
    // B". Row 3 (id 204) gets no `dx` key, so its size text is not compared.
    rows[0].insert(u"dx"_s, u"4.50 GiB"_s);
    rows[1].insert(u"dx"_s, u"1.00 MiB"_s);
    rows[2].insert(u"dx"_s, {});
    rows[4].insert(u"dx"_s, u"512 B"_s);
    return rows;
}

Rows jsonRows()
{
    const auto item = [](const QString &name, const QString &hashPair, const QString &bytes, const QString &date,
                         const QString &seeders, const QString &leechers) {
        return Row{{u"mc"_s, name},
                   {u"fhdz"_s, u"magnet:?xt=urn:btih:"_s + hash(hashPair)},
                   {u"bytes"_s, bytes},
                   {u"rq"_s, QString(date).replace(u'T', u' ')},
                   {u"iso_date"_s, date},
                   {u"seeders"_s, seeders},
                   {u"leechers"_s, leechers}};
    };
    Rows rows = {
        item(u"地球 \"流浪\" 4K"_s, u"b1"_s, u"4831838208"_s, u"2025-12-01T00:00:00"_s, u"12"_s, u"3"_s),
        item(u"地球 AC/DC 合集"_s, u"b2"_s, u"1503238553"_s, u"2025-12-01T12:30:45"_s, u"0"_s, u"0"_s),
        // A surrogate pair, and a date in epoch milliseconds.
        item(u"地球 \U0001F30D 纪录片"_s, u"b3"_s, u"734003200"_s, u"2025-12-02T00:00:00"_s, u"7"_s, u"1"_s),
        // Page 2, as the first page states.
        item(u"地球 第二页 & more"_s, u"b4"_s, u"2147483648"_s, u"2025-12-03T00:00:00"_s, u"3"_s, u"2"_s),
        item(u"地球 C:\\影视"_s, u"b5"_s, u"524288000"_s, u"2025-12-03T23:59:59"_s, u"100"_s, u"50"_s),
    };
    // Only the first row gets a `dx` key; the other rows' size text goes unchecked.
    rows[0].insert(u"dx"_s, u"4.50 GiB"_s);
    return rows;
}

Rows gbkRows()
{
    // `rq` and `iso` are passed separately, because these dates do not all carry a time.
    const auto item = [](const QString &name, int id, const QString &bytes, const QString &rq, const QString &iso) {
        return Row{{u"mc"_s, name},
                   {u"dz"_s, u"{demo}lang_gbk/show/"_s + QString::number(id) + u".html"_s},
                   {u"bytes"_s, bytes},
                   {u"rq"_s, rq},
                   {u"iso_date"_s, iso}};
    };
    Rows rows = {
        item(u"地球 中文字幕版"_s, 301, u"1288490189"_s, u"2025-11-20"_s, u"2025-11-20"_s),
        item(u"地球 国语配音 & 花絮"_s, 302, u"838860800"_s, u"2025-11-21"_s, u"2025-11-21"_s),
        // Page 2 of the "共 2 页" page 1 states.
        item(u"地球 高清版"_s, 303, u"1048576"_s, u"2025-11-22"_s, u"2025-11-22"_s),
        item(u"地球 文字版"_s, 304, u"4831838208"_s, u"2025-11-23 10:00"_s, u"2025-11-23T10:00"_s),
    };
    // Row 0 (id 301) has no `dx` key, so its size text is not compared.
    rows[1].insert(u"dx"_s, u"800.0 MiB"_s);
    rows[2].insert(u"dx"_s, u"1.00 MiB"_s);
    rows[3].insert(u"dx"_s, u"4.50 GiB"_s);
    return rows;
}

// Episodes first … last of lang_pages, 3 to a page.
Rows pagedRows(int first, int last)
{
    Rows rows;
    // Row n has 100 × n MiB and 10 × n seeders, and its address id is 400 + n. For n = 3 that is
    // 314572800 bytes, 30 seeders and lang_pages/r/403. The qint64 keeps the product out of int
    // overflow for large n. With 3 rows to a page, pagedRows(4, 8) is everything from page 2 on.
    for (int n = first; n <= last; ++n)
        rows.append({{u"mc"_s, u"地球 第%1集"_s.arg(n)},
                     {u"dz"_s, u"{demo}lang_pages/r/%1"_s.arg(400 + n)},
                     {u"bytes"_s, QString::number(qint64(n) * 100 * 1048576)},
                     {u"seeders"_s, QString::number(n * 10)}});
    return rows;
}

Rows endlessRows()
{
    Rows rows;
    // One row for each of pages 1 to 10; the capped run is expected to stop after the tenth page.
    for (int page = 1; page <= 10; ++page)
        rows.append({{u"mc"_s, u"无尽 无尽第%1页"_s.arg(page)}, {u"dz"_s, u"{demo}lang_pages/r/%1"_s.arg(400 + page)}});
    return rows;
}

// The same rows as `search all` lists them.
Rows asAllSearch(const Rows &rows)
{
    // Renames `mc` to `name`. The address is the magnet link when the row has one, and otherwise
    // the page address, so detail row 203 lists its detail page.
    Rows out;
    for (const Row &row : rows) {
        Row all{{u"name"_s, row.value(u"mc"_s)},
                {u"address"_s, row.value(u"fhdz"_s).isEmpty() ? row.value(u"dz"_s) : row.value(u"fhdz"_s)}};
        // A key the row lacks stays absent, so it is not compared.
        for (const QString &key : {u"bytes"_s, u"iso_date"_s, u"seeders"_s, u"leechers"_s}) {
            if (row.contains(key))
                all.insert(key, row.value(key));
        }
        out.append(all);
    }
    return out;
}

} // namespace

// The worked examples of the format-2 definitions (docs/examples/
// definitions/lang*.toml), each against its demo site, through the real
// program: decoded names, magnet links from detail pages, byte counts, ISO
// dates, seeders, rows over pages, and the outcomes of a page that is not
// a list.
class TestSiteLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void definitionsAreSound();
    void searchOneSource_data();
    void searchOneSource();
    void searchAllListsEverySite_data();
    void searchAllListsEverySite();
    void tryNamesWhatFailed_data();
    void tryNamesWhatFailed();
    void checkSitesSaysTheLayoutChanged();

private:
    // Holds the config home and the edited definition copies; it is removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // The single `search all` run shared by every row of searchAllListsEverySite.
    Run m_all;
    // Its stdout parsed as a JSON array. A non-array document gives an empty array.
    QJsonArray m_allRows;
};

void TestSiteLanguage::initTestCase()
{
    // Checked first, because the config path and every edited copy live in this directory.
    QVERIFY(m_dir.isValid());
    // A user's own definitions folder must not change what these tests see.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(u"config"_s).toUtf8());
    // The status is not checked here but in each searchAllListsEverySite row, so a failed run is
    // reported once per source.
    m_all = run({u"search"_s, u"all"_s, u"地球"_s, u"--demo"_s, u"--definitions"_s, Folder, u"--format"_s, u"json"_s});
    QJsonParseError error;
    m_allRows = QJsonDocument::fromJson(m_all.out, &error).array();
    // Unparsable output fails here, in initTestCase, and that aborts the whole test case.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
}

void TestSiteLanguage::definitionsAreSound()
{
    QStringList files;
    for (const QString &name : {u"table"_s, u"feed"_s, u"detail"_s, u"json"_s, u"gbk"_s, u"pages"_s})
        files.append(Folder + u"/lang"_s + name + u".toml"_s);
    // All six files go to one `definitions check` call; each file must print its own ": ok (lang"
    // line.
    const Run check = run(QStringList{u"definitions"_s, u"check"_s} + files);
    QVERIFY2(check.status == 0, qPrintable(check.err));
    QCOMPARE(QString::fromUtf8(check.out).count(u": ok (lang"_s), 6);
}

void TestSiteLanguage::searchOneSource_data()
{
    QTest::addColumn<QStringList>("arguments"); // after "search"
    QTest::addColumn<int>("status");
    // The end of stderr's failure line, "\tCODE\tWORDS"; empty: nothing on
    // stderr; "*": not looked at (a note on failed detail pages or on the
    // page cap may be written).
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("ordered");          // else compared in name order
    QTest::addColumn<Rows>("rows");

    // Successful rows expect empty stderr. Failure rows expect status 1, no rows, and a fixed
    // ending for the failure line.
    QTest::addRow("table") << QStringList{u"langtable"_s, u"地球"_s} << 0 << QString() << true << tableRows();
    QTest::addRow("table, nothing found") << QStringList{u"langtable"_s, u"无结果"_s} << 0 << QString() << true << Rows();
    QTest::addRow("table, error marker") << QStringList{u"langtable"_s, u"频繁"_s} << 1
                                         << u"\tsite-error\t站点报错：站点限制了访问"_s << true << Rows();
    QTest::addRow("table, changed layout") << QStringList{u"langtable"_s, u"改版"_s} << 1
                                           << u"\tlayout-changed\t页面结构已变"_s << true << Rows();
    QTest::addRow("feed") << QStringList{u"langfeed"_s, u"地球"_s} << 0 << QString() << true << feedRows();
    QTest::addRow("feed, nothing found") << QStringList{u"langfeed"_s, u"无结果"_s} << 0 << QString() << true << Rows();
    // The detail rows arrive as the detail pages answer, so this row is compared in name order.
    QTest::addRow("detail pages") << QStringList{u"langdetail"_s, u"地球"_s} << 0 << u"*"_s << false << detailRows();
    QTest::addRow("json, two stated pages") << QStringList{u"langjson"_s, u"地球"_s} << 0 << QString() << true
                                            << jsonRows();
    // The stated count names the site's last page: from page 2 of 2, one page.
    QTest::addRow("json, from the last stated page") << QStringList{u"langjson"_s, u"地球"_s, u"--page"_s, u"2"_s} << 0
                                                     << QString() << true << jsonRows().mid(3);
    QTest::addRow("json, nothing found") << QStringList{u"langjson"_s, u"无结果"_s} << 0 << QString() << true << Rows();
    QTest::addRow("json, not json") << QStringList{u"langjson"_s, u"坏"_s} << 1 << u"\tnot-json\t不是 JSON"_s << true
                                    << Rows();
    QTest::addRow("gbk, numeric entities") << QStringList{u"langgbk"_s, u"地球"_s} << 0 << QString() << true << gbkRows();
    // A page that states no count is the only page.
    QTest::addRow("gbk, nothing found") << QStringList{u"langgbk"_s, u"无结果"_s} << 0 << QString() << true << Rows();
    QTest::addRow("pages by next link") << QStringList{u"langpages"_s, u"地球"_s} << 0 << QString() << true
                                        << pagedRows(1, 8);
    QTest::addRow("pages from page 2") << QStringList{u"langpages"_s, u"地球"_s, u"--page"_s, u"2"_s} << 0 << QString()
                                       << true << pagedRows(4, 8);
    QTest::addRow("pages without end, capped") << QStringList{u"langpages"_s, u"无尽"_s} << 0 << u"*"_s << true
                                               << endlessRows();
    QTest::addRow("pages, nothing found") << QStringList{u"langpages"_s, u"无结果"_s} << 0 << QString() << true
                                          << Rows();
}

// Every row runs against the demo server with the example folder and JSON output. The status check
// shows stderr, so a failure explains itself.
void TestSiteLanguage::searchOneSource()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, failure);
    QFETCH(bool, ordered);
    QFETCH(Rows, rows);
    const Run result = run(QStringList{u"search"_s} + arguments
                           + QStringList{u"--demo"_s, u"--definitions"_s, Folder, u"--format"_s, u"json"_s});
    QVERIFY2(result.status == status, qPrintable(u"status %1: "_s.arg(result.status) + result.err));
    if (failure.isEmpty()) {
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    } else if (failure != u"*"_s) {
        // "SITE<TAB>ADDRESS<TAB>CODE<TAB>WORDS"
        const QString site = u"lang_"_s + arguments.first().mid(4);
        QVERIFY2(result.err.startsWith(site + u"\t"_s) && result.err.endsWith(failure + u'\n'), qPrintable(result.err));
    }
    QJsonParseError error;
    // Even a failing run must print valid JSON on stdout. Empty stdout is a parse error, not an
    // empty list.
    const QJsonArray printed = QJsonDocument::fromJson(result.out, &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QString why;
    // Ordered rows must match position by position; the rest are compared after both sides are
    // sorted by `mc`.
    if (ordered)
        QVERIFY2(sameRows(printed, rows, u"mc"_s, &why), qPrintable(why));
    else
        QVERIFY2(sameRows(sortedBy(printed, u"mc"_s), sortedBy(rows, u"mc"_s), u"mc"_s, &why), qPrintable(why));
}

void TestSiteLanguage::searchAllListsEverySite_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<Rows>("rows");
    QTest::addRow("table") << u"langtable"_s << asAllSearch(tableRows());
    QTest::addRow("feed") << u"langfeed"_s << asAllSearch(feedRows());
    QTest::addRow("detail pages") << u"langdetail"_s << asAllSearch(detailRows());
    QTest::addRow("json") << u"langjson"_s << asAllSearch(jsonRows());
    QTest::addRow("gbk") << u"langgbk"_s << asAllSearch(gbkRows());
    QTest::addRow("pages") << u"langpages"_s << asAllSearch(pagedRows(1, 8));
}

// Filters the shared run down to the rows from this source. The type checks below apply to every
// row of the output, not only to this source's rows.
void TestSiteLanguage::searchAllListsEverySite()
{
    QFETCH(QString, source);
    QFETCH(Rows, rows);
    QVERIFY2(m_all.status == 0, qPrintable(m_all.err));
    QJsonArray own;
    for (const QJsonValue &value : std::as_const(m_allRows)) {
        const QJsonObject row = value.toObject();
        // `source` is a comma-separated list, so a row merged from several sources counts for each
        // of them.
        if (row.value(u"source"_s).toString().split(u',').contains(source))
            own.append(row);
        // Sort values are JSON numbers, the date an ISO string.
        for (const QString &key : {u"bytes"_s, u"seeders"_s, u"leechers"_s})
            QVERIFY2(!row.contains(key) || row.value(key).isDouble(), qPrintable(key));
        QVERIFY(!row.contains(u"iso_date"_s) || row.value(u"iso_date"_s).isString());
    }
    // Merged rows arrive as each source answers: compared in name order.
    QString why;
    // The name key is `name` here, because asAllSearch renamed `mc`.
    QVERIFY2(sameRows(sortedBy(own, u"name"_s), sortedBy(rows, u"name"_s), u"name"_s, &why), qPrintable(why));
}

void TestSiteLanguage::tryNamesWhatFailed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("said"); // lines of stderr, after "FILE:"

    // The line:column prefixes point into langtable.toml as it is written, so editing that file
    // moves them. An empty `from` runs the file unchanged.
    QTest::addRow("sound: every field filled as far as the site gives it")
        << u"langtable.toml"_s << QByteArray() << QByteArray() << 0
        << QStringList{u"29:1: field fields.mc filled 4 of 4 rows"_s, u"34:1: field fields.dx filled 3 of 4 rows"_s};
    // Renaming the size cell's class leaves the marker unmatched in all 4 rows, so the field fills
    // none.
    QTest::addRow("a renamed size cell: its marker never matched")
        << u"langtable.toml"_s << QByteArrayLiteral("<td class=\"s\">") << QByteArrayLiteral("<td class=\"sz\">")
        << 1
        << QStringList{u"34:1: field fields.dx filled 0 of 4 rows"_s,
                       u"34:16: marker fields.dx.start never matched (tried 4 times)"_s};
    QTest::addRow("a step that cannot read its value")
        << u"langtable.toml"_s << QByteArrayLiteral("steps = [\"size\"]")
        << QByteArrayLiteral("steps = [[\"after\", \"x\"], \"size\"]") << 1
        << QStringList{u"34:58: step fields.dx.steps[1] (after) failed or found nothing in 3 rows"_s};
    QTest::addRow("a detail page that fails is counted, the rows stand")
        << u"langdetail.toml"_s << QByteArray() << QByteArray() << 0
        << QStringList{u"5 detail pages, 1 failed"_s, u"field detail.fields.fhdz filled 4 of 4 rows"_s};
    QTest::addRow("the rows' region gone: a changed layout")
        << u"langtable.toml"_s << QByteArrayLiteral("<table id=\"results\">") << QByteArrayLiteral("<table id=\"hits\">")
        << 1 << QStringList{u"layout-changed"_s, u"marker rows.region.start never matched (tried 1 times)"_s};
}

// The user's "test this site": which field, marker or step failed, at its line.
void TestSiteLanguage::tryNamesWhatFailed()
{
    // Copies one example definition into the temporary directory, optionally swaps one text for
    // another, and runs `definitions try` on the copy.
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, status);
    QFETCH(QStringList, said);
    QFile original(Folder + u'/' + file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray text = original.readAll();
    if (!from.isEmpty()) {
        // Without this check, a `from` that is not in the file would leave the file unchanged, and
        // the row would test the wrong thing.
        QVERIFY2(text.contains(from), from.constData());
        // QByteArray::replace changes every occurrence, not just the first.
        text.replace(from, to);
    }
    const QString tried = m_dir.filePath(file);
    QFile copy(tried);
    // Truncate matters because several rows write the same file name into the same directory.
    QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write(text);
    copy.close();
    const Run result = run({u"definitions"_s, u"try"_s, tried, u"地球"_s, u"--demo"_s});
    QCOMPARE(result.status, status);
    // Each expected line is searched for anywhere in stderr, in any order.
    for (const QString &line : said)
        QVERIFY2(result.err.contains(line), qPrintable(u"no \""_s + line + u"\" in:\n"_s + result.err));
    // The rows are printed as search prints them, the report apart from them.
    QVERIFY2(result.out.startsWith("xh\t"), result.out.constData());
}

// Loads only the edited langtable definition from its own subfolder, with its probe keyword
// swapped, and expects `--check-sites` to report a changed layout.
void TestSiteLanguage::checkSitesSaysTheLayoutChanged()
{
    // The probe keyword lands on the redesigned page: a site check fails there.
    QFile original(Folder + u"/langtable.toml"_s);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QDir folder(m_dir.filePath(u"changed"_s));
    // mkpath(".") creates the folder itself.
    QVERIFY(folder.mkpath(u"."_s));
    QFile copy(folder.filePath(u"langtable.toml"_s));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(original.readAll().replace("probe = \"地球\"", "probe = \"改版\""));
    copy.close();
    const Run sites = run({u"--check-sites"_s, u"--demo"_s, u"--definitions"_s, folder.path()});
    QCOMPARE(sites.status, 1);
    // The leading "\n" in the pattern means the lang_table line must come after at least one
    // earlier line of stdout.
    QVERIFY2(QString::fromUtf8(sites.out).contains(QRegularExpression(u"\nlang_table\t[^\t]*\tlayout-changed\t"_s)),
             sites.out.constData());
}

QTEST_MAIN(TestSiteLanguage)
#include "tst_sitelanguage.moc"
