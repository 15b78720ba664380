// The evaluator's storage: values stored into the processor's cells by data
// type and value kind, the modification list of the current edit, the error
// list of the last store or evaluation, and the log of every cell changed
// since the edit began, which rolls them back exactly.
#pragma once

#include "expriva/records.h"
#include "model.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace expriva {

struct StoreRequest {
    std::int32_t command = 0;
    std::int32_t keyword = 0;
    std::int32_t element = -1;
    std::int32_t reference = 0;
    const void* value = nullptr;
    std::int32_t length = 0; // of a text; 0: a NUL-terminated text or a 32-bit cell
    std::int32_t kind = 0;
    bool evaluatorFlag = false;
    void* block = nullptr;
};

class Evaluator {
public:
    Evaluator();

    // The status of the stored value; 0 when refused (with an error record).
    std::int32_t SetData(const StoreRequest& request);
    std::int32_t CopyComponent(std::int32_t command, std::int32_t source, std::int32_t target);

    std::byte* Modifications() { return mods_.data(); }
    void ResetModifications();
    bool AddModification(std::int32_t c, std::int32_t k, std::int32_t e, std::int32_t r, std::int32_t kind,
                         std::int32_t status, std::int32_t extra);
    // Keeps (true) or restores (false) every cell changed since the edit
    // began, and begins a new one.
    void Install(bool keep);
    // Ends the edit without touching the cells: the model's memory may go.
    void ForgetEdit();

    std::int32_t ErrorCount() const { return errorCount_; }
    std::byte* Errors() { return errors_.data(); }
    void ClearErrors() { errorCount_ = 0; }
    void AddError(std::int32_t keyword, std::int32_t element, std::int32_t reference,
                  std::string_view message);

    void RememberBlock(void* block)
    {
        if (block)
            block_ = block;
    }
    void* Block() const { return block_; }

private:
    friend class Store;
    // Writes one cell (or any 32-bit word of the arena) and logs its old value.
    void Write(const ModelView& model, std::byte* at, std::int32_t bits);

    struct Change {
        std::uint32_t offset; // from the arena's base
        std::int32_t bits;
    };
    std::vector<Change> log_;
    std::byte* logArena_ = nullptr;
    alignas(4) std::array<std::byte, modlist::Size> mods_{};
    alignas(4) std::array<std::byte, errorlist::RecordSize * errorlist::Capacity> errors_{};
    std::int32_t errorCount_ = 0;
    void* block_ = nullptr;
};

Evaluator& TheEvaluator();

} // namespace expriva
