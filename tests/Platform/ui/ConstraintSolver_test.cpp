// The solver alone, on small systems of one or two unknowns (x and y): the values it decides, the
// relations it drops and in what order. Every row is also held to the solver's two promises, checked
// apart from the expected figures: each kept relation holds at the values, and each dropped one
// conflicts with the kept relations that outrank it (never dropped for a weaker one).
#include "Platform/ui/layout/ConstraintSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr auto Eq = SolverRelation::Equal;
constexpr auto Le = SolverRelation::LessOrEqual;
constexpr auto Ge = SolverRelation::GreaterOrEqual;

// `x * cx + y * cy  R  rhs` at `priority`; its id is its place in the row's list.
struct Relation {
  // A zero coefficient means the relation does not mention that unknown. With both at zero, only
  // the constant is left to be checked, as in 0 >= 5.
  double cx, cy;
  SolverRelation relation;
  double rhs;
  double priority;
};

struct SolverCase {
  const char* name;
  std::vector<Relation> relations;
  // The length of this list sets how many unknowns the case has, so it must be filled even where
  // the default has no influence on the outcome.
  std::vector<double> defaults;  // one per unknown: one or two unknowns
  std::vector<double> values;
  std::vector<std::size_t> dropped;  // in the order dropped
};

// Turns the table's form into the solver's, where everything stands on one side and is compared
// with zero. 2x = 10 becomes the term (0, 2) with the constant -10, that is 2x - 10 = 0.
std::vector<SolverRow> rowsOf(const std::vector<Relation>& relations, std::size_t unknowns) {
  std::vector<SolverRow> rows;
  for (std::size_t id = 0; id < relations.size(); ++id) {
    const Relation& r = relations[id];
    SolverRow row;
    // Zero coefficients are left out rather than passed as terms, so a relation of constants alone
    // reaches the solver as a row without terms.
    if (r.cx != 0) row.terms.emplace_back(0, r.cx);
    // In a case of one unknown, index 1 would name an unknown that does not exist.
    if (r.cy != 0 && unknowns > 1) row.terms.emplace_back(1, r.cy);
    row.constant = -r.rhs;
    row.relation = r.relation;
    row.priority = r.priority;
    // The id is the index into the relations, which lets the test use the ids in the solver's
    // dropped list directly as subscripts.
    row.id = id;
    rows.push_back(row);
  }
  return rows;
}

// ---- The checker's own feasibility test: Fourier-Motzkin on at most two unknowns ----

struct HalfPlane {
  double a, b, c;  // a*x + b*y + c >= 0
};

// Brings the three kinds of relation to one form, so that the elimination handles a single
// direction. x <= 10 is negated to -x + 10 >= 0, and x = 10 becomes that half-plane together with
// x - 10 >= 0.
std::vector<HalfPlane> halfPlanesOf(const Relation& r) {
  const HalfPlane atLeast{r.cx, r.cy, -r.rhs}, atMost{-r.cx, -r.cy, r.rhs};
  if (r.relation == Eq) return {atLeast, atMost};
  return {r.relation == Ge ? atLeast : atMost};
}

// Whether some point meets every relation (a millionth of slack against rounding).
bool feasible(const std::vector<Relation>& relations) {
  // Used only where a decision is made at the end, so bounds that just touch, such as x >= 10 with
  // x <= 10, still count as feasible.
  constexpr double kSlack = 1e-6;
  // Sorted by the sign of y's coefficient: rising planes bound y from below, falling ones from
  // above, and the rest speak of x alone.
  std::vector<HalfPlane> xOnly, rising, falling;
  for (const Relation& r : relations) {
    for (const HalfPlane& h : halfPlanesOf(r)) (h.b == 0 ? xOnly : h.b > 0 ? rising : falling).push_back(h);
  }
  // Eliminates y. A y exists for a given x exactly when each lower bound on it lies at or below
  // each upper one, so every such pair yields one condition on x. If either list is empty, y can
  // go far enough to meet the other, and no condition arises.
  for (const HalfPlane& p : rising) {
    // Both multipliers, -q.b and p.b, are positive, so the sum keeps its direction while y
    // cancels. From y >= 10 and x + y <= 100 come {0, 1, -10} and {-1, -1, 100}, whose combination
    // is -x + 90 >= 0. An x of 95 then has no room.
    for (const HalfPlane& q : falling) xOnly.push_back({p.a * -q.b + q.a * p.b, 0, p.c * -q.b + q.c * p.b});
  }
  // Starting from the whole line makes an empty list of conditions feasible.
  double lower = -std::numeric_limits<double>::infinity(), upper = std::numeric_limits<double>::infinity();
  for (const HalfPlane& h : xOnly) {
    // Without x the condition is a plain statement about a constant: it either rules out
    // everything or says nothing. It must be split off here, as the branches below divide by a.
    if (h.a == 0) {
      if (h.c < -kSlack) return false;
    } else if (h.a > 0) {
      lower = std::max(lower, -h.c / h.a);
    } else {
      // Dividing by a negative a turns the comparison round, so this is an upper bound: -x + 90 >=
      // 0 gives -90 / -1 = 90.
      upper = std::min(upper, -h.c / h.a);
    }
  }
  return lower <= upper + kSlack;
}

