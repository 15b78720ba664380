// EXPRIVA's entries: each one through the export adapter, so that no
// exception leaves it.
#include "expression.h"
#include "expriva/expriva.h"
#include "storage.h"

#include <algorithm>
#include <cstring>
#include <string>

using expriva::Evaluator;
using expriva::TheEvaluator;

namespace {

// The library's name on the debug channels, for the adapter at its exports.
constexpr std::string_view ModuleName = "EXPRIVA";

// Rebuilds a 32-bit value from two 16-bit halves. Each half is read as unsigned 16 bits, so a
// negative low half cannot sign-extend into the high bits. For example, high 1 and low -1 (0xFFFF)
// give 0x0001FFFF, which is 131071.
LONG Join(SHORT high, SHORT low)
{
    return static_cast<LONG>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16) |
                             static_cast<std::uint16_t>(low));
}

// The text kept last and its program: a file gives many components the same
// expression (each space's height from one parameter), which is parsed once
// and its program copied. A parse depends on the text alone.
struct LastKept {
    // Stays false until a parse succeeds. It is cleared before every new parse, so after a failed
    // parse the next call parses again instead of reusing the older text's program.
    bool parsed = false;
    std::string text;
    expriva::expr::Program program;
};

// A function-local static, built on first use and shared by every call of ExprivaKeepExpression,
// so the cache lasts from one call to the next.
LastKept& TheLastKept()
{
    static LastKept last;
    return last;
}

} // namespace

LONG VYNEXPSETDATA(LONG command, LONG keyword, LONG element, LONG reference, void* value, SHORT lengthHigh,
                   SHORT lengthLow, SHORT kindHigh, SHORT kindLow, SHORT valueIsFloat,
                   SHORT recordModification, SHORT evaluatorFlag, SHORT trackingFlag, SHORT reserved1,
                   SHORT reserved2, SHORT reserved3, SHORT reserved4, void* block, LONG finalFlag)
{
    // The adapter gets 0 beside the body; that is this entry's result when the body does not
    // finish.
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        expriva::StoreRequest request;
        request.command = command;
        request.keyword = keyword;
        request.element = element;
        request.reference = reference;
        request.value = value;
        // The length and the kind each arrive split over two SHORTs, and Join puts each back
        // together, high half first.
        request.length = Join(lengthHigh, lengthLow);
        request.kind = Join(kindHigh, kindLow);
        request.valueIsFloat = valueIsFloat != 0;
        request.evaluatorFlag = evaluatorFlag != 0;
        request.recordModification = recordModification != 0;
        // Evaluation now needs both the tracking flag and the final flag. A tracked value with
        // finalFlag 0 is marked tracked but is not evaluated yet.
        request.evaluateNow = trackingFlag != 0 && finalFlag != 0;
        request.tracked = trackingFlag != 0;
        // The four reserved SHORTs become one flag: if any of them is nonzero, the flag is set.
        request.reservedOptions = (reserved1 | reserved2 | reserved3 | reserved4) != 0;
        request.block = block;
        return TheEvaluator().SetData(request);
    });
}

// Evaluates the expressions of one component; the number of faults.
LONG VYNEXPEVALUATEENTIRECOMMAND(LONG command, LONG reference, LONG recordModifications,
                                 LONG followDependants, SHORT reserved, SHORT reportFaults,
                                 SHORT reservedKeyword, void* block)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&] {
        Evaluator& evaluator = TheEvaluator();
        // The block must be remembered before ModelView reads evaluator.Block() below.
        evaluator.RememberBlock(block);
        evaluator.ClearErrors();
        // Reserved options are refused before the model is read: one error, and a fault count of
        // 1.
        if (reserved != 0 || reservedKeyword != 0) {
            evaluator.AddError(0, 0, reference, "Unknown evaluation option.");
            return LONG{1};
        }
        expriva::ModelView model(evaluator.Block());
        // A reference that is not positive, an empty model, or a command outside 1..CommandCount
        // gives 0 faults and adds no error. Errors were already cleared, so the error count then
        // reads 0.
        if (reference <= 0 || !model || command < 1 || command > model.CommandCount())
            return LONG{0};
        // The aggregate's fields follow the order record, report faults, follow dependants.
        expriva::Evaluation how{recordModifications != 0, reportFaults != 0, followDependants != 0};
        // NodeReference merges the command and the reference into the single node id that
        // EvaluateAll starts from.
        return LONG{evaluator.EvaluateAll(model, expriva::NodeReference(model, command, reference), how)};
    });
}

// The text of the expression under `handle` into a 4,096-byte buffer; its
// length, 0 for an unknown handle.
LONG VYNEXPGETEXPRESSIONTEXT(LONG handle, LPSTR out, void* block)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        TheEvaluator().RememberBlock(block);
        // ExpressionText writes into the caller's buffer; its return value is the length.
        return LONG{TheEvaluator().ExpressionText(handle, out)};
    });
}

