/*
 * Exercises the all-search result pipeline through its free functions and its models, driven by Qt
 * Test data tables. The free functions are addressKey, sizeInBytes, dateKey, allSearchRow and
 * allSearchCsv. allSearchRow turns a ListRow of keyed cells into an AllSearchRow. AllSearchModel
 * takes AllSearchRows via addRows(), queues them, and inserts them on later event-loop turns in
 * chunks, merging rows whose address keys match. AllSearchFilterModel sits on top for word
 * filtering and sorting, and allSearchCsv exports whichever model it is given. Because rows land
 * asynchronously, every test waits with QTRY_COMPARE or a signal spy before reading the model.
 */
#include "core/allsearchrow.h"
#include "ui/allsearchcsv.h"
#include "ui/allsearchfiltermodel.h"
#include "ui/allsearchmodel.h"
#include "ui/resultlistcatalog.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Forty hex digits, so addressKey reduces it to a lower-case btih key; tests mix it with upper
// case to show case does not split keys.
const QString Hex = u"0123456789abcdef0123456789abcdef01234567"_s;
// Used against Hex so that a base32 and a hex magnet of one hash must yield the same key and
// therefore merge.
const QString Base32 = u"AERUKZ4JVPG66AJDIVTYTK6N54ASGRLH"_s; // the same 20 bytes
// Thirty-two hex digits in upper case; ed2k keys are expected in lower case, so each ed2k row also
// checks the case folding.
const QString Ed2kHash = u"0123456789ABCDEF0123456789ABCDEF"_s;

// Builds a row the way a source would hand it over, leaving bytes and isoDate unset so the model
// must derive them from the size and date text. The title is the source plus a fixed suffix so
// merged titles are easy to predict. A value of -1 for seeders or leechers means no count was
// given.
AllSearchRow hit(const QString &source, const QString &name, const QString &address, const QString &size = {},
                 const QString &date = {}, qint64 seeders = -1, qint64 leechers = -1)
{
    AllSearchRow row;
    row.source = source;
    row.title = source + u"标题"_s;
    row.name = name;
    row.size = size;
    row.date = date;
    row.address = address;
    row.seeders = seeders;
    row.leechers = leechers;
    return row;
}

// Collects the display text of one column in the model's current row order, so a filter model
// yields only its visible rows, sorted.
QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

} // namespace

// Each slot with a _data partner runs once per table row fetched by QFETCH; the others build their
// own models.
class TestAllSearchModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressKeys_data();
    void addressKeys();
    void sizes_data();
    void sizes();
    void dates_data();
    void dates();
    void rowsOfEachList_data();
    void rowsOfEachList();
    void sortValuesOfARow_data();
    void sortValuesOfARow();
    void sameAddressMerges_data();
    void sameAddressMerges();
    void rowsLandInBoundedChunks();
    void clearDropsPendingRows();
    void filterWords_data();
    void filterWords();
    void sortEachColumn_data();
    void sortEachColumn();
    void csvCells_data();
    void csvCells();
    void csvFollowsTheVisibleRows();
    void longCellsAreCutForShowing();
};

// Each row pairs a raw address with its merge key. Magnets of any case, encoding or hash form
// become "btih:" plus lower-case hex. ed2k file links become "ed2k:" plus the lower-case hash.
// Anything not recognized comes back trimmed but otherwise unchanged.
void TestAllSearchModel::addressKeys_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");
    const QString btih = u"btih:"_s + Hex;
    QTest::newRow("hex") << u"magnet:?xt=urn:btih:"_s + Hex + u"&dn=x"_s << btih;
    QTest::newRow("upper-case hex and scheme") << u"  MAGNET:?XT=URN:BTIH:"_s + Hex.toUpper() << btih;
    QTest::newRow("base32") << u"magnet:?dn=a&xt=urn:btih:"_s + Base32 << btih;
    QTest::newRow("base32 lower-case") << u"magnet:?xt=urn:btih:"_s + Base32.toLower() << btih;
    QTest::newRow("topic percent-encoded") << u"magnet:?xt=urn%3Abtih%3A"_s + Hex << btih;
    QTest::newRow("whole link percent-encoded") << u"magnet%3A%3Fxt%3Durn%3Abtih%3A"_s + Hex << btih;
    // An escaped ampersand before xt must not hide the exact topic.
    QTest::newRow("HTML entity before xt") << u"magnet:?dn=a&amp;xt=urn:btih:"_s + Hex << btih;
    QTest::newRow("numbered exact topic") << u"magnet:?xt.1=urn:btih:"_s + Hex << btih;
    // A hash too short to be a btih is no key; the address is only trimmed, so the trailing space
    // goes.
    QTest::newRow("hash too short") << u"magnet:?xt=urn:btih:0123 "_s << u"magnet:?xt=urn:btih:0123"_s;
    // A 1 is outside the base32 alphabet, so this 32-character hash is rejected rather than
    // decoded.
    QTest::newRow("not base32") << u"magnet:?xt=urn:btih:"_s + Base32.left(31) + u"1"_s
                                << u"magnet:?xt=urn:btih:"_s + Base32.left(31) + u"1"_s;
    QTest::newRow("ed2k") << u"ed2k://|file|a.avi|100|"_s + Ed2kHash + u"|/"_s << u"ed2k:"_s + Ed2kHash.toLower();
    QTest::newRow("ed2k with AICH") << u"ED2K://|FILE|b.avi|7|"_s + Ed2kHash.toLower() + u"|h=ABC|/"_s
                                    << u"ed2k:"_s + Ed2kHash.toLower();
    QTest::newRow("ed2k percent-encoded") << u"ed2k://%7Cfile%7Ca.avi%7C100%7C"_s + Ed2kHash + u"%7C/"_s
                                          << u"ed2k:"_s + Ed2kHash.toLower();
    // Without a hash, and for server links, there is nothing to key on, so the whole link is kept
    // as the key.
    QTest::newRow("ed2k without hash") << u"ed2k://|file|a.avi|100|/"_s << u"ed2k://|file|a.avi|100|/"_s;
    QTest::newRow("ed2k server link") << u"ed2k://|server|1.2.3.4|4661|/"_s << u"ed2k://|server|1.2.3.4|4661|/"_s;
    QTest::newRow("web address trimmed") << u" http://a.example/t/1 \n"_s << u"http://a.example/t/1"_s;
    // An empty address maps to an empty key; the merge test relies on empty keys never joining
    // rows.
    QTest::newRow("empty") << QString() << QString();
}

