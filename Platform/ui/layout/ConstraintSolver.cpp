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
  // Cannot hold together with the stronger waiting ones: it is dropped in the end, and until then
  // only pulls the values towards itself as far as the stronger ones allow.
  bool overruled = false;
};

Dense densify(const SolverRow& row, std::size_t n) {
  Dense dense{std::vector<double>(n, 0), row.constant};
  for (const auto& [unknown, coefficient] : row.terms) {
    if (unknown < n) dense.coefficients[unknown] += coefficient;
  }
  return dense;
}

// The first waiting inequality, overruled ones aside, that the system decides and breaks.
std::optional<std::size_t> firstBroken(const EqualitySystem& system, const std::vector<Pending>& pending) {
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].overruled) continue;
    const Dense reduced = system.reduce(pending[i].expression);
    if (reduced.isConstant() && !holds(reduced.constant, pending[i].relation)) return i;
  }
  return std::nullopt;
}

// `rows` (each `>= 0`) without the bounds on a single unknown that a tighter one on the same side
// implies, so that Fourier-Motzkin does not pair them all.
std::vector<Dense> dropLooserBounds(std::vector<Dense> rows) {
  std::vector<Dense> kept;
  for (Dense& row : rows) {
    std::size_t terms = 0, only = 0;
    for (std::size_t i = 0; i < row.coefficients.size(); ++i) {
      if (row.coefficients[i] != 0) ++terms, only = i;
    }
    if (terms != 1) {
      kept.push_back(std::move(row));
      continue;
    }
    const double scale = std::fabs(row.coefficients[only]);
    for (double& c : row.coefficients) c /= scale;
    row.constant /= scale;
    auto same = std::find_if(kept.begin(), kept.end(), [&](const Dense& other) {
      return other.coefficients[only] == row.coefficients[only] &&
             std::count(other.coefficients.begin(), other.coefficients.end(), 0.0) ==
                 static_cast<long>(other.coefficients.size()) - 1;
    });
    if (same == kept.end()) {
      kept.push_back(std::move(row));
    } else {
      same->constant = std::min(same->constant, row.constant);  // x + c >= 0: the smaller c is tighter
    }
  }
  return kept;
}

// Whether some point meets the system and every waiting inequality that is not overruled (but
// `skip`, and with `extra`): Fourier-Motzkin over the unknowns the system leaves free. Past a few
// hundred derived inequalities it stops and answers yes, leaving the checks of what the system
// decides (and the step's fallback) as the only ones.
bool feasible(const EqualitySystem& system, const std::vector<Pending>& pending, std::size_t skip = SIZE_MAX,
              const Pending* extra = nullptr) {
  constexpr std::size_t kDerivedLimit = 512;
  std::vector<Dense> atLeastZero;
  auto take = [&](const Pending& p) {
    Dense reduced = system.reduce(p.expression);
    if (p.relation == SolverRelation::LessOrEqual) {
      for (double& c : reduced.coefficients) c = -c;
      reduced.constant = -reduced.constant;
    }
    if (reduced.isConstant()) return reduced.constant >= -1e-4;
    atLeastZero.push_back(std::move(reduced));
    return true;
  };
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (i != skip && !pending[i].overruled && !take(pending[i])) return false;
  }
  if (extra && !take(*extra)) return false;
  atLeastZero = dropLooserBounds(std::move(atLeastZero));
  const std::size_t n = atLeastZero.empty() ? 0 : atLeastZero.front().coefficients.size();
  for (std::size_t unknown = 0; unknown < n && !atLeastZero.empty(); ++unknown) {
    std::vector<Dense> rising, falling, next;
    for (Dense& row : atLeastZero) {
      const double c = row.coefficients[unknown];
      (c > kEpsilon ? rising : c < -kEpsilon ? falling : next).push_back(std::move(row));
    }
    if (next.size() + rising.size() * falling.size() > kDerivedLimit) return true;
    for (const Dense& up : rising) {
      for (const Dense& down : falling) {
        const double a = 1 / up.coefficients[unknown], b = -1 / down.coefficients[unknown];
        Dense sum{std::vector<double>(n, 0), a * up.constant + b * down.constant};
        for (std::size_t i = 0; i < n; ++i) sum.coefficients[i] = a * up.coefficients[i] + b * down.coefficients[i];
        sum.coefficients[unknown] = 0;
        for (double& c : sum.coefficients) {
          if (std::fabs(c) < kEpsilon) c = 0;
        }
        if (!sum.isConstant()) {
          next.push_back(std::move(sum));
        } else if (sum.constant < -1e-4) {
          return false;
        }
      }
    }
    atLeastZero = dropLooserBounds(std::move(next));
  }
  return true;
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

