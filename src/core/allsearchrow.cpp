/*
 * Turns one scraped list row into a uniform search row (name, size, date, counts, address) and
 * supplies the size and date readers behind it, along with a key for comparing download addresses.
 * readAny() chooses a date reader from the text's shape: first the caller's layouts, then RFC
 * 822/2822 dates or ages for text that does not start with a digit; for text that does, numeric
 * dates, epoch numbers, ages and RFC dates in that order. A DateReading's key counts milliseconds
 * since 1970 of the clock as written, treated as UTC, and is NoDateKey when nothing fits.
 * addressKey() reduces magnet and ed2k links to their hash, so the same file linked two ways
 * yields the same key.
 */
#include "core/allsearchrow.h"

#include "core/texttools.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString cell(const ListRow &row, QStringView key)
{
    return cleanCell(row.value(key)).trimmed();
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Empty text counts as hex; callers check the length first.
bool isHex(QStringView text)
{
    for (QChar c : text) {
        if (!isDigit(c) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    }
    return true;
}

// The 40 hex digits of an info-hash written as hex or as RFC 4648 base32;
// empty for anything else.
QString infoHashHex(QStringView hash)
{
    if (hash.size() == 40 && isHex(hash))
        return hash.toString().toLower();
    // Twenty bytes in base32 take exactly 32 characters; '=' padding or lowercase-only forms other
    // than letters are refused by the loop.
    if (hash.size() != 32)
        return {};
    QString hex;
    hex.reserve(40);
    // Each character adds 5 bits, and whenever 8 or more bits are pending the top byte is written
    // out. Example: "BA" gives bits 0b0000100000 (10 bits), byte 32 >> 2 = 8, "08", with 2 bits
    // left. Bits pushed out of the 32-bit accumulator were already written, since at most 12 are
    // ever pending. 32 characters give 160 bits, that is 40 hex digits with none left over.
    quint32 bits = 0;
    int bitCount = 0;
    for (QChar c : hash) {
        const char16_t u = c.toUpper().unicode();
        quint32 value;
        if (u >= u'A' && u <= u'Z')
            value = u - u'A';
        else if (u >= u'2' && u <= u'7')
            value = u - u'2' + 26;
        else
            return {};
        bits = (bits << 5) | value;
        bitCount += 5;
        if (bitCount >= 8) {
            bitCount -= 8;
            const quint32 byte = (bits >> bitCount) & 0xff;
            hex += QChar(u"0123456789abcdef"[byte >> 4]);
            hex += QChar(u"0123456789abcdef"[byte & 0xf]);
        }
    }
    return hex;
}

QString percentDecoded(QStringView text)
{
    return text.contains(u'%') ? QUrl::fromPercentEncoding(text.toUtf8()) : text.toString();
}

// "btih:<hex>" of the first exact topic that is a BitTorrent info-hash.
QString magnetKey(QString text)
{
    // A link encoded whole as "magnet%3a…" is decoded first, so its parameters split on '&' like a
    // plain link's.
    if (text.startsWith(u"magnet%3a", Qt::CaseInsensitive))
        text = QUrl::fromPercentEncoding(text.toUtf8());
    // Skips the 7 characters of "magnet:", which decoding turned the encoded prefix into as well.
    QStringView rest = QStringView(text).mid(7);
    if (rest.startsWith(u'?'))
        rest = rest.mid(1);
    for (QStringView param : rest.tokenize(u'&')) {
        if (param.startsWith(u"amp;")) // cut from HTML without its entities read
            param = param.mid(4);
        const qsizetype equals = param.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = percentDecoded(param.left(equals));
        // Accepts "xt" and numbered forms such as "xt.1", in any case.
        if (name.compare(u"xt", Qt::CaseInsensitive) != 0 && !name.startsWith(u"xt.", Qt::CaseInsensitive))
            continue;
        const QString topic = percentDecoded(param.mid(equals + 1)).trimmed();
        if (!topic.startsWith(u"urn:btih:", Qt::CaseInsensitive))
            continue;
        // The topic after "urn:btih:" may be hex or base32; both give the same key. A topic with a
        // malformed hash is skipped and later ones are tried.
        const QString hex = infoHashHex(QStringView(topic).mid(9));
        if (!hex.isEmpty())
            return u"btih:"_s + hex;
    }
    return {};
}

// "ed2k:<hash>" of "ed2k://|file|name|size|hash|/".
QString ed2kKey(QString text)
{
    // Decodes only when no literal '|' exists but an encoded one does, so a plain link is never
    // decoded twice.
    if (!text.contains(u'|') && text.contains(u"%7c", Qt::CaseInsensitive))
        text = QUrl::fromPercentEncoding(text.toUtf8());
    const QList<QStringView> parts = QStringView(text).split(u'|');
    if (parts.size() < 5 || parts.at(1).compare(u"file", Qt::CaseInsensitive) != 0)
        return {};
    const QStringView hash = parts.at(4).trimmed();
    if (hash.size() != 32 || !isHex(hash))
        return {};
    return u"ed2k:"_s + hash.toString().toLower();
}

struct SizeUnit
{
    QStringView name;
    int power; // of 1024
};

// The empty unit makes a bare number a count of bytes; every kilo form, "kb" included, is taken as
// 1024.
constexpr std::array<SizeUnit, 21> SizeUnits{{
    {u"", 0},   {u"b", 0},   {u"byte", 0}, {u"bytes", 0}, {u"字节", 0}, {u"k", 1},   {u"kb", 1},
    {u"kib", 1}, {u"m", 2},  {u"mb", 2},   {u"mib", 2},   {u"兆", 2},   {u"g", 3},   {u"gb", 3},
    {u"gib", 3}, {u"t", 4},  {u"tb", 4},   {u"tib", 4},   {u"p", 5},    {u"pb", 5},  {u"pib", 5},
}};

// Reads up to `most` digits at `at`; how many were read in `count` (one
// more than `most` when the run is longer).
int readNumber(QStringView text, qsizetype &at, int most, int &count)
{
    // When a run is longer than `most`, the extra digit is left unread and count is most + 1.
    // Example: "12345" with most 4 gives 1234, count 5, with `at` on the '5'.
    int value = 0;
    count = 0;
    while (at < text.size() && isDigit(text[at])) {
        if (count == most) {
            ++count;
            return value;
        }
        value = value * 10 + (text[at].unicode() - u'0');
        ++count;
        ++at;
    }
    return value;
}

bool takeChar(QStringView text, qsizetype &at, QChar c)
{
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

// "H:MM" or "H:MM:SS" at `at`, as milliseconds into the day; 0 when there
// is none or it is not a time.
qint64 clockTime(QStringView text, qsizetype at, DateReading &reading)
{
    int count = 0;
    const int hours = readNumber(text, at, 2, count);
    // Hours take one or two digits; minutes and seconds take exactly two.
    if (count < 1 || count > 2 || !takeChar(text, at, u':'))
        return 0;
    const int minutes = readNumber(text, at, 2, count);
    if (count != 2)
        return 0;
    int seconds = 0;
    bool withSeconds = false;
    if (takeChar(text, at, u':')) {
        seconds = readNumber(text, at, 2, count);
        if (count != 2)
            return 0;
        withSeconds = true;
    }
    // "24:00" and "9:60" fail. A failure leaves reading untouched, while "0:00" also returns 0 but
    // marks hasTime. Example: "9:05:30" gives ((9*60+5)*60+30)*1000 = 32730000.
    if (hours > 23 || minutes > 59 || seconds > 59)
        return 0;
    reading.hasTime = true;
    reading.hasSeconds = withSeconds;
    return ((hours * 60LL + minutes) * 60 + seconds) * 1000;
}

qint64 timeOfDay(QStringView text, qsizetype at, DateReading &reading)
{
    // A time must be set off from the date by spaces or 'T'; with neither, the date stands alone.
    if (at >= text.size() || (!text[at].isSpace() && text[at] != u'T'))
        return 0;
    while (at < text.size() && (text[at].isSpace() || text[at] == u'T'))
        ++at;
    return clockTime(text, at, reading);
}

// The last month/day not after `today`, going back over years for 29 Feb.
QDate withoutYear(int month, int day, QDate today)
{
    if (!today.isValid())
        today = QDate::currentDate();
    // Looks at this year and the seven before it, so a month and day later than today resolve to
    // last year, and 29 February finds the most recent leap year.
    for (int year = today.year(); year > today.year() - 8; --year) {
        const QDate date(year, month, day);
        if (date.isValid() && date <= today)
            return date;
    }
    return {};
}

} // namespace

AllSearchRow allSearchRow(const QString &source, const QString &title, const ListRow &row)
{
    AllSearchRow out;
    out.source = source;
    out.title = cleanCell(title);
    out.name = cell(row, u"mc");
    out.size = cell(row, u"dx");
    // The date comes from the first non-empty of "rq", "fb" and "gx".
    for (QStringView key : {u"rq", u"fb", u"gx"}) {
        out.date = cell(row, key);
        if (!out.date.isEmpty())
            break;
    }
    // A count as a page states it: digits only, at most 18 of them.
    const auto count = [&row](QStringView key) {
        const QString text = cell(row, key);
        // Eighteen digits always fit a qint64, whose maximum has nineteen; anything else reads as
        // -1, that is none.
        const bool digits = !text.isEmpty() && text.size() <= 18
                            && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isDigit(c); });
        return digits ? text.toLongLong() : qint64(-1);
    };
    // The engine's reading of a size or date step wins over the shown text.
    out.bytes = count(u"bytes");
    if (out.bytes < 0)
        out.bytes = sizeInBytes(out.size);
    // An invalid QDate makes readDate count from the current date. The "iso_date" cell is used
    // when it reads; otherwise the shown date is read.
    const DateReading stated = readDate(cell(row, u"iso_date"), QDate());
    out.isoDate = isoDate(stated.key != NoDateKey ? stated : readDate(out.date, QDate()));
    out.seeders = count(u"seeders");
    out.leechers = count(u"leechers");
    static constexpr std::array<QStringView, 5> AddressKeys{u"fhdz", u"cl", u"xzdz", u"zzdz", u"dz"};
    // Keys are tried in order. The first magnet link found anywhere wins; without one, the first
    // non-empty address is kept.
    for (QStringView key : AddressKeys) {
        QString address = cell(row, key);
        if (address.startsWith(u"magnet:", Qt::CaseInsensitive)) {
            out.address = std::move(address);
            return out;
        }
        if (out.address.isEmpty())
            out.address = std::move(address);
    }
    return out;
}

