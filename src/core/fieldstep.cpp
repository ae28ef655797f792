/*
 * Turns a step as a definition writes it, a name plus string or integer arguments, into a checked
 * FieldStep, or into a problem text with the 0-based index of the argument at fault. The Shapes
 * table gives each step kind its name, the types of its arguments and the words a problem uses for
 * them. parse() finds the name there, checks the count of arguments, then each one's type and
 * emptiness, then checks only piece, templates and regular expressions need. Regular expressions
 * are compiled here, so running the steps later compiles nothing. names() and placeholders() reuse
 * the same table and the same template scanner.
 */
#include "core/fieldstep.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// What a step takes: `shape` holds one letter per argument, 's' a string,
// 'i' an integer, 'I' an optional integer, '*' any number of strings;
// `usage` names them for a problem's text.
struct StepShape
{
    QStringView name;
    FieldStep::Kind kind;
    QStringView shape;
    QStringView usage;
};

using Kind = FieldStep::Kind;

// Rows follow the order of Kind, and names() lists steps in this order; parse() finds a row by its
// name, not its position.
constexpr std::array<StepShape, 24> Shapes{{
    {u"replace", Kind::Replace, u"ss", u"FROM TO"},
    {u"remove", Kind::Remove, u"s", u"TEXT"},
    {u"regex_replace", Kind::RegexReplace, u"ss", u"PATTERN WITH"},
    {u"regex_capture", Kind::RegexCapture, u"sI", u"PATTERN [GROUP]"},
    {u"before", Kind::Before, u"s", u"MARKER"},
    {u"after", Kind::After, u"s", u"MARKER"},
    {u"between", Kind::Between, u"ss", u"START END"},
    {u"piece", Kind::Piece, u"si", u"SEPARATOR N"},
    {u"strip_tags", Kind::StripTags, u"", u""},
    {u"trim", Kind::Trim, u"", u""},
    {u"entities", Kind::Entities, u"", u""},
    {u"cdata", Kind::Cdata, u"", u""},
    {u"json_unescape", Kind::JsonUnescape, u"", u""},
    {u"url_decode", Kind::UrlDecode, u"", u""},
    {u"query", Kind::Query, u"s", u"NAME"},
    {u"prepend", Kind::Prepend, u"s", u"TEMPLATE"},
    {u"append", Kind::Append, u"s", u"TEMPLATE"},
    {u"constant", Kind::Constant, u"s", u"TEMPLATE"},
    {u"default", Kind::Default, u"s", u"TEMPLATE"},
    {u"resolve", Kind::Resolve, u"", u""},
    {u"size", Kind::Size, u"", u""},
    {u"date", Kind::Date, u"*", u"[LAYOUT ...]"},
    {u"lower", Kind::Lower, u"", u""},
    {u"upper", Kind::Upper, u"", u""},
}};
constexpr qsizetype StepCount = qsizetype(Shapes.size());
// This holds only while Upper is the last Kind: a new kind added before it without a row here
// stops the build.
static_assert(StepCount == qsizetype(Kind::Upper) + 1, "a step of every kind");

// The {NAME}s of a template, or the problem with it.
struct TemplateNames
{
    QStringList names;
    QString problem;
};

// Each "{" must close before any later "{" opens, and a stray "}" is plain text. Example:
// "{id}-{base}-{id}" gives names ["id"], and "a{b{c}}" is unclosed.
TemplateNames templateNames(QStringView text)
{
    TemplateNames out;
    qsizetype at = 0;
    while ((at = text.indexOf(u'{', at)) >= 0) {
        const qsizetype close = text.indexOf(u'}', at + 1);
        const qsizetype reopen = text.indexOf(u'{', at + 1);
        if (close < 0 || (reopen >= 0 && reopen < close)) {
            out.problem = u"has an unclosed \"{\""_s;
            return out;
        }
        const QString name = text.mid(at + 1, close - at - 1).toString();
        if (name.isEmpty()) {
            out.problem = u"names an empty {}"_s;
            return out;
        }
        // {base} comes from the context rather than the row, so it is no field name; a repeated
        // name is kept once, at its first place.
        if (name != u"base" && !out.names.contains(name))
            out.names.append(name);
        at = close + 1;
    }
    return out;
}

// Takes the index-th word of usage, drops its brackets and reads "..." or a word past the usage as
// LAYOUT. Example: date's usage "[LAYOUT ...]" names argument 2 or argument 9 as "(LAYOUT)", and
// regex_capture's second as "(GROUP)".
QString argumentName(const StepShape &shape, int index)
{
    const QList<QStringView> words = shape.usage.split(u' ', Qt::SkipEmptyParts);
    QString word = index < words.size() ? words.at(index).toString() : u"LAYOUT"_s;
    word.remove(u'[').remove(u']');
    if (word == u"...")
        word = u"LAYOUT"_s;
    return u"argument "_s + QString::number(index + 1) + u" of \""_s + shape.name + u"\" ("_s + word + u")"_s;
}

// 's' and 'i' count as required, an 'I' adds one that may be left out. Example: regex_capture
// ("sI") with 3 arguments gives "takes 1 or 2 arguments (PATTERN [GROUP]), not 3".
QString countProblem(const StepShape &shape, qsizetype given)
{
    const qsizetype required = shape.shape.count(u's') + shape.shape.count(u'i');
    const bool optional = shape.shape.contains(u'I');
    QString takes;
    if (shape.shape.isEmpty())
        takes = u"takes no arguments"_s;
    else if (optional)
        takes = u"takes "_s + QString::number(required) + u" or "_s + QString::number(required + 1)
                + u" arguments ("_s + shape.usage + u")"_s;
    else
        takes = u"takes "_s + QString::number(required) + (required == 1 ? u" argument ("_s : u" arguments ("_s)
                + shape.usage + u")"_s;
    return u"step \""_s + shape.name + u"\" "_s + takes + u", not "_s + QString::number(given);
}

} // namespace

