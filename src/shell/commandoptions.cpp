/*
 * Holds the one table of program options and the two things each row can say about itself: how it
 * reads in a synopsis and why a given value is refused. commandOptions builds the table once as a
 * function-local static and hands out a reference, so findCommandOption can return pointers into
 * it that stay valid for the rest of the run. A row's commands flags say which commands accept it,
 * while allowed and positiveNumber drive refusal.
 */
#include "shell/commandoptions.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString CommandOption::synopsis() const
{
    // With a short name the synopsis opens with it and a comma, so help gives "-h, --help"; with
    // none it opens at the long name.
    QString text = shortName.isEmpty() ? QString() : u'-' + shortName + u", "_s;
    text += u"--"_s + name;
    // Only options that take a value get the value name, after one space: sites gives "--sites
    // FILE".
    if (!valueName.isEmpty())
        text += u' ' + valueName;
    return text;
}

QString CommandOption::refusal(const QString &value) const
{
    // The allowed list is tested first, so a row with both a list and positiveNumber would only
    // ever report the list. Example: --format xml gives: --format must be tsv or json, not "xml".
    if (!allowed.isEmpty() && !allowed.contains(value))
        return u"--"_s + name + u" must be "_s + allowed.join(u" or "_s) + u", not \""_s + value + u'"';
    // Compiled once and shared by every call. The pattern needs at least one nonzero digit and
    // nothing but digits, so "12" and "007" pass while "0", "000", "-3" and an empty value fail.
    static const QRegularExpression number(u"^[0-9]*[1-9][0-9]*$"_s);
    if (positiveNumber && !number.match(value).hasMatch())
        return u"--"_s + name + u" must be a whole number from 1 up, not \""_s + value + u'"';
    // An empty result means the value is allowed.
    return {};
}

const QList<CommandOption> &commandOptions()
{
    // The flags name the three window-or-search commands; neither definitions command is in it, so
    // rows meant for definitions try add tried themselves.
    static const Commands all = Command::Window | Command::CheckSites | Command::Search;
    // What `definitions try` takes of them: one search, with the sites it names.
    static const Commands tried = Command::TryDefinition;
    // name, short name, value, help, commands, allowed values, whole number from 1
    static const QList<CommandOption> options = {
        {u"help"_s, u"h"_s, {}, u"print this help and exit"_s, all | tried, {}, false},
        {u"version"_s, {}, {}, u"print the program's name and version and exit"_s, all | tried, {}, false},
        {u"sites"_s, {}, u"FILE"_s,
         u"read the sites from FILE instead of the sites.ini found"_s, all | tried, {}, false},
        {u"demo"_s, {}, {}, u"serve the demo sites on 127.0.0.1 and use them"_s, all | tried, {}, false},
        {u"definitions"_s, {}, u"DIR"_s,
         u"read site definitions (*.toml) from DIR as well, over the user's own; DIR must exist"_s, all, {},
         false},
        {u"home"_s, {}, u"DIR"_s, u"keep jyxq.ini, the exported list and the sounds in DIR"_s, Command::Window, {},
         false},
        {u"screenshot"_s, {}, u"FILE"_s, u"save a PNG of the window once start-up is done, then exit"_s,
         Command::Window, {}, false},
        {u"find"_s, {}, u"KEYWORD"_s, u"search every ticked source for KEYWORD on 聚合搜索 once start-up is done"_s,
         Command::Window, {}, false},
        {u"exit-when-shown"_s, {}, {}, u"exit as soon as the window is shown, saying what start-up touched"_s,
         Command::Window, {}, false},
        {u"check-sites"_s, {}, {}, u"try every configured site without a window, one line each"_s,
         Command::CheckSites, {}, false},
        {u"list"_s, {}, {}, u"name the sources instead of searching"_s, Command::Search, {}, false},
        {u"page"_s, {}, u"N"_s, u"read result page N (default 1)"_s, Command::Search | tried, {}, true},
        {u"format"_s, {}, u"FORMAT"_s, u"print the rows as tsv (default) or json"_s, Command::Search | tried,
         {u"tsv"_s, u"json"_s}, false},
    };
    // Built on the first call only; every later call returns the same table.
    return options;
}

const CommandOption *findCommandOption(const QString &name)
{
    // A linear walk matching the long name alone: "h" finds nothing here, only "help" does. The
    // first row with that name wins.
    for (const CommandOption &option : commandOptions()) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}
