/*
 * Lookups and small predicates over a loaded SiteDefinition. Name and key lookups walk their lists
 * in order with exact, case-sensitive comparison, so the first entry that matches wins.
 */
#include "core/sitedefinition.h"

namespace {

// A missing name and a name whose text is empty both give an empty string, so callers cannot tell
// them apart.
QString lookUp(const QList<SiteDefinition::Named> &list, const QString &name)
{
    for (const SiteDefinition::Named &entry : list) {
        if (entry.name == name)
            return entry.text;
    }
    return {};
}

} // namespace

QString SiteDefinition::baseFrom(const QString &siteBase) const
{
    return base.isEmpty() ? siteBase : base;
}

QString SiteDefinition::marker(const QString &name) const
{
    return lookUp(markers, name);
}

QString SiteDefinition::address(const QString &name) const
{
    return lookUp(addresses, name);
}

// The pointer points into `fields` and stays usable only while that list is not changed.
const SiteDefinition::Field *SiteDefinition::field(const QString &key) const
{
    for (const Field &f : fields) {
        if (f.key == key)
            return &f;
    }
    return nullptr;
}

SiteDefinition::Place SiteDefinition::placeOf(const QString &key) const
{
    return places.value(key);
}

bool SiteDefinition::Field::isHelper() const
{
    return key.startsWith(u'_');
}

bool SiteDefinition::Field::isCut() const
{
    return !start.isEmpty() || !path.isEmpty();
}

bool SiteDefinition::Span::isSet() const
{
    return !start.isEmpty() || !path.isEmpty();
}

bool SiteDefinition::Detail::isSet() const
{
    return !address.isEmpty();
}