void TestAllSearchModel::addressKeys()
{
    QFETCH(QString, address);
    QFETCH(QString, key);
    QCOMPARE(addressKey(address), key);
}

// Units are binary (K, M, G, T, P all powers of 1024), and fractions round to the nearest byte.
// For example, 1.2 GB is 1.2 × 1073741824 = 1288490188.8, which becomes 1288490189. Any
// unreadable, negative or overflowing text gives -1.
void TestAllSearchModel::sizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("GB with point") << u"1.2 GB"_s << qint64(1288490189);
    QTest::newRow("MB without space") << u"900MB"_s << qint64(900) * 1024 * 1024;
    QTest::newRow("KiB") << u"3 KiB"_s << qint64(3072);
    // A comma followed by one digit is a decimal comma: 1.5 × 2^30 = 1610612736.
    QTest::newRow("decimal comma") << u"1,5 G"_s << qint64(1610612736);
    // A comma followed by three digits is a thousands separator, so this reads as 1024 MB.
    QTest::newRow("thousands comma") << u"1,024 MB"_s << qint64(1024) * 1024 * 1024;
    // 1024.5 × 1024 = 1049088.
    QTest::newRow("thousands and point") << u"1,024.5 KB"_s << qint64(1049088);
    QTest::newRow("TB") << u"2 tb"_s << (qint64(2) << 40);
    QTest::newRow("bytes in Chinese") << u"512 字节"_s << qint64(512);
    QTest::newRow("bare number") << u" 77 "_s << qint64(77);
    QTest::newRow("unknown") << u"未知"_s << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("text after unit") << u"3 MB free"_s << qint64(-1);
    QTest::newRow("negative") << u"-3 MB"_s << qint64(-1);
    QTest::newRow("two points") << u"1.2.3 GB"_s << qint64(-1);
    QTest::newRow("huge") << u"9999999999999999999999 TB"_s << qint64(-1);
    // 8000000 × 2^40 = 8796093022208000000, just under the qint64 maximum, so it is still
    // accepted.
    QTest::newRow("large but real") << u"8000000 TB"_s << qint64(8796093022208000000);
    // 8388608 is 2^23, and 2^23 × 2^40 = 2^63, one past the qint64 maximum, so the overflow is
    // rejected as -1 rather than wrapping.
    QTest::newRow("2^63 bytes") << u"8388608 TB"_s << qint64(-1);
    QTest::newRow("long garbage") << QString(100000, u'9') << qint64(-1);
    // 1.37 × 1073741824 = 1471026298.88, rounded up; the next row, 612.4 × 1048576 = 642147942.4,
    // is rounded down.
    QTest::newRow("GiB with two decimals") << u"1.37 GiB"_s << qint64(1471026299);
    QTest::newRow("MiB with one decimal") << u"612.4 MiB"_s << qint64(642147942);
    QTest::newRow("GB without space") << u"1.2GB"_s << qint64(1288490189);
    QTest::newRow("MB without space or point") << u"800MB"_s << qint64(800) * 1024 * 1024;
    // A bare byte count with no unit is taken as bytes, however large.
    QTest::newRow("byte count of a feed") << u"4831838208"_s << qint64(4831838208);
    QTest::newRow("thousands comma KB") << u"1,024 KB"_s << qint64(1048576);
    QTest::newRow("PB") << u"2 PB"_s << (qint64(2) << 50);
    QTest::newRow("PiB with point") << u"1.5 PiB"_s << qint64(1688849860263936);
}

void TestAllSearchModel::sizes()
{
    QFETCH(QString, text);
    QFETCH(qint64, bytes);
    QCOMPARE(sizeInBytes(text), bytes);
}

