/*
 * Tests a k-d tree over byte coordinates mostly by comparing it with simpler answers: a scan of
 * the original values, a recursive walk of the nodes, or bytes written out by hand. Most tests
 * fill a ValueSet, build a tree from its first values, insert the rest one by one and then query,
 * walk or serialise the result. One rule underlies them: on a node's axis, smaller values lie to
 * the left and equal or larger ones to the right. Random data comes from fixed seeds, so a failing
 * case repeats. Values stay owned by the ValueSet and trees by a TreeGuard, while boxes and query
 * results are freed by hand.
 */
#include "Wordloom/disambigtools/src/kdtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

// Owns heap values made by a test.
struct ValueSet {
  // Owned pointers. Callers may pass values.data() to feKdTreeFill, which copies the values, so
  // the set still frees its own afterwards.
  std::vector<FeKdValue*> values;
  ValueSet() = default;
  // A copied set would hold the same pointers and free every value twice.
  ValueSet(const ValueSet&) = delete;
  ~ValueSet() {
    // The loop takes each pointer by reference because feKdValueFree wants its address and sets it
    // to null.
    for (FeKdValue*& v : values) feKdValueFree(&v);
  }
  // The number of coordinates fixes the value's dimension, so it must equal the k of the tree the
  // value goes into. The returned pointer is borrowed and lives as long as the set.
  FeKdValue* add(int id, std::vector<uint8_t> coords) {
    FeKdValue* v = feKdValueCreate(static_cast<int>(coords.size()));
    v->id = id;
    std::copy(coords.begin(), coords.end(), v->coords);
    values.push_back(v);
    return v;
  }
};

// Frees the tree at the end of the scope, also when a failed ASSERT returns early. The
// deserialising tests can hand it a null tree, so feKdTreeFree has to accept a pointer to null.
struct TreeGuard {
  FeKdTree* tree;
  explicit TreeGuard(FeKdTree* t) : tree(t) {}
  ~TreeGuard() { feKdTreeFree(&tree); }
};

// Random values with coordinates in [0, maxCoord]; a small maxCoord gives many equal coordinates.
void fillRandom(ValueSet& set, int k, int n, int maxCoord, std::mt19937& rng) {
  // Draws int and narrows afterwards, since the standard does not allow uniform_int_distribution
  // over a character-sized type such as uint8_t.
  std::uniform_int_distribution<int> coord(0, maxCoord);
  for (int i = 0; i < n; i++) {
    std::vector<uint8_t> c(k);
    for (auto& x : c) x = static_cast<uint8_t>(coord(rng));
    // Ids run from 1 to n without repeats, so comparing lists of ids compares sets of values even
    // when coordinates coincide.
    set.add(i + 1, c);
  }
}

// Checks the ordering invariant of every node against every value below it; answers the count.
int checkSubtree(const FeKdNode* node, int k, std::vector<const FeKdNode*>& ancestors, std::vector<bool>& wentLeft) {
  // An empty subtree counts as 0 and ends the recursion.
  if (node == nullptr) return 0;
  EXPECT_GE(node->axis, 0);
  EXPECT_LT(node->axis, k);
  // Every ancestor is checked, not just the parent. If the root splits axis 0 at 50, a node that
  // is the right child of the root's left child must still be below 50 on axis 0, which its parent
  // alone would not reveal.
  for (size_t i = 0; i < ancestors.size(); i++) {
    const FeKdNode* a = ancestors[i];
    uint8_t mine = node->value->coords[a->axis];
    uint8_t theirs = a->value->coords[a->axis];
    // Left is strict and right is not: with an ancestor at 9, a 9 on the left fails and a 9 on the
    // right passes.
    if (wentLeft[i]) {
      EXPECT_LT(mine, theirs) << "id " << node->value->id << " left of id " << a->value->id;
    } else {
      EXPECT_GE(mine, theirs) << "id " << node->value->id << " right of id " << a->value->id;
    }
  }
  // The two vectors are parallel stacks: entry i says which way the path turned at ancestor i. The
  // flag is true for the left descent, flipped for the right one, and both entries are popped so
  // the caller finds its own path unchanged.
  ancestors.push_back(node);
  wentLeft.push_back(true);
  int count = 1 + checkSubtree(node->left, k, ancestors, wentLeft);
  wentLeft.back() = false;
  count += checkSubtree(node->right, k, ancestors, wentLeft);
  ancestors.pop_back();
  wentLeft.pop_back();
  return count;
}

