#include "core/definedsource.h"

#include "core/addresstemplate.h"
#include "core/definitioncatalog.h"
#include "core/definitionsearch.h"
#include "core/sitedefinition.h"
#include "core/siteconfig.h"
#include "core/sourcefetch.h"

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<QList<ListRow>> searchDefined(QString name, SourceFetch &fetch, SourceQuery query)
{
    // Looked up at run time: the definition in use, not a copy.
    const SiteDefinition *definition = fetch.sites().definitions().find(name);
    if (!definition)
        co_return QList<ListRow>();
    co_return co_await DefinitionSearch::run(*definition, fetch, std::move(query));
}

} // namespace

HeadlessSource definedSource(const SiteDefinition &definition)
{
    HeadlessSource source;
    source.name = definition.name;
    source.title = definition.title;
    source.siteKey = definition.base.isEmpty() ? definition.site : definition.name;
    source.keywordHelp = u"关键字（"_s + definition.file + u"）"_s;
    source.probe = definition.probe.isEmpty() ? u"1"_s : definition.probe;
    source.fields.append(u"xh"_s);
    // The listing's fields, then what only the detail page gives, in file
    // order; then the size and date as the program read them.
    for (const QList<SiteDefinition::Field> *fields : {&definition.fields, &definition.detail.fields}) {
        for (const SiteDefinition::Field &field : *fields) {
            if (!field.isHelper() && !source.fields.contains(field.key))
                source.fields.append(field.key);
        }
    }
    source.fields.append({u"bytes"_s, u"iso_date"_s});
    source.run = [name = definition.name](SourceFetch &fetch, const SourceQuery &query) {
        return searchDefined(name, fetch, query);
    };
    source.refusal = [](const QString &keyword) {
        return keyword.trimmed().isEmpty() ? u"请输入您要搜索的关键字.."_s : QString();
    };
    return source;
}