// Text without a year, and relative text, is resolved against the reference day passed in dates().
// Relative counts step back by calendar units from that day. A yearless day falls back to the
// previous year when it would lie after the reference day, and further back while that day does
// not exist. Every kept time is the clock written in the text, so any zone suffix is dropped.
void TestAllSearchModel::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iso"); // empty: no date
    QTest::newRow("dashes") << u"2014-01-02"_s << u"2014-01-02T00:00:00"_s;
    QTest::newRow("slashes, one digit") << u"2014/1/2"_s << u"2014-01-02T00:00:00"_s;
    QTest::newRow("points") << u"2014.01.02"_s << u"2014-01-02T00:00:00"_s;
    QTest::newRow("minutes") << u"2014-01-02 12:30"_s << u"2014-01-02T12:30:00"_s;
    QTest::newRow("seconds") << u" 2014-01-02 12:30:45 "_s << u"2014-01-02T12:30:45"_s;
    QTest::newRow("ISO T") << u"2014-01-02T07:08:09Z"_s << u"2014-01-02T07:08:09"_s;
    QTest::newRow("Chinese") << u"2014年1月2日"_s << u"2014-01-02T00:00:00"_s;
    QTest::newRow("Chinese with time") << u"2014年12月31日 23:59"_s << u"2014-12-31T23:59:00"_s;
    QTest::newRow("text after the date") << u"2014-01-02 (3天前)"_s << u"2014-01-02T00:00:00"_s;
    // An impossible time does not reject the date; only the time part is discarded.
    QTest::newRow("bad time ignored") << u"2014-01-02 25:61"_s << u"2014-01-02T00:00:00"_s;
    QTest::newRow("no year, this year") << u"03-01"_s << u"2026-03-01T00:00:00"_s;
    QTest::newRow("no year, today") << u"3月10日 08:00"_s << u"2026-03-10T08:00:00"_s;
    QTest::newRow("no year, last year") << u"12-25"_s << u"2025-12-25T00:00:00"_s;
    QTest::newRow("no year, 29 February") << u"02-29"_s << u"2024-02-29T00:00:00"_s;
    QTest::newRow("month 13") << u"2014-13-01"_s << QString();
    QTest::newRow("30 February") << u"2014-02-30"_s << QString();
    QTest::newRow("mixed separators") << u"2014-01/02"_s << QString();
    // Years need exactly four digits, and the day must not run into more digits.
    QTest::newRow("two-digit year") << u"14-01-02"_s << QString();
    QTest::newRow("five-digit year") << u"99999-01-01"_s << QString();
    QTest::newRow("day runs on") << u"2014-01-023"_s << QString();
    QTest::newRow("relative, in days") << u"3天前"_s << u"2026-03-07T00:00:00"_s;
    QTest::newRow("relative, in weeks") << u"2 周前"_s << u"2026-02-24T00:00:00"_s;
    QTest::newRow("relative, in months") << u"1 个月前"_s << u"2026-02-10T00:00:00"_s;
    QTest::newRow("relative, in years") << u"1年前"_s << u"2025-03-10T00:00:00"_s;
    QTest::newRow("relative, in English") << u"2 days ago"_s << u"2026-03-08T00:00:00"_s;
    QTest::newRow("relative, unknown unit") << u"3 光年前"_s << QString();
    QTest::newRow("yesterday with time") << u"昨天 08:00"_s << u"2026-03-09T08:00:00"_s;
    QTest::newRow("day before yesterday") << u"前天"_s << u"2026-03-08T00:00:00"_s;
    // Ten digits are read as epoch seconds and thirteen as milliseconds; both give the same
    // instant. Eleven or eight digits are neither, so they are rejected.
    QTest::newRow("epoch seconds") << u"1700000000"_s << u"2023-11-14T22:13:20"_s;
    QTest::newRow("epoch milliseconds") << u"1700000000000"_s << u"2023-11-14T22:13:20"_s;
    QTest::newRow("eleven digits") << u"17000000001"_s << QString();
    QTest::newRow("eight digits") << u"20140102"_s << QString();
    // Feed dates keep the wall-clock time shown and ignore the +0800 offset. A two-digit year or a
    // missing weekday is still accepted.
    QTest::newRow("RSS, its own clock") << u"Sun, 01 Dec 2013 12:00:00 +0800"_s << u"2013-12-01T12:00:00"_s;
    QTest::newRow("RFC 822, two-digit year, zone name") << u"Sun, 01 Dec 13 12:00:00 GMT"_s
                                                         << u"2013-12-01T12:00:00"_s;
    QTest::newRow("RFC 2822 without weekday") << u"01 Dec 2013 12:00:00 +0800"_s << u"2013-12-01T12:00:00"_s;
    QTest::newRow("RSS, five-digit year") << u"Sun, 01 Dec 12013 12:00:00 +0800"_s << QString();
    QTest::newRow("long digits") << QString(100000, u'1') << QString();
}

// The expected text is read as UTC by adding Z, so the key is the text's own clock counted as UTC
// milliseconds. The final check guarantees that a real date always sorts above NoDateKey.
void TestAllSearchModel::dates()
{
    QFETCH(QString, text);
    QFETCH(QString, iso);
    const qint64 key = dateKey(text, QDate(2026, 3, 10));
    if (iso.isEmpty()) {
        QCOMPARE(key, NoDateKey);
        return;
    }
    const QDateTime expected = QDateTime::fromString(iso + u"Z"_s, Qt::ISODate);
    QCOMPARE(key, expected.toMSecsSinceEpoch());
    QVERIFY(NoDateKey < key);
}

