// EXPRIVA's entries: each one guarded, so that no exception leaves it.
#include "expriva/expriva.h"
#include "storage.h"

using expriva::Evaluator;
using expriva::TheEvaluator;

namespace {

template <typename Result, typename Body> Result Guarded(Result onFailure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

LONG Join(SHORT high, SHORT low)
{
    return static_cast<LONG>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16) |
                             static_cast<std::uint16_t>(low));
}

} // namespace

LONG VYNEXPSETDATA(LONG command, LONG keyword, LONG element, LONG reference, void* value, SHORT lengthHigh,
                   SHORT lengthLow, SHORT kindHigh, SHORT kindLow, SHORT valueIsFloat, SHORT,
                   SHORT evaluatorFlag, SHORT, SHORT, SHORT, SHORT, SHORT, void* block, LONG)
{
    return Guarded<LONG>(0, [&] {
        expriva::StoreRequest request;
        request.command = command;
        request.keyword = keyword;
        request.element = element;
        request.reference = reference;
        request.value = value;
        request.length = Join(lengthHigh, lengthLow);
        request.kind = Join(kindHigh, kindLow);
        request.valueIsFloat = valueIsFloat != 0;
        request.evaluatorFlag = evaluatorFlag != 0;
        request.block = block;
        return TheEvaluator().SetData(request);
    });
}

// Evaluates the component's expressions and what depends on them; the
// number of errors.
LONG VYNEXPEVALUATEENTIRECOMMAND(LONG, LONG reference, LONG, LONG, SHORT, SHORT, SHORT, void* block)
{
    return Guarded<LONG>(1, [&] {
        Evaluator& evaluator = TheEvaluator();
        evaluator.RememberBlock(block);
        evaluator.ClearErrors();
        if (reference <= 0)
            return LONG{0};
        return LONG{evaluator.EvaluateAll(expriva::ModelView(evaluator.Block()), reference)};
    });
}

// The text of the expression under `handle` into a 4,096-byte buffer; its
// length, 0 for an unknown handle.
LONG VYNEXPGETEXPRESSIONTEXT(LONG handle, LPSTR out, void* block)
{
    return Guarded<LONG>(0, [&] {
        TheEvaluator().RememberBlock(block);
        return LONG{TheEvaluator().ExpressionText(handle, out)};
    });
}

void* VYNEXPGETVYNMODS()
{
    return TheEvaluator().Modifications();
}

void VYNEXPRESETMODSTRUCT()
{
    TheEvaluator().ResetModifications();
}

LONG VYNEXPADDVYNMOD(LONG command, LONG keyword, LONG element, LONG reference, LONG a, LONG b, void* block)
{
    TheEvaluator().RememberBlock(block);
    LONG extra =
        static_cast<LONG>((static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) & 0xFFFF));
    return TheEvaluator().AddModification(command, keyword, element, reference, -1, 0, extra) ? 1 : 0;
}

LONG VYNEXPINSTALLVALUES(SHORT flag)
{
    return Guarded<LONG>(0, [&] {
        TheEvaluator().Install(flag != 0);
        return LONG{1};
    });
}

LONG VYNEXPGETNUMVYNERRORS()
{
    return TheEvaluator().ErrorCount();
}

void* VYNEXPGETVYNERRORSTRUCT()
{
    return TheEvaluator().Errors();
}

void VYNEXPCLEARDEPLISTDATA(void* block, SHORT, SHORT)
{
    // The model may be replaced or released next: its expressions go, and
    // the current edit can no longer be rolled back.
    Guarded<int>(0, [&] {
        TheEvaluator().RememberBlock(block);
        TheEvaluator().ForgetEdit();
        TheEvaluator().ClearErrors();
        TheEvaluator().ClearExpressions();
        // The processor may be released or replaced next.
        expriva::ForgetProcessor();
        return 0;
    });
}

// The dependency graph is built from the model each time; evaluating all of
// it is evaluating every expression in dependency order.
LONG VYNEXPEVALALLDEPENDENCIES(SHORT, SHORT, SHORT, SHORT, SHORT, SHORT, SHORT, SHORT)
{
    return Guarded<LONG>(1, [&] {
        Evaluator& evaluator = TheEvaluator();
        evaluator.ClearErrors();
        return LONG{evaluator.EvaluateAll(expriva::ModelView(evaluator.Block()), 0)};
    });
}

LONG VYNEXPEVALALLCOMPONENTS(LONG, void* block)
{
    return Guarded<LONG>(1, [&] {
        Evaluator& evaluator = TheEvaluator();
        evaluator.RememberBlock(block);
        evaluator.ClearErrors();
        return LONG{evaluator.EvaluateAll(expriva::ModelView(evaluator.Block()), 0)};
    });
}

LONG VYNEXPDUMPEXPDEPLIST()
{
    return 0; // an empty listing is not written
}

LONG VYNEXPTAGCOMPFORREEVAL(LONG command, LONG reference, SHORT, SHORT, void* block)
{
    return Guarded<LONG>(0, [&] {
        Evaluator& evaluator = TheEvaluator();
        evaluator.RememberBlock(block);
        expriva::ModelView model(evaluator.Block());
        // A command outside the model, or a reference that is none of its
        // components, tags nothing.
        if (!model || command < 1 || command > model.CommandCount())
            return LONG{0};
        qenvyn::CommandRecord governing = model.Command(model.Governing(command));
        if (!governing || (governing.SymbolType() > 0 && !model.IsComponentOf(command, reference)))
            return LONG{0};
        evaluator.Tag(expriva::NodeReference(model, command, reference));
        return LONG{1};
    });
}

void VYNEXPSETERRFILEFLAGS(LONG, LONG)
{
    // There are no listings to switch yet.
}

LONG VYNEXPCOPYCOMPONENT(LONG command, LONG sourceReference, LONG newReference)
{
    return Guarded<LONG>(
        1, [&] { return TheEvaluator().CopyComponent(command, sourceReference, newReference); });
}

// Evaluates what reads a value of a tagged component.
LONG VYNEXPEVALTAGGEDDEPENDENCIES(SHORT, SHORT, LONG)
{
    return Guarded<LONG>(1, [&] {
        Evaluator& evaluator = TheEvaluator();
        evaluator.ClearErrors();
        return LONG{evaluator.EvaluateTagged(expriva::ModelView(evaluator.Block()))};
    });
}

LONG VYNEXPREMOVEDEPLISTBYSYMBOL(LONG symbol)
{
    return Guarded<LONG>(0, [&] {
        Evaluator& evaluator = TheEvaluator();
        return LONG{evaluator.RemoveBySymbol(expriva::ModelView(evaluator.Block()), symbol)};
    });
}
