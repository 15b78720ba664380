// The processor's entry: one numbered function at a time over the block.
#include "qenvyn/qenvyn.h"

#include "keyvant/vocabulary.h"
#include "model.h"
#include "reader.h"
#include "standard_file.h"

namespace qenvyn {

namespace {

// The result of a function the processor does not have, or called before
// it started: the callers read a negative result as "nothing was done".
constexpr std::int32_t NotAvailable = -1;

// The processor's name on the debug channels.
constexpr std::string_view ModuleName = "QENVYN";

Model& TheModel()
{
    static Model* model = new Model; // lives as long as the process may call in
    return *model;
}

std::int32_t Initialize()
{
    Model& model = TheModel();
    if (!model.Started()) {
        // The vocabulary is the one KEYVANT has loaded in this process, so
        // every command, keyword and symbol index is KEYVANT's.
        const auto* vocabulary = keyvant::internal::LoadedVocabulary();
        if (!vocabulary || !model.Start(*vocabulary))
            return 0;
    }
    return static_cast<std::int32_t>(model.BlockHandle());
}

std::int32_t RunSubCommand(Model& model)
{
    switch (model.Block().Int32(block::SubCommand)) {
    case SubCreateComponent:
        return model.CreateComponent();
    case SubFillDefaults:
        return model.FillDefaults();
    case SubRecalcGeometry:
        return model.RecalculateGeometry();
    case SubLoadLibraryEntry:
        return LoadLibraryEntry(model);
    default:
        return NotAvailable;
    }
}

std::int32_t Run(std::int16_t function)
{
    Model& model = TheModel();
    if (function == FnInitialize)
        return Initialize();
    if (!model.Started())
        return NotAvailable;
    switch (function) {
    case FnResetModel:
        model.Reset();
        return 0;
    case FnStartEmptyModel:
        model.Block().SetInt32(block::ReadFlag, 0);
        model.SetMetric(LoadInt32(model.View().base + model.GetLayout().unitFlags) == 1);
        return 0;
    case FnSubCommand:
        return RunSubCommand(model);
    case FnRelease:
        model.Release();
        return 0;
    case FnImportInputFile:
        return ReadInputFile(model, false);
    case FnReadInputFile:
        return ReadInputFile(model, true);
    case FnWriteStandardFile:
        return WriteStandardFile(model);
    default:
        return NotAvailable;
    }
}

} // namespace

namespace internal {

void QenvynArenaView(ArenaView* out) noexcept
{
    if (out)
        *out = TheModel().View();
}

void QenvynNamesChanged() noexcept
{
    TheModel().NamesChanged();
}

std::int32_t QenvynGeometryErrors(const std::byte** records) noexcept
{
    const std::vector<std::byte>& errors = TheModel().GeometryErrors();
    if (records)
        *records = errors.empty() ? nullptr : errors.data();
    return static_cast<std::int32_t>(errors.size() / geometryerror::Size);
}

std::int32_t QenvynRefusedLines() noexcept
{
    return TheModel().RefusedLines();
}

void QenvynUseExpressionKeeper(ExpressionKeeper keeper) noexcept
{
    UseExpressionKeeper(keeper);
}

} // namespace internal

} // namespace qenvyn

std::int32_t Win386LibEntry(std::int16_t function) noexcept
{
    return win::CallExport(qenvyn::ModuleName, __func__, std::int32_t{-1},
                           [&] { return qenvyn::Run(function); });
}
