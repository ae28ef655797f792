#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

// A key path into a JSON answer: keys and array indexes separated by dots
// ("results", "data.items", "files.0.size"); an empty path is the value
// itself.
class JsonPath
{
public:
    // Why `path` is no key path (an empty key: "a..b", ".a"); empty when it is one.
    static QString problem(const QString &path);
    // The value at `path`; undefined when a key or index is missing.
    static QJsonValue at(const QJsonValue &value, QStringView path);
    // A value as a field's text: a string as it is, a whole number as its
    // digits, any other number as the shortest text that reads back,
    // true/false, nothing for null or missing, an object or array as compact JSON.
    static QString text(const QJsonValue &value);
};
