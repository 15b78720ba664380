#include "plan/planpointpool.h"

#include "classlib.h"

#include <cstdlib>

namespace {

// Set when the exhaustion message was shown; cleared only when the pool is
// freed, so a plan that does not fit says so once.
bool ExhaustionReported = false;

} // namespace

PlanPoint* PlanPointPool::Take(int16_t count)
{
    if (count < 1 || count > BlockPoints)
        return nullptr;
    if (m_nCurrent >= m_nBlocks || m_nHandedOut + count > BlockPoints) {
        if (m_nCurrent + 1 < m_nBlocks) {
            ++m_nCurrent;
        } else if (m_nBlocks + 1 < BlockSlots) {
            // Blocks come from malloc like the original far allocations, so
            // a failure is a null result, never an exception.
            auto* block = static_cast<PlanPoint*>(std::malloc(sizeof(PlanPoint) * BlockPoints));
            if (!block)
                return nullptr;
            m_blocks[m_nBlocks] = block;
            m_nCurrent = m_nBlocks++;
        } else {
            return nullptr;
        }
        m_nHandedOut = 0;
    }
    PlanPoint* points = m_blocks[m_nCurrent] + m_nHandedOut;
    m_nHandedOut = static_cast<int16_t>(m_nHandedOut + count);
    return points;
}

void PlanPointPool::Rewind()
{
    m_nCurrent = 0;
    m_nHandedOut = 0;
}

void PlanPointPool::Free()
{
    for (int16_t i = 0; i < m_nBlocks; ++i) {
        std::free(m_blocks[i]);
        m_blocks[i] = nullptr;
    }
    m_nBlocks = 0;
    Rewind();
}

PlanPointPool& ThePlanPointPool()
{
    static PlanPointPool pool;
    return pool;
}

PlanPoint* Get2DGeometryPtr(int16_t n)
{
    if (n > PlanPointPool::BlockPoints)
        return nullptr;
    PlanPoint* points = ThePlanPointPool().Take(n);
    if (!points && !ExhaustionReported) {
        ExhaustionReported = true;
        ::MessageBox(nullptr, "Error encountered in Get2DGeometryPtr().", "Velora Error",
                     MB_OK | MB_ICONSTOP);
    }
    return points;
}

void FreePlanPointPool()
{
    ThePlanPointPool().Free();
    ExhaustionReported = false;
}