void* VYNEXPGETVYNMODS()
{
    return win::CallExport(ModuleName, __func__,
                           [] { return static_cast<void*>(TheEvaluator().Modifications()); });
}

void VYNEXPRESETMODSTRUCT()
{
    win::CallExport(ModuleName, __func__, [] { TheEvaluator().ResetModifications(); });
}

LONG VYNEXPADDVYNMOD(LONG command, LONG keyword, LONG element, LONG reference, LONG a, LONG b, void* block)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        TheEvaluator().RememberBlock(block);
        // Unlike Join, `b` fills the high 16 bits and only the low 16 bits of `a` are kept. For
        // example, a = 3 and b = 2 give 0x00020003, which is 131075.
        LONG extra = static_cast<LONG>((static_cast<std::uint32_t>(b) << 16) |
                                       (static_cast<std::uint32_t>(a) & 0xFFFF));
        Evaluator& evaluator = TheEvaluator();
        // Command 0 selects a setting modification. Any other command goes to AddModification with
        // -1 and 0 in the two places the setting form does not have.
        const bool added =
            command == 0 ? evaluator.AddSettingModification(keyword, element, reference, extra)
                         : evaluator.AddModification(command, keyword, element, reference, -1, 0, extra);
        return added ? LONG{1} : LONG{0};
    });
}

LONG VYNEXPINSTALLVALUES(SHORT flag)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        // The result is 1 whenever Install returns; 0 comes only through the adapter.
        TheEvaluator().Install(flag != 0);
        return LONG{1};
    });
}

LONG VYNEXPGETNUMVYNERRORS()
{
    return win::CallExport(ModuleName, __func__, [] { return LONG{TheEvaluator().ErrorCount()}; });
}

void* VYNEXPGETVYNERRORSTRUCT()
{
    return win::CallExport(ModuleName, __func__, [] { return static_cast<void*>(TheEvaluator().Errors()); });
}

void VYNEXPCLEARDEPLISTDATA(void* block, SHORT dependencyLimitHigh, SHORT dependencyLimitLow)
{
    // The model may be replaced or released next: its expressions go, and
    // the current edit can no longer be rolled back.
    win::CallExport(ModuleName, __func__, 0, [&] {
        // The block is remembered first, so the steps below work on the model the caller passes.
        TheEvaluator().RememberBlock(block);
        TheEvaluator().ForgetEdit();
        TheEvaluator().ClearErrors();
        TheEvaluator().ClearExpressions();
        // The new dependency limit is rebuilt from its two halves only after the expressions are
        // gone.
        TheEvaluator().SetDependencyLimit(Join(dependencyLimitHigh, dependencyLimitLow));
        // The processor may be released or replaced next.
        expriva::ForgetProcessor();
        return 0;
    });
}

// Evaluates every expression of the model in dependency order. After a
// deletion the values it changes are part of the edit (recorded); after a
// read they are the model's own: neither recorded nor rolled back.
LONG VYNEXPEVALALLDEPENDENCIES(SHORT reserved1, SHORT reserved2, SHORT reserved3, SHORT reserved4,
                               SHORT reserved5, SHORT reserved6, SHORT reserved7, SHORT recordModifications)
{
    // The fallback result is 1, counted as one fault.
    return win::CallExport(ModuleName, __func__, LONG{1}, [&] {
        Evaluator& evaluator = TheEvaluator();
        evaluator.ClearErrors();
        if ((reserved1 | reserved2 | reserved3 | reserved4 | reserved5 | reserved6 | reserved7) != 0) {
            evaluator.AddError(0, 0, 0, "Unknown evaluation option.");
            return LONG{1};
        }
        // The options start at their defaults; only recording is taken from the caller.
        expriva::Evaluation how;
        how.record = recordModifications != 0;
        // A start of 0 in place of a node reference evaluates the whole model rather than one
        // component.
        LONG faults = evaluator.EvaluateAll(expriva::ModelView(evaluator.Block()), 0, how);
        // Without recording, the edit is forgotten here, so the values just computed stay in the
        // model and cannot be rolled back.
        if (!how.record)
            evaluator.ForgetEdit();
        return faults;
    });
}

LONG VYNEXPEVALALLCOMPONENTS(LONG dependencyLimit, void* block)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&] {
        Evaluator& evaluator = TheEvaluator();
        // The caller's block and dependency limit are set before the model view is built. The
        // evaluation then runs with default options from node 0.
        evaluator.RememberBlock(block);
        evaluator.ClearErrors();
        evaluator.SetDependencyLimit(dependencyLimit);
        return LONG{evaluator.EvaluateAll(expriva::ModelView(evaluator.Block()), 0)};
    });
}

