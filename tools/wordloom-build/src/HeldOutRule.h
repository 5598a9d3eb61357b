#pragma once
// Which sentences are held out of every count and kept as evaluation phrases: the `every`-th,
// 2×`every`-th, ... sentence in reading order (1-based), so with the default 20 one sentence in
// twenty (5 %). The reading order is fixed (files sorted, sentences in file order), so the same
// inputs always hold out the same sentences. every = 0 holds out nothing.
#include <cstdint>

namespace wordloombuild {

struct HeldOutRule {
  uint32_t every = 20;

  // index is 0-based in reading order.
  bool holdsOut(uint64_t index) const { return every != 0 && index % every == every - 1; }
};

}  // namespace wordloombuild
