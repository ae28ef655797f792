/*
 * Compiles a pattern with PCRE2 over QString's UTF-16 code units and runs it on text under a
 * shared Budget of steps and time. The constructor compiles once and records the group count and
 * whether the newline convention treats CR LF as one newline. replace and capture each build a
 * BoundedMatch, which cleans a copy of the subject and charges the Budget its time when destroyed.
 * Each match call retries with a doubling step limit. Limit and memory errors become
 * Failure::Limit; any other error becomes Failure::Invalid.
 */
#include "core/boundedregex.h"

// Must be defined before pcre2.h so the unsuffixed pcre2_* names resolve to the 16-bit library,
// matching QString's code units.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QElapsedTimer>
#include <QList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// How deep one match may nest its backtracking, and the memory it may
// take for that (KiB): PCRE2's own defaults are far above what a page needs.
constexpr uint32_t DepthLimit = 100'000;
constexpr uint32_t HeapLimitKiB = 64 * 1024;

// Points PCRE2 straight at the string's buffer, so it is valid only while `text` lives unchanged.
PCRE2_SPTR toPcre(const QString &text)
{
    return reinterpret_cast<PCRE2_SPTR>(text.utf16());
}

// A \N or \NN of the replacement that names a group (as QString::replace
// reads them).
struct BackReference
{
    qsizetype pos;
    qsizetype len;
    int group;
};

// A backslash counts only before a digit 1..groups, and a second digit joins only while the
// two-digit number is still a group. With 12 groups, "\12" is group 12 (length 3). With 5 groups,
// it is group 1 followed by a literal "2". "\0" and unknown numbers stay literal text.
QList<BackReference> backReferences(const QString &after, int groups)
{
    QList<BackReference> refs;
    for (qsizetype i = 0; i + 1 < after.size(); ++i) {
        if (after.at(i) != u'\\')
            continue;
        int no = after.at(i + 1).digitValue();
        if (no <= 0 || no > groups)
            continue;
        BackReference ref{i, 2, no};
        if (i + 2 < after.size()) {
            const int second = after.at(i + 2).digitValue();
            if (second != -1 && no * 10 + second <= groups) {
                ref.group = no * 10 + second;
                ++ref.len;
            }
        }
        refs.append(ref);
    }
    return refs;
}

// One bounded run of match calls over one subject, charged to a Budget
// (when it ends, the time it took).
class BoundedMatch
{
public:
    BoundedMatch(const pcre2_code *code, const QString &text, BoundedRegex::Budget &budget)
        : m_code(code), m_budget(budget),
          m_data(pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free),
          m_context(pcre2_match_context_create(nullptr), &pcre2_match_context_free), m_n(text.size())
    {
        m_clock.start();
        // If allocation failed, the subject is never copied; callers check ready() and report
        // Failure::Limit.
        if (!ready())
            return;
        pcre2_set_depth_limit(m_context.get(), DepthLimit);
        pcre2_set_heap_limit(m_context.get(), HeapLimitKiB);
        // The subject is checked once, not by every call: a lone surrogate
        // (never from a decoded page) is matched as U+FFFD, at the same offsets.
        m_checked = text;
        // Valid pairs are stepped over as one unit, and only unpaired halves are replaced. That
        // lets every call pass PCRE2_NO_UTF_CHECK.
        for (qsizetype i = 0; i < m_checked.size(); ++i) {
            const QChar c = m_checked.at(i);
            if (c.isHighSurrogate() && i + 1 < m_checked.size() && m_checked.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                m_checked[i] = QChar::ReplacementCharacter;
        }
    }
    // The clock started in the constructor, so the surrogate pass is charged too. The remaining
    // time is clamped at zero rather than going negative.
    ~BoundedMatch() { m_budget.nanoseconds = std::max<qint64>(0, m_budget.nanoseconds - m_clock.nsecsElapsed()); }
    BoundedMatch(const BoundedMatch &) = delete;
    BoundedMatch &operator=(const BoundedMatch &) = delete;

    bool ready() const { return m_data && m_context; }
    const PCRE2_SIZE *ovector() const { return pcre2_get_ovector_pointer(m_data.get()); }

    // PCRE2 does not say how much of its limit a call used, so each call is
    // charged its whole limit; most calls fit the small first one.
    int match(qsizetype at, uint32_t options)
    {
        // One step may scan all the text left, so an attempt's limit times
        // that text stays near AttemptWork (never under FirstCallLimit).
        const qint64 cap = std::max(BoundedRegex::FirstCallLimit, BoundedRegex::AttemptWork / (m_n - at + 1));
        // Example: with 1,000 characters left the cap is 2^25 / 1001 = 33,521. If every call hits
        // its limit, the limits run 8, 16, … 32,768, then 33,521, for 99,049 steps charged in all.
        qint64 limit = BoundedRegex::FirstCallLimit;
        for (;;) {
            limit = std::min(limit, m_budget.steps);
            // Running out of steps or time is reported as a match-limit error, so failureOf turns
            // it into Failure::Limit.
            if (limit <= 0 || m_clock.nsecsElapsed() >= m_budget.nanoseconds)
                return int(PCRE2_ERROR_MATCHLIMIT);
            pcre2_set_match_limit(m_context.get(), uint32_t(limit));
            // The whole limit is charged before the call, whatever the call used.
            m_budget.steps -= limit;
            const int rc = pcre2_match(m_code, toPcre(m_checked), PCRE2_SIZE(m_n), PCRE2_SIZE(at),
                                       options | PCRE2_NO_UTF_CHECK, m_data.get(), m_context.get());
            // A match, a no-match or any other error returns at once. A limit error retries only
            // while below the cap.
            if (rc != PCRE2_ERROR_MATCHLIMIT || limit >= cap)
                return rc;
            limit = std::min(limit * 2, cap);
        }
    }

private:
    // Not owned: Compiled frees the code, and the Budget must outlive this run.
    const pcre2_code *m_code;
    BoundedRegex::Budget &m_budget;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> m_data;
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> m_context;
    QString m_checked;
    qsizetype m_n;
    QElapsedTimer m_clock;
};

// Maps resource and memory exhaustion to Limit and every other negative code to Invalid.
BoundedRegex::Failure failureOf(int rc)
{
    return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT
                   || rc == PCRE2_ERROR_NOMEMORY
               ? BoundedRegex::Failure::Limit
               : BoundedRegex::Failure::Invalid;
}

} // namespace