// The tolerance works on the broken side only for inequalities and on both sides for equalities.
// The second value is read only if there is one, so y's coefficient counts for nothing in a case
// of one unknown.
bool holdsAt(const Relation& r, const std::vector<double>& values) {
  constexpr double kTolerance = 1e-6;
  const double value = r.cx * values[0] + (values.size() > 1 ? r.cy * values[1] : 0) - r.rhs;
  if (r.relation == Eq) return std::fabs(value) <= kTolerance;
  return r.relation == Le ? value <= kTolerance : value >= -kTolerance;
}

std::string describe(std::size_t id, const Relation& r) {
  const char* op = r.relation == Eq ? " = " : r.relation == Le ? " <= " : " >= ";
  return "#" + std::to_string(id) + " " + std::to_string(r.cx) + "x + " + std::to_string(r.cy) + "y" + op +
         std::to_string(r.rhs) + " @" + std::to_string(r.priority);
}

// The two promises, whatever the expected figures say.
void expectPromisesKept(const std::vector<Relation>& relations, const SolverResult& result) {
  std::vector<bool> isDropped(relations.size(), false);
  for (std::size_t id : result.dropped) {
    // An id out of range would index past the vectors below, so this ends the helper at once. The
    // calling test goes on after it.
    ASSERT_LT(id, relations.size());
    EXPECT_FALSE(isDropped[id]) << "dropped twice: " << describe(id, relations[id]);
    isDropped[id] = true;
  }
  for (std::size_t id = 0; id < relations.size(); ++id) {
    // Nothing is asked of a dropped relation's value here. Whether it was right to drop it is
    // settled by the second half.
    if (isDropped[id]) continue;
    EXPECT_TRUE(holdsAt(relations[id], result.values)) << "kept but broken: " << describe(id, relations[id]);
  }
  // Falling priority, ties in the order given: the order in which the relations outrank each other.
  std::vector<std::size_t> order(relations.size());
  std::iota(order.begin(), order.end(), 0);
  // The sort has to be stable: with equal priorities the relation given first outranks the later
  // one, and an unstable sort could swap them and judge the wrong one.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return relations[a].priority > relations[b].priority; });
  for (std::size_t place = 0; place < order.size(); ++place) {
    const std::size_t id = order[place];
    if (!isDropped[id]) continue;
    // The dropped relation is tried with the kept ones ahead of it and nothing else. If those
    // leave a common point, only a weaker or another dropped relation could have pushed it out,
    // which the solver promises not to do.
    std::vector<Relation> withStronger{relations[id]};
    for (std::size_t before = 0; before < place; ++before) {
      if (!isDropped[order[before]]) withStronger.push_back(relations[order[before]]);
    }
    EXPECT_FALSE(feasible(withStronger)) << "dropped though no stronger kept relation forbids it: "
                                         << describe(id, relations[id]);
  }
}

