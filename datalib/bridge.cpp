// The exports that call the processor, and the block through which names
// pass to it.
#include "expriva/expriva.h"
#include "processor.h"
#include "qenvyn/qenvyn.h"
#include "tessaro/tessaro.h"

#include <exception>

using namespace qenvyn;
using tessaro::ModuleName;
using tessaro::TheProcessor;

namespace {

// Resolves the far pointer stored in the block to 8 bytes and sets both 32-bit flags to 1 for any
// nonzero unitsFlag, else to 0; nothing is written when the pointer does not resolve.
void SetUnitFlags(SHORT unitsFlag)
{
    tessaro::Processor& p = TheProcessor();
    std::byte* flags =
        ResolveFarPointer(p.arena, static_cast<FarPointer>(p.block.Int32(block::UnitFlags)), 8);
    if (flags) {
        StoreInt32(flags, unitsFlag != 0 ? 1 : 0);
        StoreInt32(flags + 4, unitsFlag != 0 ? 1 : 0);
    }
}

// A model whose geometry has not been worked out: none owed, none kept,
// and the views' polygons (the old model's) gone.
void ForgetGeometry()
{
    // geometryWritten is set so that the next call of TessaroGeometryChanges compares the geometry
    // fingerprint again, now that the polygons are gone.
    tessaro::Processor& p = TheProcessor();
    p.geometryDue = false;
    p.geometryContent.reset();
    p.geometryWritten = true;
}

// The end of a successful read, import or new model.
void TakeNewModel()
{
    // The pointers are refreshed before the model is marked valid, so callers that check the valid
    // flag see pointers into the new model.
    tessaro::RefreshProcessorPointers();
    TheProcessor().valid = true;
}

// Writes the sub-command code and runs function 8; false when the entry is
// missing.
bool RunSubCommand(std::int32_t code, LONG* result)
{
    // The code goes into the block before the call, since the processor reads it from there.
    TheProcessor().block.SetInt32(block::SubCommand, code);
    return tessaro::CallProcessor(FnSubCommand, result);
}

} // namespace

// Calls the initialise function and takes the handle it returns as the far address of the
// processor block; any earlier model state, geometry, active references and tables are dropped.
// Returns 1 on success, 0 if the call could not be made, in which case nothing is reset.
SHORT TESSAROINITIALIZE()
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [] {
        tessaro::Processor& p = TheProcessor();
        LONG handle = 0;
        if (!tessaro::CallProcessor(FnInitialize, &handle))
            return SHORT{0};
        // The handle is resolved for block::Size bytes; an unresolved handle leaves an empty
        // block, which later exports test for.
        p.block = ProcessorBlock(ResolveFarPointer(p.arena, static_cast<FarPointer>(handle), block::Size));
        p.valid = false;
        ForgetGeometry();
        p.activeReferences.clear();
        p.previousActiveReferences.clear();
        tessaro::ForgetProcessorTables();
        return SHORT{1};
    });
}

SHORT GETVYNVALID()
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT { return TheProcessor().valid ? 1 : 0; });
}

SHORT TESSAROINITFILEDIRINFO(LPCSTR first, LPCSTR second, LPCSTR third)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        ProcessorBlock b = TheProcessor().block;
        if (!b)
            return SHORT{0};
        // A null name is stored as an empty one; the first two names pass true and the third
        // false. Each store runs even after an earlier one fails, and the result is 1 only if all
        // three were stored.
        bool stored = tessaro::PackProcessorString(first ? first : "", true, b.data() + block::FirstName,
                                                   b.data() + block::FirstNameWords);
        stored &= tessaro::PackProcessorString(second ? second : "", true, b.data() + block::SecondName,
                                               b.data() + block::SecondNameWords);
        stored &= tessaro::PackProcessorString(third ? third : "", false, b.data() + block::ThirdName,
                                               b.data() + block::ThirdNameWords);
        return static_cast<SHORT>(stored ? 1 : 0);
    });
}

LONG READQENVYNINPUTFILE(SHORT unitsFlag, SHORT newModel, SHORT a, SHORT b)
{
    // Returns -1 when there is no block or a processor call could not be made, otherwise the
    // processor's result; any result of 0 or more makes the model valid.
    return win::CallExport(ModuleName, __func__, LONG{-1}, [&] {
        VYNEXPCLEARDEPLISTDATA(TheProcessor().block.data(), a, b);
        tessaro::Processor& p = TheProcessor();
        if (!p.block)
            return LONG{-1};
        // The read flag is set on every path: import, empty model and read.
        p.block.SetInt32(block::ReadFlag, 1);
        LONG result = 0;
        // A units flag imports the file into the model, in those units when
        // the file does not say its own; without one the new-model flag
        // chooses between an empty model and reading the file as the model.
        SetUnitFlags(unitsFlag);
        // The geometry owed for a model goes with it; an import adds to the
        // model, whose geometry is still owed.
        if (unitsFlag == 0)
            ForgetGeometry();
        // unitsFlag nonzero imports; otherwise newModel nonzero resets and starts an empty model;
        // otherwise the file is read as the model.
        if (unitsFlag != 0) {
            if (!tessaro::CallProcessor(FnImportInputFile, &result))
                return LONG{-1};
        } else if (newModel != 0) {
            if (!tessaro::CallProcessor(FnResetModel, &result) ||
                !tessaro::CallProcessor(FnStartEmptyModel, &result))
                return LONG{-1};
            // The reset and start results are not passed on: 0 is returned, so an empty model is
            // always taken as new.
            result = 0;
        } else if (!tessaro::CallProcessor(FnReadInputFile, &result)) {
            return LONG{-1};
        }
        if (result >= 0)
            TakeNewModel();
        return result;
    });
}