struct BoundedRegex::Compiled
{
    pcre2_code *code = nullptr;
    int groups = 0;
    // True when the newline convention can treat CR LF as one newline. replace then steps over
    // both units after an empty match.
    bool crLfNewlines = false;

    ~Compiled() { pcre2_code_free(code); }
};

bool BoundedRegex::isRegexMarker(QStringView name)
{
    return name.endsWith(u"_tags") || name.endsWith(u"_pattern");
}

BoundedRegex::BoundedRegex(const QString &pattern, Case caseMode)
{
    int code = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t options = PCRE2_UTF | (caseMode == Case::Insensitive ? PCRE2_CASELESS : 0);
    pcre2_code *compiled
        = pcre2_compile(toPcre(pattern), PCRE2_SIZE(pattern.size()), options, &code, &offset, nullptr);
    // On failure m_compiled stays null, so isValid() is false. If PCRE2 cannot render its message,
    // a fixed text is used instead.
    if (!compiled) {
        PCRE2_UCHAR buffer[256];
        const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
        m_error = length > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length)
                             : u"invalid regular expression"_s;
        m_errorOffset = qsizetype(offset);
        return;
    }
    m_compiled = std::make_unique<Compiled>();
    m_compiled->code = compiled;
    uint32_t groups = 0;
    // The count excludes group 0, matching the \1 … \99 numbering of back references.
    pcre2_pattern_info(compiled, PCRE2_INFO_CAPTURECOUNT, &groups);
    m_compiled->groups = int(groups);
    uint32_t newline = 0;
    pcre2_pattern_info(compiled, PCRE2_INFO_NEWLINE, &newline);
    m_compiled->crLfNewlines
        = newline == PCRE2_NEWLINE_CRLF || newline == PCRE2_NEWLINE_ANY || newline == PCRE2_NEWLINE_ANYCRLF;
}

BoundedRegex::~BoundedRegex() = default;

bool BoundedRegex::isValid() const
{
    return m_compiled != nullptr;
}

QString BoundedRegex::errorText() const
{
    return m_error;
}

qsizetype BoundedRegex::errorOffset() const
{
    return m_errorOffset;
}

int BoundedRegex::groupCount() const
{
    return m_compiled ? m_compiled->groups : 0;
}

