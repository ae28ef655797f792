/*
 * Turns the program's arguments into a `CommandLine`. A first pass sorts each word into a long
 * option, a short option, a word left for Qt or a positional word, and records options in the
 * order given. A second pass picks the command from the positional words, then checks that each
 * option belongs to that command, that its value is accepted and that the count of positional
 * words fits. Only the first error is kept. It also settles which sites.ini is read, the
 * definition folders and the home folder.
 */
#include "shell/commandline.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString defaultHome(const QString &programDir)
{
    // A writable program folder is used as home, as for a build or a portable copy; otherwise the
    // per-user data folder is created with `mkpath` and used.
    if (QFileInfo(programDir).isWritable())
        return programDir;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

// Beside the program (a build or a portable copy), else the user's or the
// system's configuration (~/.config/juyuanxia, /etc/xdg/juyuanxia) for an
// installed program.
QStringList placesOfSites(const QString &programDir)
{
    // The program folder comes first; `parse` takes the first place that exists and falls back to
    // this first one.
    QStringList places{programDir + u"/sites.ini"_s};
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::AppConfigLocation))
        places.append(dir + u"/sites.ini"_s);
    return places;
}

QString commandName(Command command)
{
    switch (command) {
    case Command::Window:
        return u"the window"_s;
    case Command::CheckSites:
        return u"--check-sites"_s;
    case Command::Search:
        return u"search"_s;
    case Command::Definitions:
        return u"definitions check"_s;
    case Command::TryDefinition:
        return u"definitions try"_s;
    }
    // Reached only for a value outside the five named commands.
    return {};
}

QString onlyFor(const CommandOption &option)
{
    QStringList names;
    for (Command command :
         {Command::Window, Command::CheckSites, Command::Search, Command::Definitions, Command::TryDefinition}) {
        if (option.commands.testFlag(command))
            names.append(commandName(command));
    }
    // For an option flagged for search and definitions try, this yields "--page is only for search
    // and definitions try".
    return u"--"_s + option.name + u" is only for "_s + names.join(u" and "_s);
}

} // namespace

bool CommandLine::headless() const
{
    // Any command other than the window, help, version or an error means no window is opened.
    return help || version || !error.isEmpty() || command != Command::Window;
}

