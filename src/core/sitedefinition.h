#pragma once

#include "core/fieldstep.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the program knows about one source's pages, read from its definition
// file (definitions/*.toml, see docs/SITE-DEFINITIONS.md): where to ask, how
// to fetch, and where each field lies between start and end markers.
struct SiteDefinition
{
    // How {keyword} goes into an address.
    enum class KeywordEncoding {
        Utf8,         // every byte outside A-Z a-z 0-9 - . _ ~ as %XX, in UTF-8
        Gbk,          // the same in GBK
        Utf8NonAscii, // ASCII passes as it is; everything else as UTF-8 %XX
    };
    // How the page is fetched (headers and decoding).
    enum class Fetch { GetBody, Plain, Transfer };
    // How rows are cut.
    enum class Split {
        Rows, // the page is split at the row marker; each field is cut within its row
        Page, // each field splits the whole page at its own start marker; row i takes piece i
    };

    // Where a key lies in the file, for messages; 1:1 for a key the file
    // does not have.
    struct Place
    {
        int line = 1;
        int column = 1;
    };

    // What a page's answer is read as.
    enum class Response { Html, Json };

    struct Field
    {
        QString key;   // a result list column key; "_…": a helper, never shown
        QString start;
        QString end;   // the value ends before it; no end, no value
        QString prefix; // {base} allowed; not added to an empty value
        bool prefixWhenFound = false; // add the prefix whenever the start marker was found
        QStringList remove; // strings removed from the value, in order
        bool entities = false; // &amp; &lt; &gt; &quot; &#39; read as the characters
        QString path;  // a JSON answer's key path within the row
        QList<FieldStep> steps; // run in order after the clean-ups above
        bool required = false; // a row without its value is no row
        Place place, startPlace, endPlace;

        bool isHelper() const;
        // Cut from the page at all (not only made by its steps).
        bool isCut() const;
    };

    // A text whose presence makes a page a failure of the site.
    struct ErrorMarker
    {
        QString text; // in the page's text ...
        QString path; // ... or a JSON answer's key that holds something
        QString message;
        Place place;
    };

    // Text between two markers; empty markers: none set.
    struct Span
    {
        QString start;
        QString end;
        QString path; // a JSON answer's key path instead
        Place place;
        bool isSet() const;
    };

    // How many pages one search reads.
    struct Pages
    {
        enum class Kind { One, Count, Stated, Next };
        Kind kind = Kind::One;
        int count = 1;  // Count: this many
        Span marker;    // Stated: the count; Next: the next page's link
    };

    // One more page per row, whose fields are merged into it.
    struct Detail
    {
        QString address; // a template over {base} and the row's fields
        Response response = Response::Html;
        QList<Field> fields;
        Place place;
        bool isSet() const;
    };

    struct Named
    {
        QString name;
        QString text;
    };

    // Where the definition came from, for messages: ":/definitions/x.toml" or a path.
    QString file;
    bool builtIn = false;
    int format = 1;

    QString name;
    QString title;
    QString site; // a [sites] key of sites.ini ...
    QString base; // ... or a base address of its own
    QString charset = QStringLiteral("utf-8");
    QString probe;

    QString searchAddress;
    KeywordEncoding keyword = KeywordEncoding::Utf8;
    Fetch fetch = Fetch::GetBody;
    Response response = Response::Html;

    Split split = Split::Rows;
    QString rowStart;
    QString countMarker; // rows = occurrences of this marker on the page
    QStringList notFound; // any of them on the page: no rows
    QList<Field> fields;
    Span region;      // rows only within this text
    QString rowEnd;   // a row ends here; no field reaches past it
    int skip = 0;     // rows of each page not listed, from the first
    int limit = -1;   // rows of each page listed at most; -1: all
    QString rowsPath; // a JSON answer: the rows' array
    QList<ErrorMarker> errors;
    Pages pages;
    Detail detail;
    Place rowStartPlace;

    // A built-in reader's own markers and addresses, looked up by name.
    QList<Named> markers;
    QList<Named> addresses;
    // Ordered label tests: the first whose any needle a text contains gives its label.
    struct Label
    {
        QString label;
        QStringList needles;
    };
    QList<Label> labels;
    QStringList captions;

    // Where a key lies in the file ("fields", "markers", "captions",
    // "search.address", ...), for what is checked after loading.
    QHash<QString, Place> places;
    Place placeOf(const QString &key) const;

    // The base address: `base`, or the site's from sites.ini.
    QString baseFrom(const QString &siteBase) const;
    // A named marker or address; empty when the definition has none.
    QString marker(const QString &name) const;
    QString address(const QString &name) const;
    const Field *field(const QString &key) const;
};
