// The sample project as the model and PRISMA freshly set up: all colours
// distinct, every display switch on, nothing highlighted.
#pragma once

#include "../scene.h"
#include "ModelFixture.h"
#include "SampleBuilding.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <vector>

class PrismaFixture : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Read from a copy: the reader writes its listing beside the file.
        scratch.Write("OFFICE.INP", harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) +
                                                          "/data/PROJECTS/SAMPLE/SAMPLE.INP"));
        ASSERT_EQ(sample::ReadProject("Z:" + scratch.Path() + "/", "OFFICE.INP"), 0);
        ASSERT_EQ(THREEDINIT(), 1);
        SetUpDrawing();
    }
    // Entry k: fill (k, 2k, 3k), frame (k + 1, 0, 0), all below 510; every
    // switch on; no highlight.
    static void SetUpDrawing()
    {
        for (SHORT k = 0; k < 36; ++k) {
            const LONG values[6] = {k, 2 * k, 3 * k, k + 1, 0, 0};
            THREEDSETCOLORS(k, values);
        }
        SetSwitches(1);
        THREEDSETHILITE(-1);
    }
    // A building's scene outlives its view's close, kept for the next view,
    // until a reset.
    void TearDown() override
    {
        THREEDCLOSE();
        THREEDRESETDATA();
        EXPECT_EQ(c3d::internal::LiveGroups(), 0u);
    }

    static void SetSwitches(SHORT value)
    {
        std::vector<SHORT> flags(11, value);
        THREEDSETDISPLAYFLAGS(flags.data());
    }

    harness::TemporaryDirectory scratch;

    static prisma::Scene& Scene() { return prisma::TheScene(); }
    static C3DHandle Group(int g)
    {
        return static_cast<C3DHandle>(c3d::LoadInt32(Scene().mainCollection + c3d::CollectionGroups + 4 * g));
    }
    static std::vector<c3d::internal::FacetView> Facets(int g)
    {
        return c3d::internal::GroupFacets(Group(g));
    }
    static std::vector<LONG> References(int g)
    {
        const prisma::ReferenceTable& table = Scene().groupReferences[g];
        std::vector<LONG> references;
        for (std::size_t i = 0; i < Facets(g).size() && table.entries; ++i)
            references.push_back(table.entries[i]);
        return references;
    }
    // The references of a category's objects as TESSARO lists them, less
    // `except`.
    static std::vector<LONG> Objects(SHORT category, LONG except = -1)
    {
        std::vector<LONG> references;
        for (SHORT i = 0; i < TESSARO_GETNUMOBJECTS(category); ++i) {
            LONG reference = 0;
            if (TESSARO_GETGEOMETRY(category, i, &reference) && reference != except)
                references.push_back(reference);
        }
        return references;
    }
};