// Each row shows one rule by its figures. With x + y <= 100 and defaults of 50 and 80, the sum of
// 130 breaks the bound; x keeps 50 and y gives way to 100 - 50 = 50. Where relations conflict, the
// priorities decide, and list order decides between equal ones.
TEST(ConstraintSolver, SmallSystemsKeepTheStrongerRelationsAndDropOnlyWhatConflictsWithThem) {
  const std::vector<SolverCase> cases = {
      // ---- equalities ----
      {"a required equality decides its unknown", {{1, 0, Eq, 10, 1000}}, {3}, {10}, {}},
      {"a scaled equality is divided through", {{2, 0, Eq, 10, 1000}}, {0}, {5}, {}},
      {"a relation between the unknowns carries the second's value to the first",
       {{1, -2, Eq, 0, 1000}, {0, 1, Eq, 5, 1000}},
       {0, 0},
       {10, 5},
       {}},
      {"the stronger of two equalities holds, whatever the order given",
       {{1, 0, Eq, 40, 500}, {1, 0, Eq, 60, 750}},
       {0},
       {60},
       {0}},
      {"of two equalities of equal priority the one given first holds",
       {{1, 0, Eq, 40, 500}, {1, 0, Eq, 60, 500}},
       {0},
       {40},
       {1}},
      {"equalities a twentieth apart contradict: the weaker is dropped",
       {{1, 0, Eq, 10, 1000}, {1, 0, Eq, 10.05, 500}},
       {0},
       {10},
       {1}},
      {"an equality the placed ones imply is kept",
       {{1, 1, Eq, 10, 1000}, {1, 0, Eq, 4, 1000}, {0, 1, Eq, 6, 1000}},
       {0, 0},
       {4, 6},
       {}},
      {"a required sum against optional parts: the weaker part gives way",
       {{1, 1, Eq, 100, 1000}, {1, 0, Eq, 30, 750}, {0, 1, Eq, 80, 500}},
       {0, 0},
       {30, 70},
       {2}},
      {"a required equality that contradicts required ones before it is dropped",
       {{1, 0, Eq, 10, 1000}, {0, 1, Eq, 20, 1000}, {1, 1, Eq, 40, 1000}},
       {0, 0},
       {10, 20},
       {2}},
      {"an unknown nothing decides keeps its default", {{1, 0, Eq, 5, 1000}}, {0, 7}, {5, 7}, {}},
      // ---- inequalities the equalities decide on arrival ----
      {"a decided inequality that holds is kept", {{1, 0, Eq, 10, 1000}, {1, 0, Ge, 5, 500}}, {0}, {10}, {}},
      {"a decided inequality that breaks is dropped and moves nothing",
       {{1, 0, Eq, 10, 1000}, {1, 0, Le, 5, 500}},
       {0},
       {10},
       {1}},
      {"inequalities met exactly at their bound hold",
       {{1, 0, Eq, 10, 1000}, {1, 0, Ge, 10, 500}, {1, 0, Le, 10, 400}},
       {0},
       {10},
       {}},
      {"a relation of constants alone is checked: broken is dropped, met is kept",
       {{0, 0, Ge, 5, 1000}, {0, 0, Le, 5, 1000}, {1, 0, Eq, 1, 1000}},
       {0},
       {1},
       {0}},
      // ---- waiting inequalities ----
      {"a waiting inequality the default breaks is held tight", {{1, 0, Ge, 20, 500}}, {5}, {20}, {}},
      {"a waiting inequality the default meets leaves the default", {{1, 0, Ge, 20, 500}}, {30}, {30}, {}},
      {"a weaker equality that would break a waiting inequality is dropped",
       {{1, 0, Ge, 20, 1000}, {1, 0, Eq, 10, 500}},
       {5},
       {20},
       {1}},
      {"a weaker equality that meets a waiting inequality is kept",
       {{1, 0, Le, 20, 1000}, {1, 0, Eq, 10, 500}},
       {50},
       {10},
       {}},
      {"a waiting inequality of two unknowns is checked when the last of them is decided",
       {{1, -1, Ge, 10, 1000}, {0, 1, Eq, 5, 750}, {1, 0, Eq, 12, 500}},
       {0, 0},
       {15, 5},
       {2}},
      {"held tight, a relation of two unknowns leaves the first its default and moves the second",
       {{1, 1, Le, 100, 1000}},
       {50, 80},
       {50, 50},
       {}},
      {"a stronger upper bound against a weaker lower bound: the weaker comes as close as it may",
       {{1, 0, Le, 10, 1000}, {1, 0, Ge, 20, 500}},
       {0},
       {10},
       {1}},
      {"the same given weaker first, with a default past both",
       {{1, 0, Ge, 20, 500}, {1, 0, Le, 10, 1000}},
       {30},
       {10},
       {0}},
      {"two lower bounds: the weaker but larger one holds as well",
       {{1, 0, Ge, 10, 1000}, {1, 0, Ge, 20, 900}},
       {0},
       {20},
       {}},
      {"a required minimum beats compression resistance and hugging",
       {{1, 0, Ge, 30, 1000}, {1, 0, Ge, 20, 750}, {1, 0, Le, 20, 250}},
       {0},
       {30},
       {2}},
      {"a minimum weaker than compression resistance still widens past the intrinsic size",
       {{1, 0, Ge, 20, 750}, {1, 0, Ge, 100, 500}, {1, 0, Le, 20, 250}},
       {0},
       {100},
       {2}},
      {"of two waiting inequalities of equal priority the one given first is held",
       {{1, 0, Le, 10, 500}, {1, 0, Ge, 20, 500}},
       {15},
       {10},
       {1}},
      {"the same given the other way round", {{1, 0, Ge, 20, 500}, {1, 0, Le, 10, 500}}, {15}, {20}, {1}},
      {"a bound held tight, then a relation of both unknowns, then a weaker bound dropped",
       {{1, -1, Ge, 0, 1000}, {0, 1, Ge, 30, 500}, {1, 0, Le, 20, 250}},
       {0, 0},
       {30, 30},
       {2}},
      {"a bound the others keep clear of is never held: the two that meet where it is closest are",
       {{1, 0, Ge, 0, 1000}, {1, -1, Ge, 5, 900}, {1, 1, Ge, 5, 800}},
       {-10, 0},
       {5, 0},
       {}},
      {"a weaker equality that leaves two waiting inequalities no room is dropped, though it decides neither",
       {{0, 1, Ge, 10, 1000}, {1, 1, Le, 100, 1000}, {1, 0, Eq, 95, 750}},
       {0, 0},
       {0, 10},
       {2}},
      {"a weaker bound that leaves the stronger ones no room is dropped before it is held",
       {{1, -1, Ge, 0, 1000}, {1, 0, Le, 10, 900}, {0, 1, Ge, 20, 800}},
       {5, 0},
       {5, 0},
       {2}},
      {"a bound overruled by the stronger ones pulls as far as they allow, and a weaker one that fits holds",
       {{1, 0, Ge, 10, 1000}, {1, 0, Le, 30, 900}, {1, 0, Ge, 40, 800}, {1, 0, Ge, 20, 700}},
       {0},
       {30},
       {2}},
  };
  for (const SolverCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::size_t unknowns = row.defaults.size();
    const SolverResult result = solveLinearRelations(unknowns, rowsOf(row.relations, unknowns), row.defaults);
    // The loop below and the promise check both index the values, so a wrong size must stop the
    // test first.
    ASSERT_EQ(result.values.size(), unknowns);
    for (std::size_t i = 0; i < unknowns; ++i) EXPECT_NEAR(result.values[i], row.values[i], 1e-9) << "unknown " << i;
    // Compared as a list and not as a set, because the order of dropping is part of what the
    // solver is held to.
    EXPECT_EQ(result.dropped, row.dropped);
    // Runs on the same result with its own arithmetic, so a mistake in a row's expected figures
    // cannot hide a broken promise.
    expectPromisesKept(row.relations, result);
  }
}