LONG VYNEXPDUMPEXPDEPLIST()
{
    // Returns 0 when the dump succeeds. Returns -1 when it fails or the body does not finish.
    return win::CallExport(ModuleName, __func__, LONG{-1},
                           [] { return TheEvaluator().DumpDependencies() ? LONG{0} : LONG{-1}; });
}

LONG VYNEXPTAGCOMPFORREEVAL(LONG command, LONG reference, SHORT reserved, SHORT ownExpressions, void* block)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        Evaluator& evaluator = TheEvaluator();
        evaluator.RememberBlock(block);
        expriva::ModelView model(evaluator.Block());
        // A command outside the model, or a reference that is none of its
        // components, tags nothing.
        if (reserved != 0 || !model || command < 1 || command > model.CommandCount())
            return LONG{0};
        // The command's governing command decides the rule. If there is no record, nothing is
        // tagged. If its symbol type is above 0, the reference must be one of the command's
        // components. If its symbol type is 0 or below, any reference is accepted.
        qenvyn::CommandRecord governing = model.Command(model.Governing(command));
        if (!governing || (governing.SymbolType() > 0 && !model.IsComponentOf(command, reference)))
            return LONG{0};
        // ownExpressions asks that the tagged component's own expressions also be evaluated at the
        // next tagged evaluation, besides what reads its values.
        evaluator.Tag(expriva::NodeReference(model, command, reference), ownExpressions != 0);
        return LONG{1};
    });
}

void VYNEXPSETERRFILEFLAGS(LONG evaluationListing, LONG flushEachWrite)
{
    win::CallExport(ModuleName, __func__, 0, [&] {
        Evaluator& evaluator = TheEvaluator();
        // If the listing cannot be opened, any earlier errors are replaced by a single error that
        // names the listing's path.
        if (!evaluator.SetListing(evaluationListing != 0, flushEachWrite != 0)) {
            evaluator.ClearErrors();
            evaluator.AddError(
                0, 0, 0,
                "The evaluation listing " +
                    evaluator.ListingPath(Evaluator::ListingExtension, Evaluator::ListingFileName) +
                    " cannot be written.");
        }
        return 0;
    });
}

LONG VYNEXPCOPYCOMPONENT(LONG command, LONG sourceReference, LONG newReference)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&] {
        // CopyComponent's result is passed straight back. The fallback is 1.
        return TheEvaluator().CopyComponent(command, sourceReference, newReference);
    });
}

// Evaluates what reads a value of a tagged component, the tagged
// components' own expressions where their tagging asked for it, what was
// put off, and the component whose U-name is `symbol` (0: none) in full.
LONG VYNEXPEVALTAGGEDDEPENDENCIES(SHORT reserved1, SHORT reserved2, LONG symbol)
{
    return win::CallExport(ModuleName, __func__, LONG{1}, [&] {
        Evaluator& evaluator = TheEvaluator();
        evaluator.ClearErrors();
        if (reserved1 != 0 || reserved2 != 0) {
            evaluator.AddError(0, 0, 0, "Unknown evaluation option.");
            return LONG{1};
        }
        expriva::ModelView model(evaluator.Block());
        // c and r are filled only by ComponentOfSymbol.
        std::int32_t c = 0, r = 0;
        // A symbol of 0 or below, or one with no component, leaves the extra node at 0, so no
        // component is evaluated in full.
        std::int32_t extra =
            symbol > 0 && model.ComponentOfSymbol(symbol, c, r) ? expriva::NodeReference(model, c, r) : 0;
        return LONG{evaluator.EvaluateTagged(model, extra)};
    });
}

LONG VYNEXPREMOVEDEPLISTBYSYMBOL(LONG symbol)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        Evaluator& evaluator = TheEvaluator();
        // Returns RemoveBySymbol's count for the model of the remembered block.
        return LONG{evaluator.RemoveBySymbol(expriva::ModelView(evaluator.Block()), symbol)};
    });
}

void expriva::internal::ExprivaComponentRemoved(std::int32_t removed, std::int32_t last) noexcept
{
    // The internal hooks go through the same adapter. That lets them keep their noexcept promise
    // while the evaluator's calls may throw.
    win::CallExport(ModuleName, __func__, 0, [&] {
        TheEvaluator().ComponentRemoved(removed, last);
        return 0;
    });
}

void expriva::internal::ExprivaLinkageChanged() noexcept
{
    win::CallExport(ModuleName, __func__, 0, [] {
        TheEvaluator().LinkagesChanged();
        return 0;
    });
}

