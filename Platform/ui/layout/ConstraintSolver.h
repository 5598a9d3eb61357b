#pragma once
// The arithmetic of constraint layout, free of views: linear relations between unknowns of one
// axis, placed in priority order.
//
// Each relation says `expression R 0` (R: =, <=, >=). The solver takes them by falling priority
// (ties in the order given), and keeps each one that can hold together with the stronger ones kept:
// - an equality that agrees with those already placed, and leaves the waiting inequalities room to
//   hold, is placed; any other is dropped;
// - an inequality whose unknowns are already decided is checked (and dropped when broken); one
//   that still has freedom waits and bounds the free unknowns, unless it cannot hold with the
//   stronger ones: it is dropped, after pulling the values as close to it as they allow.
// Then every unknown that nothing fixed takes its default, in index order (its value before the
// pass), unless a waiting inequality would be broken: the highest broken one that can be held as
// an equality (tight) is held, by falling priority. Dropped relations are reported so the caller
// can name them.

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

enum class SolverRelation { Equal, LessOrEqual, GreaterOrEqual };

struct SolverRow {
  std::vector<std::pair<std::size_t, double>> terms;  // (unknown, coefficient)
  double constant = 0;
  SolverRelation relation = SolverRelation::Equal;
  double priority = 1000;
  std::size_t id = 0;  // the caller's, returned in `dropped`
};

struct SolverResult {
  std::vector<double> values;
  std::vector<std::size_t> dropped;  // ids, in the order they were dropped
};

SolverResult solveLinearRelations(std::size_t unknownCount, std::vector<SolverRow> rows,
                                  const std::vector<double>& defaults);

}  // namespace platform