// Each row names a known list and which of its cell keys must feed the magnet, size, date and
// address fields. When keys is empty, the test takes them from that list's registered shape.
void TestAllSearchModel::rowsOfEachList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("keys"); // the row's cells; column 0 is the item text
    QTest::addColumn<QString>("magnetKey"); // the cell holding a magnet link, if any
    QTest::addColumn<QString>("sizeKey");
    QTest::addColumn<QString>("dateKey");
    QTest::addColumn<QString>("addressKey");
    const QString none;
    QTest::newRow("ListView1 netdisk") << u"ListView1"_s << QStringList() << none << none << none << u"dz"_s;
    QTest::newRow("ListView2 torrent") << u"ListView2"_s << QStringList() << u"fhdz"_s << u"dx"_s << u"rq"_s
                                       << u"fhdz"_s;
    QTest::newRow("ListView2 without magnet") << u"ListView2"_s << QStringList{u"mc"_s, u"xzdz"_s} << none << none
                                              << none << u"xzdz"_s;
    QTest::newRow("ListView4 rss") << u"ListView4"_s << QStringList() << none << u"dx"_s << u"rq"_s << u"zzdz"_s;
    QTest::newRow("ListView13 movie resource") << u"ListView13"_s << QStringList() << none << none << u"gx"_s
                                               << u"zzdz"_s;
    QTest::newRow("ListView14 qvod search") << u"ListView14"_s << QStringList() << none << none << none << u"dz"_s;
    QTest::newRow("ListView15 ed2k") << u"ListView15"_s << QStringList() << none << none << none << u"zzdz"_s;
    QTest::newRow("ListView17 emule search") << u"ListView17"_s << QStringList() << none << none << none << u"dz"_s;
    QTest::newRow("ListView19 magnet") << u"ListView19"_s << QStringList() << u"cl"_s << u"dx"_s << u"fb"_s
                                       << u"cl"_s;
    // With no list name, the cell keys alone decide the fields.
    QTest::newRow("user's source") << QString() << QStringList{u"mc"_s, u"dx"_s, u"rq"_s, u"dz"_s} << none << u"dx"_s
                                   << u"rq"_s << u"dz"_s;
    // When several cells could be the address, the one holding a magnet link is chosen, even
    // though it comes later.
    QTest::newRow("magnet in a later cell wins") << QString() << QStringList{u"mc"_s, u"xzdz"_s, u"dz"_s} << u"dz"_s
                                                 << none << none << u"dz"_s;
}

// Every cell value is wrapped in a newline and a tab, so the expectations show that allSearchRow
// trims each value and turns tabs into spaces. Column 0 of a shape is the item text and is
// skipped. The one cell holding a magnet gets a real link, so address selection can prefer it.
void TestAllSearchModel::rowsOfEachList()
{
    QFETCH(QString, list);
    QFETCH(QStringList, keys);
    QFETCH(QString, magnetKey);
    QFETCH(QString, sizeKey);
    QFETCH(QString, dateKey);
    QFETCH(QString, addressKey);
    if (keys.isEmpty()) {
        const ResultListShape *shape = findResultListShape(list);
        QVERIFY(shape);
        for (qsizetype i = 1; i < shape->columns.size(); ++i)
            keys.append(shape->columns.at(i).key);
    }
    // The name is always expected to come from the mc cell, so every case must contain one.
    QVERIFY(keys.contains(u"mc"_s));
    ListRow row{u"7"_s, {}};
    for (const QString &key : keys) {
        const QString value = key == magnetKey ? QString(u"magnet:?xt=urn:btih:"_s + Hex) : QString(u"\n"_s + key + u"\t值"_s);
        row.cells.append({key, value});
    }
    const AllSearchRow out = allSearchRow(u"src"_s, u"标题"_s, row);
    // A field with no expected key must come out empty.
    auto expected = [&](const QString &key) { return key.isEmpty() ? QString() : row.value(key).trimmed().replace(u'\t', u' '); };
    QCOMPARE(out.source, u"src"_s);
    QCOMPARE(out.title, u"标题"_s);
    QCOMPARE(out.name, u"mc 值"_s);
    QCOMPARE(out.size, expected(sizeKey));
    QCOMPARE(out.date, expected(dateKey));
    QCOMPARE(out.address, expected(addressKey));
}

