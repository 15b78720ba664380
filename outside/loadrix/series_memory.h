// Room for the run's hourly series. A run writes every space's series a
// day at a time, so a year of 1,000 spaces touches some fourteen thousand
// series each simulated day; on small pages each of those writes costs its
// own address translation, and the time per space grows with the spaces.
// Series of a whole year are therefore carved from 2 MB blocks that the
// kernel is asked to back with huge pages; a block is given back when its
// last series goes. Other sizes come from the ordinary heap.
#pragma once

#include <cstddef>

namespace loadrix {

void* AllocateSeries(std::size_t bytes);
void FreeSeries(void* at, std::size_t bytes);

} // namespace loadrix
