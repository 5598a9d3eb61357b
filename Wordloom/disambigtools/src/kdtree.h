// k-d tree of quantised word shapes.
//
// A word's shape is a vector of layout coordinates in [0, 1]; the tree stores it quantised to one
// byte per coordinate together with the word id, and answers every value inside a box of byte
// ranges. The word-shape index keeps one tree per dimension and caches each as a MessagePack blob.
//
// Memory: a tree owns two block pools, one for its nodes and one for its values. Values and nodes
// are never freed one at a time; freeing the tree frees both chains. Values answered by a query
// point into the tree's pool and stay valid until the tree is freed.
//
// Invariant: for every node, each value in its left subtree is strictly smaller on the node's axis
// and each value in its right subtree is greater or equal. Values equal to a node on its axis are
// therefore always found to its right, which the box query relies on.
//
// Ownership follows the engine's rules: `…Create` returns a new value owned by the caller and
// `…Free` takes the pointer's address, frees it and sets it to NULL (NULL is accepted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Longest word shape, in coordinates, that a tree accepts; also the bound on a node's axis.
inline constexpr int FE_MAX_WORD_LENGTH = 128;

// Node capacity of a tree's node blocks and byte size of its value blocks.
inline constexpr int FE_KD_NODE_BLOCK = 1024;
inline constexpr size_t FE_KD_VALUE_BLOCK_BYTES = 0x4000;

// ---------------------------------------------------------------------------------------------
// Values and boxes

// One quantised shape: the word id, the dimension and `k` coordinates (bytes) stored inline.
// A value of dimension k takes (k + 8) bytes rounded up to a multiple of 4.
struct FeKdValue {
  int32_t id;
  int32_t k;
  uint8_t coords[];
};

// One inclusive byte range of a box, a <= b.
struct FeKdRange {
  uint8_t a;
  uint8_t b;
};

// A box of `k` ranges, one per coordinate.
struct FeKdBox {
  int k;
  FeKdRange* ranges;
};

struct FeValuePool;

// Byte size that a value of dimension k occupies in a pool.
size_t feKdValueSize(int k);

// A zeroed value of dimension k > 0 with id 0, from `pool` or from the general heap when `pool`
// is NULL. Only heap values may be passed to feKdValueFree.
FeKdValue* feKdValueCreateWithPool(int k, FeValuePool* pool);
// A zeroed heap value of dimension k > 0.
FeKdValue* feKdValueCreate(int k);
// A heap value whose coordinates are floor(clamp(v[i], 0, 1) * 255), NaN giving 0; id 0 (the
// caller sets it).
FeKdValue* feKdValueCreateFromFloatVector(int k, const float* v);
// Frees a heap value (never one from a pool).
void feKdValueFree(FeKdValue** value);
// Orders two values by dimension: negative, 0 or positive as a->k is below, equal or above b->k.
int feKdValueCompareDimension(const FeKdValue* a, const FeKdValue* b);
// A copy of `value` in `pool` (or on the heap when `pool` is NULL).
FeKdValue* copyValue(const FeKdValue* value, FeValuePool* pool);

// A box of dimension k > 0 with every range [0, 255].
FeKdBox* feKdBoxCreate(int k);
// The cube of radius r >= 0 around v: for each coordinate, a = floor(clamp(v - r, 0, 1) * 255)
// and b = floor(clamp(v + r, 0, 1) * 255); a NaN coordinate counts as 0.
FeKdBox* feKdCubeBuilder(int k, const float* v, float radius);
void feKdBoxFree(FeKdBox** box);
// True when every coordinate of `value` lies inside `box` (dimensions must match).
bool feKdBoxContains(const FeKdBox* box, const FeKdValue* value);

// ---------------------------------------------------------------------------------------------
// Block pools

// A chain of blocks of `poolBytes` bytes each; allocations are 4-byte aligned and must be smaller
// than a block.
FeValuePool* feValuePoolCreate(size_t poolBytes);
void* feValuePoolAlloc(FeValuePool* pool, size_t bytes);
void feValuePoolFree(FeValuePool** pool);
// Number of blocks in the chain (for tests and memory accounting).
int feValuePoolBlockCount(const FeValuePool* pool);

struct FeKdNode {
  FeKdValue* value;
  int axis;
  FeKdNode* left;
  FeKdNode* right;
};

struct FeNodePool;

// A chain of blocks of `capacity` nodes each; allocation answers a zeroed node.
FeNodePool* feNodePoolCreate(int capacity);
FeKdNode* feNodePoolAlloc(FeNodePool* pool);
void feNodePoolFree(FeNodePool** pool);
int feNodePoolBlockCount(const FeNodePool* pool);

// ---------------------------------------------------------------------------------------------
// Query results

// Values found by queries, appended in visiting order. The values belong to the tree.
struct FeQueryResult {
  int n;
  int cap;
  FeKdValue** values;
};

// An empty result with room for 50 values; grows by half its capacity plus one when full.
FeQueryResult* feQueryResultCreate();
void feQueryResultFree(FeQueryResult** result);

// ---------------------------------------------------------------------------------------------
// The tree

struct FeKdTree {
  int k;
  int n;
  FeNodePool* nodePool;
  FeValuePool* valuePool;
  FeKdNode* root;
  bool nodesInQueryOrder;  // the node pool holds the nodes in query order (feKdTreeNodesInQueryOrder)
};

// An empty tree of dimension 1 <= k <= FE_MAX_WORD_LENGTH.
FeKdTree* feKdTreeCreate(int k);
void feKdTreeFree(FeKdTree** tree);

// Builds an empty tree from copies of `count` values of the tree's dimension by median splits,
// which gives a balanced tree. The caller's array is left as it was.
void feKdTreeFill(FeKdTree* tree, FeKdValue* const* values, int count);

// Adds a copy of `value` (of the tree's dimension) below the node it falls under.
void feKdTreeInsert(FeKdTree* tree, const FeKdValue* value);

// Appends to `result` every value inside `box` (of the tree's dimension) and answers the new count.
int feKdTreeQuery(const FeKdTree* tree, const FeKdBox* box, FeQueryResult* result);

// A run of nodes stored one after the other.
struct FeKdNodeRun {
  const FeKdNode* nodes;
  int count;
};

// The tree's nodes in the order a box query visits them: pre-order, a node before its left
// subtree and that before its right one. A box query's answer is therefore the values of these
// nodes that lie inside the box, in this order. The nodes are moved into this order in memory
// once, and again after the tree has grown (which moves nodes but never a value); `runs`
// receives the runs they occupy, in order. The runs stay valid until the tree changes.
void feKdTreeNodesInQueryOrder(FeKdTree* tree, std::vector<FeKdNodeRun>* runs);

// Writes the tree as a MessagePack blob: the nodes in pre-order, each as the word id, has-left,
// has-right, the axis and an array of k uint 8 coordinates. Answers the blob's length and sets
// *out to a malloc'd buffer the caller frees with free(); an empty tree answers 0 and NULL.
size_t feKdTreeSerialize(const FeKdTree* tree, uint8_t** out);

// Reads a blob written by feKdTreeSerialize for a tree of dimension k. Answers NULL for a blob
// that is malformed in any way: a wrong type or length, a bad axis, a truncated blob or bytes
// left over at its end.
FeKdTree* feKdTreeDeserialize(const uint8_t* blob, size_t length, int k);
