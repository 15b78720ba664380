// TESSARO started as a program starts it (its application object loads
// QENVYN), with an empty model of the shipped vocabulary. The block is
// reached as the evaluator reaches it, through the processor's entry.
#pragma once

#include "classlib.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "qenvyn/qenvyn.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <string>

class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxStartModules());
        std::string path = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        ASSERT_EQ(LOADVYNKEYFILE(path.c_str(), "VYNKEYS.DEF", nullptr), 1);
        vocabulary = keyvant::internal::LoadedVocabulary();
        ASSERT_EQ(TESSAROINITIALIZE(), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
        HINSTANCE qenvyn = GetModuleHandle("QENVYN");
        ASSERT_TRUE(qenvyn);
        auto entry = reinterpret_cast<std::int32_t (*)(std::int16_t) noexcept>(
            GetProcAddress(qenvyn, "Win386LibEntry"));
        auto view = reinterpret_cast<void (*)(qenvyn::ArenaView*) noexcept>(
            GetProcAddress(qenvyn, qenvyn::internal::ArenaViewEntry));
        ASSERT_TRUE(entry && view);
        view(&arena);
        block = qenvyn::ProcessorBlock(Resolve(entry(qenvyn::FnInitialize), qenvyn::block::Size));
        work = Resolve(block.Int32(qenvyn::block::WorkArray));
        ASSERT_TRUE(block && work);
    }

    // A new model in metric units, whose defaults and limits are the
    // vocabulary's own (a new model is English unless told): an empty model
    // that imports an empty file with the metric units flag.
    void StartMetricModel()
    {
        ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
        harness::TemporaryDirectory scratch;
        scratch.Write("METRIC.INP", "");
        ASSERT_EQ(
            TESSAROINITFILEDIRINFO(("Z:" + scratch.Path() + "/").c_str(), "C:\\VELORA\\QENZ\\", "METRIC.INP"),
            1);
        ASSERT_EQ(READQENVYNINPUTFILE(1, 0, 0, 0), 0);
        ASSERT_EQ(TESSAROINPUTMETRIC(), 1);
        // The folder goes with the scratch directory: no name is left to it.
        ASSERT_EQ(TESSAROINITFILEDIRINFO("", "", ""), 1);
    }

    std::byte* Resolve(std::int32_t handle, std::uint32_t bytes = 0) const
    {
        return qenvyn::ResolveFarPointer(arena, static_cast<qenvyn::FarPointer>(handle), bytes);
    }

    int CommandIndex(const char* name) const { return vocabulary->FindCommand(name)->index; }
    int KeywordIndex(const char* command, const char* keyword, int set = 1) const
    {
        return vocabulary->FindKeyword(vocabulary->KeywordOwner(*vocabulary->FindCommand(command)), set,
                                       keyword);
    }
    // The predefined symbol of `value` in the list keyword `k` takes.
    int SymbolOfValue(int k, int value) const
    {
        for (const auto& symbol : vocabulary->symbols)
            if (symbol.type == vocabulary->KeywordAt(k)->symbolType && symbol.value == value)
                return symbol.index;
        return 0;
    }

    qenvyn::CommandRecord Command(int c) const
    {
        return qenvyn::CommandRecord(Resolve(block.Int32(qenvyn::block::CommandTable)) +
                                     std::size_t(c - 1) * 96);
    }
    qenvyn::ReferenceRecord Reference(LONG r) const
    {
        return qenvyn::ReferenceRecord(work + std::size_t(r - 1) * 20);
    }

    qenvyn::KeywordRecord Keyword(int k) const
    {
        return qenvyn::KeywordRecord(work + std::size_t(k + Command(1).FirstKeyword() - 2) * 64);
    }

    // VYNSETDATA as the editor calls it; the value kind and the text length
    // travel as int16 halves.
    SHORT Set(LONG c, LONG k, const void* value, LONG r, LONG kind, SHORT element = -1, LONG length = 0,
              SHORT evaluatorFlag = 0)
    {
        return VYNSETDATA(c, k, const_cast<void*>(value), r, 0, 0, 1, element, static_cast<SHORT>(kind >> 16),
                          static_cast<SHORT>(kind & 0xFFFF), 0, evaluatorFlag,
                          static_cast<SHORT>(length >> 16), static_cast<SHORT>(length & 0xFFFF), 0, 0, 0, 1,
                          1);
    }

    // A symbol keyword's value as the editor stores it: the index of the
    // symbol named, entered (kind 5) or as a user default (kind 7).
    SHORT StoreSymbol(LONG c, LONG k, const char* name, LONG r, SHORT element = -1, SHORT kind = 5)
    {
        LONG symbol = VYNSYMBOLNAMETOINDEX(name, VYNGETKEYSYMBOLTYPE(k));
        return VYNSETDATA(c, k, &symbol, r, 0, 0, 1, element, 0, kind, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }

    // Stores a value as the evaluator does: the status in block 0, the value
    // in blocks 1 and 2.
    void Enter(int c, int k, LONG r, std::int32_t bits)
    {
        qenvyn::CommandRecord command = Command(c);
        LONG L = command.BlockLength();
        std::int32_t cell = qenvyn::ComponentCell(Reference(r).StorageBase(), command.FirstValueOffset(),
                                                  VYNGETKEYVALUEPOS(k), 0, L);
        qenvyn::StoreInt32(work + 4 * cell, qenvyn::StatusEntered);
        qenvyn::StoreInt32(work + 4 * (cell + L), bits);
        qenvyn::StoreInt32(work + 4 * (cell + 2 * L), bits);
    }

    const keyvant::internal::Vocabulary* vocabulary = nullptr;
    qenvyn::ArenaView arena;
    qenvyn::ProcessorBlock block;
    std::byte* work = nullptr;
};

// The small building the tests of components start from: the floor "Level
// 1" with the spaces "Office" and "Lobby", and the office's wall "Office
// North". A test adds what it needs beside it.
class SmallBuildingFixture : public ModelFixture {
protected:
    // A metric building when asked (the model is made metric before any
    // component is created).
    explicit SmallBuildingFixture(bool metric = false) : metric(metric) {}

    void SetUp() override
    {
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (metric)
            StartMetricModel();
        floor = CommandIndex("FLOOR");
        space = CommandIndex("SPACE");
        wall = CommandIndex("EXTERIOR-WALL");
        window = CommandIndex("WINDOW");
        door = CommandIndex("DOOR");
        F = VYNCREATEOBJECT(floor, 0, "Level 1");
        S1 = VYNCREATEOBJECT(space, F, "Office");
        S2 = VYNCREATEOBJECT(space, F, "Lobby");
        W1 = VYNCREATEOBJECT(wall, S1, "Office North");
        ASSERT_TRUE(F > 0 && S1 > 0 && S2 > 0 && W1 > 0);
    }

    const bool metric;
    int floor = 0, space = 0, wall = 0, window = 0, door = 0;
    LONG F = 0, S1 = 0, S2 = 0, W1 = 0;
};
