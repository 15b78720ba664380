// A processor with an empty model of the shipped vocabulary, reached as
// TESSARO reaches it: through the entry and the handles in the block.
#pragma once

#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "qenvyn/qenvyn.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

class ProcessorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string path = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        ASSERT_EQ(LOADVYNKEYFILE(path.c_str(), "VYNKEYS.DEF", nullptr), 1);
        vocabulary = keyvant::internal::LoadedVocabulary();
        std::int32_t handle = Win386LibEntry(qenvyn::FnInitialize);
        ASSERT_NE(handle, 0);
        qenvyn::internal::QenvynArenaView(&arena);
        block = qenvyn::ProcessorBlock(Resolve(handle, qenvyn::block::Size));
        ASSERT_TRUE(block);
        work = Resolve(block.Int32(qenvyn::block::WorkArray));
        ASSERT_NE(work, nullptr);
        // The block lives as long as the process: names an earlier test gave
        // it are taken away, as before TESSARO first passes its own.
        for (auto [name, words] : {std::pair{qenvyn::block::FirstName, qenvyn::block::FirstNameWords},
                                   std::pair{qenvyn::block::SecondName, qenvyn::block::SecondNameWords},
                                   std::pair{qenvyn::block::ThirdName, qenvyn::block::ThirdNameWords}}) {
            block.SetText(name, qenvyn::block::NameWidth, "");
            block.SetInt32(words, 0);
        }
        StartEmptyModel(true);
    }

    // A fresh model in metric units, whose defaults and limits are the
    // vocabulary's own, or in English units; files that do not say their
    // units are then read in the same.
    void StartEmptyModel(bool metric)
    {
        qenvyn::StoreInt32(Table(qenvyn::block::UnitFlags), metric ? 1 : 0);
        Win386LibEntry(qenvyn::FnResetModel);
        Win386LibEntry(qenvyn::FnStartEmptyModel);
    }

    std::byte* Resolve(std::int32_t handle, std::uint32_t bytes = 0) const
    {
        return qenvyn::ResolveFarPointer(arena, static_cast<qenvyn::FarPointer>(handle), bytes);
    }
    std::byte* Table(std::size_t field) const { return Resolve(block.Int32(field)); }

    qenvyn::CommandRecord Command(int c) const
    {
        return qenvyn::CommandRecord(Table(qenvyn::block::CommandTable) + std::size_t(c - 1) * 96);
    }
    int FirstKeywordRecord() const
    {
        return Command(1).FirstKeyword() - vocabulary->commands[0].firstKeyword + 1;
    }
    qenvyn::KeywordRecord Keyword(int k) const
    {
        return qenvyn::KeywordRecord(work + std::size_t(k + FirstKeywordRecord() - 2) * 64);
    }
    qenvyn::SymbolRecord Symbol(int s) const { return qenvyn::SymbolRecord(work + std::size_t(s - 1) * 64); }
    qenvyn::ReferenceRecord Reference(int r) const
    {
        return qenvyn::ReferenceRecord(work + std::size_t(r - 1) * 20);
    }
    std::int32_t CellInt(std::int64_t i) const { return qenvyn::LoadInt32(work + 4 * i); }
    float CellFloat(std::int64_t i) const { return qenvyn::LoadFloat(work + 4 * i); }
    std::int32_t Count(int i) const { return qenvyn::LoadInt32(Table(qenvyn::block::Counts) + 4 * i); }

    // Sub-command 5 as TESSARO writes it; the reference, or 0.
    std::int32_t Create(int c, const std::string& name, std::int32_t parent = 0)
    {
        block.SetInt32(qenvyn::block::SubCommand, qenvyn::SubCreateComponent);
        block.SetInt32(qenvyn::block::SubCommandIndex, c);
        block.SetInt32(qenvyn::block::SubReference, parent);
        block.SetText(qenvyn::block::SubName, 32, name);
        Win386LibEntry(qenvyn::FnSubCommand);
        std::int32_t r = block.Int32(qenvyn::block::SubReference);
        return r == parent ? 0 : r;
    }

    int CommandIndex(const char* name) const { return vocabulary->FindCommand(name)->index; }
    int KeywordIndex(const char* command, const char* keyword, int set = 1) const
    {
        return vocabulary->FindKeyword(*vocabulary->FindCommand(command), set, keyword);
    }
    // Cell of keyword k of the component with storage base s in block t.
    std::int32_t ValueCell(int c, int k, std::int32_t s, int t) const
    {
        qenvyn::CommandRecord command = Command(c);
        return qenvyn::ComponentCell(s, command.FirstValueOffset(), Keyword(k).ValuePosition(), t,
                                     command.BlockLength());
    }

    const keyvant::internal::Vocabulary* vocabulary = nullptr;
    qenvyn::ArenaView arena;
    qenvyn::ProcessorBlock block;
    std::byte* work = nullptr;
};
