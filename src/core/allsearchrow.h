#pragma once

#include "core/listrow.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>

// One hit of the search across every source, in the merged list's terms.
struct AllSearchRow
{
    QString source;  // the source's name, e.g. "torrent"
    QString title;   // its caption, e.g. "番号资源"
    QString name;
    QString size;
    QString date;
    QString address;
    // The values it sorts by: -1 / empty where unknown.
    qint64 bytes = -1;
    QString isoDate; // as isoDate() writes it
    qint64 seeders = -1;
    qint64 leechers = -1;
};

// A row of a source's result list (its column keys) as a merged-list row:
// name "mc", size "dx", date the first of "rq", "fb", "gx", address the
// first magnet link among "fhdz", "cl", "xzdz", "zzdz", "dz", else the
// first of them that is not empty. Cells are cleaned as a list shows them.
// bytes from the cell "bytes", else the size read with sizeInBytes;
// isoDate from the cell "iso_date", else the date read with readDate;
// seeders and leechers from the cells "seeders" and "leechers" when they
// hold only digits.
AllSearchRow allSearchRow(const QString &source, const QString &title, const ListRow &row);

// What two rows merge on: "btih:<40 lower-case hex>" for a magnet link with
// a BitTorrent info-hash (hex or base32, in any case, percent-encoded or
// not), "ed2k:<lower-case hash>" for an ed2k file link, otherwise the
// address trimmed. A magnet or ed2k link without a readable hash is its
// own address.
QString addressKey(QStringView address);

// The size a text names, in bytes (factor 1024): "1.2 GB", "900MB",
// "1,024 KiB", "1.37 GiB", "1,5 G", "2 PB", "12 字节"; a bare number is
// bytes. -1 for a text that is no size, or one too large to be real.
qint64 sizeInBytes(QStringView text);

// A byte count as the size step writes it, in 1024 units: "512 B",
// "1.00 MiB", "4.50 GiB" (two decimals under 10), "612.4 MiB" (one
// above). Empty for a negative count.
QString readableSize(qint64 bytes);

// The date key of a row without a date; below every real one.
inline constexpr qint64 NoDateKey = std::numeric_limits<qint64>::min();

// A sortable key for a date (and time) as sites print it: milliseconds
// since the epoch, read as UTC. "2014-01-02", "2014/1/2", "2014.01.02",
// "2014年1月2日", each with an optional "12:30" or "12:30:45", and a
// feed's RFC 822 / 2822 date as its own clock shows it; text after
// the date is ignored. A date without a year ("01-02", "1月2日") is the
// last such day not after `today` (sites print recent posts that way; no
// `today`: the current date). Also epoch seconds (9-10 digits) and
// milliseconds (12-13 digits), and ages: "5 分钟前", "3天前", "2 个月前",
// "今天 12:30", "昨天", "前天", "3 hours ago" (counted back from the
// current time of day on `today`; an age in days or longer is a date
// without a time). NoDateKey for anything else.
qint64 dateKey(QStringView text, QDate today = {});

// A date as read: its key, and whether the text gave a time of day (and
// its seconds).
struct DateReading
{
    qint64 key = NoDateKey;
    bool hasTime = false;
    bool hasSeconds = false;
};
DateReading readDate(QStringView text, QDate today);
// The same, trying each of `layouts` (QDateTime::fromString formats such
// as "dd/MM/yyyy HH:mm") first; ages and dates without a year count from
// `now` as its own clock shows it (invalid: the current time).
DateReading readDate(QStringView text, const QStringList &layouts = {}, const QDateTime &now = {});

// ISO 8601 as the date was read: "2026-11-21", "2026-11-21T12:30" or
// "2026-11-21T12:30:45"; empty for no date.
QString isoDate(const DateReading &date);