// Looks the entry up by name in the loaded library on every call and returns -1 when it is not
// exported.
std::int32_t tessaro::internal::TessaroInputLinesRefused() noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{-1}, [] {
        using RefusedLines = std::int32_t (*)() noexcept;
        auto refused = reinterpret_cast<RefusedLines>(
            GetProcAddress(TheProcessor().library, qenvyn::internal::RefusedLinesEntry));
        return refused ? refused() : std::int32_t{-1};
    });
}

// The import path of READQENVYNINPUTFILE on its own: the owed geometry is kept, and a unitsFlag of
// 0 still writes both unit flags as 0 before importing.
LONG IMPORTQENVYNINPUTFILE(SHORT unitsFlag)
{
    return win::CallExport(ModuleName, __func__, LONG{-1}, [&] {
        tessaro::Processor& p = TheProcessor();
        if (!p.block)
            return LONG{-1};
        p.block.SetInt32(block::ReadFlag, 1);
        SetUnitFlags(unitsFlag);
        LONG result = 0;
        if (!tessaro::CallProcessor(FnImportInputFile, &result))
            return LONG{-1};
        if (result >= 0)
            TakeNewModel();
        return result;
    });
}

LONG WRITEVYNSTDFILE()
{
    return win::CallExport(ModuleName, __func__, LONG{-1}, [] {
        LONG result = 0;
        // -1 when the call could not be made, else the processor's own result.
        return tessaro::CallProcessor(FnWriteStandardFile, &result) ? result : LONG{-1};
    });
}

SHORT TESSAROINPUTMETRIC()
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT { return TheProcessor().metric ? 1 : 0; });
}

namespace {

// Returns 0 without a block or when the sub-command could not run; the due flag is cleared first
// either way.
LONG RecalculateAllGeometry()
{
    tessaro::Processor& p = TheProcessor();
    if (!p.block)
        return LONG{0};
    p.geometryDue = false;
    p.block.SetInt32(block::SubArgument, 0);
    // No reference: the processor tells the whole model from one component
    // by it, since the argument may hold 0 either way.
    p.block.SetInt32(block::SubReference, 0);
    LONG result = 0;
    const bool ran = RunSubCommand(SubRecalcGeometry, &result);
    // The fingerprint and written flag are recorded even when the run failed, so GeometryOwed
    // stays false until the model content changes again.
    p.geometryContent = tessaro::ModelContentFingerprint();
    p.geometryWritten = true;
    return ran ? result : LONG{0};
}

} // namespace

bool tessaro::GeometryOwed()
{
    const Processor& p = TheProcessor();
    // Owed when asked for, or when a fingerprint was recorded and the model content has changed
    // since; after ForgetGeometry no fingerprint is kept, so only the due flag counts.
    return p.block &&
           (p.geometryDue || (p.geometryContent && *p.geometryContent != ModelContentFingerprint()));
}

LONG tessaro::MakeGeometryCurrent()
{
    return GeometryOwed() ? RecalculateAllGeometry() : LONG{0};
}

std::uint64_t tessaro::internal::TessaroGeometryChanges() noexcept
{
    // Brings the geometry up to date, then counts a change only when geometry was written and its
    // fingerprint differs from the last one shown: two recalculations giving the same polygons
    // leave the count unchanged.
    return win::CallExport(ModuleName, __func__, std::uint64_t{0}, [] {
        tessaro::MakeGeometryCurrent();
        tessaro::Processor& p = TheProcessor();
        if (p.geometryWritten) {
            p.geometryWritten = false;
            const std::uint64_t shown = tessaro::GeometryFingerprint();
            if (shown != p.geometryShown) {
                p.geometryShown = shown;
                ++p.geometryChanges;
            }
        }
        return p.geometryChanges;
    });
}

LONG VYNRECALCGEOMETRY()
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [] { return RecalculateAllGeometry(); });
}

void tessaro::internal::TessaroRecalculateGeometryWhenAsked() noexcept
{
    // Only a loaded model is marked due; without one the flag is cleared.
    win::CallExport(ModuleName, __func__, [] { TheProcessor().geometryDue = tessaro::HasModel(); });
}

