// Room for the run's hourly series. A run writes every space's series a
// day at a time, so a year of 1,000 spaces touches some fourteen thousand
// series each simulated day; on small pages each of those writes costs its
// own address translation, and the time per space grows with the spaces.
// Series of a whole year are therefore carved from 2 MB blocks that the
// kernel is asked to back with huge pages. A block whose last series goes
// is kept for the next run, a few dozen of them, so that a run after the
// first writes into memory already faulted in; the rest are given back.
// Other sizes come from the ordinary heap.
#pragma once

#include <cstddef>

namespace loadrix {

void* AllocateSeries(std::size_t bytes);
void FreeSeries(void* at, std::size_t bytes);
// How many blocks have been mapped since the program started.
std::size_t SeriesBlocksMapped();

} // namespace loadrix
