#pragma once

#include "core/boundedregex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

// One step of a field's pipeline as a definition writes it: "trim", or
// ["piece", "/", -1]. Parsed and checked once, at load (regular
// expressions compiled then); runSteps() applies a field's steps in order.
struct FieldStep
{
    enum class Kind {
        Replace,
        Remove,
        RegexReplace,
        RegexCapture,
        Before,
        After,
        Between,
        Piece,
        StripTags,
        Trim,
        Entities,
        Cdata,
        JsonUnescape,
        UrlDecode,
        Query,
        Prepend,
        Append,
        Constant,
        Default,
        Resolve,
        Size,
        Date,
        Lower,
        Upper
    };
    using Argument = std::variant<QString, qint64>;

    // The most layouts one date step lists.
    static constexpr int MaxLayouts = 16;

    Kind kind = Kind::Trim;
    QString name;      // as written
    QStringList texts; // string arguments
    qint64 number = 0; // piece's N, regex_capture's group (-1: default)
    std::shared_ptr<const BoundedRegex> regex; // regex steps, compiled once at load
    int line = 1, column = 1;                  // where the step is written (set by the loader)

    struct Parsed; // below: it holds a whole step
    static Parsed parse(const QString &name, const QList<Argument> &arguments);
    // Every step name, in the order the documentation lists them.
    static const QStringList &names();
    // The field names a template step's {NAME}s name, in order, each once;
    // {base} is not among them.
    QStringList placeholders() const;
    // Whether the step's text is a template over the row (prepend, append,
    // constant, default).
    bool isTemplate() const;
};

// A step, or why not: `argument` is the 0-based index of the bad argument,
// -1 when the step itself (its name, its count of arguments) is at fault.
struct FieldStep::Parsed
{
    std::optional<FieldStep> step;
    QString problem;
    int argument = -1;
};