// Checks how allSearchRow derives the sortable values. Engine cells (bytes, iso_date) override the
// text cells only when they parse, and counts must be plain non-negative integers that fit in
// qint64.
void TestAllSearchModel::sortValuesOfARow_data()
{
    QTest::addColumn<QStringList>("cells"); // key, text, key, text...
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<qint64>("seeders");
    QTest::addColumn<qint64>("leechers");
    const auto row = [](const char *tag, const QStringList &cells, qint64 bytes, const QString &iso, qint64 seeders,
                        qint64 leechers) { QTest::addRow("%s", tag) << cells << bytes << iso << seeders << leechers; };
    row("nothing", {u"mc"_s, u"名"_s}, -1, {}, -1, -1);
    row("size and date from the text", {u"dx"_s, u"1.5 GB"_s, u"rq"_s, u"2014-01-02 12:30"_s}, 1610612736,
        u"2014-01-02T12:30"_s, -1, -1);
    row("a feed's date from the text", {u"fb"_s, u"Sun, 01 Dec 2013 12:00:00 +0800"_s}, -1, u"2013-12-01T12:00:00"_s, -1,
        -1);
    row("the engine's bytes win", {u"dx"_s, u"1.37 GiB"_s, u"bytes"_s, u"1471026299"_s}, 1471026299, {}, -1, -1);
    // "12 MB" is not a plain count, so bytes falls back to parsing the size text: 1 KB gives 1024.
    row("bytes cell that is no count", {u"dx"_s, u"1 KB"_s, u"bytes"_s, u"12 MB"_s}, 1024, {}, -1, -1);
    row("the engine's date wins", {u"rq"_s, u"2014-01-02"_s, u"iso_date"_s, u"2026-11-21T09:30"_s}, -1,
        u"2026-11-21T09:30"_s, -1, -1);
    // A date without a time yields a date-only iso string.
    row("iso_date cell that is no date", {u"rq"_s, u"2014.01.03"_s, u"iso_date"_s, u"soon"_s}, -1, u"2014-01-03"_s, -1,
        -1);
    row("seeders and leechers", {u"seeders"_s, u" 12 "_s, u"leechers"_s, u"0"_s}, -1, {}, 12, 0);
    row("counts that are no numbers", {u"seeders"_s, u"1,234"_s, u"leechers"_s, u"-3"_s}, -1, {}, -1, -1);
    // Nineteen nines exceed the qint64 maximum of 9223372036854775807 and give -1; eighteen fit.
    row("a count too long", {u"seeders"_s, QString(19, u'9'), u"leechers"_s, QString(18, u'9')}, -1, {}, -1,
        999999999999999999);
}

void TestAllSearchModel::sortValuesOfARow()
{
    QFETCH(QStringList, cells);
    QFETCH(qint64, bytes);
    QFETCH(QString, iso);
    QFETCH(qint64, seeders);
    QFETCH(qint64, leechers);
    // Cells arrive as a flat key, text, key, text list; the loop stops before an unpaired trailing
    // key.
    ListRow row{u"1"_s, {}};
    for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
        row.cells.append({cells.at(i), cells.at(i + 1)});
    const AllSearchRow out = allSearchRow(u"s"_s, u"标题"_s, row);
    QCOMPARE(out.bytes, bytes);
    QCOMPARE(out.isoDate, iso);
    QCOMPARE(out.seeders, seeders);
    QCOMPARE(out.leechers, leechers);
    // The list shows the counts as given, and sorts by them.
    AllSearchModel model;
    model.addRows({out});
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, AllSearchModel::Seeders).data().toString(),
             seeders < 0 ? QString() : QString::number(seeders));
    QCOMPARE(model.index(0, AllSearchModel::Leechers).data(AllSearchModel::SortKeyRole).toLongLong(), leechers);
    QCOMPARE(model.index(0, AllSearchModel::Size).data(AllSearchModel::SortKeyRole).toLongLong(), bytes);
}

// A chunk size of 1 lands each row separately, so later merges hit rows already shown. A chunk of
// 500 merges everything before any insertion.
void TestAllSearchModel::sameAddressMerges_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("one chunk") << 500;
    QTest::newRow("a row per chunk") << 1;
}

// Three of the rows share one hash in hex, upper-case and base32 forms, so they fold into row 0.
// The two rows with empty or blank addresses stay separate. Merging keeps the first row's source
// and fills only fields it lacked: size comes from the second, because the first's text is no
// size, and the third's size and date are ignored. Titles are joined with 、 in arrival order.
void TestAllSearchModel::sameAddressMerges()
{
    QFETCH(int, chunk);
    AllSearchModel model;
    model.setChunkRows(chunk);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The second's date as allSearchRow() reads it: its text is no date.
    AllSearchRow second = hit(u"magnet"_s, u"第二个"_s, u"magnet:?xt=urn:btih:"_s + Base32, u"2 GB"_s, u"昨日"_s, 10, 2);
    // isoDate is set directly because the date text cannot be parsed; the merge must carry it over
    // together with the text.
    second.isoDate = u"2014-01-02"_s;
    model.addRows({hit(u"torrent"_s, u"第一个"_s, u"magnet:?xt=urn:btih:"_s + Hex.toUpper(), u"未知"_s, {}, 3),
                   hit(u"ed2k"_s, u"无地址"_s, {}), hit(u"emule"_s, u"也无地址"_s, u"  "_s), second,
                   hit(u"torrent"_s, u"第三个"_s, u"MAGNET:?xt=urn:btih:"_s + Hex, u"1 GB"_s, u"2015-01-01"_s, 7, 5)});
    QCOMPARE(model.rowCount(), 0); // nothing lands before the event loop turns
    QTRY_COMPARE(model.pendingRows(), 0);
    QCOMPARE(column(model, AllSearchModel::Name), (QStringList{u"第一个"_s, u"无地址"_s, u"也无地址"_s}));
    QCOMPARE(model.rowAt(0).title, u"torrent标题、magnet标题"_s);
    QCOMPARE(model.index(0, AllSearchModel::Source).data().toString(), u"torrent标题、magnet标题"_s);
    QCOMPARE(model.sourcesAt(0), (QStringList{u"torrent"_s, u"magnet"_s}));
    QCOMPARE(model.rowAt(0).source, u"torrent"_s);
    QCOMPARE(model.rowAt(0).size, u"2 GB"_s); // the first had none
    QCOMPARE(model.index(0, AllSearchModel::Size).data(AllSearchModel::SortKeyRole).toLongLong(), 2LL << 30);
    QCOMPARE(model.rowAt(0).date, u"昨日"_s);
    QCOMPARE(model.rowAt(0).isoDate, u"2014-01-02"_s);
    // Each count the most any source stated.
    QCOMPARE(model.index(0, AllSearchModel::Seeders).data().toString(), u"10"_s);
    QCOMPARE(model.index(0, AllSearchModel::Leechers).data().toString(), u"5"_s);
    QCOMPARE(model.sourcesAt(1), QStringList{u"ed2k"_s});
    // Merges into a row already shown are announced (the second source's
    // size and date, the third's leechers).
    QCOMPARE(changed.size(), chunk == 1 ? 2 : 0);
}