QString addressKey(QStringView address)
{
    const QString text = address.trimmed().toString();
    QString key;
    if (text.startsWith(u"magnet:", Qt::CaseInsensitive) || text.startsWith(u"magnet%3a", Qt::CaseInsensitive))
        key = magnetKey(text);
    else if (text.startsWith(u"ed2k:", Qt::CaseInsensitive))
        key = ed2kKey(text);
    // Anything else, including a magnet link without a BitTorrent hash, keys on its trimmed text.
    return key.isEmpty() ? text : key;
}

qint64 sizeInBytes(QStringView text)
{
    text = text.trimmed();
    // Text over 64 characters is refused before any parsing.
    if (text.isEmpty() || text.size() > 64)
        return -1;
    QString number;
    bool point = false;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        if (isDigit(c)) {
            number += c;
            ++at;
            continue;
        }
        const bool digitFollows = at + 1 < text.size() && isDigit(text[at + 1]);
        // Example: "1,234.5 MB" collects "1234.5" with unit power 2, giving 1234.5 * 1048576 =
        // 1294467072. "1,5 GB" makes the comma a decimal point and gives 1.5 * 2^30 = 1610612736.
        // "1,500 GB" reads as 1500. Once a point is taken, a further comma or dot ends the number.
        if (c == u',' && !point && !number.isEmpty() && digitFollows) {
            // A comma before exactly three digits separates thousands,
            // before any other count of digits it is a decimal comma.
            qsizetype run = at + 1;
            while (run < text.size() && isDigit(text[run]))
                ++run;
            if (run - at - 1 == 3) {
                ++at;
                continue;
            }
        }
        if ((c == u',' || c == u'.') && !point && !number.isEmpty() && digitFollows) {
            point = true;
            number += u'.';
            ++at;
            continue;
        }
        break;
    }
    if (number.isEmpty())
        return -1;
    // The remainder must be exactly one known unit, so "1.5 GB free" is refused.
    const QStringView unit = text.mid(at).trimmed();
    int power = -1;
    for (const SizeUnit &candidate : SizeUnits) {
        if (unit.compare(candidate.name, Qt::CaseInsensitive) == 0) {
            power = candidate.power;
            break;
        }
    }
    if (power < 0)
        return -1;
    const double bytes = number.toDouble() * std::pow(1024.0, power);
    // Nothing real comes near 2^63 bytes; above it the cast would overflow.
    if (!std::isfinite(bytes) || bytes >= 9.0e18)
        return -1;
    return qint64(std::llround(bytes));
}