std::int32_t expriva::internal::ExprivaEditChangedModel() noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{0}, [] {
        return TheEvaluator().EditChangedWords() ? std::int32_t{1} : std::int32_t{0};
    });
}

std::uint64_t expriva::internal::ExprivaContentFingerprint() noexcept
{
    return win::CallExport(ModuleName, __func__, std::uint64_t{0},
                           [] { return TheEvaluator().ContentFingerprint(); });
}

std::int32_t expriva::internal::ExprivaBeginCheckpoint() noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{0},
                           [] { return TheEvaluator().BeginCheckpoint(); });
}

std::int32_t expriva::internal::ExprivaEndCheckpoint(std::int32_t how) noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{0}, [how] {
        using End = Evaluator::CheckpointEnd;
        // The mapping is 1 to PutBack and 2 to Forget. Every other value, 0 and negatives
        // included, means Keep.
        End end = how == 1 ? End::PutBack : how == 2 ? End::Forget : End::Keep;
        // Returns 1 when EndCheckpoint reports true, otherwise 0.
        return TheEvaluator().EndCheckpoint(end) ? std::int32_t{1} : std::int32_t{0};
    });
}

std::int32_t expriva::internal::ExprivaCheckpointDepth() noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{0},
                           [] { return TheEvaluator().CheckpointDepth(); });
}

void expriva::internal::ExprivaNoteWordChange(std::uint32_t offset, std::int32_t old,
                                              std::int32_t bits) noexcept
{
    win::CallExport(ModuleName, __func__, 0, [&] {
        Evaluator& evaluator = TheEvaluator();
        // A word change is noted only while a checkpoint is open and a block is known. Otherwise
        // it is dropped. The arena base is passed so that the offset can be resolved against it.
        if (evaluator.CheckpointDepth() > 0 && evaluator.Block()) {
            expriva::ModelView model(evaluator.Block());
            evaluator.NoteWordChange(model.Arena().base, offset, old, bits);
        }
        return 0;
    });
}

void expriva::internal::ExprivaRewindCheckpoint(std::int32_t depth) noexcept
{
    win::CallExport(ModuleName, __func__, 0, [depth] {
        TheEvaluator().RewindCheckpoint(depth);
        return 0;
    });
}

void expriva::internal::ExprivaReplayCheckpoint() noexcept
{
    win::CallExport(ModuleName, __func__, 0, [] {
        TheEvaluator().ReplayCheckpoint();
        return 0;
    });
}

std::int32_t expriva::internal::ExprivaKeepExpression(std::int32_t command, std::int32_t keyword,
                                                      std::int32_t element, std::int32_t reference,
                                                      std::int32_t status, const char* text,
                                                      std::int32_t length, char* message,
                                                      std::int32_t capacity) noexcept
{
    return win::CallExport(ModuleName, __func__, std::int32_t{0}, [&] {
        // Copies the reason, cut to capacity-1 bytes and NUL-terminated, and returns 0 as the
        // handle, so 0 means nothing was kept. For example, with capacity 8, "No expression."
        // becomes its first 7 bytes and a NUL. With a null message or a capacity of 0 or less,
        // nothing is written.
        auto answer = [&](std::string_view why) {
            if (message && capacity > 0) {
                std::size_t n = std::min(why.size(), static_cast<std::size_t>(capacity - 1));
                std::memcpy(message, why.data(), n);
                message[n] = '\0';
            }
            return std::int32_t{0};
        };
        if (!text || length < 0)
            return answer("No expression.");
        // A length equal to MaxTextLength is accepted; only longer text is refused.
        if (static_cast<std::size_t>(length) > expriva::expr::MaxTextLength)
            return answer("The expression is longer than 4095 characters.");
        std::string_view source(text, static_cast<std::size_t>(length));
        expriva::expr::Program program;
        LastKept& last = TheLastKept();
        // On a hit, the cached program is copied and the text is not parsed again. This is safe
        // because a parse depends on the text alone.
        if (last.parsed && last.text == source) {
            program = last.program;
        } else {
            last.parsed = false;
            // On a parse fault, the cache stays marked unparsed and the parser's message goes back
            // to the caller.
            if (auto fault = expriva::expr::Parse(source, program))
                return answer(fault->message);
            // The cache takes its own copy of the program before that program is moved into the
            // evaluator below.
            last.text.assign(source);
            last.program = program;
            last.parsed = true;
        }
        Evaluator& evaluator = TheEvaluator();
        // The evaluator stores its own copy of the text together with the program, status and
        // place. The handle it gives back is the result.
        std::int32_t handle = evaluator.AddExpression(
            {std::string(source), std::move(program), status, command, keyword, element, reference});
        // The cells that will hold it are written by the processor: the kept
        // graph is built again at the next evaluation.
        evaluator.StructureChanged();
        return handle;
    });
}