// 1050 distinct addresses with a limit of 100 rows per chunk need at least 11 landings. Each
// rowsInserted range, counted inclusively from first to last, must stay within that limit. Both
// addRows calls queue before any row lands, and order is kept, so row 1049 is the last one added.
void TestAllSearchModel::rowsLandInBoundedChunks()
{
    AllSearchModel model;
    model.setChunkRows(100);
    QSignalSpy landed(&model, &AllSearchModel::rowsLanded);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QList<AllSearchRow> rows;
    for (int i = 0; i < 1050; ++i)
        rows.append(hit(u"s"_s + QString::number(i % 13), QString::number(i), u"http://a.example/"_s + QString::number(i)));
    model.addRows(rows.mid(0, 600));
    model.addRows(rows.mid(600));
    QCOMPARE(model.pendingRows(), 1050);
    QTRY_COMPARE(model.pendingRows(), 0);
    QCOMPARE(model.rowCount(), 1050);
    QVERIFY(landed.size() >= 11); // more only when a chunk ran out of time
    QCOMPARE(inserted.size(), landed.size());
    for (const QList<QVariant> &args : std::as_const(inserted))
        QVERIFY(args.at(2).toInt() - args.at(1).toInt() + 1 <= 100);
    QCOMPARE(model.rowAt(1049).name, u"1049"_s);
}

// The wait lets exactly the first chunks land, so clear() is tested with rows both shown and still
// queued. Both counts must drop to zero at once.
void TestAllSearchModel::clearDropsPendingRows()
{
    AllSearchModel model;
    model.setChunkRows(10);
    QSignalSpy landed(&model, &AllSearchModel::rowsLanded);
    QList<AllSearchRow> old;
    for (int i = 0; i < 100; ++i)
        old.append(hit(u"old"_s, u"旧"_s, u"http://old.example/"_s + QString::number(i)));
    model.addRows(old);
    QVERIFY(landed.wait());
    QVERIFY(model.rowCount() > 0 && model.pendingRows() > 0);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.pendingRows(), 0);
    // The new search's rows land first and alone: no old row comes after.
    model.addRows({hit(u"new"_s, u"新"_s, u"http://old.example/1"_s)});
    QTRY_COMPARE(model.pendingRows(), 0);
    QCOMPARE(column(model, AllSearchModel::Name), QStringList{u"新"_s});
    QCOMPARE(model.sourcesAt(0), QStringList{u"new"_s}); // no merge with a dropped row
}

// Filtering splits the text on any whitespace, including the ideographic space, and keeps rows
// whose name contains every word as a case-insensitive substring, in any order. Word boundaries do
// not matter, so 流浪 matches inside 流浪地球.
void TestAllSearchModel::filterWords_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << QString() << QStringList{u"Alpha Beta 1080p"_s, u"alpha gamma"_s, u"流浪地球 2 1080P"_s, u"流浪 地球"_s};
    QTest::newRow("one word, any case") << u"ALPHA"_s << QStringList{u"Alpha Beta 1080p"_s, u"alpha gamma"_s};
    QTest::newRow("two words") << u" alpha  beta "_s << QStringList{u"Alpha Beta 1080p"_s};
    QTest::newRow("words in any order") << u"1080P 流浪"_s << QStringList{u"流浪地球 2 1080P"_s};
    QTest::newRow("ideographic space") << u"地球　流浪"_s << QStringList{u"流浪地球 2 1080P"_s, u"流浪 地球"_s};
    QTest::newRow("no match") << u"alpha delta"_s << QStringList();
}