BoundedRegex::Result BoundedRegex::replace(const QString &text, const QString &replacement, Budget &budget,
                                           qsizetype maxLength) const
{
    if (!m_compiled)
        return {{}, Failure::Invalid};
    BoundedMatch run(m_compiled->code, text, budget);
    if (!run.ready())
        return {{}, Failure::Limit};
    const qsizetype n = text.size();
    const auto match = [&run](qsizetype at, uint32_t options) { return run.match(at, options); };
    // The replacement is fixed, so its back references are parsed once for all hits.
    const QList<BackReference> refs = backReferences(replacement, m_compiled->groups);
    const PCRE2_SIZE *ov = run.ovector();
    QString out;
    // copied is where the next unreplaced stretch of text starts. any records whether anything
    // matched, so text without a match is returned as is.
    qsizetype copied = 0;
    qsizetype offset = 0;
    bool previousEmpty = false;
    bool any = false;
    // Uses <= so an empty match at the very end of the text is still found.
    while (offset <= n) {
        int rc;
        if (!previousEmpty) {
            rc = match(offset, 0);
        } else {
            // After an empty match: a non-empty one at the same place, else
            // one character on (as QRegularExpression's global match).
            rc = match(offset, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
            if (rc == PCRE2_ERROR_NOMATCH) {
                // Steps one code unit, or two for a CR LF under such a newline convention, or two
                // for a surrogate pair. Example: after an empty match at 1 in "a\r\nb", offset
                // becomes 3.
                ++offset;
                if (m_compiled->crLfNewlines && offset < n && text.at(offset - 1) == u'\r' && text.at(offset) == u'\n')
                    ++offset;
                else if (offset < n && text.at(offset).isLowSurrogate())
                    ++offset;
                if (offset > n)
                    break;
                rc = match(offset, 0);
            }
        }
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        // Any error abandons the whole replace with no text, even after earlier hits.
        if (rc < 0)
            return {{}, failureOf(rc)};
        const qsizetype start = qsizetype(ov[0]);
        // Taking the larger offset keeps the end from falling before the start, so the lengths
        // below are never negative.
        const qsizetype end = qsizetype(std::max(ov[0], ov[1]));
        if (!any) {
            out.reserve(text.size());
            any = true;
        }
        out += QStringView(text).mid(copied, start - copied);
        qsizetype afterAt = 0;
        for (const BackReference &ref : refs) {
            out += QStringView(replacement).mid(afterAt, ref.pos - afterAt);
            // rc is one more than the highest group set, so with rc = 2 a \2 inserts nothing.
            const qsizetype groupStart = ref.group < rc ? qsizetype(ov[2 * ref.group]) : -1;
            const qsizetype groupEnd = ref.group < rc ? qsizetype(ov[2 * ref.group + 1]) : -1;
            if (groupStart >= 0 && groupEnd > groupStart && ov[2 * ref.group] != PCRE2_UNSET)
                out += QStringView(text).mid(groupStart, groupEnd - groupStart);
            afterAt = ref.pos + ref.len;
        }
        out += QStringView(replacement).mid(afterAt);
        // Checked after each hit so a growing output stops early rather than at the end.
        if (out.size() > maxLength)
            return {{}, Failure::Limit};
        copied = end;
        // An empty hit makes the next round try a non-empty match at the same offset first.
        previousEmpty = start == end;
        offset = end;
    }
    if (!any)
        return {text, Failure::None};
    out += QStringView(text).mid(copied);
    if (out.size() > maxLength)
        return {{}, Failure::Limit};
    return {out, Failure::None};
}

BoundedRegex::Capture BoundedRegex::capture(const QString &text, int group, Budget &budget) const
{
    if (!m_compiled)
        return {{}, false, Failure::Invalid};
    // A group number out of range is not a failure: the result is simply unmatched.
    if (group < 0 || group > m_compiled->groups)
        return {};
    BoundedMatch run(m_compiled->code, text, budget);
    if (!run.ready())
        return {{}, false, Failure::Limit};
    const int rc = run.match(0, 0);
    if (rc == PCRE2_ERROR_NOMATCH)
        return {};
    if (rc < 0)
        return {{}, false, failureOf(rc)};
    const PCRE2_SIZE *ov = run.ovector();
    // A group that took no part in the match gives an unmatched Capture with no failure.
    if (group >= rc || ov[2 * group] == PCRE2_UNSET)
        return {};
    const qsizetype from = qsizetype(ov[2 * group]);
    const qsizetype to = qsizetype(std::max(ov[2 * group], ov[2 * group + 1]));
    return {text.mid(from, to - from), true, Failure::None};
}
