// The pool the floor-plan loader takes its point arrays from: blocks of 500
// points, handed out in runs and never freed one by one. A rewind hands the
// same blocks out again; pointers taken before it must not be used after.
#pragma once

#include "prisma/prisma.h"

#include <cstdint>

class PlanPointPool {
public:
    static constexpr int16_t BlockPoints = 500;
    static constexpr int16_t BlockSlots = 500; // at most 499 are ever filled

    PlanPointPool() = default;
    ~PlanPointPool() { Free(); }
    PlanPointPool(const PlanPointPool&) = delete;
    PlanPointPool& operator=(const PlanPointPool&) = delete;

    // Room for `count` consecutive points (1 to 500), from the current block
    // or the next; null when the count is out of range or no block is left.
    PlanPoint* Take(int16_t count);
    // Starts again at the first block; the blocks stay for reuse.
    void Rewind();
    // Frees every block and empties the pool.
    void Free();

    int16_t BlockCount() const { return m_nBlocks; }
    const PlanPoint* Block(int16_t index) const { return m_blocks[index]; }

private:
    PlanPoint* m_blocks[BlockSlots] = {};
    int16_t m_nBlocks = 0;
    int16_t m_nCurrent = 0;
    int16_t m_nHandedOut = 0;
};

// The program's one pool.
PlanPointPool& ThePlanPointPool();

// Room for n plan points from the program's pool; null when n is not 1 to
// 500 or the pool is exhausted, then (once, until the pool is freed) a
// message box says so.
PlanPoint* Get2DGeometryPtr(int16_t n);
// Frees the pool's blocks and forgets that the exhaustion was reported.
void FreePlanPointPool();
