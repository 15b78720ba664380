// The exports that hand evaluation, modifications and errors to EXPRIVA,
// adding the block and resolving the active component. A failure here has
// the result EXPRIVA gives its own: an evaluation that fails counts a fault.
#include "expriva/expriva.h"
#include "processor.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace tessaro;

namespace {

void* Block()
{
    return TheProcessor().block.data();
}

bool IsExpressionStatus(LONG s)
{
    return s == 2 || s == 4 || s == 6 || s == 8 || s == 10;
}

} // namespace

LONG TESSAROEVALUATEENTIRECOMMAND(LONG command, LONG reference, LONG trackingValue, SHORT p, SHORT q)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&]() -> LONG {
        if (reference == -1)
            reference = GETACTIVEVYNREFERENCE(command);
        if (reference <= 0)
            return 0;
        NoteModelChanged();
        return VYNEXPEVALUATEENTIRECOMMAND(command, reference, trackingValue, trackingValue, p, q, 0,
                                           Block());
    });
}

LONG TESSAROGETEXPRESSIONTEXT(LONG command, LONG keyword, LONG element, LONG reference, LPSTR out,
                              LONG status, LONG typeValue)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        auto e = static_cast<SHORT>(element & 0xFFFF);
        if (status == -1)
            status = GETVYNDATATYPE(command, keyword, e, reference, 0);
        if (!IsExpressionStatus(status))
            return 0;
        std::int32_t handle = 0;
        SHORT read = 0;
        if (status == 2 || status == 8)
            read =
                VYNRETRIEVEDEFAULT(status == 8 ? 1 : 0, command, keyword, &handle, e, reference, typeValue);
        else
            read = VYNRETRIEVEDATA(command, keyword, &handle, reference, e, -1, 0, -1, -1, -1, -1, 0, 1);
        if (handle == 0 || !IsExpressionStatus(read))
            return 0;
        return VYNEXPGETEXPRESSIONTEXT(handle, out, Block());
    });
}

void* TESSAROGETVYNMODS()
{
    return win::CallExport(ModuleName, __func__, [&]() -> void* { return VYNEXPGETVYNMODS(); });
}

void TESSARORESETMODSTRUCT()
{
    win::CallExport(ModuleName, __func__, [&] { VYNEXPRESETMODSTRUCT(); });
}

LONG TESSAROADDVYNMOD(LONG command, LONG keyword, LONG element, LONG reference, LONG a, LONG b)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (reference == -1)
            reference = GETACTIVEVYNREFERENCE(command);
        if (reference < 0)
            return 0;
        return VYNEXPADDVYNMOD(command, keyword, element, reference, a, b, Block());
    });
}

void TESSAROINSTALLVALUES(SHORT flag)
{
    win::CallExport(ModuleName, __func__, [&] {
        // The components whose values are kept or put back: a construction
        // they go into has its response computed again from what stays.
        std::vector<std::pair<LONG, LONG>> changed;
        if (const auto* list = static_cast<const std::byte*>(VYNEXPGETVYNMODS())) {
            namespace m = expriva::modlist;
            auto count = std::clamp<std::int32_t>(qenvyn::LoadInt32(list + m::Count), 0, m::Capacity);
            for (std::int32_t i = 0; i < count; ++i) {
                const std::byte* record = list + m::FirstRecord + m::RecordSize * std::size_t(i);
                std::pair<LONG, LONG> component{qenvyn::LoadInt32(record + m::Command),
                                                qenvyn::LoadInt32(record + m::Reference)};
                if (component.first > 0 &&
                    std::find(changed.begin(), changed.end(), component) == changed.end())
                    changed.push_back(component);
            }
        }
        // Putting the edit's values back changes the model as storing them
        // did.
        NoteModelChanged();
        VYNEXPINSTALLVALUES(flag);
        for (const auto& [command, reference] : changed)
            RecalculateResponsesOf(command, reference);
    });
}

std::int32_t tessaro::internal::TessaroEditChangedModel() noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{0},
                           [] { return expriva::internal::ExprivaEditChangedModel(); });
}

std::uint64_t tessaro::internal::TessaroContentFingerprint() noexcept
{
    return win::CallExport(ModuleName, __func__, std::uint64_t{0}, [] { return ModelContentFingerprint(); });
}

std::uint64_t tessaro::internal::TessaroModelChanges() noexcept
{
    // Geometry owed is worked out first: what a view builds from the model
    // and keys on the count is keyed on the model with its geometry, so the
    // reads of its build leave the count where it was.
    win::CallExport(ModuleName, __func__, LONG{0}, [] { return MakeGeometryCurrent(); });
    return ModelChanges();
}

LONG TESSAROGETNUMVYNERRORS()
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG { return VYNEXPGETNUMVYNERRORS(); });
}

void* TESSAROGETVYNERRORSTRUCT()
{
    return win::CallExport(ModuleName, __func__, [&]() -> void* { return VYNEXPGETVYNERRORSTRUCT(); });
}

void TESSAROCLEAREXPDATA(SHORT a, SHORT b)
{
    win::CallExport(ModuleName, __func__, [&] {
        NoteModelChanged();
        VYNEXPCLEARDEPLISTDATA(Block(), a, b);
    });
}

LONG TESSAROEVALALLDEPENDENCIES(SHORT a1, SHORT a2, SHORT a3, SHORT a4, SHORT a5, SHORT a6, SHORT a7,
                                SHORT a8)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&]() -> LONG {
        NoteModelChanged();
        return VYNEXPEVALALLDEPENDENCIES(a1, a2, a3, a4, a5, a6, a7, a8);
    });
}

LONG TESSAROEVALALLCOMPONENTS(LONG value)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&]() -> LONG {
        NoteModelChanged();
        return VYNEXPEVALALLCOMPONENTS(value, Block());
    });
}

LONG TESSARODUMPEXPDEPLIST()
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG { return VYNEXPDUMPEXPDEPLIST(); });
}

LONG TESSAROTAGCOMPFORREEVAL(LONG command, LONG reference, SHORT a, SHORT b)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!HasModel() || command < 1 || command > TheProcessor().commandCount)
            return 0;
        return VYNEXPTAGCOMPFORREEVAL(command, reference, a, b, Block());
    });
}

void TESSAROSETEXPERRFILEFLAGS(SHORT a, SHORT b)
{
    win::CallExport(ModuleName, __func__, [&] { VYNEXPSETERRFILEFLAGS(a, b); });
}

LONG TESSAROCOPYCOMPONENT(LONG command, LONG sourceReference, LONG newReference)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&]() -> LONG {
        NoteModelChanged();
        return VYNEXPCOPYCOMPONENT(command, sourceReference, newReference);
    });
}

LONG TESSAROEVALTAGGEDDEPENDENCIES(SHORT a, SHORT b, LONG symbol)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&]() -> LONG {
        NoteModelChanged();
        return VYNEXPEVALTAGGEDDEPENDENCIES(a, b, symbol);
    });
}
