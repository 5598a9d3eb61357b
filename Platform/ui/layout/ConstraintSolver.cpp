#include "Platform/ui/layout/ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

constexpr double kEpsilon = 1e-7;

// A dense linear expression: sum(coefficients[i] * x_i) + constant.
struct Dense {
  std::vector<double> coefficients;
  double constant = 0;

  bool isConstant() const {
    return std::all_of(coefficients.begin(), coefficients.end(), [](double c) { return std::fabs(c) < kEpsilon; });
  }
};

bool holds(double value, SolverRelation relation) {
  switch (relation) {
    case SolverRelation::Equal:
      return std::fabs(value) < 1e-4;
    case SolverRelation::LessOrEqual:
      return value <= 1e-4;
    case SolverRelation::GreaterOrEqual:
      return value >= -1e-4;
  }
  return false;
}

// Equalities in reduced row-echelon form: each row has a pivot unknown with coefficient 1 that
// no other row mentions.
class EqualitySystem {
 public:
  explicit EqualitySystem(std::size_t n) : n_(n) {}

  Dense reduce(Dense expression) const {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      const double factor = expression.coefficients[pivots_[r]];
      if (std::fabs(factor) < kEpsilon) continue;
      for (std::size_t i = 0; i < n_; ++i) expression.coefficients[i] -= factor * rows_[r].coefficients[i];
      expression.constant -= factor * rows_[r].constant;
    }
    for (double& c : expression.coefficients) {
      if (std::fabs(c) < kEpsilon) c = 0;
    }
    return expression;
  }

  // Adds `expression = 0` (Added). Changes nothing when the system already implies it (Implied) or
  // cannot hold it (Contradicts).
  enum class Outcome { Added, Implied, Contradicts };
  Outcome add(const Dense& expression) {
    Dense reduced = reduce(expression);
    if (reduced.isConstant()) return std::fabs(reduced.constant) < 1e-4 ? Outcome::Implied : Outcome::Contradicts;
    std::size_t pivot = 0;
    for (std::size_t i = 0; i < n_; ++i) {
      if (std::fabs(reduced.coefficients[i]) > std::fabs(reduced.coefficients[pivot])) pivot = i;
    }
    const double scale = reduced.coefficients[pivot];
    for (double& c : reduced.coefficients) c /= scale;
    reduced.constant /= scale;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      const double factor = rows_[r].coefficients[pivot];
      if (std::fabs(factor) < kEpsilon) continue;
      for (std::size_t i = 0; i < n_; ++i) rows_[r].coefficients[i] -= factor * reduced.coefficients[i];
      rows_[r].constant -= factor * reduced.constant;
    }
    pivots_.push_back(pivot);
    rows_.push_back(std::move(reduced));
    return Outcome::Added;
  }

  // The value of an unknown once the system decides it.
  std::optional<double> value(std::size_t unknown) const {
    Dense single{std::vector<double>(n_, 0), 0};
    single.coefficients[unknown] = 1;
    Dense reduced = reduce(single);
    if (!reduced.isConstant()) return std::nullopt;
    return reduced.constant;
  }

 private:
  std::size_t n_;
  std::vector<std::size_t> pivots_;
  std::vector<Dense> rows_;
};

struct Pending {
  Dense expression;
  SolverRelation relation;
  std::size_t id;
};

Dense densify(const SolverRow& row, std::size_t n) {
  Dense dense{std::vector<double>(n, 0), row.constant};
  for (const auto& [unknown, coefficient] : row.terms) {
    if (unknown < n) dense.coefficients[unknown] += coefficient;
  }
  return dense;
}

// The first waiting inequality (of the first `limit`) that the system decides and breaks.
std::optional<std::size_t> firstBroken(const EqualitySystem& system, const std::vector<Pending>& pending,
                                       std::size_t limit = SIZE_MAX) {
  for (std::size_t i = 0; i < pending.size() && i < limit; ++i) {
    const Dense reduced = system.reduce(pending[i].expression);
    if (reduced.isConstant() && !holds(reduced.constant, pending[i].relation)) return i;
  }
  return std::nullopt;
}

