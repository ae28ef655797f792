#include "core/definitionsearch.h"

#include "core/addresstemplate.h"
#include "core/definitionrows.h"
#include "core/fetchoutcome.h"
#include "core/searchlimits.h"
#include "core/siteconfig.h"
#include "core/sitedefinition.h"
#include "core/sourcefetch.h"

#include <QSet>
#include <QUrl>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

PageFetcher::Form formOf(SiteDefinition::Fetch fetch)
{
    switch (fetch) {
    case SiteDefinition::Fetch::Plain:
        return PageFetcher::Form::Plain;
    case SiteDefinition::Fetch::Transfer:
        return PageFetcher::Form::Transfer;
    case SiteDefinition::Fetch::GetBody:
        break;
    }
    return PageFetcher::Form::GetBody;
}

std::optional<FetchOutcome::Kind> outcomeOf(PageCut::Verdict verdict)
{
    switch (verdict) {
    case PageCut::Verdict::LayoutChanged:
        return FetchOutcome::Kind::LayoutChanged;
    case PageCut::Verdict::SiteError:
        return FetchOutcome::Kind::SiteError;
    case PageCut::Verdict::NotJson:
        return FetchOutcome::Kind::NotJson;
    case PageCut::Verdict::Rows:
    case PageCut::Verdict::NoResults:
        break;
    }
    return std::nullopt;
}

// A link of the page as a browser resolves it, when it stays under the
// site's base; empty otherwise.
QString underBase(const QString &link, const QString &page, const QString &base)
{
    if (link.isEmpty())
        return {};
    const QUrl resolved = QUrl(page).resolved(QUrl(link));
    const QString address = resolved.toString(QUrl::FullyEncoded);
    const QString scheme = resolved.scheme();
    if ((scheme != u"http"_s && scheme != u"https"_s) || !AddressTemplate::isUnder(address, base))
        return {};
    return address;
}

QString detailAddress(const SiteDefinition &definition, const ListRow &row, const QString &base, const QString &page)
{
    QList<SiteDefinition::Named> values{{u"base"_s, base}};
    for (const ListRow::Cell &cell : row.cells)
        values.append({cell.key, cell.text});
    return underBase(AddressTemplate::expand(definition.detail.address, values), page, base);
}

// One row's detail page: merged into the row, which is then listed. The
// row lives in the search's list, which grows no more while these run.
QCoro::Task<> readDetail(const SiteDefinition &definition, SourceFetch &fetch, ListRow &row, QString address,
                         CutContext context, PageFetcher::Form form, QByteArray charset)
{
    const QString body = co_await fetch.getDetail(address, form, charset);
    if (!body.isEmpty())
        DefinitionRows::cutDetail(definition, body, context, row);
    DefinitionRows::finish(definition, row);
    fetch.listRows({row});
}

} // namespace

QCoro::Task<QList<ListRow>> DefinitionSearch::run(const SiteDefinition &definition, SourceFetch &fetch,
                                                  SourceQuery query, CutReport *report, QDateTime now)
{
    const QString base = definition.baseFrom(fetch.sites().site(definition.site));
    const PageFetcher::Form form = formOf(definition.fetch);
    const QByteArray charset = definition.charset.toLatin1();
    bool numbered = false;
    const int firstPage = query.page.toInt(&numbered);
    auto pageAddress = [&](const QString &page) {
        const QString address = AddressTemplate::expand(
            definition.searchAddress,
            {{u"base"_s, base},
             {u"keyword"_s, AddressTemplate::encodeKeyword(query.keyword, definition.keyword)},
             {u"page"_s, page}});
        // An unconfigured base or an address that left it is fetched as nothing.
        return AddressTemplate::isUnder(address, base) ? address : QString();
    };

    QList<ListRow> rows;
    std::vector<QString> rowPages; // the page each row came from
    QSet<QString> asked;
    QString address = pageAddress(query.page);
    int lastPage = definition.pages.kind == SiteDefinition::Pages::Kind::Count ? definition.pages.count : 1;
    qsizetype joined = 0;
    for (int n = 1; n <= SearchLimits::MaxPages && (n == 1 || !address.isEmpty()); ++n) {
        asked.insert(address);
        const QString body = co_await fetch.get(address, form, charset);
        if (fetch.outcomes().isEmpty() || fetch.outcomes().constLast().failed())
            break;
        joined += body.size();
        CutContext context{base, address, now, report};
        PageCut cut = DefinitionRows::cut(definition, body, context, SearchLimits::MaxListRows - rows.size());
        fetch.listedRows(cut.found); // a page past the cap is said to be cut
        if (const std::optional<FetchOutcome::Kind> kind = outcomeOf(cut.verdict)) {
            fetch.noteCut(address, *kind, cut.message);
            break;
        }
        for (ListRow &row : cut.rows) {
            rows.append(std::move(row));
            rowPages.push_back(address);
        }
        if (n == 1 && definition.pages.kind == SiteDefinition::Pages::Kind::Stated && cut.statedPages > 0)
            lastPage = cut.statedPages;
        // A page without rows ends the search's pages, as does the cap on its text.
        if (cut.rows.isEmpty() || rows.size() >= SearchLimits::MaxListRows || !SearchLimits::roomForPage(joined))
            break;
        if (definition.pages.kind == SiteDefinition::Pages::Kind::Next) {
            address = underBase(cut.next, address, base);
            if (asked.contains(address))
                break;
        } else {
            // A count is read from the page asked for; a stated count names the
            // site's last page.
            const bool more = definition.pages.kind == SiteDefinition::Pages::Kind::Stated ? firstPage + n <= lastPage
                                                                                            : n < lastPage;
            address = more && numbered ? pageAddress(QString::number(firstPage + n)) : QString();
        }
    }

    if (definition.detail.isSet() && !rows.isEmpty()) {
        // Asked for in row order at once: the fetcher keeps to the site's
        // parallel limit, and each row is listed as soon as its page answered.
        const qsizetype detailed = qMin<qsizetype>(rows.size(), MaxDetailPages);
        std::vector<QCoro::Task<>> pages;
        pages.reserve(size_t(detailed));
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].text = QString::number(i + 1);
        for (qsizetype i = 0; i < detailed; ++i) {
            const QString at = detailAddress(definition, rows.at(i), base, rowPages[size_t(i)]);
            pages.push_back(readDetail(definition, fetch, rows[i], at, {base, at, now, report}, form, charset));
        }
        for (qsizetype i = detailed; i < rows.size(); ++i) {
            DefinitionRows::finish(definition, rows[i]);
            fetch.listRows({rows.at(i)});
        }
        for (QCoro::Task<> &page : pages)
            co_await std::move(page);
        co_return rows;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i].text = QString::number(i + 1);
        DefinitionRows::finish(definition, rows[i]);
    }
    fetch.listRows(rows);
    co_return rows;
}