// Comparing the counted nodes with tree->n also catches a node that was lost or a counter that was
// not kept up, which the ordering checks alone would miss.
void expectValidTree(const FeKdTree* tree) {
  std::vector<const FeKdNode*> ancestors;
  std::vector<bool> wentLeft;
  EXPECT_EQ(checkSubtree(tree->root, tree->k, ancestors, wentLeft), tree->n);
}

// Answers the matching ids in ascending order, so it can be compared with bruteForceIds but says
// nothing about listing order. The returned number equals result->n here because the result starts
// out empty.
std::vector<int> queryIds(const FeKdTree* tree, const FeKdBox* box) {
  FeQueryResult* result = feQueryResultCreate();
  int n = feKdTreeQuery(tree, box, result);
  EXPECT_EQ(n, result->n);
  std::vector<int> ids;
  for (int i = 0; i < result->n; i++) ids.push_back(result->values[i]->id);
  feQueryResultFree(&result);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The reference answer: it tests each value with feKdBoxContains and never touches the tree, so a
// subtree wrongly skipped by a query shows up as a missing id.
std::vector<int> bruteForceIds(const std::vector<FeKdValue*>& values, const FeKdBox* box) {
  std::vector<int> ids;
  for (const FeKdValue* v : values) {
    if (feKdBoxContains(box, v)) ids.push_back(v->id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The caller frees the box. Widths go up to half of maxCoord but at least to 1, so boxes range
// from a single coordinate to a broad span.
FeKdBox* randomBox(int k, std::mt19937& rng, int maxCoord) {
  FeKdBox* box = feKdBoxCreate(k);
  std::uniform_int_distribution<int> coord(0, maxCoord);
  std::uniform_int_distribution<int> width(0, std::max(1, maxCoord / 2));
  for (int i = 0; i < k; i++) {
    int a = coord(rng);
    // Without the cap the cast would wrap: a = 200 with width 100 gives 300, which becomes 44 and
    // turns the range upside down.
    int b = std::min(255, a + width(rng));
    box->ranges[i] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
  }
  return box;
}

// Copies the blob into a vector and releases the buffer, which the caller of feKdTreeSerialize
// owns. An empty tree gives a null buffer of length 0 and so an empty vector.
std::vector<uint8_t> serialize(const FeKdTree* tree) {
  uint8_t* bytes = nullptr;
  size_t length = feKdTreeSerialize(tree, &bytes);
  std::vector<uint8_t> blob(bytes, bytes + length);
  free(bytes);
  return blob;
}

// Pre-order listing of (id, axis, coordinates, children) for structural comparison.
std::vector<std::vector<int>> preorder(const FeKdTree* tree) {
  std::vector<std::vector<int>> out;
  // A std::function has a name the lambda can call, which the recursion needs; it must therefore
  // be captured by reference.
  std::function<void(const FeKdNode*)> walk = [&](const FeKdNode* node) {
    if (node == nullptr) return;
    std::vector<int> row{node->value->id, node->axis, node->left != nullptr, node->right != nullptr};
    for (int i = 0; i < tree->k; i++) row.push_back(node->value->coords[i]);
    out.push_back(row);
    walk(node->left);
    walk(node->right);
  };
  walk(tree->root);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values, cubes and pools

TEST(KdValue, QuantisesClampedCoordinates) {
  // Values are clamped to [0, 1], scaled by 255 and truncated: 0.999 gives 254.7 and so 254, 0.5
  // gives 127.5 and so 127. NAN becomes 0, and 7.0 is cut to 1 and gives 255.
  const float in[] = {1.0f, 0.999f, -0.2f, NAN, 0.5f, 7.0f, 0.0f};
  const uint8_t expected[] = {255, 254, 0, 0, 127, 255, 0};
  FeKdValue* v = feKdValueCreateFromFloatVector(7, in);
  EXPECT_EQ(v->k, 7);
  for (int i = 0; i < 7; i++) EXPECT_EQ(v->coords[i], expected[i]) << "coordinate " << i;
  feKdValueFree(&v);
  EXPECT_EQ(v, nullptr);
}

TEST(KdValue, CubeClampsEachRangeToTheUnitInterval) {
  const float v[] = {0.95f, 0.05f, 0.5f};
  FeKdBox* box = feKdCubeBuilder(3, v, 0.1f);
  ASSERT_EQ(box->k, 3);
  // The bounds are clamped first and quantised afterwards: 0.95 - 0.1 = 0.85 gives 216, while 1.05
  // is cut to 1 and gives 255. For the second coordinate, -0.05 becomes 0 and 0.15 gives 38.
  EXPECT_EQ(box->ranges[0].a, 216);
  EXPECT_EQ(box->ranges[0].b, 255);
  EXPECT_EQ(box->ranges[1].a, 0);
  EXPECT_EQ(box->ranges[1].b, 38);
  EXPECT_EQ(box->ranges[2].a, 102);
  EXPECT_EQ(box->ranges[2].b, 153);
  feKdBoxFree(&box);
  EXPECT_EQ(box, nullptr);

  // A cube of radius 0 holds exactly the quantised point itself.
  FeKdValue* point = feKdValueCreateFromFloatVector(3, v);
  box = feKdCubeBuilder(3, v, 0.0f);
  EXPECT_TRUE(feKdBoxContains(box, point));
  for (int i = 0; i < 3; i++) EXPECT_EQ(box->ranges[i].a, box->ranges[i].b);
  feKdBoxFree(&box);
  feKdValueFree(&point);
}

TEST(KdPools, ValuesAreAlignedAndBlocksChainWhenFull) {
  // The sizes fit 8 bytes plus one per coordinate, rounded up to a multiple of 4: k = 4 needs 12,
  // k = 5 needs 13 and takes 16.
  EXPECT_EQ(feKdValueSize(1), 12u);
  EXPECT_EQ(feKdValueSize(4), 12u);
  EXPECT_EQ(feKdValueSize(5), 16u);
  EXPECT_EQ(feKdValueSize(128), 136u);

  FeValuePool* values = feValuePoolCreate(FE_KD_VALUE_BLOCK_BYTES);
  // Whole values that fit in one block. The loops below run to perBlock inclusive, so exactly one
  // value more than fits is made and a second block has to be chained.
  const int perBlock = static_cast<int>(FE_KD_VALUE_BLOCK_BYTES / feKdValueSize(3));
  std::vector<FeKdValue*> made;
  for (int i = 0; i <= perBlock; i++) {
    FeKdValue* v = feKdValueCreateWithPool(3, values);
    // The id is an int, so a value starting at an odd offset after its predecessor's coordinates
    // would be misaligned.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(v) % 4, 0u);
    v->id = i;
    made.push_back(v);
  }
  EXPECT_EQ(feValuePoolBlockCount(values), 2);
  for (int i = 0; i <= perBlock; i++) EXPECT_EQ(made[i]->id, i);  // no overlap
  feValuePoolFree(&values);
  EXPECT_EQ(values, nullptr);

  // The node pool is measured in nodes. Filling it exactly must not open a new block yet; only the
  // next allocation does.
  FeNodePool* nodes = feNodePoolCreate(FE_KD_NODE_BLOCK);
  for (int i = 0; i < FE_KD_NODE_BLOCK; i++) feNodePoolAlloc(nodes);
  EXPECT_EQ(feNodePoolBlockCount(nodes), 1);
  FeKdNode* extra = feNodePoolAlloc(nodes);
  EXPECT_EQ(extra->left, nullptr);
  EXPECT_EQ(feNodePoolBlockCount(nodes), 2);
  feNodePoolFree(&nodes);
  EXPECT_EQ(nodes, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Building and inserting

TEST(KdTreeBuild, SmallTreesHaveTheMedianAtTheRoot) {
  ValueSet one;
  one.add(7, {40, 1});
  TreeGuard t1(feKdTreeCreate(2));
  feKdTreeFill(t1.tree, one.values.data(), 1);
  ASSERT_NE(t1.tree->root, nullptr);
  EXPECT_EQ(t1.tree->n, 1);
  EXPECT_EQ(t1.tree->root->value->id, 7);
  EXPECT_EQ(t1.tree->root->left, nullptr);
  EXPECT_EQ(t1.tree->root->right, nullptr);
  EXPECT_NE(t1.tree->root->value, one.values[0]);  // the tree holds a copy

  ValueSet two;
  two.add(1, {90, 0});
  two.add(2, {30, 0});
  TreeGuard t2(feKdTreeCreate(2));
  feKdTreeFill(t2.tree, two.values.data(), 2);
  // With an even count the upper median becomes the root: sorted on axis 0 the values are 30 and
  // 90, so 90 is the root and 30 its left child.
  EXPECT_EQ(t2.tree->root->value->id, 1);
  ASSERT_NE(t2.tree->root->left, nullptr);
  EXPECT_EQ(t2.tree->root->left->value->id, 2);
  EXPECT_EQ(t2.tree->root->right, nullptr);
  // The axis moves on with depth: 0 at the root, 1 one level down.
  EXPECT_EQ(t2.tree->root->left->axis, 1);
  EXPECT_EQ(two.values[0]->id, 1);  // the caller's array keeps its order
}

TEST(KdTreeBuild, EqualCoordinatesAlwaysGoRight) {
  // Many values share each coordinate; a split that left an equal value on the left of its
  // node would hide it from boxes starting at the node's coordinate.
  std::mt19937 rng(11);
  for (int k : {1, 2, 3}) {
    ValueSet set;
    // Coordinates come from only four numbers, 0 to 3, so with k = 1 the 500 values hold long runs
    // of equals and the median nearly always falls inside one.
    fillRandom(set, k, 500, 3, rng);
    TreeGuard tree(feKdTreeCreate(k));
    feKdTreeFill(tree.tree, set.values.data(), 500);
    // Adds k to the message of any failure inside expectValidTree, which could not otherwise tell
    // which round it came from.
    SCOPED_TRACE(k);
    expectValidTree(tree.tree);
  }
  // Identical values form a chain to the right.
  ValueSet same;
  for (int i = 0; i < 5; i++) same.add(i, {9});
  TreeGuard chain(feKdTreeCreate(1));
  feKdTreeFill(chain.tree, same.values.data(), 5);
  int depth = 0;
  // No value is strictly smaller than another, so nothing may go left and the depth equals the
  // number of values.
  for (const FeKdNode* n = chain.tree->root; n != nullptr; n = n->right) {
    EXPECT_EQ(n->left, nullptr);
    depth++;
  }
  EXPECT_EQ(depth, 5);
}

TEST(KdTreeBuild, InsertKeepsTheInvariantAndCountsValues) {
  std::mt19937 rng(5);
  ValueSet set;
  fillRandom(set, 3, 300, 20, rng);
  TreeGuard tree(feKdTreeCreate(3));
  // Builds from the first 100 values only; the other 200 are inserted one at a time, so built and
  // inserted nodes have to obey the same rule.
  feKdTreeFill(tree.tree, set.values.data(), 100);
  for (int i = 100; i < 300; i++) feKdTreeInsert(tree.tree, set.values[i]);
  EXPECT_EQ(tree.tree->n, 300);
  expectValidTree(tree.tree);

  TreeGuard empty(feKdTreeCreate(2));
  ValueSet two;
  two.add(1, {5, 5});
  two.add(2, {5, 0});
  feKdTreeInsert(empty.tree, two.values[0]);
  // The first value inserted into an empty tree becomes the root and splits on axis 0.
  EXPECT_EQ(empty.tree->root->axis, 0);
  feKdTreeInsert(empty.tree, two.values[1]);
  ASSERT_NE(empty.tree->root->right, nullptr);  // equal on axis 0 goes right
  EXPECT_EQ(empty.tree->root->right->value->id, 2);
}

// ---------------------------------------------------------------------------------------------
// Box queries

struct QueryCase {
  int k;
  int n;
  int maxCoord;  // coordinates drawn from [0, maxCoord]
  int inserted;  // how many of the n values are inserted after the build
};

// Each TEST_P of this suite runs once for every QueryCase listed in INSTANTIATE_TEST_SUITE_P.
class KdTreeQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(KdTreeQueryTest, EqualsBruteForceFilter) {
  const QueryCase c = GetParam();
  std::mt19937 rng(1000 * c.k + c.n);
  ValueSet set;
  fillRandom(set, c.k, c.n, c.maxCoord, rng);
  TreeGuard tree(feKdTreeCreate(c.k));
  // The first n - inserted values are built and the rest inserted. When inserted equals n the
  // build gets 0 values, and the whole tree grows by insertion.
  feKdTreeFill(tree.tree, set.values.data(), c.n - c.inserted);
  for (int i = c.n - c.inserted; i < c.n; i++) feKdTreeInsert(tree.tree, set.values[i]);
  ASSERT_EQ(tree.tree->n, c.n);

  for (int q = 0; q < 60; q++) {
    FeKdBox* box = randomBox(c.k, rng, c.maxCoord);
    ASSERT_EQ(queryIds(tree.tree, box), bruteForceIds(set.values, box)) << "box " << q;
    feKdBoxFree(&box);
  }
  // The whole space and a box around every third stored point.
  FeKdBox* all = feKdBoxCreate(c.k);
  // A new box must already be open in every dimension, since no range is set here and all n values
  // are expected.
  EXPECT_EQ(static_cast<int>(queryIds(tree.tree, all).size()), c.n);
  feKdBoxFree(&all);
  // A box with a = b in each dimension is the hardest to hit, as both bounds are inclusive. Other
  // values may share the point, so the answer is compared with the scan before looking for the id
  // itself.
  for (int i = 0; i < c.n; i += 3) {
    FeKdBox* box = feKdBoxCreate(c.k);
    for (int d = 0; d < c.k; d++) box->ranges[d] = {set.values[i]->coords[d], set.values[i]->coords[d]};
    auto ids = queryIds(tree.tree, box);
    ASSERT_EQ(ids, bruteForceIds(set.values, box));
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), set.values[i]->id));
    feKdBoxFree(&box);
  }
}

// The search's results keep the order the query lists the ids in: the tree's pre-order (a node,
// its left subtree, its right subtree), whatever ranges the box leaves open.
TEST_P(KdTreeQueryTest, ListsInPreOrder) {
  const QueryCase c = GetParam();
  std::mt19937 rng(7 * c.k + c.n);
  ValueSet set;
  fillRandom(set, c.k, c.n, c.maxCoord, rng);
  TreeGuard tree(feKdTreeCreate(c.k));
  feKdTreeFill(tree.tree, set.values.data(), c.n - c.inserted);
  for (int i = c.n - c.inserted; i < c.n; i++) feKdTreeInsert(tree.tree, set.values[i]);
  for (int q = 0; q < 20; q++) {
    FeKdBox* box = randomBox(c.k, rng, c.maxCoord);
    if (q % 2 == 1) box->ranges[q % c.k] = {0, 255};  // an open letter, as edit queries have
    std::vector<int> expected;
    std::function<void(const FeKdNode*)> walk = [&](const FeKdNode* node) {
      if (node == nullptr) return;
      if (feKdBoxContains(box, node->value)) expected.push_back(node->value->id);
      walk(node->left);
      walk(node->right);
    };
    walk(tree.tree->root);
    // Queries directly instead of through queryIds, whose sorting would hide the order being
    // tested.
    FeQueryResult* result = feQueryResultCreate();
    feKdTreeQuery(tree.tree, box, result);
    std::vector<int> listed;
    for (int i = 0; i < result->n; i++) listed.push_back(result->values[i]->id);
    feQueryResultFree(&result);
    EXPECT_EQ(listed, expected) << "box " << q;
    feKdBoxFree(&box);
  }
}

// The edit queries read a tree's nodes in the order a query walks them, straight from memory: that
// order must hold for a built tree, a loaded one and a grown one, and moving the nodes must leave
// every value where it was (query answers point at them).
TEST_P(KdTreeQueryTest, NodesInQueryOrderAreThePreOrder) {
  const QueryCase c = GetParam();
  std::mt19937 rng(11 * c.k + c.n);
  ValueSet set;
  fillRandom(set, c.k, c.n, c.maxCoord, rng);
  TreeGuard tree(feKdTreeCreate(c.k));
  feKdTreeFill(tree.tree, set.values.data(), c.n - c.inserted);
  // Follows the child pointers and collects addresses of values, not ids, so a value that was
  // copied or moved makes the lists differ.
  auto walked = [](const FeKdTree* t) {
    std::vector<const FeKdValue*> order;
    std::function<void(const FeKdNode*)> walk = [&](const FeKdNode* node) {
      if (node == nullptr) return;
      order.push_back(node->value);
      walk(node->left);
      walk(node->right);
    };
    walk(t->root);
    return order;
  };
  // Joins the runs end to end without looking at child pointers; each run is an array of count
  // adjacent nodes. It takes a non-const tree because the call may move nodes.
  auto stored = [](FeKdTree* t) {
    std::vector<FeKdNodeRun> runs;
    feKdTreeNodesInQueryOrder(t, &runs);
    std::vector<const FeKdValue*> order;
    for (const FeKdNodeRun& run : runs)
      for (int i = 0; i < run.count; i++) order.push_back(run.nodes[i].value);
    return order;
  };
  EXPECT_EQ(stored(tree.tree), walked(tree.tree)) << "built";
  for (int i = c.n - c.inserted; i < c.n; i++) {
    feKdTreeInsert(tree.tree, set.values[i]);
    // Asks for the order now and then during growth, so later inserts work on nodes that were
    // already moved. For n = 2000 with 500 inserted this happens five times, first at i = 1552.
    if (i % 97 == 0) {
      EXPECT_EQ(stored(tree.tree), walked(tree.tree)) << "grown to " << tree.tree->n;
    }
  }
  // Taken before the last reordering, so the two checks that follow compare both the stored order
  // and the child pointers with the earlier state.
  const std::vector<const FeKdValue*> before = walked(tree.tree);
  EXPECT_EQ(stored(tree.tree), before) << "grown";
  EXPECT_EQ(walked(tree.tree), before) << "the values stay where they were";
  expectValidTree(tree.tree);

  const std::vector<uint8_t> blob = serialize(tree.tree);
  TreeGuard loaded(feKdTreeDeserialize(blob.data(), blob.size(), c.k));
  ASSERT_NE(loaded.tree, nullptr);
  EXPECT_EQ(stored(loaded.tree), walked(loaded.tree)) << "loaded";
}

// The cases cover a single value, few distinct coordinates (500 values over 0 to 4), trees grown
// partly or wholly by insertion, and dimensions up to 128, where most axes are never split on.
INSTANTIATE_TEST_SUITE_P(DimensionsAndSizes, KdTreeQueryTest,
                         ::testing::Values(QueryCase{1, 1, 255, 0}, QueryCase{1, 200, 255, 0}, QueryCase{1, 500, 4, 0},
                                           QueryCase{2, 2, 255, 0}, QueryCase{2, 1000, 255, 0},
                                           QueryCase{3, 777, 10, 0}, QueryCase{4, 2000, 255, 500},
                                           QueryCase{6, 1500, 30, 1500}, QueryCase{10, 3000, 255, 100},
                                           QueryCase{24, 1200, 255, 0}, QueryCase{128, 300, 255, 50}));

TEST(KdTreeQuery, SkipsTheLeftSubtreeWhenTheBoxStartsAtTheNode) {
  ValueSet set;
  set.add(1, {20});
  set.add(2, {10});
  TreeGuard tree(feKdTreeCreate(1));
  // The upper median of 10 and 20 is 20, so id 1 is the root and id 2 its left child.
  feKdTreeFill(tree.tree, set.values.data(), 2);
  ASSERT_NE(tree.tree->root->left, nullptr);
  // Move the left value inside the box: it is found only when the box reaches below the root,
  // which shows the left subtree is visited exactly when a < v.
  tree.tree->root->left->value->coords[0] = 25;
  FeKdBox* box = feKdBoxCreate(1);
  // The moved value 25 lies in both boxes. With a = 20 the root's 20 rules out its left side,
  // where only smaller values belong, so id 2 is not found; with a = 19 the left side is visited
  // and it is.
  box->ranges[0] = {20, 30};
  EXPECT_EQ(queryIds(tree.tree, box), (std::vector<int>{1}));
  box->ranges[0] = {19, 30};
  EXPECT_EQ(queryIds(tree.tree, box), (std::vector<int>{1, 2}));
  feKdBoxFree(&box);
}

TEST(KdTreeQuery, AppendsToAGrowingResultAndAnswersTheTotal) {
  std::mt19937 rng(3);
  ValueSet set;
  fillRandom(set, 2, 400, 255, rng);
  TreeGuard tree(feKdTreeCreate(2));
  feKdTreeFill(tree.tree, set.values.data(), 400);
  FeQueryResult* result = feQueryResultCreate();
  // Starts at 50 entries, so 400 matches force the result to grow several times over.
  EXPECT_EQ(result->cap, 50);
  FeKdBox* all = feKdBoxCreate(2);
  EXPECT_EQ(feKdTreeQuery(tree.tree, all, result), 400);
  // A second query appends to what is there and answers the total held, 800, not the 400 it added.
  // Reusing a result for a separate question would mix the answers.
  EXPECT_EQ(feKdTreeQuery(tree.tree, all, result), 800);
  EXPECT_GE(result->cap, 800);
  feKdBoxFree(&all);
  feQueryResultFree(&result);
  EXPECT_EQ(result, nullptr);

  TreeGuard empty(feKdTreeCreate(2));
  FeQueryResult* none = feQueryResultCreate();
  FeKdBox* box = feKdBoxCreate(2);
  EXPECT_EQ(feKdTreeQuery(empty.tree, box, none), 0);
  feKdBoxFree(&box);
  feQueryResultFree(&none);
}

// ---------------------------------------------------------------------------------------------
// MessagePack form

TEST(KdTreeBlob, EncodesEachNodeInPreOrder) {
  ValueSet set;
  set.add(300, {3, 200});
  set.add(5, {1, 7});
  TreeGuard tree(feKdTreeCreate(2));
  // On axis 0 the values are 1 and 3, so id 300 is the upper median and comes first, with id 5 as
  // its left child.
  feKdTreeFill(tree.tree, set.values.data(), 2);
  // Each node is written as id, left flag, right flag, axis and coordinate array, followed by its
  // left and then its right subtree. The flags let a reader rebuild the shape without any offsets.
  const std::vector<uint8_t> expected = {
      0xCD, 0x01, 0x2C, 0xC3, 0xC2, 0x00, 0x92, 0xCC, 0x03, 0xCC, 0xC8,  // root: id 300, left
      0x05, 0xC2, 0xC2, 0x01, 0x92, 0xCC, 0x01, 0xCC, 0x07,              // leaf: id 5, axis 1
  };
  EXPECT_EQ(serialize(tree.tree), expected);

  TreeGuard empty(feKdTreeCreate(3));
  // A non-null start value shows that the call itself writes null for an empty tree; it is never
  // dereferenced.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
  EXPECT_EQ(feKdTreeSerialize(empty.tree, &bytes), 0u);
  EXPECT_EQ(bytes, nullptr);
}

TEST(KdTreeBlob, RoundTripsByteForByte) {
  std::mt19937 rng(17);
  // Each entry is k, n and how many of the n are inserted. The last one inserts all 300 values
  // into a tree built from none.
  for (auto [k, n, inserted] : {std::tuple{1, 1, 0}, {2, 900, 0}, {5, 1500, 700}, {40, 300, 300}}) {
    SCOPED_TRACE(k);
    ValueSet set;
    fillRandom(set, k, n, 255, rng);
    set.values.back()->id = 2000000000;  // ids of every width survive
    TreeGuard tree(feKdTreeCreate(k));
    feKdTreeFill(tree.tree, set.values.data(), n - inserted);
    for (int i = n - inserted; i < n; i++) feKdTreeInsert(tree.tree, set.values[i]);

    std::vector<uint8_t> blob = serialize(tree.tree);
    ASSERT_FALSE(blob.empty());
    TreeGuard back(feKdTreeDeserialize(blob.data(), blob.size(), k));
    ASSERT_NE(back.tree, nullptr);
    EXPECT_EQ(back.tree->n, n);
    // Compares shape, axes, ids and coordinates, so a tree that was rebalanced on loading would
    // fail even if it held the same values.
    EXPECT_EQ(preorder(back.tree), preorder(tree.tree));
    EXPECT_EQ(serialize(back.tree), blob);
  }
}

TEST(KdTreeBlob, RejectsMalformedBlobsWhole) {
  // Root id 1 with a left child id 2, k = 2.
  const std::vector<uint8_t> good = {0x01, 0xC3, 0xC2, 0x00, 0x92, 0xCC, 0x09, 0xCC, 0x09,
                                     0x02, 0xC2, 0xC2, 0x01, 0x92, 0xCC, 0x03, 0xCC, 0x04};
  {
    // The unchanged blob must load first; otherwise the rejections below could come from a mistake
    // in the blob rather than from the edit.
    TreeGuard ok(feKdTreeDeserialize(good.data(), good.size(), 2));
    ASSERT_NE(ok.tree, nullptr);
    EXPECT_EQ(ok.tree->n, 2);
  }
  // Answers a copy of good with replace bytes at position at swapped for the given ones, which may
  // be more or fewer. With replace = 0 it only inserts, and at good.size() that means appending.
  auto with = [&](size_t at, std::vector<uint8_t> bytes, size_t replace) {
    std::vector<uint8_t> b = good;
    b.erase(b.begin() + at, b.begin() + at + replace);
    b.insert(b.begin() + at, bytes.begin(), bytes.end());
    return b;
  };
  struct Bad {
    const char* what;
    std::vector<uint8_t> blob;
    int k;
  };
  // Each case changes one thing. Positions 0 to 8 hold the root and 9 to 17 its child, so most
  // edits hit the second node, after the first was already read, and the whole tree must still be
  // refused.
  const Bad cases[] = {
      {"coordinate array one short", with(13, {0x91, 0xCC, 0x03}, 5), 2},
      {"coordinate as a fixint", with(14, {0x03}, 2), 2},
      {"dimension differs from the blob", good, 3},
      {"axis outside the dimension", with(12, {0x02}, 1), 2},
      {"negative axis", with(12, {0xFF}, 1), 2},
      {"child flag as an integer", with(1, {0x01}, 1), 2},
      {"id as a string", with(9, {0xA1, 0x61}, 1), 2},
      {"id as a float", with(9, {0xCA, 0, 0, 0, 0}, 1), 2},
      {"id above the largest int", with(9, {0xCE, 0x80, 0, 0, 0}, 1), 2},
      {"a flagged child is missing", with(10, {0xC3}, 1), 2},
      {"bytes after the tree", with(good.size(), {0xC0}, 0), 2},
      {"never-used byte", with(0, {0xC1}, 1), 2},
  };
  for (const Bad& c : cases) {
    EXPECT_EQ(feKdTreeDeserialize(c.blob.data(), c.blob.size(), c.k), nullptr) << c.what;
  }
  // Tries every proper prefix, 0 to 17 of the 18 bytes. At 9 the root is complete but its flagged
  // child is missing. At 0 the answer is null too, although an empty tree serialises to no bytes.
  for (size_t cut = 0; cut < good.size(); cut++) {
    EXPECT_EQ(feKdTreeDeserialize(good.data(), cut, 2), nullptr) << "cut at " << cut;
  }
}

TEST(KdTreeBlob, DamagedBlobsNeverYieldABrokenTree) {
  std::mt19937 rng(23);
  ValueSet set;
  fillRandom(set, 3, 200, 255, rng);
  TreeGuard tree(feKdTreeCreate(3));
  feKdTreeFill(tree.tree, set.values.data(), 200);
  const std::vector<uint8_t> blob = serialize(tree.tree);
  std::uniform_int_distribution<size_t> pos(0, blob.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int trial = 0; trial < 2000; trial++) {
    std::vector<uint8_t> damaged = blob;
    // Overwrites one to three bytes. A drawn byte may equal the old one, so a trial can leave the
    // blob intact and be accepted.
    for (int flips = 1 + trial % 3; flips > 0; flips--) damaged[pos(rng)] = static_cast<uint8_t>(byte(rng));
    TreeGuard back(feKdTreeDeserialize(damaged.data(), damaged.size(), 3));
    // Refusing a damaged blob is a valid outcome; only accepted trees are examined further.
    if (back.tree == nullptr) continue;
    // Whatever was accepted is a well-formed tree that queries safely.
    EXPECT_EQ(preorder(back.tree).size(), static_cast<size_t>(back.tree->n));
    // A query over the whole range uses the axis of every node it visits as an index into the
    // coordinates, so a bad axis or child link would show here. The number of matches is not
    // compared with n.
    FeKdBox* all = feKdBoxCreate(3);
    FeQueryResult* result = feQueryResultCreate();
    feKdTreeQuery(back.tree, all, result);
    feQueryResultFree(&result);
    feKdBoxFree(&all);
  }
}