// Drops the waiting inequalities that the system now decides: those that hold are met, those that
// break are lost (lower priority than what decided them).
void settleOrDrop(const EqualitySystem& system, std::vector<Pending>& pending, std::vector<std::size_t>& dropped) {
  std::erase_if(pending, [&](const Pending& p) {
    const Dense reduced = system.reduce(p.expression);
    if (!reduced.isConstant()) return false;
    if (!holds(reduced.constant, p.relation)) dropped.push_back(p.id);
    return true;
  });
}

// The system with every unknown it leaves free set to its default, in order.
EqualitySystem fillDefaults(EqualitySystem system, std::size_t n, const std::vector<double>& defaults) {
  for (std::size_t unknown = 0; unknown < n; ++unknown) {
    if (system.value(unknown)) continue;
    Dense fix{std::vector<double>(n, 0), -(unknown < defaults.size() ? defaults[unknown] : 0.0)};
    fix.coefficients[unknown] = 1;
    system.add(fix);
  }
  return system;
}

}  // namespace

SolverResult solveLinearRelations(std::size_t n, std::vector<SolverRow> rows, const std::vector<double>& defaults) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SolverRow& a, const SolverRow& b) { return a.priority > b.priority; });
  SolverResult result;
  EqualitySystem system(n);
  std::vector<Pending> pending;  // by falling priority, as they came

  for (const SolverRow& row : rows) {
    const Dense dense = densify(row, n);
    if (row.relation == SolverRelation::Equal) {
      EqualitySystem trial = system;
      const auto outcome = trial.add(dense);
      if (outcome == EqualitySystem::Outcome::Contradicts || firstBroken(trial, pending)) {
        result.dropped.push_back(row.id);
        continue;
      }
      system = std::move(trial);
      settleOrDrop(system, pending, result.dropped);
      continue;
    }
    const Dense reduced = system.reduce(dense);
    if (reduced.isConstant()) {
      if (!holds(reduced.constant, row.relation)) result.dropped.push_back(row.id);
      continue;
    }
    pending.push_back({dense, row.relation, row.id});
  }

  // The waiting inequalities beat the defaults: while the defaults break one, the highest broken
  // one is held tight, unless holding it breaks another waiting one that, held tight instead,
  // breaks nothing stronger than itself: then that other one is held. A stronger one so held comes
  // as close as it allows to the broken one; a weaker one so held is the stricter bound on the
  // same side (a larger minimum over a smaller one), and both hold. Whatever the held one breaks is
  // dropped.
  while (!pending.empty()) {
    const std::optional<std::size_t> broken = firstBroken(fillDefaults(system, n, defaults), pending);
    if (!broken) break;
    EqualitySystem tight = system;
    if (tight.add(pending[*broken].expression) != EqualitySystem::Outcome::Added) {
      result.dropped.push_back(pending[*broken].id);
      pending.erase(pending.begin() + static_cast<long>(*broken));
      continue;
    }
    std::size_t held = *broken;
    if (const std::optional<std::size_t> other = firstBroken(tight, pending)) {
      EqualitySystem instead = system;
      if (instead.add(pending[*other].expression) == EqualitySystem::Outcome::Added &&
          !firstBroken(instead, pending, *other)) {
        tight = std::move(instead);
        held = *other;
      } else if (*other < *broken) {
        // A stronger one forbids holding the broken one and cannot come closer itself.
        result.dropped.push_back(pending[*broken].id);
        pending.erase(pending.begin() + static_cast<long>(*broken));
        continue;
      }
    }
    system = std::move(tight);
    pending.erase(pending.begin() + static_cast<long>(held));
    settleOrDrop(system, pending, result.dropped);
  }
  system = fillDefaults(system, n, defaults);

  result.values.resize(n);
  for (std::size_t unknown = 0; unknown < n; ++unknown) result.values[unknown] = system.value(unknown).value_or(0);
  return result;
}

}  // namespace platform
