// The sample project as a model, and a plan tree of one of its floors made
// from the model's geometry as the editor's plan would hold it. Shared by
// the tests, the benchmark and the demo.
#pragma once

#include "prisma/prisma.h"
#include "tessaro/tessaro.h"

#include <deque>
#include <string>
#include <vector>

namespace sample {

// Reads an input file (a DOS path) as the model and computes its geometry;
// the reader's error count, or -1 when the geometry failed.
inline LONG ReadProject(const std::string& directory, const std::string& fileName)
{
    TESSAROINITFILEDIRINFO(directory.c_str(), "C:\\VELORA\\QENZ\\", fileName.c_str());
    LONG errors = READQENVYNINPUTFILE(0, 0, 0, 0);
    if (errors != 0)
        return errors;
    TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0);
    return VYNRECALCGEOMETRY() == 0 ? 0 : -1;
}

// The floor, its spaces, their walls (by the categories they fall in) and
// the walls' windows and doors, in the model's order.
class PlanTree {
public:
    // The tree of the floor with this reference.
    explicit PlanTree(LONG floorReference)
    {
        m_floor.reference = floorReference;
        for (SHORT i = 0; i < TESSARO_GETNUMOBJECTS(1); ++i) {
            LONG space = 0;
            TESSARO_GETGEOMETRY(1, i, &space);
            if (space > 0 && GETVYNPARENTREFIDX(space) == floorReference)
                m_spaces.push_back(PlanSpace{space, 0, 0, 0, nullptr, 0, nullptr});
        }
        // Exposure and surface type of the wall categories 4 to 11.
        static constexpr LONG pairs[8][2] = {{0, 5}, {1, 5}, {2, 5}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
        m_walls.resize(m_spaces.size());
        for (SHORT category = 4; category <= 11; ++category)
            for (SHORT i = 0; i < TESSARO_GETNUMOBJECTS(category); ++i) {
                LONG wall = 0;
                TESSARO_GETGEOMETRY(category, i, &wall);
                for (std::size_t s = 0; s < m_spaces.size(); ++s)
                    if (wall > 0 && GETVYNPARENTREFIDX(wall) == m_spaces[s].reference)
                        m_walls[s].push_back(PlanWall{wall, 0, pairs[category - 4][0], pairs[category - 4][1],
                                                      0, nullptr, 0, nullptr, 0, nullptr});
            }
        for (std::size_t s = 0; s < m_spaces.size(); ++s) {
            for (PlanWall& wall : m_walls[s]) {
                wall.windows = Openings(12, wall.reference, wall.windowCount);
                wall.doors = Openings(13, wall.reference, wall.doorCount);
            }
            m_spaces[s].wallCount = static_cast<SHORT>(m_walls[s].size());
            m_spaces[s].walls = m_walls[s].empty() ? nullptr : m_walls[s].data();
        }
        m_floor.spaceCount = static_cast<SHORT>(m_spaces.size());
        m_floor.spaces = m_spaces.empty() ? nullptr : m_spaces.data();
    }
    PlanTree(const PlanTree&) = delete;
    PlanTree& operator=(const PlanTree&) = delete;

    const PlanFloor* Floor() const { return &m_floor; }

private:
    PlanOpening* Openings(SHORT kind, LONG wall, SHORT& count)
    {
        std::vector<PlanOpening>& openings = m_openings.emplace_back();
        for (SHORT i = 0; i < TESSARO_GETNUMOBJECTS(kind); ++i) {
            LONG opening = 0;
            TESSARO_GETGEOMETRY(kind, i, &opening);
            if (opening > 0 && GETVYNPARENTREFIDX(opening) == wall)
                openings.push_back(PlanOpening{opening, 0, 0, nullptr});
        }
        count = static_cast<SHORT>(openings.size());
        return openings.empty() ? nullptr : openings.data();
    }

    PlanFloor m_floor{};
    std::vector<PlanSpace> m_spaces;
    std::vector<std::vector<PlanWall>> m_walls;
    std::deque<std::vector<PlanOpening>> m_openings;
};

// The reference of the model's first floor, 0 when it has none.
inline LONG FirstFloor()
{
    LONG floor = 0;
    if (TESSARO_GETNUMOBJECTS(0) > 0)
        TESSARO_GETGEOMETRY(0, 0, &floor);
    return floor;
}

} // namespace sample
