/*
 * Runs a field's parsed steps over one text value, in order, and returns the end value with what
 * size and date steps read, the first step that failed and the first step that found nothing. Most
 * steps are plain text functions here: cuts at markers found with MarkerSearch, decoding of
 * entities, CDATA, JSON escapes and percent escapes, tag stripping, templates filled from the row,
 * and resolving a link against the page address. Each step may grow the value to at most the
 * larger of its current size and MaxStepGrowth; going past that, or a regex failing, ends the
 * field empty. Regex steps draw on a share of the search's budget through FieldBudget, and a regex
 * rule that failed once in the search is not run again.
 */
#include "core/fieldsteps.h"

#include "core/markersearch.h"
#include "core/patternerrors.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

using Kind = FieldStep::Kind;

// The names of U+00A0 … U+00FF, in order.
constexpr std::array<QStringView, 96> Latin1Entities{
    u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",   u"uml",    u"copy",
    u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",   u"deg",    u"plusmn", u"sup2",   u"sup3",
    u"acute",  u"micro",  u"para",   u"middot", u"cedil",  u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12",
    u"frac34", u"iquest", u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
    u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",   u"ETH",    u"Ntilde",
    u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",  u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",
    u"Uuml",   u"Yacute", u"THORN",  u"szlig",  u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",
    u"aelig",  u"ccedil", u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
    u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide", u"oslash", u"ugrave",
    u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
};

struct NamedEntity
{
    QStringView name;
    char32_t code;
};

// Named entities outside U+00A0 … U+00FF, each with its decimal code point; lookups respect case,
// so "Scaron" and "scaron" differ.
constexpr std::array<NamedEntity, 57> OtherEntities{{
    {u"quot", 34},      {u"amp", 38},       {u"apos", 39},     {u"lt", 60},        {u"gt", 62},
    {u"OElig", 338},    {u"oelig", 339},    {u"Scaron", 352},  {u"scaron", 353},   {u"Yuml", 376},
    {u"fnof", 402},     {u"circ", 710},     {u"tilde", 732},   {u"ensp", 8194},    {u"emsp", 8195},
    {u"thinsp", 8201},  {u"zwnj", 8204},    {u"zwj", 8205},    {u"lrm", 8206},     {u"rlm", 8207},
    {u"ndash", 8211},   {u"mdash", 8212},   {u"lsquo", 8216},  {u"rsquo", 8217},   {u"sbquo", 8218},
    {u"ldquo", 8220},   {u"rdquo", 8221},   {u"bdquo", 8222},  {u"dagger", 8224},  {u"Dagger", 8225},
    {u"bull", 8226},    {u"hellip", 8230},  {u"permil", 8240}, {u"prime", 8242},   {u"Prime", 8243},
    {u"lsaquo", 8249},  {u"rsaquo", 8250},  {u"oline", 8254},  {u"frasl", 8260},   {u"euro", 8364},
    {u"trade", 8482},   {u"larr", 8592},    {u"uarr", 8593},   {u"rarr", 8594},    {u"darr", 8595},
    {u"harr", 8596},    {u"minus", 8722},   {u"infin", 8734},  {u"asymp", 8776},   {u"ne", 8800},
    {u"le", 8804},      {u"ge", 8805},      {u"loz", 9674},    {u"spades", 9824},  {u"clubs", 9827},
    {u"hearts", 9829},  {u"diams", 9830},
}};

// The longest entity read, "&" and ";" included ("&#x10FFFF;", "&thinsp;").
constexpr qsizetype LongestEntity = 12;

const QHash<QStringView, char32_t> &entityTable()
{
    // Built once; a Latin-1 name maps to 0xA0 plus its index, e.g. "copy", tenth in the list, to
    // U+00A9. Keys view string literals, which last for the whole run.
    static const QHash<QStringView, char32_t> table = [] {
        QHash<QStringView, char32_t> t;
        for (size_t i = 0; i < Latin1Entities.size(); ++i)
            t.insert(Latin1Entities[i], char32_t(0xA0 + i));
        for (const NamedEntity &e : OtherEntities)
            t.insert(e.name, e.code);
        return t;
    }();
    return table;
}

