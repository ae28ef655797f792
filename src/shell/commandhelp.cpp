/*
 * Builds the program's help and version text from the shared option table in `commandOptions()`.
 * Each command's synopsis line joins its own words with the bracketed options flagged for that
 * command. Options taken by the window, --check-sites and search alike are listed once under a
 * common heading, and each command's section lists only the rest. `full()`, `search()`,
 * `definitions()` and `shortUsage()` assemble the same pieces, so an option added to the table
 * shows up in each of them.
 */
#include "shell/commandhelp.h"

#include "shell/windowshell.h"

using namespace Qt::StringLiterals;

namespace {

// An option counts as common only if it carries all three of these bits; definitions check and try
// are left out, so an option flagged Window|CheckSites|Search is common, while one flagged
// Window|Search is not.
const Commands EveryCommand = Command::Window | Command::CheckSites | Command::Search;

bool isHelpOrVersion(const CommandOption &option)
{
    // Help and version are kept out of synopses because `full()` gives them a usage line of their
    // own.
    return option.name == u"help"_s || option.name == u"version"_s;
}

// The synopsis line of one command: its words, then each option it takes.
QString synopsis(Command command)
{
    // For search with an option named page whose value name is N, this yields "juyuanxia search
    // SOURCE KEYWORD [--page N]"; definitions check returns early, so its line carries no
    // bracketed options.
    QString line = u"juyuanxia"_s;
    if (command == Command::CheckSites)
        line += u" --check-sites"_s;
    else if (command == Command::Search)
        line += u" search SOURCE KEYWORD"_s;
    else if (command == Command::Definitions)
        return line + u" definitions check FILE..."_s;
    else if (command == Command::TryDefinition)
        line += u" definitions try FILE KEYWORD"_s;
    for (const CommandOption &option : commandOptions()) {
        // check-sites is already written as the command word, and list has its own usage line in
        // `usageLines`, so neither is repeated in brackets.
        if (option.commands.testFlag(command) && !isHelpOrVersion(option) && option.name != u"check-sites"_s
            && option.name != u"list"_s)
            line += u" [--"_s + option.name + (option.valueName.isEmpty() ? QString() : u' ' + option.valueName)
                    + u']';
    }
    // Qt's options reach only the window.
    if (command == Command::Window)
        line += u" [Qt options]"_s;
    return line;
}

QString usageLines(const QList<Command> &commands)
{
    QString text;
    for (Command command : commands) {
        // The first command gets "usage: " and each later one seven spaces, the same width, so all
        // synopses start in one column.
        text += (text.isEmpty() ? u"usage: "_s : u"       "_s) + synopsis(command) + u'\n';
        if (command == Command::Search)
            text += u"       juyuanxia search --list\n"_s;
    }
    return text;
}

QString optionLine(const CommandOption &option)
{
    // `leftJustified(22)` pads without cutting, so the help starts at column 25 (2 + 22 + 1), the
    // same column as the hand-written SOURCE and FILE lines; a longer synopsis pushes its help
    // further right.
    return u"  "_s + option.synopsis().leftJustified(22) + u' ' + option.help + u'\n';
}

bool isCommon(const CommandOption &option)
{
    return (option.commands & EveryCommand) == EveryCommand;
}

// The options `command` takes beyond those every command takes.
QString optionsOf(Command command)
{
    QString text;
    for (const CommandOption &option : commandOptions()) {
        // Common options are skipped here because `commonOptions()` prints them under their own
        // heading.
        if (option.commands.testFlag(command) && !isCommon(option))
            text += optionLine(option);
    }
    return text;
}

QString commonOptions()
{
    QString text = u"Options of every command:\n"_s;
    for (const CommandOption &option : commandOptions()) {
        if (isCommon(option))
            text += optionLine(option);
    }
    return text;
}

QString searchSection()
{
    // The hand-written part covers the positional words only; the options come from the table.
    return u"search: one source's search without a window; its rows on standard output.\n"
           "  SOURCE                 a source of `juyuanxia search --list`, or all: every\n"
           "                         keyword source at once, page 1, rows with the same\n"
           "                         address merged (fields source, name, size, date,\n"
           "                         address; failed sources on standard error)\n"
           "  KEYWORD                what to search for (a category's number or name for the\n"
           "                         category sources)\n"_s
           + optionsOf(Command::Search);
}

QString definitionsSection()
{
    return u"definitions check: checks site definition files before they are used; each\n"
           "problem as FILE:LINE:COLUMN: what is wrong, on standard error, and FILE: ok\n"
           "(name) on standard output for a sound one. What a file may hold is bounded\n"
           "(nesting, fields, list lengths, text lengths); each limit is named when passed.\n"
           "  FILE...                definition files (*.toml, see docs/SITE-DEFINITIONS.md)\n"
           "\n"
           "definitions try: one search with FILE alone, as `search` would run it: the rows\n"
           "on standard output, then on standard error, each as FILE:LINE:COLUMN: what, how\n"
           "many rows each field filled, every marker that never matched and every step\n"
           "that failed or found nothing.\n"
           "  FILE                   the definition file to try\n"
           "  KEYWORD                what to search for; --sites, --demo, --page and\n"
           "                         --format as for search\n"_s;
}

QString exitStatus()
{
    return u"Exit status:\n"
           "  0  done: rows printed, or the site answered without a hit; every site checked\n"
           "     answered with rows; every definition file is sound\n"
           "  1  search: the site failed (site, address, outcome and reason on standard\n"
           "     error), search all: every source failed; --check-sites: a site did not answer with rows; definitions\n"
           "     check: a file has a problem; definitions try: no rows, or a marker never\n"
           "     matched, or a step failed\n"
           "  2  a usage error (a --definitions DIR that does not exist among them), or a\n"
           "     --sites FILE that cannot be read\n"_s;
}

} // namespace

namespace CommandHelp {

QString full()
{
    // Every command's usage comes first, then the common options, each command's section and the
    // exit status.
    return usageLines(
               {Command::Window, Command::CheckSites, Command::Search, Command::Definitions, Command::TryDefinition})
           + u"       juyuanxia --help | --version\n\n"
             "Without a command juyuanxia opens its window.\n\n"_s
           + commonOptions() + u"\nThe window:\n"_s + optionsOf(Command::Window)
           + u"  Qt's own options (-platform NAME, -style NAME, ...) pass to Qt.\n\n"
             "--check-sites: tries every configured site the way its first reader searches\n"
             "it, one tab-separated line each: key, address, outcome, rows, milliseconds.\n"_s
           + optionsOf(Command::CheckSites) + u'\n' + searchSection() + u'\n' + definitionsSection() + u'\n'
           + exitStatus()
           + u"\nSee juyuanxia(1) for the files read and examples.\n"_s;
}

QString search()
{
    // The search help repeats the common options because search takes them too.
    return usageLines({Command::Search}) + u'\n' + searchSection() + u'\n' + commonOptions() + u'\n'
           + exitStatus();
}

QString definitions()
{
    return usageLines({Command::Definitions, Command::TryDefinition}) + u'\n' + definitionsSection() + u'\n'
           + exitStatus();
}

QString shortUsage(Command command)
{
    // One command's usage plus a pointer to the full help.
    return usageLines({command}) + u"Try 'juyuanxia --help' for more.\n"_s;
}

QString version()
{
    // The version number comes from `WindowShell::programVersion()`.
    return u"juyuanxia (聚源匣) "_s + WindowShell::programVersion() + u'\n';
}

} // namespace CommandHelp
