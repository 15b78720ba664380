// EXPRIVA's entries: each one guarded, so that no exception leaves it.
#include "expriva/expriva.h"
#include "storage.h"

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
                   SHORT lengthLow, SHORT kindHigh, SHORT kindLow, SHORT, SHORT, SHORT evaluatorFlag, SHORT,
                   SHORT, SHORT, SHORT, SHORT, void* block, LONG)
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
        request.evaluatorFlag = evaluatorFlag != 0;
        request.block = block;
        return TheEvaluator().SetData(request);
    });
}

LONG VYNEXPEVALUATEENTIRECOMMAND(LONG, LONG, LONG, LONG, SHORT, SHORT, SHORT, void* block)
{
    // No component holds an expression yet: evaluating one finds no error.
    TheEvaluator().RememberBlock(block);
    TheEvaluator().ClearErrors();
    return 0;
}

LONG VYNEXPGETEXPRESSIONTEXT(LONG, LPSTR, void* block)
{
    // No expression has been registered, so there is no text to give.
    TheEvaluator().RememberBlock(block);
    return 0;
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
    // No dependency lists are kept yet. The model may be replaced or
    // released next, so the current edit can no longer be rolled back.
    TheEvaluator().RememberBlock(block);
    TheEvaluator().ForgetEdit();
    TheEvaluator().ClearErrors();
}

LONG VYNEXPEVALALLDEPENDENCIES(SHORT, SHORT, SHORT, SHORT, SHORT, SHORT, SHORT, SHORT)
{
    return 0; // no dependency lists to build
}

LONG VYNEXPEVALALLCOMPONENTS(LONG, void* block)
{
    TheEvaluator().RememberBlock(block);
    TheEvaluator().ClearErrors();
    return 0;
}

LONG VYNEXPDUMPEXPDEPLIST()
{
    return 0; // an empty listing is not written
}

LONG VYNEXPTAGCOMPFORREEVAL(LONG, LONG, SHORT, SHORT, void* block)
{
    // Nothing depends on a component until expressions are kept.
    TheEvaluator().RememberBlock(block);
    return 0;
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

LONG VYNEXPEVALTAGGEDDEPENDENCIES(SHORT, SHORT, LONG)
{
    return 0;
}

LONG VYNEXPREMOVEDEPLISTBYSYMBOL(LONG)
{
    return 0;
}
