#pragma once

#include "core/headlesssource.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

class CutReport;
class SourceFetch;
struct SiteDefinition;

// One search of a source the engine reads: its pages (one, a fixed count,
// the count the first page states, or by following the next-page link;
// never more than SearchLimits::MaxPages), each cut as its definition says,
// then each row's detail page. What the cutting said of a page (a changed
// layout, a site error, no JSON) becomes that page's outcome in `fetch`.
class DefinitionSearch
{
public:
    // Detail pages one search reads; the rows after them keep what the
    // listing gave.
    static constexpr int MaxDetailPages = 100;

    // The listed rows, numbered 1.. in page order, helper fields dropped,
    // with bytes and ISO dates added. `report` (for `definitions try`)
    // gathers what each field, marker and step met.
    static QCoro::Task<QList<ListRow>> run(const SiteDefinition &definition, SourceFetch &fetch, SourceQuery query,
                                           CutReport *report = nullptr, QDateTime now = {});
};