CommandLine CommandLine::parse(const QStringList &arguments, const QString &programDir, QtOptions qtOptions)
{
    CommandLine line;
    // In the order given; a later value of an option wins.
    QList<std::pair<const CommandOption *, QString>> given;
    const auto isGiven = [&given](const QString &name) {
        return std::any_of(given.cbegin(), given.cend(), [&name](const auto &g) { return g.first->name == name; });
    };
    // A later occurrence overwrites an earlier one, so "--page 2 --page 3" gives 3.
    const auto valueOf = [&given](const QString &name, const QString &fallback) {
        QString value = fallback;
        for (const auto &[option, text] : given) {
            if (option->name == name)
                value = text;
        }
        return value;
    };
    QStringList positional;
    QString qtWord; // the first single-dash word left for Qt
    // Later failures are dropped, so the user sees the first problem in argument order.
    const auto fail = [&line](const QString &error) {
        if (line.error.isEmpty())
            line.error = error;
    };
    // Index 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        // After "--" every word is positional, even one that starts with a dash.
        if (word == u"--"_s) {
            positional += arguments.mid(i + 1);
            break;
        }
        const CommandOption *option = nullptr;
        QString value;
        bool inlineValue = false;
        if (word.startsWith(u"--"_s)) {
            const qsizetype eq = word.indexOf(u'=');
            // "--page=3" gives '=' at 6, name `mid(2, 4)` "page" and value "3"; with no '=' the
            // length is -1 and the whole rest is the name.
            option = findCommandOption(word.mid(2, eq < 0 ? -1 : eq - 2));
            if (eq >= 0) {
                value = word.mid(eq + 1);
                inlineValue = true;
            }
            if (!option) {
                fail(u"unknown option: "_s + word.left(eq));
                continue;
            }
        } else if (word.startsWith(u'-') && word.size() > 1) {
            for (const CommandOption &candidate : commandOptions()) {
                // The whole word after the dash must equal the short name; letters are not
                // bundled.
                if (!candidate.shortName.isEmpty() && word.mid(1) == candidate.shortName)
                    option = &candidate;
            }
            if (!option) {
                // Under Pending only the first unknown single-dash word is kept for Qt and later
                // ones pass silently; under Taken it is an error.
                if (qtOptions == QtOptions::Pending && qtWord.isEmpty())
                    qtWord = word;
                else if (qtOptions == QtOptions::Taken)
                    fail(u"unknown option: "_s + word);
                continue;
            }
        } else {
            positional.append(word);
            continue;
        }
        if (option->valueName.isEmpty()) {
            if (inlineValue)
                fail(u"--"_s + option->name + u" takes no value"_s);
        } else if (!inlineValue) {
            // A following word starting with "--" is taken as the next option, not as this one's
            // value; a single-dash word such as "-1" is accepted as a value.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(u"--"_s)) {
                fail(u"--"_s + option->name + u" needs a value ("_s + option->valueName + u')');
                continue;
            }
            value = arguments.at(++i);
        }
        given.append({option, value});
    }

    line.help = isGiven(u"help"_s);
    line.version = isGiven(u"version"_s);
    // "definitions" with any second word but "try" becomes definitions check; a wrong subword is
    // reported below.
    if (!positional.isEmpty() && positional.first() == u"search"_s)
        line.command = Command::Search;
    else if (!positional.isEmpty() && positional.first() == u"definitions"_s)
        line.command = positional.value(1) == u"try"_s ? Command::TryDefinition : Command::Definitions;
    else if (isGiven(u"check-sites"_s))
        line.command = Command::CheckSites;
    // Help and version wipe earlier errors and skip every check after this.
    if (line.help || line.version) {
        line.error.clear();
        return line;
    }
    // Qt's options are the window's; elsewhere they are unknown.
    if (!qtWord.isEmpty() && line.command != Command::Window)
        fail(u"unknown option: "_s + qtWord);
    if (line.command == Command::Search && isGiven(u"check-sites"_s))
        fail(u"--check-sites and search cannot be combined"_s);
    for (const auto &[option, value] : given) {
        // Each occurrence is checked, so a repeated option is validated once per use; `fail` keeps
        // the error empty when the refusal is empty.
        if (!option->commands.testFlag(line.command))
            fail(onlyFor(*option));
        else if (!option->valueName.isEmpty())
            fail(option->refusal(value));
    }

    // The window takes no command words; search's word counts here but is recounted in `expected`.
    const qsizetype commandWords = line.command == Command::Search ? 1 : 0;
    if (line.command == Command::Search) {
        line.listSources = isGiven(u"list"_s);
        if (!line.listSources && positional.size() < 2)
            fail(u"search needs a SOURCE (juyuanxia search --list)"_s);
        else if (!line.listSources && positional.size() < 3)
            fail(u"search needs a KEYWORD"_s);
        // `value()` returns an empty string past the end, so a missing SOURCE or KEYWORD does not
        // overrun.
        line.source = positional.value(1);
        line.keyword = positional.value(2);
        line.page = valueOf(u"page"_s, line.page);
        line.format = valueOf(u"format"_s, line.format);
    }
    if (line.command == Command::Definitions) {
        if (positional.value(1) != u"check"_s)
            fail(positional.size() < 2 ? u"definitions needs check FILE... or try FILE KEYWORD"_s
                                       : u"unknown definitions command: "_s + positional.at(1));
        else if (positional.size() < 3)
            fail(u"definitions check needs a FILE"_s);
        // Every word after "definitions check" is a file.
        line.definitionFiles = positional.mid(2);
    }
    if (line.command == Command::TryDefinition) {
        if (positional.size() < 3)
            fail(u"definitions try needs a FILE"_s);
        else if (positional.size() < 4)
            fail(u"definitions try needs a KEYWORD"_s);
        // Only the single file word is taken.
        line.definitionFiles = positional.mid(2, 1);
        line.keyword = positional.value(3);
        line.page = valueOf(u"page"_s, line.page);
        line.format = valueOf(u"format"_s, line.format);
    }
    // "juyuanxia search all foo bar" has four positional words against three expected, so "bar" is
    // reported as unexpected.
    const qsizetype expected = line.command == Command::Search          ? (line.listSources ? 1 : 3)
                               : line.command == Command::Definitions   ? positional.size()
                               : line.command == Command::TryDefinition ? 4
                                                                        : commandWords;
    // A Qt option's value (-platform offscreen) looks like a word of its own.
    if (positional.size() > expected && qtWord.isEmpty()) {
        const QString extra = positional.at(expected);
        fail(line.command == Command::Window ? u"unknown command: "_s + extra : u"unexpected argument: "_s + extra);
    }

    line.demo = isGiven(u"demo"_s);
    line.sitesGiven = isGiven(u"sites"_s);
    line.sitesPlaces = placesOfSites(programDir);
    // Without --sites this starts at the program folder's path, kept even if no place exists.
    line.sitesFile = line.sitesGiven ? valueOf(u"sites"_s, QString()) : line.sitesPlaces.first();
    if (!line.sitesGiven) {
        for (const QString &place : line.sitesPlaces) {
            if (QFileInfo::exists(place)) {
                line.sitesFile = place;
                break;
            }
        }
    }
    // The configuration folder's definitions/, then --definitions DIR.
    line.definitionFolders.append(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                  + u"/definitions"_s);
    // The configuration folder's definitions/ stays first, so --definitions adds to it rather than
    // replacing it.
    if (isGiven(u"definitions"_s)) {
        const QString folder = valueOf(u"definitions"_s, QString());
        // A mistyped folder would only show later as "unknown source".
        if (!QFileInfo(folder).isDir())
            fail(u"--definitions "_s + folder + (QFileInfo::exists(folder) ? u": not a folder"_s : u": no such folder"_s));
        // The absolute path is stored even after a failure above, but the error still stops the
        // run.
        line.definitionFolders.append(QDir(folder).absolutePath());
    }
    // A given --home is made absolute; otherwise `defaultHome` chooses it.
    line.homeDir = isGiven(u"home"_s) ? QDir(valueOf(u"home"_s, QString())).absolutePath() : defaultHome(programDir);
    line.screenshotFile = valueOf(u"screenshot"_s, QString());
    line.findKeyword = valueOf(u"find"_s, QString());
    line.exitWhenShown = isGiven(u"exit-when-shown"_s);
    return line;
}
