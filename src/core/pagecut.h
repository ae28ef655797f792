#pragma once

#include "core/listrow.h"

#include <QDateTime>
#include <QList>
#include <QString>

class CutReport;

// What the cutting of one page needs beyond the definition and the text.
struct CutContext
{
    QString base;        // fills {base}
    QString pageAddress; // links resolve against it
    QDateTime now;       // relative dates; invalid: the current time
    CutReport *report = nullptr; // for `definitions try`; none: not kept
};

// One page cut as its definition says.
struct PageCut
{
    enum class Verdict {
        Rows,          // rows were listed
        NoResults,     // a not-found text, or no row on a small page
        LayoutChanged, // a page of some size with neither rows nor a not-found text
        SiteError,     // one of the definition's error texts
        NotJson,       // a JSON answer that is none
    };
    Verdict verdict = Verdict::NoResults;
    QString message;     // SiteError: the definition's words
    QList<ListRow> rows; // numbered 1.. within the page; helper fields kept
    qsizetype found = 0; // rows the page held, before skip and limit and cap
    int statedPages = -1; // [pages] stated: what the page says; -1 none
    QString next;        // [pages] next: the link as cut (not yet resolved)
};