// Places the relations by falling priority: equalities into `system`, undecided inequalities into
// `pending` (marked overruled when they cannot hold with the stronger ones), the rest dropped.
void placeByPriority(const std::vector<SolverRow>& rows, std::size_t n, EqualitySystem& system,
                     std::vector<Pending>& pending, std::vector<std::size_t>& dropped) {
  for (const SolverRow& row : rows) {
    const Dense dense = densify(row, n);
    if (row.relation == SolverRelation::Equal) {
      EqualitySystem trial = system;
      const auto outcome = trial.add(dense);
      if (outcome == EqualitySystem::Outcome::Contradicts || firstBroken(trial, pending) || !feasible(trial, pending)) {
        dropped.push_back(row.id);
        continue;
      }
      system = std::move(trial);
      settleOrDrop(system, pending, dropped);
      continue;
    }
    const Dense reduced = system.reduce(dense);
    if (reduced.isConstant()) {
      if (!holds(reduced.constant, row.relation)) dropped.push_back(row.id);
      continue;
    }
    Pending waiting{dense, row.relation, row.id};
    waiting.overruled = !feasible(system, pending, SIZE_MAX, &waiting);
    pending.push_back(std::move(waiting));
  }
}

// One step against the defaults (`withDefaults`): the waiting inequality to hold tight, with the
// system that holds it, or the one to drop; neither when the defaults break none.
struct Step {
  std::optional<std::size_t> held, dropped;
  EqualitySystem tight;
};

Step nextStep(const EqualitySystem& system, const std::vector<Pending>& pending, const EqualitySystem& withDefaults) {
  Step fallback{std::nullopt, std::nullopt, system};
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const Dense atDefaults = withDefaults.reduce(pending[i].expression);
    if (!atDefaults.isConstant() || holds(atDefaults.constant, pending[i].relation)) continue;
    EqualitySystem trial = system;
    const bool added = trial.add(pending[i].expression) == EqualitySystem::Outcome::Added;
    if (!pending[i].overruled) {
      const std::optional<std::size_t> breaks = added ? firstBroken(trial, pending) : std::nullopt;
      if (added && !breaks && feasible(trial, pending, i)) return {i, std::nullopt, trial};
      // It cannot be tight: whatever meets the others meets it with room to spare. Only when the
      // feasibility check gave up can no broken one be held; then the first that breaks nothing
      // stronger is, and the weaker ones it breaks are dropped.
      if (added && !fallback.held && (!breaks || *breaks > i)) fallback = {i, std::nullopt, std::move(trial)};
      continue;
    }
    // Overruled: the first stronger one it would break comes as close as it allows.
    const std::size_t stronger = added ? firstBroken(trial, pending).value_or(i) : i;
    EqualitySystem instead = system;
    if (stronger < i && instead.add(pending[stronger].expression) == EqualitySystem::Outcome::Added &&
        !firstBroken(instead, pending) && feasible(instead, pending, stronger)) {
      return {stronger, std::nullopt, instead};
    }
    return {std::nullopt, i, system};
  }
  if (fallback.held) return fallback;
  // None broken, or none can be held at all: the first broken one is dropped so that the pass ends.
  return {std::nullopt, firstBroken(withDefaults, pending), system};
}

}  // namespace

SolverResult solveLinearRelations(std::size_t n, std::vector<SolverRow> rows, const std::vector<double>& defaults) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SolverRow& a, const SolverRow& b) { return a.priority > b.priority; });
  SolverResult result;
  EqualitySystem system(n);
  std::vector<Pending> pending;  // by falling priority, as they came
  placeByPriority(rows, n, system, pending, result.dropped);

  // The waiting inequalities beat the defaults: while the defaults break one, the highest broken
  // one that can be held tight (the others still able to hold) is held. One that cannot hold with
  // the stronger ones is never held: the first stronger one it would break is held instead, which
  // comes as close to it as that one allows, and it is dropped. Whatever the held one breaks is
  // dropped.
  while (!pending.empty()) {
    Step step = nextStep(system, pending, fillDefaults(system, n, defaults));
    if (step.dropped) {
      result.dropped.push_back(pending[*step.dropped].id);
      pending.erase(pending.begin() + static_cast<long>(*step.dropped));
      continue;
    }
    if (!step.held) break;
    system = std::move(step.tight);
    pending.erase(pending.begin() + static_cast<long>(*step.held));
    settleOrDrop(system, pending, result.dropped);
  }
  system = fillDefaults(system, n, defaults);

  result.values.resize(n);
  for (std::size_t unknown = 0; unknown < n; ++unknown) result.values[unknown] = system.value(unknown).value_or(0);
  return result;
}

}  // namespace platform