void appendCode(QString &out, char32_t code)
{
    // Code points above U+FFFF need a surrogate pair in a QString; entityAt never gives a
    // surrogate alone.
    if (QChar::requiresSurrogates(code)) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(char16_t(code));
    }
}

// The code point of "&…;" at `at` (its length in `length`); 0 for none.
// A number past U+10FFFF, a surrogate or NUL is none: left as written.
char32_t entityAt(QStringView text, qsizetype at, qsizetype &length)
{
    // The ";" must come within LongestEntity characters of "&" and after at least one character,
    // so "&;" and a lone "&" are none. Example: "&#x41;" has its ";" at 5, body "#x41", giving
    // U+0041 and length 6; "&amp;" gives 38 and length 5.
    const qsizetype semicolon = text.mid(at, LongestEntity).indexOf(u';');
    if (semicolon < 2)
        return 0;
    const QStringView body = text.mid(at + 1, semicolon - 1);
    length = semicolon + 1;
    if (body.startsWith(u'#')) {
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const QStringView digits = body.mid(hex ? 2 : 1);
        // Past 8 digits the value cannot be a code point, and toUInt is never asked to overflow.
        if (digits.isEmpty() || digits.size() > 8)
            return 0;
        bool ok = false;
        const uint code = digits.toUInt(&ok, hex ? 16 : 10);
        // toUInt takes a sign or spaces; an entity does not.
        const bool plain = std::all_of(digits.begin(), digits.end(), [hex](QChar c) {
            return (c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        });
        if (!ok || !plain || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        return char32_t(code);
    }
    // An unknown name gives 0 and stays as written.
    return entityTable().value(body, 0);
}

// Entities decoded in `text`, appended to `out`.
void appendDecoded(QString &out, QStringView text)
{
    qsizetype copied = 0;
    qsizetype at = 0;
    // `copied` is where text not yet copied starts. A decoded entity is not read again, so
    // "&amp;lt;" gives "&lt;", not "<"; an "&" that starts no entity is skipped and stays.
    while ((at = text.indexOf(u'&', at)) >= 0) {
        qsizetype length = 0;
        const char32_t code = entityAt(text, at, length);
        if (code == 0) {
            ++at;
            continue;
        }
        out += text.mid(copied, at - copied);
        appendCode(out, code);
        at += length;
        copied = at;
    }
    out += text.mid(copied);
}

QString decodedEntities(const QString &text)
{
    // With no "&" the text comes back unchanged.
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    appendDecoded(out, text);
    return out;
}

// Each CDATA section unwrapped and kept as written; entities decoded only
// outside them. An unclosed section runs to the end.
QString unwrappedCdata(const QString &text)
{
    static constexpr QStringView Open = u"<![CDATA[";
    static constexpr QStringView Close = u"]]>";
    // Example: "a&amp;<![CDATA[x&amp;]]>b" gives "a&x&amp;b": entities are decoded before and
    // after the section, not in it.
    QString out;
    out.reserve(text.size());
    const QStringView view(text);
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = view.indexOf(Open, at);
        if (open < 0) {
            appendDecoded(out, view.mid(at));
            return out;
        }
        appendDecoded(out, view.mid(at, open - at));
        const qsizetype inside = open + Open.size();
        const qsizetype close = view.indexOf(Close, inside);
        if (close < 0) {
            out += view.mid(inside);
            return out;
        }
        out += view.mid(inside, close - inside);
        at = close + Close.size();
    }
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The unit of "\uXXXX" at `at`, or -1.
int jsonUnit(QStringView text, qsizetype at)
{
    if (at + 6 > text.size() || text[at] != u'\\' || text[at + 1] != u'u')
        return -1;
    int unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

QString jsonUnescaped(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    const QStringView view(text);
    for (qsizetype at = 0; at < view.size(); ++at) {
        const QChar c = view[at];
        // A backslash that ends the text is kept.
        if (c != u'\\' || at + 1 >= view.size()) {
            out += c;
            continue;
        }
        const char16_t next = view[at + 1].unicode();
        static constexpr QStringView Plain = u"\"\\/bfnrt";
        static constexpr QStringView Meant = u"\"\\/\b\f\n\r\t";
        // Plain and Meant pair by index: "\n" is 'n' at 5 in Plain, the newline at 5 in Meant.
        if (const qsizetype simple = Plain.indexOf(QChar(next)); simple >= 0) {
            out += Meant[simple];
            ++at;
            continue;
        }
        const int unit = jsonUnit(view, at);
        if (unit < 0) {
            out += c; // an escape JSON does not know stays as written
            continue;
        }
        at += 5;
        if (QChar::isHighSurrogate(char32_t(unit))) {
            const int low = jsonUnit(view, at + 1);
            if (low >= 0 && QChar::isLowSurrogate(char32_t(low))) {
                out += QChar(char16_t(unit));
                out += QChar(char16_t(low));
                at += 6;
                continue;
            }
            out += QChar(QChar::ReplacementCharacter);
        } else if (QChar::isLowSurrogate(char32_t(unit))) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += QChar(char16_t(unit));
        }
    }
    return out;
}

// "%XX" as UTF-8 bytes; `plusIsSpace` for a query's values.
QString urlDecoded(QStringView text, bool plusIsSpace)
{
    if (!text.contains(u'%') && !(plusIsSpace && text.contains(u'+')))
        return text.toString();
    // Decoding works on UTF-8 bytes, so "%C3%A9" becomes one "é"; a decoded byte is not read
    // again, so "%2B" stays "+" even where "+" means a space, and "%zz" stays as written.
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '%' && i + 2 < bytes.size()) {
            const int high = hexValue(QChar(char16_t(uchar(bytes.at(i + 1)))));
            const int low = hexValue(QChar(char16_t(uchar(bytes.at(i + 2)))));
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return QString::fromUtf8(out);
}

// The value of query parameter `name` of an address (the whole text is
// the query when it has no "?"); null when it has none.
QString queryValue(QStringView text, const QString &name)
{
    // The query is what follows "?", up to any "#"; parameters split at "&".
    const qsizetype question = text.indexOf(u'?');
    QStringView query = question >= 0 ? text.mid(question + 1) : text;
    if (const qsizetype hash = query.indexOf(u'#'); hash >= 0)
        query = query.left(hash);
    for (QStringView param : query.tokenize(u'&')) {
        if (param.startsWith(u"amp;")) // cut from HTML without its entities read
            param = param.mid(4);
        const qsizetype equals = param.indexOf(u'=');
        const QStringView key = equals < 0 ? param : param.left(equals);
        // Keys are percent-decoded before comparing, and the first parameter of that name wins.
        if (urlDecoded(key, true) != name)
            continue;
        const QString value = equals < 0 ? QString() : urlDecoded(param.mid(equals + 1), true);
        // A parameter that is there, even as "name" or "name=", gives an empty, not a null, value;
        // null means it is absent.
        return value.isNull() ? u""_s : value;
    }
    return {};
}

// A tag opens with "<" and a letter, "/", "!" or "?" (as a browser reads
// it: "1 < 2" is text) and runs to the next ">".
QString strippedTags(const QString &text)
{
    QString out;
    qsizetype at = 0;
    qsizetype open = text.indexOf(u'<');
    while (open >= 0) {
        // Only "<" before an ASCII letter, "/", "!" or "?" opens a tag, so "1<2" and "a < b" stay.
        // Example: "<b>x</b> 1<2" gives "x 1<2".
        const QChar next = open + 1 < text.size() ? text.at(open + 1) : QChar();
        const bool tag = (next.unicode() < 0x80 && next.isLetter()) || next == u'/' || next == u'!' || next == u'?';
        if (!tag) {
            open = text.indexOf(u'<', open + 1);
            continue;
        }
        const qsizetype close = text.indexOf(u'>', open + 1);
        // No '>' after this '<': none after a later one either.
        if (close < 0)
            break;
        // Space is reserved only once a tag is found.
        if (out.isEmpty())
            out.reserve(text.size());
        out += QStringView(text).mid(at, open - at);
        at = close + 1;
        open = text.indexOf(u'<', at);
    }
    // A tag cut at the very start leaves `at` past 0, so 0 means nothing was cut and the text
    // comes back unchanged.
    if (at == 0)
        return text;
    out += QStringView(text).mid(at);
    return out;
}

// Markers are found with MarkerSearch: linear in the text whatever the
// marker's length.
qsizetype find(const QString &text, const QString &marker, qsizetype from = 0)
{
    // A new MarkerSearch is built for each call.
    return MarkerSearch(marker).indexIn(text, from);
}

// Every `from` by `to`, in one pass; false when the text would grow past `most`.
bool replaceAll(QString &text, const QString &from, const QString &to, qsizetype most)
{
    const MarkerSearch search(from);
    qsizetype at = search.indexIn(text);
    if (at < 0)
        return true;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (at >= 0) {
        out += QStringView(text).mid(copied, at - copied);
        out += to;
        // Size is checked after each replacement, so a runaway stops early and leaves `text`
        // unchanged.
        if (out.size() > most)
            return false;
        // Matches do not overlap: the search resumes after the whole match.
        copied = at + from.size();
        at = search.indexIn(text, copied);
    }
    out += QStringView(text).mid(copied);
    if (out.size() > most)
        return false;
    text = std::move(out);
    return true;
}

// A template with {base} and the row's {FIELD}s filled in; false when it
// would grow past `most`. The loader has checked its braces.
bool expand(const QString &text, const StepContext &context, qsizetype most, QString &out)
{
    out.clear();
    qsizetype copied = 0;
    qsizetype at = 0;
    // Example: with base "B" and a row whose id is "7", "{base}/get?id={id}" gives "B/get?id=7";
    // without a field callback a {FIELD} expands to nothing.
    while ((at = text.indexOf(u'{', copied)) >= 0) {
        const qsizetype close = text.indexOf(u'}', at + 1);
        // An unclosed "{" and what follows it are copied as written.
        if (close < 0)
            break;
        out += QStringView(text).mid(copied, at - copied);
        const QString name = text.mid(at + 1, close - at - 1);
        if (name == u"base")
            out += context.base;
        else if (context.field)
            out += context.field(name);
        if (out.size() > most)
            return false;
        copied = close + 1;
    }
    out += QStringView(text).mid(copied);
    return out.size() <= most;
}

QString piece(const QString &text, const QString &separator, qint64 n)
{
    const MarkerSearch search(separator);
    // Example: "a/b/c" split at "/" gives starts [0, 2, 4]; n 2 gives "b", n -1 gives "c", n 4 or
    // -4 gives empty. A text without the separator is one piece, the whole text.
    QList<qsizetype> starts{0}; // where each piece starts, past its separator
    for (qsizetype at = search.indexIn(text); at >= 0; at = search.indexIn(text, at + separator.size()))
        starts.append(at + separator.size());
    const qint64 count = starts.size();
    const qint64 index = n > 0 ? n - 1 : count + n;
    if (index < 0 || index >= count)
        return {};
    const qsizetype from = starts.at(index);
    const qsizetype to = index + 1 < count ? starts.at(index + 1) - separator.size() : text.size();
    return text.mid(from, to - from);
}

QString resolved(const QString &text, const QString &pageAddress)
{
    const QString link = text.trimmed();
    // A value of spaces only comes back as it was, spaces kept.
    if (link.isEmpty())
        return text;
    const QUrl url(link);
    // An absolute link is returned trimmed; a relative one is resolved only against a valid
    // absolute page address, else returned trimmed.
    if (!url.isRelative())
        return link;
    const QUrl page(pageAddress);
    if (!page.isValid() || page.isRelative())
        return link;
    return page.resolved(url).toString();
}

// The steps' share of a search's regular-expression budget: taken at the
// first regex step, given back (what is left of it) at the end.
class FieldBudget
{
public:
    // The PatternErrors for this search, which may be null; with none, no failure is noted and no
    // share is given back.
    FieldBudget() : m_errors(PatternErrors::current()) { }
    ~FieldBudget()
    {
        // Only a share actually taken is given back, with what remains of it.
        if (m_taken && m_errors)
            m_errors->spend(m_given, m_left);
    }
    FieldBudget(const FieldBudget &) = delete;
    FieldBudget &operator=(const FieldBudget &) = delete;

    PatternErrors *errors() const { return m_errors; }
    BoundedRegex::Budget &left()
    {
        // Taken at the first use, so a field with no regex step takes no share.
        if (!m_taken) {
            m_given = m_errors ? m_errors->fieldBudget() : BoundedRegex::Budget{};
            m_left = m_given;
            m_taken = true;
        }
        return m_left;
    }

private:
    PatternErrors *m_errors;
    bool m_taken = false;
    BoundedRegex::Budget m_given;
    BoundedRegex::Budget m_left;
};

bool findsNothing(Kind kind)
{
    // The steps that cut a part out and give empty when their marker, match or parameter is
    // absent.
    return kind == Kind::Before || kind == Kind::After || kind == Kind::Between || kind == Kind::Piece
           || kind == Kind::RegexCapture || kind == Kind::Query;
}

} // namespace

StepResult runSteps(const QList<FieldStep> &steps, QString value, const StepContext &context)
{
    StepResult result;
    FieldBudget budget;
    // Only the first failing step is recorded.
    const auto fail = [&result](int index) {
        if (result.failedStep < 0)
            result.failedStep = index;
    };
    // A field ends empty: a regex ran out of its work, or a value grew too long.
    const auto stop = [&](int index) {
        // A field that stops keeps no value, no size (-1) and no date, even those an earlier step
        // read.
        fail(index);
        result.value.clear();
        result.bytes = -1;
        result.date = {};
        return result;
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const FieldStep &step = steps.at(i);
        const int index = int(i);
        // A value already longer than MaxStepGrowth may keep its size or shrink in a step, but not
        // grow.
        const qsizetype most = std::max(value.size(), MaxStepGrowth);
        const bool hadValue = !value.isEmpty();
        // Empty for steps without string arguments.
        const QString first = step.texts.value(0);
        switch (step.kind) {
        case Kind::Replace:
        case Kind::Remove:
            if (!replaceAll(value, first, step.kind == Kind::Replace ? step.texts.value(1) : QString(), most))
                return stop(index);
            break;
        case Kind::RegexReplace:
        case Kind::RegexCapture: {
            // Example: the second step of rule "title" is "title.steps[2]", counted from 1;
            // failures are recorded and checked under this name.
            const QString rule = context.rule + u".steps["_s + QString::number(i + 1) + u']';
            PatternErrors *errors = budget.errors();
            // A rule that ran away once in this search would only do so again.
            if (!step.regex || (errors && errors->hasFailed(rule)))
                return stop(index);
            BoundedRegex::Failure failure;
            if (step.kind == Kind::RegexReplace) {
                BoundedRegex::Result replaced = step.regex->replace(value, step.texts.value(1), budget.left(), most);
                failure = replaced.failure;
                value = std::move(replaced.text);
            } else {
                // With no group given, a pattern with groups gives group 1, one without gives the
                // whole match.
                const int group = step.number >= 0 ? int(step.number) : (step.regex->groupCount() > 0 ? 1 : 0);
                BoundedRegex::Capture captured = step.regex->capture(value, group, budget.left());
                failure = captured.failure;
                value = std::move(captured.text);
            }
            if (failure != BoundedRegex::Failure::None) {
                // Recording the failure by rule makes hasFailed() above stop this step in every
                // later field of the search.
                if (errors) {
                    if (failure == BoundedRegex::Failure::Limit)
                        errors->noteLimit(rule);
                    else
                        errors->noteInvalid(rule);
                }
                return stop(index);
            }
            break;
        }
        case Kind::Before: {
            const qsizetype at = find(value, first);
            // A missing marker gives an empty value, not the whole text.
            value = at < 0 ? QString() : value.left(at);
            break;
        }
        case Kind::After: {
            const qsizetype at = find(value, first);
            value = at < 0 ? QString() : value.mid(at + first.size());
            break;
        }
        case Kind::Between: {
            const qsizetype start = find(value, first);
            // END is looked for only after START's marker. Example: "x[a]y" between "[" and "]"
            // gives "a".
            const qsizetype end = start < 0 ? -1 : find(value, step.texts.value(1), start + first.size());
            value = end < 0 ? QString() : value.mid(start + first.size(), end - start - first.size());
            break;
        }
        case Kind::Piece:
            value = piece(value, first, step.number);
            break;
        case Kind::StripTags:
            value = strippedTags(value);
            break;
        case Kind::Trim:
            value = value.trimmed();
            break;
        case Kind::Entities:
            value = decodedEntities(value);
            break;
        case Kind::Cdata:
            value = unwrappedCdata(value);
            break;
        case Kind::JsonUnescape:
            value = jsonUnescaped(value);
            break;
        case Kind::UrlDecode:
            value = urlDecoded(value, false);
            break;
        case Kind::Query:
            value = queryValue(value, first);
            break;
        case Kind::Prepend:
        case Kind::Append:
        case Kind::Constant:
        case Kind::Default: {
            // Prepend and append leave an empty value empty; default fills only an empty value;
            // constant always replaces it.
            if ((step.kind == Kind::Prepend || step.kind == Kind::Append) && value.isEmpty())
                break;
            if (step.kind == Kind::Default && !value.isEmpty())
                break;
            QString expanded;
            if (!expand(first, context, most, expanded))
                return stop(index);
            if (step.kind == Kind::Prepend)
                value = expanded + value;
            else if (step.kind == Kind::Append)
                value += expanded;
            else
                value = std::move(expanded);
            // The expansion alone fit under `most`; the joined value is checked again.
            if (value.size() > most)
                return stop(index);
            break;
        }
        case Kind::Resolve:
            value = resolved(value, context.pageAddress);
            break;
        case Kind::Size: {
            // An empty value reads no size and is no failure.
            if (value.isEmpty())
                break; // nothing to read is no failure
            const qint64 bytes = sizeInBytes(value);
            // A size that cannot be read marks the step failed but keeps the value and goes on.
            if (bytes < 0) {
                fail(index);
                break;
            }
            result.bytes = bytes;
            value = readableSize(bytes);
            break;
        }
        case Kind::Date: {
            if (value.isEmpty())
                break;
            const DateReading reading = readDate(value, step.texts, context.now);
            // A date that cannot be read marks the step failed but keeps the value as it was.
            if (reading.key == NoDateKey) {
                fail(index);
                break;
            }
            result.date = reading;
            // The ISO date is shown with a space in place of "T".
            value = isoDate(reading).replace(u'T', u' ');
            break;
        }
        case Kind::Lower:
            value = value.toLower();
            break;
        case Kind::Upper:
            value = value.toUpper();
            break;
        }
        // Only the first step that turned a non-empty value empty counts, and only for the kinds
        // that cut a part out.
        if (hadValue && value.isEmpty() && findsNothing(step.kind) && result.unmatchedStep < 0)
            result.unmatchedStep = index;
    }
    result.value = std::move(value);
    return result;
}
