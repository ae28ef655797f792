/*
 * Checks and fills address templates: it finds the names written in braces, substitutes values for
 * them, percent-encodes a keyword, and vets a base address and whether an expanded address stays
 * under it. The two scanners and expand() walk braces the same way: find a '{', then the first '}'
 * after it, and resume after that '}'. Nothing nests, so "{a{b}" holds the single name "a{b".
 * baseRefusal() returns a reason as text and is empty when the base is accepted.
 */
#include "core/addresstemplate.h"

#include "core/texttools.h"

#include <QUrl>

using namespace Qt::StringLiterals;

const QStringList &AddressTemplate::placeholders()
{
    // base, keyword and page for every source; the others for the built-in
    // readers whose addresses take a filter, a category path or a number.
    static const QStringList names = {u"base"_s, u"keyword"_s, u"page"_s, u"filter"_s, u"path"_s, u"number"_s};
    return names;
}

QStringList AddressTemplate::unknownPlaceholders(const QString &text)
{
    QStringList unknown;
    qsizetype at = 0;
    // Each search resumes after the closing brace, so text between braces is never scanned again;
    // "{}" gives an empty name, which is unknown.
    while ((at = text.indexOf(u'{', at)) >= 0) {
        const qsizetype close = text.indexOf(u'}', at + 1);
        if (close < 0) {
            // An unclosed brace ends the scan, so at most one "{" is reported, always last.
            unknown.append(u"{"_s);
            break;
        }
        const QString name = text.mid(at + 1, close - at - 1);
        if (!placeholders().contains(name))
            unknown.append(name);
        at = close + 1;
    }
    return unknown;
}

QStringList AddressTemplate::placeholderNames(const QString &text)
{
    QStringList names;
    qsizetype at = 0;
    while ((at = text.indexOf(u'{', at)) >= 0) {
        const qsizetype close = text.indexOf(u'}', at + 1);
        if (close < 0) {
            names.append(u"{"_s);
            break;
        }
        // Names are kept in order with repeats, so "{page}{page}" gives "page" twice.
        names.append(text.mid(at + 1, close - at - 1));
        at = close + 1;
    }
    return names;
}

QString AddressTemplate::expand(const QString &text, const QList<SiteDefinition::Named> &values)
{
    QString out;
    out.reserve(text.size() + 64);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'{', at);
        // When no '{' remains, close stays -1 as well, so both "no brace" and "unclosed brace"
        // copy the rest verbatim.
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 1);
        if (close < 0) {
            out += QStringView(text).mid(at);
            break;
        }
        out += QStringView(text).mid(at, open - at);
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        // The first entry with a matching name wins. Substituted text is not scanned again, so a
        // value holding "{page}" stays literal. Example: "{base}/s/{keyword}" with base "B" and
        // keyword "k" gives "B/s/k".
        for (const SiteDefinition::Named &value : values) {
            if (value.name == name) {
                out += value.text;
                break;
            }
        }
        at = close + 1;
    }
    return out;
}

QString AddressTemplate::encodeKeyword(const QString &keyword, SiteDefinition::KeywordEncoding encoding)
{
    if (encoding == SiteDefinition::KeywordEncoding::Utf8NonAscii)
        return UTF8_URLEncoding(keyword);
    // Every byte outside the unreserved letters, digits and "-._~" is percent-encoded, so a space
    // becomes %20 and each GBK or UTF-8 byte of a non-ASCII character becomes its own %XX.
    const QByteArray bytes = encoding == SiteDefinition::KeywordEncoding::Gbk ? toGbk(keyword) : keyword.toUtf8();
    return QString::fromLatin1(bytes.toPercentEncoding());
}

bool AddressTemplate::isUnder(const QString &address, const QString &base)
{
    if (base.isEmpty() || !address.startsWith(base))
        return false;
    if (address.size() == base.size())
        return true;
    const QChar next = address.at(base.size());
    return next == u'/' || next == u'?' || next == u'#';
}

QString AddressTemplate::baseRefusal(const QString &base)
{
    // Browsers read a backslash as a slash, QUrl does not: the two would
    // see different hosts.
    if (base.contains(u'\\'))
        return u"holds a backslash"_s;
    const QUrl url(base);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty())
        return u"is not an http or https address"_s;
    // The authority runs from just after the first "://" to the first '/', '?' or '#'. A base that
    // passed the check above has a scheme and a host, so "://" is present.
    const qsizetype hostStart = base.indexOf(u"://"_s) + 3;
    qsizetype hostEnd = hostStart;
    while (hostEnd < base.size() && base.at(hostEnd) != u'/' && base.at(hostEnd) != u'?' && base.at(hostEnd) != u'#')
        ++hostEnd;
    // The raw '@' test refuses an '@' in the authority whatever user info QUrl reports for it.
    if (!url.userInfo().isEmpty() || QStringView(base).mid(hostStart, hostEnd - hostStart).contains(u'@'))
        return (url.password().isEmpty() ? u"carries a user name"_s : u"carries a user name and a password"_s)
               + u" before \"@\", which hides the host it goes to ("_s + url.host() + u')';
    // The checks run in a fixed order (backslash, scheme and host, user info, query, fragment), so
    // a base with several faults gets the first reason only.
    if (url.hasQuery())
        return u"carries a query (\"?\"); the paths put after a base would land in it"_s;
    if (url.hasFragment())
        return u"carries a fragment (\"#\"); the paths put after a base would land in it"_s;
    return {};
}
