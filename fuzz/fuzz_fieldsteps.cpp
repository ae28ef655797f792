#include "fuzzinput.h"

#include "core/fieldstep.h"
#include "core/fieldsteps.h"
#include "core/patternerrors.h"

using namespace Qt::StringLiterals;

// A list of steps as a definition might write it (known names, now and
// then an unknown one, arguments of either type) run over any value: never
// a crash, a problem for every refused step, results in range, and a
// value that grows no further than the steps allow.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QStringList &names = FieldStep::names();
    QList<FieldStep> steps;
    const int count = input.takeInt(0, 6);
    for (int i = 0; i < count; ++i) {
        const int which = input.takeInt(0, int(names.size()));
        const QString name = which < names.size() ? names.at(which) : input.takeShortText(12);
        QList<FieldStep::Argument> arguments;
        const int argumentCount = input.takeInt(0, 3);
        for (int a = 0; a < argumentCount; ++a) {
            if (input.takeInt(0, 3) == 0)
                arguments.append(qint64(input.takeInt(-4, 4)));
            else
                arguments.append(input.takeShortText(24));
        }
        const FieldStep::Parsed parsed = FieldStep::parse(name, arguments);
        FUZZ_REQUIRE(parsed.step.has_value() == parsed.problem.isEmpty());
        FUZZ_REQUIRE(parsed.argument >= -1 && parsed.argument < qsizetype(arguments.size()) + 1);
        if (!parsed.step)
            continue;
        for (const QString &field : parsed.step->placeholders())
            FUZZ_REQUIRE(!field.isEmpty() && field != u"base"_s);
        steps.append(*parsed.step);
    }
    const QString value = QString::fromUtf8(input.restBytes());

    StepContext context;
    context.base = fuzzSiteBase();
    context.pageAddress = fuzzSiteBase() + u"/list/page.html?q=1"_s;
    // Every earlier field holds the value itself: templates may repeat it.
    context.field = [&value](const QString &) { return value; };
    context.now = QDateTime(QDate(2026, 3, 10), QTime(12, 30), Qt::UTC);
    context.rule = u"f"_s;
    PatternErrors errors;
    errors.makeCurrent();
    const StepResult result = runSteps(steps, value, context);
    errors.release();
    FUZZ_REQUIRE(result.value.size() <= std::max(value.size(), MaxStepGrowth));
    FUZZ_REQUIRE(result.failedStep >= -1 && result.failedStep < steps.size());
    FUZZ_REQUIRE(result.unmatchedStep >= -1 && result.unmatchedStep < steps.size());
    FUZZ_REQUIRE(result.bytes >= -1);
    FUZZ_REQUIRE(result.bytes < 0 || !readableSize(result.bytes).isEmpty());
    return 0;
}