const QStringList &FieldStep::names()
{
    // Built once, on the first call, from the Shapes rows in order.
    static const QStringList all = [] {
        QStringList list;
        for (qsizetype i = 0; i < StepCount; ++i)
            list.append(Shapes[size_t(i)].name.toString());
        return list;
    }();
    return all;
}

bool FieldStep::isTemplate() const
{
    return kind == Kind::Prepend || kind == Kind::Append || kind == Kind::Constant || kind == Kind::Default;
}

QStringList FieldStep::placeholders() const
{
    // A problem in the template is not reported here; parse() rejects such templates.
    if (!isTemplate() || texts.isEmpty())
        return {};
    return templateNames(texts.first()).names;
}

FieldStep::Parsed FieldStep::parse(const QString &name, const QList<Argument> &arguments)
{
    const StepShape *shape = nullptr;
    for (qsizetype i = 0; i < StepCount; ++i) {
        if (Shapes[size_t(i)].name == name) {
            shape = &Shapes[size_t(i)];
            break;
        }
    }
    if (!shape)
        return {std::nullopt, u"unknown step \""_s + name + u"\"; known: "_s + names().join(u", "_s), -1};

    const QStringView signature = shape->shape;
    const bool manyTexts = signature == u"*";
    // Example: "sI" needs 1 and allows 2; "ss" needs and allows 2; date ("*") allows 0 to
    // MaxLayouts.
    const qsizetype required = manyTexts ? 0 : signature.size() - signature.count(u'I');
    const qsizetype most = manyTexts ? MaxLayouts : signature.size();
    if (arguments.size() < required)
        return {std::nullopt, countProblem(*shape, arguments.size()), -1};
    if (arguments.size() > most) {
        const QString problem = manyTexts ? u"step \"date\" takes at most "_s + QString::number(MaxLayouts)
                                                + u" layouts, not "_s + QString::number(arguments.size())
                                          : countProblem(*shape, arguments.size());
        // With too many arguments, `most` is the 0-based index of the first one beyond the shape,
        // the one to point at.
        return {std::nullopt, problem, int(most)};
    }

    FieldStep step;
    step.kind = shape->kind;
    step.name = name;
    // A regex_capture starts at -1 so a missing GROUP can be told from group 0; runSteps picks the
    // group when it is -1.
    step.number = shape->kind == Kind::RegexCapture ? -1 : 0;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Every argument of date is a layout string.
        const QChar expected = manyTexts ? u's' : signature[i];
        const Argument &argument = arguments.at(i);
        if (expected == u's') {
            const QString *text = std::get_if<QString>(&argument);
            if (!text)
                return {std::nullopt, argumentName(*shape, int(i)) + u" must be a string"_s, int(i)};
            // Only TO, WITH and a template may be empty.
            const bool mayBeEmpty = (i == 1 && (step.kind == Kind::Replace || step.kind == Kind::RegexReplace))
                                    || step.isTemplate();
            if (text->isEmpty() && !mayBeEmpty)
                return {std::nullopt, argumentName(*shape, int(i)) + u" must not be empty"_s, int(i)};
            step.texts.append(*text);
        } else {
            const qint64 *number = std::get_if<qint64>(&argument);
            if (!number)
                return {std::nullopt, argumentName(*shape, int(i)) + u" must be an integer"_s, int(i)};
            // Each shape has at most one integer slot, so `number` is set once.
            step.number = *number;
        }
    }

    // N counts from 1 at the start and from -1 at the end, so 0 names no piece.
    if (step.kind == Kind::Piece && step.number == 0)
        return {std::nullopt, argumentName(*shape, 1) + u" must not be 0: 1 is the first piece, -1 the last"_s, 1};
    if (step.isTemplate()) {
        // Braces are checked here, at load, so expanding the template at run time does not report
        // them.
        const TemplateNames names = templateNames(step.texts.first());
        if (!names.problem.isEmpty())
            return {std::nullopt, argumentName(*shape, 0) + u' ' + names.problem, 0};
    }
    if (step.kind == Kind::RegexReplace || step.kind == Kind::RegexCapture) {
        // Steps respect case; a pattern may say (?i).
        auto regex = std::make_shared<const BoundedRegex>(step.texts.first(), BoundedRegex::Case::Sensitive);
        // errorOffset() counts from 0; the problem counts characters from 1.
        if (!regex->isValid())
            return {std::nullopt,
                    argumentName(*shape, 0) + u" is not a valid regular expression: "_s + regex->errorText()
                        + u" (at character "_s + QString::number(regex->errorOffset() + 1) + u" of the pattern)"_s,
                    0};
        // A group is checked only when given: 0 is the whole match, and groupCount() is the
        // highest a pattern has.
        if (step.kind == Kind::RegexCapture && arguments.size() == 2
            && (step.number < 0 || step.number > regex->groupCount()))
            return {std::nullopt,
                    argumentName(*shape, 1) + u" names group "_s + QString::number(step.number)
                        + u", but the pattern has groups 0 to "_s + QString::number(regex->groupCount()),
                    1};
        // Copies of the step share this one compiled, const expression.
        step.regex = std::move(regex);
    }
    return {std::move(step), {}, -1};
}
