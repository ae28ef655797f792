/*
 * Runs one keyword against many sources at once, each source in its own coroutine, and reports
 * each source's answer as it lands. A generation counter, m_search, stamps every search. Each
 * timer and coroutine carries the stamp it started with, and land() drops anything whose stamp is
 * stale or that arrives after cancel(). All fetches of one search share one FetchScope, which
 * endFetches() aborts and schedules for deletion. A new start, a cancel, the last answer and
 * destruction all end the fetches that way. finished() fires once the answered count equals the
 * source count.
 */
#include "core/allsearch.h"

#include "core/fetchscope.h"
#include "core/sourcefetch.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

// Only references are kept, so the fetcher and the site configuration must outlive this object.
AllSearch::AllSearch(PageFetcher &fetcher, const SiteConfig &sites, QObject *parent)
    : QObject(parent)
    , m_fetcher(fetcher)
    , m_sites(sites)
{
}

AllSearch::~AllSearch()
{
    // The sources' coroutines resume with cancelled fetches and find this
    // object gone.
    endFetches();
}

void AllSearch::start(const QList<HeadlessSource> &sources, const QString &keyword)
{
    // The previous search's fetches are aborted before the counter moves on, so none of them is
    // still running against the new source list.
    endFetches();
    const quint64 search = ++m_search;
    m_sources = sources;
    m_answered = 0;
    m_running = true;
    m_scope = new FetchScope(this);
    for (int i = 0; i < m_sources.size(); ++i) {
        // A source with no refusal callback, or with one that returns empty text, is always asked.
        const QString refusal = m_sources.at(i).refusal ? m_sources.at(i).refusal(keyword) : QString();
        if (refusal.isEmpty()) {
            ask(search, i, keyword);
            continue;
        }
        // Answered on the next turn, like any other, so no answer comes
        // before start() has returned.
        QTimer::singleShot(0, this, [this, search, i, refusal] {
            AllSearchAnswer answer;
            answer.index = i;
            answer.refusal = refusal;
            land(search, std::move(answer));
        });
    }
    // With no sources, land() never runs, so finished() is posted separately. The check skips it
    // if cancel() or a newer start() came first.
    if (m_sources.isEmpty())
        QTimer::singleShot(0, this, [this, search] {
            if (search == m_search && m_running) {
                m_running = false;
                Q_EMIT finished();
            }
        });
}

void AllSearch::cancel()
{
    // Bumping the counter makes queued refusal timers and coroutines that are still pending land
    // as stale; finished() is not emitted.
    ++m_search;
    m_running = false;
    endFetches();
}

void AllSearch::endFetches()
{
    if (!m_scope)
        return;
    FetchScope *scope = m_scope;
    // m_scope is cleared before abort(), so a second call made during or after the abort returns
    // at once.
    m_scope = nullptr;
    scope->abort();
    scope->deleteLater();
}

bool AllSearch::isRunning() const
{
    return m_running;
}

int AllSearch::answeredCount() const
{
    return m_answered;
}

const QList<HeadlessSource> &AllSearch::sources() const
{
    return m_sources;
}

QCoro::Task<> AllSearch::ask(quint64 search, int index, QString keyword)
{
    // The QPointer tells, after the co_await, whether this object was destroyed meanwhile; stale
    // searches are left to land() to drop.
    QPointer<AllSearch> self(this);
    // Copies: the frame outlives a newer search's list, and this object.
    const HeadlessSource source = m_sources.at(index);
    // The fetch is bound to this search's scope, so endFetches() aborts it.
    SourceFetch fetch(m_fetcher, m_sites, m_scope);
    // Rows streamed before the source is done reach listeners only while this search is still
    // current and running.
    fetch.setRowSink([self, search, index](const QList<ListRow> &rows) {
        if (self && search == self->m_search && self->m_running)
            Q_EMIT self->rowsArrived(index, rows);
    });
    QElapsedTimer clock;
    clock.start();
    const SourceQuery query{keyword, u"1"_s};
    QList<ListRow> rows = co_await source.run(fetch, query);
    if (!self)
        co_return;
    AllSearchAnswer answer;
    answer.index = index;
    answer.rows = std::move(rows);
    answer.failure = fetch.firstFailure();
    answer.outcomes = fetch.outcomes();
    answer.answeredFetch = fetch.anyAnswered();
    answer.cutFrom = fetch.cutFrom();
    answer.streamed = fetch.streamedRows();
    answer.detailPages = fetch.detailPages();
    answer.detailFailures = fetch.detailFailures();
    // Codes and messages are paired by index into "code\tmessage" strings.
    for (qsizetype i = 0; i < fetch.patternErrors().codes().size(); ++i)
        answer.patternErrors.append(fetch.patternErrors().codes().at(i) + u'\t' + fetch.patternErrors().messages().at(i));
    answer.elapsedMs = clock.elapsed();
    self->land(search, std::move(answer));
}

void AllSearch::land(quint64 search, AllSearchAnswer answer)
{
    // Drops answers from a superseded or cancelled search, so m_answered counts only the current
    // one.
    if (search != m_search || !m_running)
        return;
    ++m_answered;
    Q_EMIT answered(answer);
    // A slot may have started a newer search or cancelled this one.
    if (search == m_search && m_running && m_answered == m_sources.size()) {
        m_running = false;
        // The scope ends once every source has answered, before finished() is emitted.
        endFetches();
        Q_EMIT finished();
    }
}