namespace {

constexpr qint64 EpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 DayMs = 86400000;
// The longest text read as anything but a numeric date: the others are
// short, and Qt's readers need not see a page.
constexpr qsizetype MostDateText = 63;

// Dates before 1970 give negative keys; the wall clock is counted as if it were UTC.
qint64 keyOf(QDate date, qint64 msOfDay)
{
    return (date.toJulianDay() - EpochJulianDay) * DayMs + msOfDay;
}

// Years as the numeric forms take them: four digits.
bool inYears(QDate date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// The wall clock that ages and dates without a year count from.
struct Clock
{
    QDate today;
    qint64 msOfDay = 0;
};

Clock clockOf(const QDateTime &now)
{
    // An invalid `now` means the current local time.
    const QDateTime at = now.isValid() ? now : QDateTime::currentDateTime();
    return {at.date(), at.time().msecsSinceStartOfDay()};
}

// "2014-01-02 12:30", "2014年1月2日", "03-01" …
DateReading readNumeric(QStringView text, QDate today)
{
    DateReading reading;
    qsizetype at = 0;
    int count = 0;
    // The first number takes 1, 2 or 4 digits; three digits, or a number with nothing after it,
    // are refused.
    const int first = readNumber(text, at, 4, count);
    if (count < 1 || count > 4 || count == 3 || at >= text.size())
        return {};
    const QChar separator = text[at];
    const bool chinese = separator == u'年' || separator == u'月';
    if (separator != u'-' && separator != u'/' && separator != u'.' && !chinese)
        return {};
    ++at;
    QDate date;
    // Four digits lead as a year, followed by the month, then the day; a year may take '年', but
    // not '月', after it. With fewer digits, the first number is the month and the year comes from
    // withoutYear().
    if (count == 4) {
        if (separator == u'月')
            return {};
        const int month = readNumber(text, at, 2, count);
        if (count < 1 || count > 2 || !takeChar(text, at, chinese ? QChar(u'月') : separator))
            return {};
        const int day = readNumber(text, at, 2, count);
        if (count < 1 || count > 2)
            return {};
        date = QDate(first, month, day);
    } else {
        if (separator == u'年')
            return {};
        const int day = readNumber(text, at, 2, count);
        if (count < 1 || count > 2)
            return {};
        // "14-01-02" or "01/02/2014": no telling which number is which.
        if (at + 1 < text.size() && text[at] == separator && isDigit(text[at + 1]))
            return {};
        date = withoutYear(first, day, today);
    }
    // Example: "2014年1月2日 8:05" skips '日', and timeOfDay() then reads " 8:05". Invalid numbers
    // such as month 13 fail at the QDate check.
    if (chinese && at < text.size() && (text[at] == u'日' || text[at] == u'号'))
        ++at;
    // A digit right after the date means the text was not a date of this form.
    if (!date.isValid() || (at < text.size() && isDigit(text[at])))
        return {};
    reading.key = keyOf(date, 0) + timeOfDay(text, at, reading);
    return reading;
}


// A feed's date, RFC 2822 ("Sun, 01 Dec 2013 12:00:00 +0800") or RFC 822
// (two-digit year, a zone's name), as its own clock shows it.
DateReading readRfc(QStringView text)
{
    static constexpr std::array<QStringView, 12> Months{u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                        u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
    QList<QStringView> parts = text.split(u' ', Qt::SkipEmptyParts);
    QString normal;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QStringView part = parts.at(i);
        QString written = part.toString();
        const bool afterMonth = i > 0
                                && std::find_if(Months.begin(), Months.end(),
                                                [&](QStringView m) {
                                                    return parts.at(i - 1).compare(m, Qt::CaseInsensitive) == 0;
                                                })
                                       != Months.end();
        // A two-digit year after a month name gets a century: "49" becomes 2049 and "50" becomes
        // 1950.
        if (afterMonth && part.size() == 2 && isDigit(part[0]) && isDigit(part[1]))
            written = (part[0] < u'5' ? u"20"_s : u"19"_s) + written;
        // A zone by name at the end: the clock is read as shown, whatever its offset.
        if (i == parts.size() - 1 && i >= 3 && !part.isEmpty() && part[0].isLetter())
            written = u"+0000"_s;
        if (!normal.isEmpty())
            normal += u' ';
        normal += written;
    }
    const QDateTime stamped = QDateTime::fromString(normal, Qt::RFC2822Date);
    if (!stamped.isValid() || !inYears(stamped.date()))
        return {};
    return {keyOf(stamped.date(), stamped.time().msecsSinceStartOfDay()), true, true};
}

// Epoch seconds (9-10 digits) or milliseconds (12-13), as UTC.
DateReading readEpoch(QStringView text)
{
    // Eleven digits, or any length other than 9, 10, 12 or 13, is refused.
    if (!std::all_of(text.begin(), text.end(), isDigit))
        return {};
    const qint64 number = text.toLongLong();
    if (text.size() == 9 || text.size() == 10)
        return {number * 1000, true, true};
    if (text.size() == 12 || text.size() == 13)
        return {number, true, true};
    return {};
}

enum class AgeUnit { Second, Minute, Hour, Day, Week, Month, Year };

struct AgeWord
{
    QStringView word;
    AgeUnit unit;
};

// Chinese ages end in 前 ("5 分钟前"); English ones in " ago".
constexpr std::array<AgeWord, 14> ChineseAges{{
    {u"秒钟前", AgeUnit::Second},
    {u"秒前", AgeUnit::Second},
    {u"分钟前", AgeUnit::Minute},
    {u"分前", AgeUnit::Minute},
    {u"个小时前", AgeUnit::Hour},
    {u"小时前", AgeUnit::Hour},
    {u"天前", AgeUnit::Day},
    {u"日前", AgeUnit::Day},
    {u"个星期前", AgeUnit::Week},
    {u"星期前", AgeUnit::Week},
    {u"周前", AgeUnit::Week},
    {u"个月前", AgeUnit::Month},
    {u"月前", AgeUnit::Month},
    {u"年前", AgeUnit::Year},
}};

constexpr std::array<AgeWord, 20> EnglishAges{{
    {u"second", AgeUnit::Second}, {u"seconds", AgeUnit::Second}, {u"sec", AgeUnit::Second},
    {u"secs", AgeUnit::Second},   {u"minute", AgeUnit::Minute},  {u"minutes", AgeUnit::Minute},
    {u"min", AgeUnit::Minute},    {u"mins", AgeUnit::Minute},    {u"hour", AgeUnit::Hour},
    {u"hours", AgeUnit::Hour},    {u"hr", AgeUnit::Hour},        {u"hrs", AgeUnit::Hour},
    {u"day", AgeUnit::Day},       {u"days", AgeUnit::Day},       {u"week", AgeUnit::Week},
    {u"weeks", AgeUnit::Week},    {u"month", AgeUnit::Month},    {u"months", AgeUnit::Month},
    {u"year", AgeUnit::Year},     {u"years", AgeUnit::Year},
}};

DateReading ageBack(AgeUnit unit, qint64 count, const Clock &clock)
{
    DateReading reading;
    qint64 unitMs = 0;
    switch (unit) {
    case AgeUnit::Second:
        unitMs = 1000;
        break;
    case AgeUnit::Minute:
        unitMs = 60 * 1000;
        break;
    case AgeUnit::Hour:
        unitMs = 3600 * 1000;
        break;
    case AgeUnit::Day:
    case AgeUnit::Week:
    case AgeUnit::Month:
    // Units of a day or longer count calendar steps back from today and give a date without a
    // time; a month back from the 31st lands on the month's last day.
    case AgeUnit::Year: {
        QDate date = clock.today;
        if (unit == AgeUnit::Day)
            date = date.addDays(-count);
        else if (unit == AgeUnit::Week)
            date = date.addDays(-7 * count);
        else if (unit == AgeUnit::Month)
            date = date.addMonths(int(-count));
        else
            date = date.addYears(int(-count));
        if (!inYears(date))
            return {};
        reading.key = keyOf(date, 0);
        return reading;
    }
    }
    // An age in seconds is shown to the second, the others to the minute.
    const qint64 precision = unit == AgeUnit::Second ? 1000 : 60 * 1000;
    // Example: at 14:37:52, "5 分钟前" rounds to 14:37:00 and subtracts 300000 ms, giving 14:32.
    reading.key = keyOf(clock.today, clock.msOfDay / precision * precision) - count * unitMs;
    if (reading.key < keyOf(QDate(1, 1, 1), 0))
        return {};
    reading.hasTime = true;
    reading.hasSeconds = unit == AgeUnit::Second;
    return reading;
}

// "5 分钟前", "3天前", "今天 12:30", "昨天", "前天", "刚刚", "3 hours ago",
// "an hour ago", "just now".
DateReading readAge(QStringView text, const Clock &clock)
{
    static constexpr std::array<QStringView, 3> Days{u"今天", u"昨天", u"前天"};
    // The index is the number of days back: 今天 0, 昨天 1, 前天 2. Without a clock time after it, the
    // reading is the date alone.
    for (qsizetype back = 0; back < qsizetype(Days.size()); ++back) {
        if (!text.startsWith(Days[back]))
            continue;
        DateReading reading;
        qsizetype at = Days[back].size();
        while (at < text.size() && text[at].isSpace())
            ++at;
        const QDate date = clock.today.addDays(-back);
        if (!inYears(date))
            return {};
        reading.key = keyOf(date, clockTime(text, at, reading));
        return reading;
    }
    // "Just now" is zero minutes ago, that is the current minute.
    if (text.startsWith(u"刚刚") || text.compare(u"just now", Qt::CaseInsensitive) == 0)
        return ageBack(AgeUnit::Minute, 0, clock);
    qsizetype at = 0;
    qint64 count = 0;
    bool english = false;
    // At most six digits are read; a seventh refuses the text below, which keeps the month and
    // year casts in ageBack() in range.
    while (at < text.size() && isDigit(text[at]) && at < 6)
        count = count * 10 + (text[at++].unicode() - u'0');
    if (at == 0) {
        // "a minute ago", "an hour ago"
        for (QStringView one : {u"a ", u"an ", u"one "}) {
            if (text.startsWith(one, Qt::CaseInsensitive)) {
                at = one.size();
                count = 1;
                english = true;
                break;
            }
        }
        if (!english)
            return {};
    } else if (at < text.size() && isDigit(text[at])) {
        return {};
    }
    while (at < text.size() && text[at].isSpace())
        ++at;
    const QStringView rest = text.mid(at);
    if (!english) {
        for (const AgeWord &age : ChineseAges) {
            if (rest.startsWith(age.word))
                return ageBack(age.unit, count, clock);
        }
    }
    // The English unit is the run of ASCII letters that follows, so "3 hours ago" and "2hrs ago"
    // both read; "ago" must follow as a whole word, so "agony" fails.
    qsizetype wordEnd = 0;
    while (wordEnd < rest.size() && rest[wordEnd].isLetter() && rest[wordEnd].unicode() < 0x80)
        ++wordEnd;
    const QStringView word = rest.left(wordEnd);
    QStringView ago = rest.mid(wordEnd).trimmed();
    if (!ago.startsWith(u"ago", Qt::CaseInsensitive) || (ago.size() > 3 && ago[3].isLetter()))
        return {};
    for (const AgeWord &age : EnglishAges) {
        if (word.compare(age.word, Qt::CaseInsensitive) == 0)
            return ageBack(age.unit, count, clock);
    }
    return {};
}

// Whether a QDateTime format names a field among `letters` outside its
// quoted text.
bool layoutNames(QStringView layout, QStringView letters)
{
    bool quoted = false;
    for (QChar c : layout) {
        // Single quotes toggle quoted text, so the 'h' in a layout written "'h'" does not count as
        // a field.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && letters.contains(c))
            return true;
    }
    return false;
}

DateReading readLayout(const QString &text, const QString &layout)
{
    DateReading reading;
    // Whether a time is present comes from the layout's hour letters; seconds count only alongside
    // a time.
    reading.hasTime = layoutNames(layout, u"hH");
    reading.hasSeconds = reading.hasTime && layoutNames(layout, u"s");
    // A date alone is read as a date: a local clock's gap has no say.
    const QDateTime at = reading.hasTime ? QDateTime::fromString(text, layout)
                                         : QDateTime(QDate::fromString(text, layout), QTime(0, 0));
    if (!at.isValid() || !inYears(at.date()))
        return {};
    reading.key = keyOf(at.date(), at.time().msecsSinceStartOfDay());
    return reading;
}

DateReading readAny(QStringView text, const QStringList &layouts, const Clock &clock)
{
    text = text.trimmed();
    if (text.isEmpty())
        return {};
    // Layouts are tried only on short text, and the first that reads wins over every built-in
    // form.
    if (text.size() <= MostDateText) {
        const QString written = text.toString();
        for (const QString &layout : layouts) {
            if (const DateReading reading = readLayout(written, layout); reading.key != NoDateKey)
                return reading;
        }
    }
    if (!isDigit(text[0])) {
        if (text.size() > MostDateText)
            return {};
        const DateReading reading = readRfc(text);
        return reading.key != NoDateKey ? reading : readAge(text, clock);
    }
    // Numeric dates read a prefix, so they are tried even on long text; the epoch, age and RFC
    // forms come after the length cap.
    if (const DateReading reading = readNumeric(text, clock.today); reading.key != NoDateKey)
        return reading;
    if (text.size() > MostDateText)
        return {};
    if (const DateReading reading = readEpoch(text); reading.key != NoDateKey)
        return reading;
    if (const DateReading reading = readAge(text, clock); reading.key != NoDateKey)
        return reading;
    return readRfc(text);
}

} // namespace

DateReading readDate(QStringView text, QDate today)
{
    // `today` replaces only the date; ages in hours or minutes still count from the current clock
    // time.
    Clock clock = clockOf({});
    if (today.isValid())
        clock.today = today;
    return readAny(text, {}, clock);
}

DateReading readDate(QStringView text, const QStringList &layouts, const QDateTime &now)
{
    return readAny(text, layouts, clockOf(now));
}

qint64 dateKey(QStringView text, QDate today)
{
    return readDate(text, today).key;
}

QString isoDate(const DateReading &date)
{
    if (date.key == NoDateKey)
        return {};
    // Reading the key back as UTC returns the wall clock it was built from; hasTime and hasSeconds
    // choose between a date alone, minutes, and seconds.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(date.key, Qt::UTC);
    if (!date.hasTime)
        return at.date().toString(Qt::ISODate);
    return at.toString(date.hasSeconds ? u"yyyy-MM-ddTHH:mm:ss"_s : u"yyyy-MM-ddTHH:mm"_s);
}

QString readableSize(qint64 bytes)
{
    if (bytes < 0)
        return {};
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_s;
    static constexpr std::array<QStringView, 6> Units{u"KiB", u"MiB", u"GiB", u"TiB", u"PiB", u"EiB"};
    // Divides until the value drops under 1024, or the unit reaches EiB.
    double value = double(bytes) / 1024;
    size_t unit = 0;
    while (value >= 1024 && unit + 1 < Units.size()) {
        value /= 1024;
        ++unit;
    }
    // Rounding may carry a figure up to the next unit ("1024.0 KiB").
    for (;;) {
        // Two decimals below 10, one above. Example: 1048575 bytes is 1023.999 KiB, which rounds
        // to "1024.0" and so is carried on as "1.00 MiB". A value of 9.996 would round to "10.00"
        // and is rewritten as "10.0".
        QString figure = QString::number(value, 'f', value < 10 ? 2 : 1);
        if (figure.toDouble() >= 10 && value < 10)
            figure = QString::number(value, 'f', 1);
        if (figure.toDouble() >= 1024 && unit + 1 < Units.size()) {
            value /= 1024;
            ++unit;
            continue;
        }
        return figure + u' ' + Units[unit];
    }
}
