#pragma once

#include "core/allsearchrow.h"
#include "core/fieldstep.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// What a field's steps may read besides its value.
struct StepContext
{
    QString base;                                        // fills {base}
    QString pageAddress;                                 // resolve's base
    std::function<QString(const QString &field)> field; // a row's earlier field
    QDateTime now;                                       // relative dates; invalid: current time
    QString rule;                                        // "FIELD" for pattern-error rule names
};

// A field's value after its steps, and what they said on the way.
struct StepResult
{
    QString value;
    qint64 bytes = -1;      // the last size step's exact count
    DateReading date;       // the last date step's reading
    int failedStep = -1;    // 0-based index of the first step that failed (size/date unreadable, regex error)
    int unmatchedStep = -1; // 0-based index of the first step that found nothing
};

// Runs `steps` over `value` in order. The regular-expression steps share
// one field's budget of the current PatternErrors; one that runs out (rule
// "RULE.steps[N]", N from 1) empties the field and ends its steps, as does
// a step whose value would grow past MaxStepGrowth (or its input's length,
// when longer). Linear in the value's length.
inline constexpr qsizetype MaxStepGrowth = 1 << 20;
StepResult runSteps(const QList<FieldStep> &steps, QString value, const StepContext &context);
