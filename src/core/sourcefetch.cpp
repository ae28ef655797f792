/*
 * Wraps a PageFetcher for one search. get() keeps every listing page's outcome in order,
 * getDetail() keeps only counts, and both mark the pattern-error record current once their page
 * returns. noteCut() rewrites a kept outcome after parsing, listRows() forwards rows to an
 * optional sink, and listedRows() caps a page's rows while remembering the largest capped page.
 */
#include "core/sourcefetch.h"

#include "core/fetchscope.h"
#include "core/searchlimits.h"
#include "core/siteconfig.h"

#include <algorithm>

SourceFetch::SourceFetch(PageFetcher &fetcher, const SiteConfig &sites, FetchScope *scope)
    : m_fetcher(fetcher)
    , m_sites(sites)
    , m_scope(scope)
    , m_scoped(scope != nullptr)
{
}

const SiteConfig &SourceFetch::sites() const
{
    return m_sites;
}

QCoro::Task<QString> SourceFetch::get(QString address, PageFetcher::Form form, QByteArray fallbackCharset)
{
    // A scope was given but the QPointer is now null, so it is gone; the page is recorded as
    // cancelled without asking the fetcher.
    if (m_scoped && !m_scope) {
        FetchOutcome cancelled;
        cancelled.address = address;
        cancelled.kind = FetchOutcome::Kind::Cancelled;
        m_outcomes.append(cancelled);
        m_patternErrors.makeCurrent();
        co_return QString();
    }
    PageFetcher::Page page = co_await m_fetcher.page(address, form, fallbackCharset, m_scope);
    m_outcomes.append(page.outcome);
    // The source parses this page before anything else runs.
    m_patternErrors.makeCurrent();
    co_return std::move(page.body);
}

QCoro::Task<QString> SourceFetch::getDetail(QString address, PageFetcher::Form form, QByteArray fallbackCharset)
{
    ++m_detailPages;
    // Detail outcomes never join m_outcomes, so a failed detail page affects neither
    // firstFailure() nor anyAnswered(); with the scope gone the page counts as asked but not as
    // failed.
    if (m_scoped && !m_scope) {
        m_patternErrors.makeCurrent();
        co_return QString();
    }
    PageFetcher::Page page = co_await m_fetcher.page(address, form, fallbackCharset, m_scope);
    if (page.outcome.failed())
        ++m_detailFailures;
    m_patternErrors.makeCurrent();
    co_return page.outcome.failed() ? QString() : std::move(page.body);
}

int SourceFetch::detailPages() const
{
    return m_detailPages;
}

int SourceFetch::detailFailures() const
{
    return m_detailFailures;
}

void SourceFetch::noteCut(const QString &address, FetchOutcome::Kind kind, const QString &message)
{
    // Searching from the newest outcome back, the latest unfailed fetch of that address is
    // rewritten; an address with no such fetch changes nothing.
    for (qsizetype i = m_outcomes.size() - 1; i >= 0; --i) {
        FetchOutcome &outcome = m_outcomes[i];
        if (outcome.address == address && !outcome.failed()) {
            outcome.kind = kind;
            outcome.message = message;
            return;
        }
    }
}

void SourceFetch::setRowSink(std::function<void(const QList<ListRow> &rows)> sink)
{
    m_rowSink = std::move(sink);
}

void SourceFetch::listRows(const QList<ListRow> &rows)
{
    // With no sink or no rows nothing is counted, so streamedRows() counts only rows the sink
    // took.
    if (!m_rowSink || rows.isEmpty())
        return;
    m_streamedRows += rows.size();
    m_rowSink(rows);
}

qsizetype SourceFetch::streamedRows() const
{
    return m_streamedRows;
}

const QList<FetchOutcome> &SourceFetch::outcomes() const
{
    return m_outcomes;
}

std::optional<FetchOutcome> SourceFetch::firstFailure() const
{
    for (const FetchOutcome &outcome : m_outcomes) {
        if (outcome.failed())
            return outcome;
    }
    return std::nullopt;
}

bool SourceFetch::anyAnswered() const
{
    return std::any_of(m_outcomes.cbegin(), m_outcomes.cend(),
                       [](const FetchOutcome &outcome) { return !outcome.failed() && !outcome.cancelled(); });
}

qsizetype SourceFetch::listedRows(qsizetype found)
{
    // m_cutFrom keeps the largest found count that went over the cap; pages within it leave it
    // alone.
    if (found > SearchLimits::MaxListRows)
        m_cutFrom = qMax(m_cutFrom, found);
    return SearchLimits::listedRows(found);
}

qsizetype SourceFetch::cutFrom() const
{
    return m_cutFrom;
}

const PatternErrors &SourceFetch::patternErrors() const
{
    return m_patternErrors;
}
