/*
 * Keeps each site's latest status, keyed by the site key its address maps to. Every fetch the
 * fetcher reports and every cut outcome goes through record(), noteItems() adds a row count to the
 * entry record() made, and each change emits changed().
 */
#include "core/sitestatusboard.h"

#include "core/pagefetcher.h"
#include "core/siteconfig.h"

SiteStatusBoard::SiteStatusBoard(const SiteConfig &sites, PageFetcher &fetcher, QObject *parent)
    : QObject(parent)
    , m_sites(sites)
{
    connect(&fetcher, &PageFetcher::fetched, this, &SiteStatusBoard::record);
}

QString SiteStatusBoard::siteKeyFor(const QString &address) const
{
    return m_sites.siteKeyFor(address);
}

SiteStatus SiteStatusBoard::status(const QString &key) const
{
    // An unknown key still gives a status carrying that key, with an invalid checkedAt so known()
    // is false.
    SiteStatus status = m_status.value(key);
    status.key = key;
    return status;
}

void SiteStatusBoard::noteItems(const QString &key, int items, int detailFailures)
{
    auto it = m_status.find(key);
    // Counts only land on a site already recorded; a count for a site never fetched is dropped.
    if (it == m_status.end())
        return;
    it->items = items;
    it->detailFailures = detailFailures;
    Q_EMIT changed(key);
}

void SiteStatusBoard::noteCut(const FetchOutcome &outcome)
{
    record(outcome);
}

void SiteStatusBoard::record(const FetchOutcome &outcome)
{
    // Cancelled by its asker: says nothing about the site.
    if (outcome.cancelled())
        return;
    const QString key = siteKeyFor(outcome.address);
    if (key.isEmpty())
        return;
    SiteStatus &status = m_status[key];
    status.key = key;
    status.outcome = outcome;
    // A new outcome clears the previous count, so noteItems() must come after the fetch or cut it
    // belongs to.
    status.items = -1;
    status.detailFailures = 0;
    status.checkedAt = QDateTime::currentDateTime();
    Q_EMIT changed(key);
}