LONG VYNRECALCGEOMETRYOBJECT(LONG command, LONG reference)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        tessaro::Processor& p = TheProcessor();
        if (!p.block)
            return LONG{0};
        // -1 stands for the command's active component; a reference that is still not positive
        // returns 0 without running anything.
        if (reference == -1)
            reference = tessaro::ActiveReference(command);
        if (reference <= 0)
            return LONG{0};
        // What stands around the component is placed before it is: the
        // whole model's geometry, when owed, places the component with it.
        if (tessaro::GeometryOwed())
            return RecalculateAllGeometry();
        p.block.SetInt32(block::SubCommandIndex, command);
        p.block.SetInt32(block::SubReference, reference);
        LONG result = 0;
        const bool ran = RunSubCommand(SubRecalcGeometry, &result);
        // Unlike the whole-model path, no content fingerprint is taken here, so a recalculation
        // owed for the model is still judged from the last full one.
        p.geometryWritten = true;
        return ran ? result : LONG{0};
    });
}

LONG VYNCLEANUP()
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [] {
        VYNEXPCLEARDEPLISTDATA(TheProcessor().block.data(), 0, 12);
        LONG result = 0;
        // When the release call cannot be made, 0 is returned and the block and arena stay as they
        // were.
        if (!tessaro::CallProcessor(FnRelease, &result))
            return LONG{0};
        // The processor's memory is gone; the valid flag stays as it was.
        tessaro::Processor& p = TheProcessor();
        // With the block empty every export that tests it returns its failure value until
        // TESSAROINITIALIZE runs again.
        p.block = {};
        p.arena = {};
        ForgetGeometry();
        tessaro::ForgetProcessorTables();
        return result;
    });
}

void VYNLOADLIBRARYNAME(LPCSTR fileName)
{
    win::CallExport(ModuleName, __func__, 0, [&] {
        ProcessorBlock b = TheProcessor().block;
        // Without a block the name is dropped silently.
        if (b)
            tessaro::PackProcessorString(fileName ? fileName : "", false, b.data() + block::LibraryName,
                                         b.data() + block::LibraryNameWords);
        return 0;
    });
}

SHORT VYNLOADLIBRARYENTRY(LONG command, LONG reference, LONG entry)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        tessaro::Processor& p = TheProcessor();
        if (!p.block)
            return SHORT{0};
        // All three values are written before the sub-command runs; success is read back
        // afterwards from SubReference being positive, not from the result.
        p.block.SetInt32(block::SubArgument, entry);
        p.block.SetInt32(block::SubCommandIndex, command);
        p.block.SetInt32(block::SubReference, reference);
        LONG result = 0;
        if (!RunSubCommand(SubLoadLibraryEntry, &result))
            return SHORT{0};
        return static_cast<SHORT>(p.block.Int32(block::SubReference) > 0 ? 1 : 0);
    });
}

LONG VYNDEFAULTFILLOBJECT(LONG command, LONG reference, LONG argument)
{
    return win::CallExport(ModuleName, __func__, LONG{-1}, [&] {
        tessaro::Processor& p = TheProcessor();
        // Parameter components are refused with -1, as is a missing block.
        if (command == parameter::Command || !p.block)
            return LONG{-1};
        p.block.SetInt32(block::SubArgument, argument);
        p.block.SetInt32(block::SubCommandIndex, command);
        p.block.SetInt32(block::SubReference, reference);
        LONG result = 0;
        return RunSubCommand(SubFillDefaults, &result) ? result : LONG{-1};
    });
}

SHORT VYNGETNUMHOURLYREPORTSYMTYPES(LONG* count)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        tessaro::Processor& p = TheProcessor();
        // Needs a valid model as well as a block; *count is written whenever the rows resolve,
        // even when it is 0 or negative, but only a positive count returns 1.
        if (!p.valid || !p.block || !count)
            return 0;
        std::byte* rows =
            ResolveFarPointer(p.arena, static_cast<FarPointer>(p.block.Int32(block::HourlySubjectCount)), 4);
        if (!rows)
            return 0;
        *count = LoadInt32(rows);
        return *count > 0 ? 1 : 0;
    });
}

void* VYNGETPTRHOURLYREPORTSYMTYPES()
{
    return win::CallExport(ModuleName, __func__, [&]() -> void* {
        tessaro::Processor& p = TheProcessor();
        if (!p.block)
            return nullptr;
        // Resolved with no size given, unlike the library table below, which is resolved for
        // librarytable::Size bytes.
        return ResolveFarPointer(p.arena, static_cast<FarPointer>(p.block.Int32(block::HourlySubjects)));
    });
}

void* GETVYNLIBRARYTABLE()
{
    return win::CallExport(ModuleName, __func__, [&]() -> void* {
        tessaro::Processor& p = TheProcessor();
        if (!p.block)
            return nullptr;
        return ResolveFarPointer(p.arena, static_cast<FarPointer>(p.block.Int32(block::LibraryTable)),
                                 librarytable::Size);
    });
}
