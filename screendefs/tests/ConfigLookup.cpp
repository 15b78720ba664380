#include "configlookup.h"

#include "panorix/panorixdata.h"

#include <gtest/gtest.h>

using namespace panorix;

namespace {

template <class Config> void Add(auto& array, const char* name, int16_t id)
{
    auto* config = new Config;
    config->m_strName = name;
    config->m_nID = config->m_nID2 = id;
    array.Add(config);
}

} // namespace

TEST(ConfigLookup, NamesResolveByRecordTypeInAFixedOrder)
{
    CPanorixData root;
    Add<CPXVLEdit>(root.m_edits, "Shared", 11);
    Add<CPXVLEdit>(root.m_edits, "Name", 21);
    Add<CPXVLCombo>(root.m_combos, "Choice", 32);
    Add<CPXVLMapCombo>(root.m_mapCombos, "Map", 43);
    Add<CPXVLSpread>(root.m_spreads, "Grid", 54);
    Add<CPXVLPicture>(root.m_pictures, "Choice", 65);
    Add<CPXVLGraph>(root.m_graphs, "Shared", 76);

    struct Case {
        int16_t recordType;
        const char* name;
        int16_t id;
    };
    const Case cases[] = {
        {13, "Name", 21},      {19, "Name", 21},   {21, "Name", 21},      {15, "Choice", 32},
        {23, "Choice", 65},    {24, "Choice", 65}, {28, "Map", 43},       {26, "Grid", 54},
        {25, "Shared", 76},    {-1, "Shared", 11}, {-1, "Choice", 32},    {15, "Name", 9999},
        {14, "Name", 9999},    {22, "Name", 9999}, {14, "NOTIMP", 10000}, {13, "name", 9999},
        {-1, "Nothing", 9999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveVLConfigId(root, c.recordType, c.name), c.id) << c.recordType << " " << c.name;
}