void TestAllSearchModel::filterWords()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    AllSearchModel model;
    AllSearchFilterModel shown;
    shown.setSourceModel(&model);
    QList<AllSearchRow> rows;
    for (const QString &name : {u"Alpha Beta 1080p"_s, u"alpha gamma"_s, u"流浪地球 2 1080P"_s, u"流浪 地球"_s})
        rows.append(hit(u"s"_s, name, {}));
    model.addRows(rows);
    QTRY_COMPARE(model.rowCount(), 4);
    shown.setFilterText(filter);
    QCOMPARE(column(shown, AllSearchModel::Name), names);
}

// The expected orders are the names after sorting the filter model. Unknown sizes, dates and
// counts go last in both directions, and rows with equal keys keep their insertion order. The
// Source column sorts by title, which is the source letter plus a fixed suffix, so it follows
// those letters.
void TestAllSearchModel::sortEachColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("names");
    const auto up = Qt::AscendingOrder;
    const auto down = Qt::DescendingOrder;
    QTest::newRow("name up: pinyin, numbers by value")
        << int(AllSearchModel::Name) << up << QStringList{u"阿"_s, u"北"_s, u"第2集"_s, u"第10集"_s, u"中"_s};
    QTest::newRow("name down") << int(AllSearchModel::Name) << down
                               << QStringList{u"中"_s, u"第10集"_s, u"第2集"_s, u"北"_s, u"阿"_s};
    // 第2集's size and 北's date are known only as the engine read them.
    QTest::newRow("size up, unknown last") << int(AllSearchModel::Size) << up
                                           << QStringList{u"第10集"_s, u"阿"_s, u"中"_s, u"第2集"_s, u"北"_s};
    QTest::newRow("size down, unknown last") << int(AllSearchModel::Size) << down
                                             << QStringList{u"第2集"_s, u"中"_s, u"阿"_s, u"第10集"_s, u"北"_s};
    QTest::newRow("date up, none last") << int(AllSearchModel::Date) << up
                                        << QStringList{u"北"_s, u"阿"_s, u"中"_s, u"第10集"_s, u"第2集"_s};
    QTest::newRow("date down, none last") << int(AllSearchModel::Date) << down
                                          << QStringList{u"第2集"_s, u"第10集"_s, u"中"_s, u"阿"_s, u"北"_s};
    // Numbers, not text ("120" after "5"); equal counts keep their order.
    QTest::newRow("seeders up, unknown last") << int(AllSearchModel::Seeders) << up
                                              << QStringList{u"第2集"_s, u"中"_s, u"第10集"_s, u"北"_s, u"阿"_s};
    QTest::newRow("seeders down, unknown last") << int(AllSearchModel::Seeders) << down
                                                << QStringList{u"北"_s, u"中"_s, u"第10集"_s, u"第2集"_s, u"阿"_s};
    QTest::newRow("leechers up, unknown last") << int(AllSearchModel::Leechers) << up
                                               << QStringList{u"第10集"_s, u"阿"_s, u"中"_s, u"北"_s, u"第2集"_s};
    QTest::newRow("leechers down, unknown last") << int(AllSearchModel::Leechers) << down
                                                 << QStringList{u"阿"_s, u"第10集"_s, u"中"_s, u"北"_s, u"第2集"_s};
    QTest::newRow("source up") << int(AllSearchModel::Source) << up
                               << QStringList{u"阿"_s, u"北"_s, u"中"_s, u"第10集"_s, u"第2集"_s};
}

// Rows are inserted in the order 中, 阿, 北, 第10集, 第2集; the stable-order cases depend on this.
// Seeders are 5, unknown, 120, 5 and 0, and leechers are unknown, 3, unknown, 1 and unknown.
void TestAllSearchModel::sortEachColumn()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, names);
    AllSearchModel model(nullptr, QLocale(QLocale::Chinese, QLocale::China));
    AllSearchFilterModel shown;
    shown.setSourceModel(&model);
    // The size text is no size and the date text is no date, so 北 has an unknown size while its
    // date comes only from isoDate.
    AllSearchRow north = hit(u"b"_s, u"北"_s, {}, u"未知"_s, u"很久以前"_s, 120);
    north.isoDate = u"2013-01-01"_s;
    // The size text is unreadable, so the preset bytes value alone places this row largest by
    // size.
    AllSearchRow second = hit(u"e"_s, u"第2集"_s, {}, u"约三个G"_s, u"2014.01.03"_s, 0);
    second.bytes = 3LL << 30;
    model.addRows({hit(u"c"_s, u"中"_s, u"http://z.example/"_s, u"1.5 GB"_s, u"2014-01-02"_s, 5),
                   hit(u"a"_s, u"阿"_s, {}, u"900 MB"_s, u"2013/12/31 23:59"_s, -1, 3), north,
                   hit(u"d"_s, u"第10集"_s, {}, u"2 KB"_s, u"2014年1月2日 08:00"_s, 5, 1), second});
    QTRY_COMPARE(model.rowCount(), 5);
    shown.sort(column, order);
    // The leading :: is needed because the local QFETCH variable named column hides the helper
    // function.
    QCOMPARE(::column(shown, AllSearchModel::Name), names);
    // The name's sort key role ranks names in the same order.
    QList<int> ranks;
    for (const QString &name : {u"阿"_s, u"北"_s, u"第2集"_s, u"第10集"_s, u"中"_s}) {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.rowAt(row).name == name)
                ranks.append(model.index(row, AllSearchModel::Name).data(AllSearchModel::SortKeyRole).toInt());
        }
    }
    // SortKeyRole on Name must give each row its rank in the ascending name order, 0 to 4.
    QCOMPARE(ranks, (QList<int>{0, 1, 2, 3, 4}));
}

