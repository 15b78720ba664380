// The processor's tables as the evaluator sees them through the block it is
// handed. Every look-up checks its index against the tables and the arena,
// so a bad argument gives an empty record or a null cell, never a stray
// address.
#pragma once

#include "qenvyn/records.h"

#include <cstdint>
#include <string_view>

namespace expriva {

// QENVYN as the evaluator reaches it: through the internal entries of the
// QENVYN that TESSARO loaded, looked up in the module table. The entries
// found are kept until ForgetProcessor (the model is about to go); like the
// rest of the evaluator they are used from one thread.
// Where QENVYN's arena lies; an empty view while QENVYN is not loaded or
// holds no model.
qenvyn::ArenaView ProcessorArena();
// Tells QENVYN that symbol names changed (a rename, or its rollback).
void TellProcessorNamesChanged();
void ForgetProcessor();

class ModelView {
public:
    explicit ModelView(void* block);

    explicit operator bool() const { return m_commandTable != nullptr && m_work != 0; }
    const qenvyn::ArenaView& Arena() const { return m_arena; }

    std::int32_t CommandCount() const { return m_commandCount; }
    qenvyn::CommandRecord Command(std::int32_t c) const;
    // The command whose limit and components `c` uses; 0 when the chain of
    // negative limits does not end.
    std::int32_t Governing(std::int32_t c) const;
    qenvyn::KeywordRecord Keyword(std::int32_t k) const;
    // The global index of a command's first keyword, and its keywords over
    // every set.
    std::int32_t FirstKeyword(const qenvyn::CommandRecord& command) const;
    bool OwnsKeyword(const qenvyn::CommandRecord& command, std::int32_t k) const;
    qenvyn::SymbolRecord Symbol(std::int32_t s) const;
    std::int32_t SymbolCount() const;
    qenvyn::ReferenceRecord Reference(std::int32_t r) const;
    // A live component of (the governing command of) `c`.
    bool IsComponentOf(std::int32_t c, std::int32_t r) const;
    // The command and reference of the live component whose U-name is
    // symbol `s`; false when there is none.
    bool ComponentOfSymbol(std::int32_t s, std::int32_t& c, std::int32_t& r) const;
    std::byte* Cell(std::int64_t i) const;
    std::byte* ParameterTable() const { return m_parameters; }
    std::byte* ListSpace() const { return m_listSpace; }
    bool IsReserved(std::int32_t bits) const;
    // Whether the hourly-report subject table has a row of the symbol type.
    bool IsReportSubjectType(std::int32_t type) const;

private:
    std::byte* Table(std::size_t field, std::uint32_t bytes) const;
    std::byte* WorkBytes(std::int64_t offset, std::uint32_t bytes) const;

    qenvyn::ArenaView m_arena;
    qenvyn::ProcessorBlock m_block;
    std::int32_t m_commandCount = 0;
    std::byte* m_commandTable = nullptr;
    std::byte* m_counts = nullptr;
    std::byte* m_reserved = nullptr;
    std::byte* m_parameters = nullptr;
    std::byte* m_listSpace = nullptr;
    qenvyn::FarPointer m_work = 0;
    std::int32_t m_firstKeywordRecord = 0;
    std::int32_t m_totalKeywords = 0;
};

} // namespace expriva
