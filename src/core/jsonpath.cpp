/*
 * Reads values out of a parsed JSON answer by a dot-separated key path and turns them into field
 * text. problem() checks a path's shape, at() walks it key by key through objects and arrays, and
 * text() renders what at() found, giving an empty string for null and for the undefined value a
 * missing key yields.
 */
#include "core/jsonpath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

QString JsonPath::problem(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Splitting keeps empty parts, so "a..b" gives "a", "", "b", and a leading or trailing dot
    // also leaves an empty part; any of these is reported.
    for (QStringView part : QStringView(path).split(u'.')) {
        if (part.isEmpty())
            return u"has an empty key (keys are separated by single dots)"_s;
    }
    return {};
}

QJsonValue JsonPath::at(const QJsonValue &value, QStringView path)
{
    if (path.isEmpty())
        return value;
    QJsonValue here = value;
    // Example: "files.0.size" over {"files":[{"size":5}]} takes the object's "files", then index 0
    // of that array, then "size", giving 5; a part that meets a string, number or null ends as
    // undefined.
    for (QStringView part : path.split(u'.')) {
        if (here.isObject()) {
            const QJsonObject object = here.toObject();
            const auto found = object.constFind(part);
            if (found == object.constEnd())
                return QJsonValue(QJsonValue::Undefined);
            here = *found;
        } else if (here.isArray()) {
            bool isIndex = false;
            // A part that is no base-10 integer, or is negative or past the end, makes the whole
            // path undefined; an array is never looked up by key.
            const qsizetype index = part.toLongLong(&isIndex);
            const QJsonArray array = here.toArray();
            if (!isIndex || index < 0 || index >= array.size())
                return QJsonValue(QJsonValue::Undefined);
            here = array.at(index);
        } else {
            return QJsonValue(QJsonValue::Undefined);
        }
    }
    return here;
}

QString JsonPath::text(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        // Sizes and epoch times are whole numbers past 2^31: digits, never
        // an exponent. Qt keeps a whole number of the answer exact.
        constexpr qint64 NoWhole = std::numeric_limits<qint64>::min();
        // toInteger gives NoWhole for a double with a fraction or outside qint64, so 4294967296
        // prints as "4294967296" instead of the default 'g' form "4.29497e+09".
        if (const qint64 whole = value.toInteger(NoWhole); whole != NoWhole)
            return QString::number(whole);
        const double number = value.toDouble();
        // Whole doubles below 9.0e15 in magnitude still print as digits; anything else, such as
        // 1.5 or 1e20, takes the shortest text that reads back.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}