// Each expected field starts with the title cell followed by the name cell as written to CSV. A
// cell containing a comma or quote is quoted, with inner quotes doubled. A CR or LF each become a
// space. Bidi and C1 controls are removed. A leading =, +, - or @ gets an apostrophe so
// spreadsheets do not read a formula, and quoting is applied after that.
void TestAllSearchModel::csvCells_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("fields");
    const QString title = u"来源甲"_s;
    const auto row = [&](const char *tag, const QString &name, const QByteArray &field) {
        QTest::newRow(tag) << title << name << u"来源甲,"_s.toUtf8() + field;
    };
    row("plain", u"流浪地球"_s, "流浪地球");
    row("comma", u"a,b"_s, "\"a,b\"");
    row("quotes", u"say \"hi\""_s, "\"say \"\"hi\"\"\"");
    // Cells are cleaned as in the list: no line breaks, no hidden controls.
    row("line break", u"a\r\nb"_s, "a  b");
    row("right-to-left override", u"rtl \u202Egpj.exe"_s, "rtl gpj.exe");
    row("isolates and C1", u"\u2066a\u2069\u0085b\u009B"_s, "ab");
    row("formula =", u"=1+1"_s, "'=1+1");
    row("formula +", u"+cmd"_s, "'+cmd");
    row("formula -", u"-2"_s, "'-2");
    row("formula @ with comma", u"@SUM(A1,A2)"_s, "\"'@SUM(A1,A2)\"");
    row("sign inside", u"a=b"_s, "a=b");
    // A source's title comes from a definition file.
    QTest::newRow("title with controls") << u"\u001B]0;x\u0007来源\u202E乙"_s << u"名"_s
                                         << u"]0;x来源乙,名"_s.toUtf8();
}

// The export starts with a UTF-8 byte order mark and ends each line with CR LF. Columns are title,
// name, size, seeders, leechers, date and address. The unknown leecher count becomes an empty
// field, and an address without commas or quotes stays unquoted.
void TestAllSearchModel::csvCells()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QByteArray, fields);
    AllSearchModel model;
    AllSearchRow row = hit(u"s"_s, name, u"http://a.example/?a=1&b=2"_s, u"1 MB"_s, u"2014-01-02"_s, 7);
    row.title = title;
    model.addRows({row});
    QTRY_COMPARE(model.rowCount(), 1);
    const QByteArray expected = "\xEF\xBB\xBF" + u"来源,名称,大小,做种,下载,日期,地址\r\n"_s.toUtf8() + fields
                                + ",1 MB,7,,2014-01-02,http://a.example/?a=1&b=2\r\n";
    QCOMPARE(allSearchCsv(model), expected);
}

// The export reads the model it is given, so a filter model exports only its visible rows, in its
// sorted order. Splitting on LF leaves an empty last piece after the final CR LF, which makes four
// pieces.
void TestAllSearchModel::csvFollowsTheVisibleRows()
{
    AllSearchModel model;
    AllSearchFilterModel shown;
    shown.setSourceModel(&model);
    model.addRows({hit(u"s"_s, u"x 1"_s, {}, u"1 KB"_s), hit(u"s"_s, u"y"_s, {}, u"3 KB"_s),
                   hit(u"s"_s, u"x 2"_s, {}, u"2 KB"_s)});
    QTRY_COMPARE(model.rowCount(), 3);
    shown.setFilterText(u"x"_s);
    shown.sort(AllSearchModel::Size, Qt::DescendingOrder);
    const QList<QByteArray> lines = allSearchCsv(shown).split('\n');
    QCOMPARE(lines.size(), 4); // header, two rows, nothing after the last CR LF
    QVERIFY(lines.at(1).startsWith("s标题,x 2,2 KB"));
    QVERIFY(lines.at(2).startsWith("s标题,x 1,1 KB"));
}

void TestAllSearchModel::longCellsAreCutForShowing()
{
    AllSearchModel model;
    // The emoji is a UTF-16 surrogate pair, and its first unit would fall exactly at the cut. The
    // display text drops the whole pair before adding the ellipsis, while EditRole and the CSV
    // keep the full name.
    const QString name = QString(AllSearchModel::ShownChars - 1, u'名') + u"😀"_s; // a pair across the cut
    model.addRows({hit(u"s"_s, name, {})});
    QTRY_COMPARE(model.rowCount(), 1);
    const QModelIndex cell = model.index(0, AllSearchModel::Name);
    QCOMPARE(cell.data().toString(), QString(AllSearchModel::ShownChars - 1, u'名') + u"…"_s);
    QCOMPARE(cell.data(Qt::EditRole).toString(), name);
    QVERIFY(allSearchCsv(model).contains(name.toUtf8()));
}

QTEST_MAIN(TestAllSearchModel)
#include "tst_allsearchmodel.moc"
