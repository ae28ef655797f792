/*
 * Turns a site's last fetch outcome and row count into a status line for people and a short code
 * for scripts.
 */
#include "core/sitestatus.h"

#include <QUrl>

using namespace Qt::StringLiterals;

bool SiteStatus::known() const
{
    return checkedAt.isValid();
}

QString SiteStatus::describe() const
{
    if (!known())
        return u"未检测"_s;
    // A site that sends its pages on to another host says so.
    QString where;
    // QUrl::port() is -1 when the address names no port, so only an explicit port follows the
    // host; this suffix is added on every known branch below.
    if (!outcome.redirectedTo.isEmpty()) {
        const QUrl to(outcome.redirectedTo);
        where = u"（重定向到 "_s + to.host() + (to.port() >= 0 ? u':' + QString::number(to.port()) : QString())
                + u"）"_s;
    }
    if (outcome.failed())
        return outcome.describe() + where;
    if (items == 0)
        return u"无结果标记"_s + where;
    if (items > 0)
        return u"正常，"_s + QString::number(items) + u" 条"_s
               + (detailFailures > 0 ? u"，"_s + QString::number(detailFailures) + u" 个详情页失败"_s : QString())
               + where;
    // Reached only when the fetch did not fail and items is below zero (no count yet), so the
    // outcome speaks alone.
    return outcome.describe() + where;
}

QString SiteStatus::code() const
{
    if (!known())
        return u"unchecked"_s;
    if (!outcome.failed() && items == 0)
        return u"no-items"_s;
    return outcome.code();
}