// Two dozen relations of x and y on each side of x take the feasibility check past what it covers:
// the pass still holds the strongest broken bound and drops the weak one it breaks, not the other
// way round.
TEST(ConstraintSolver, PastWhatTheFeasibilityCheckCoversARequiredMinimumStillBeatsAWeakMaximum) {
  std::vector<Relation> relations{{1, 0, Ge, 30, 1000}};
  for (int k = 1; k <= 24; ++k) {
    // The point x = 30, y = 0 meets each of these bounds. For k = 1 they read x + 0.01y >= -1 and
    // x + 0.01y <= 101. They add bulk without ever being the reason for a drop.
    relations.push_back({1, k / 100.0, Ge, -1.0 * k, 1000});
    relations.push_back({1, k / 100.0, Le, 100.0 + k, 1000});
  }
  // The one real conflict: x <= 20 cannot stand beside x >= 30, and its priority of 250 is the
  // lowest in the list.
  relations.push_back({1, 0, Le, 20, 250});
  // At the defaults the 48 filler bounds and the weak maximum hold, so the required minimum is the
  // bound found broken.
  const SolverResult result = solveLinearRelations(2, rowsOf(relations, 2), {0, 0});
  ASSERT_EQ(result.values.size(), 2u);
  EXPECT_NEAR(result.values[0], 30, 1e-9);
  // One minimum, 48 fillers and the maximum make 50 relations, so the id expected here is 49.
  EXPECT_EQ(result.dropped, std::vector<std::size_t>{relations.size() - 1});
  expectPromisesKept(relations, result);
}

TEST(ConstraintSolver, TermsAddUpThosePastTheUnknownsAreIgnoredAndMissingDefaultsAreZero) {
  SolverRow row;
  row.terms = {{0, 1.0}, {7, 1.0}, {0, 1.0}};  // 2x: the second term names no unknown
  row.constant = -10;
  // The two terms for unknown 0 add up to 2x, and 2x - 10 is met at 5. The empty list of defaults
  // stands in for both unknowns.
  const SolverResult result = solveLinearRelations(2, {row}, {});
  ASSERT_EQ(result.values.size(), 2u);
  EXPECT_NEAR(result.values[0], 5, 1e-9);
  // No usable term mentions y, so it keeps the default of zero and can be compared exactly.
  EXPECT_EQ(result.values[1], 0);
  EXPECT_TRUE(result.dropped.empty());
}

}  // namespace
}  // namespace platform
