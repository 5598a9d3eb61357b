#include "kdtree.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "feerror.h"
#include "femath.h"
#include "util.h"

// ---------------------------------------------------------------------------------------------
// Block pools

namespace {

struct ValueBlock {
  ValueBlock* next;
  size_t used;
  alignas(8) unsigned char bytes[];
};

struct NodeBlock {
  NodeBlock* next;
  int used;
  int capacity;
  FeKdNode nodes[];
};

void* checkedCalloc(size_t count, size_t size) {
  void* memory = calloc(count, size);
  FE_ASSERT(memory != NULL);
  return memory;
}

}  // namespace

// Blocks are only ever appended and filled in order, so the first block with room is always the
// last one: `last` makes allocation constant time.
struct FeValuePool {
  size_t poolBytes;
  int blockCount;
  ValueBlock* first;
  ValueBlock* last;
};

struct FeNodePool {
  int capacity;
  int blockCount;
  NodeBlock* first;
  NodeBlock* last;
};

static ValueBlock* newValueBlock(size_t poolBytes) {
  auto* block = static_cast<ValueBlock*>(checkedCalloc(1, sizeof(ValueBlock) + poolBytes));
  return block;
}

FeValuePool* feValuePoolCreate(size_t poolBytes) {
  FE_ASSERT(poolBytes > 0);
  auto* pool = static_cast<FeValuePool*>(checkedCalloc(1, sizeof(FeValuePool)));
  pool->poolBytes = poolBytes;
  pool->first = pool->last = newValueBlock(poolBytes);
  pool->blockCount = 1;
  return pool;
}

void* feValuePoolAlloc(FeValuePool* pool, size_t bytes) {
  size_t aligned_size = (bytes + 3) & ~static_cast<size_t>(3);
  FE_ASSERT(aligned_size < pool->poolBytes);
  if (pool->last->used + aligned_size > pool->poolBytes) {
    ValueBlock* block = newValueBlock(pool->poolBytes);
    pool->last->next = block;
    pool->last = block;
    pool->blockCount++;
  }
  void* memory = pool->last->bytes + pool->last->used;
  pool->last->used += aligned_size;
  return memory;
}

void feValuePoolFree(FeValuePool** pool) {
  if (pool == nullptr || *pool == nullptr) {
    return;
  }
  for (ValueBlock* block = (*pool)->first; block != nullptr;) {
    ValueBlock* next = block->next;
    free(block);
    block = next;
  }
  free(*pool);
  *pool = nullptr;
}

int feValuePoolBlockCount(const FeValuePool* pool) { return pool->blockCount; }

static NodeBlock* newNodeBlock(int capacity) {
  auto* block =
      static_cast<NodeBlock*>(checkedCalloc(1, sizeof(NodeBlock) + sizeof(FeKdNode) * static_cast<size_t>(capacity)));
  block->capacity = capacity;
  return block;
}

FeNodePool* feNodePoolCreate(int capacity) {
  FE_ASSERT(capacity > 0);
  auto* pool = static_cast<FeNodePool*>(checkedCalloc(1, sizeof(FeNodePool)));
  pool->capacity = capacity;
  pool->first = pool->last = newNodeBlock(capacity);
  pool->blockCount = 1;
  return pool;
}

FeKdNode* feNodePoolAlloc(FeNodePool* pool) {
  if (pool->last->used == pool->last->capacity) {
    NodeBlock* block = newNodeBlock(pool->capacity);
    pool->last->next = block;
    pool->last = block;
    pool->blockCount++;
  }
  return &pool->last->nodes[pool->last->used++];
}

void feNodePoolFree(FeNodePool** pool) {
  if (pool == nullptr || *pool == nullptr) {
    return;
  }
  for (NodeBlock* block = (*pool)->first; block != nullptr;) {
    NodeBlock* next = block->next;
    free(block);
    block = next;
  }
  free(*pool);
  *pool = nullptr;
}

int feNodePoolBlockCount(const FeNodePool* pool) { return pool->blockCount; }

// ---------------------------------------------------------------------------------------------
// Values and boxes

size_t feKdValueSize(int k) { return (static_cast<size_t>(k) + 8 + 3) & ~static_cast<size_t>(3); }

FeKdValue* feKdValueCreateWithPool(int k, FeValuePool* pool) {
  FE_ASSERT(k > 0);
  size_t size = feKdValueSize(k);
  FeKdValue* value;
  if (pool != nullptr) {
    value = static_cast<FeKdValue*>(feValuePoolAlloc(pool, size));
    memset(value, 0, size);
  } else {
    value = static_cast<FeKdValue*>(checkedCalloc(1, size));
  }
  value->k = k;
  return value;
}

FeKdValue* feKdValueCreate(int k) { return feKdValueCreateWithPool(k, nullptr); }

FeKdValue* feKdValueCreateFromFloatVector(int k, const float* v) {
  FeKdValue* value = feKdValueCreate(k);
  for (int i = 0; i < k; i++) {
    value->coords[i] = feFloatToFixed8(v[i]);
  }
  return value;
}

void feKdValueFree(FeKdValue** value) {
  if (value == nullptr) {
    return;
  }
  free(*value);
  *value = nullptr;
}

int feKdValueCompareDimension(const FeKdValue* a, const FeKdValue* b) { return (a->k > b->k) - (a->k < b->k); }

FeKdValue* copyValue(const FeKdValue* value, FeValuePool* pool) {
  FeKdValue* copy = feKdValueCreateWithPool(value->k, pool);
  copy->id = value->id;
  memcpy(copy->coords, value->coords, static_cast<size_t>(value->k));
  return copy;
}

FeKdBox* feKdBoxCreate(int k) {
  FE_ASSERT(k > 0);
  // One allocation: the ranges follow the header.
  auto* box = static_cast<FeKdBox*>(checkedCalloc(1, sizeof(FeKdBox) + sizeof(FeKdRange) * static_cast<size_t>(k)));
  box->k = k;
  box->ranges = reinterpret_cast<FeKdRange*>(box + 1);
  for (int i = 0; i < k; i++) {
    box->ranges[i] = {0, 255};
  }
  return box;
}

FeKdBox* feKdCubeBuilder(int k, const float* v, float radius) {
  FE_ASSERT(radius >= 0);
  FeKdBox* box = feKdBoxCreate(k);
  for (int i = 0; i < k; i++) {
    float centre = v[i] != v[i] ? 0.0f : v[i];
    box->ranges[i] = {feFloatToFixed8(centre - radius), feFloatToFixed8(centre + radius)};
  }
  return box;
}

void feKdBoxFree(FeKdBox** box) {
  if (box == nullptr) {
    return;
  }
  free(*box);
  *box = nullptr;
}

bool feKdBoxContains(const FeKdBox* box, const FeKdValue* value) {
  for (int i = 0; i < box->k; i++) {
    uint8_t c = value->coords[i];
    if (c < box->ranges[i].a || c > box->ranges[i].b) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Query results

FeQueryResult* feQueryResultCreate() {
  auto* result = static_cast<FeQueryResult*>(checkedCalloc(1, sizeof(FeQueryResult)));
  result->cap = 50;
  result->values = static_cast<FeKdValue**>(checkedCalloc(50, sizeof(FeKdValue*)));
  return result;
}

void feQueryResultFree(FeQueryResult** result) {
  if (result == nullptr || *result == nullptr) {
    return;
  }
  free((*result)->values);
  free(*result);
  *result = nullptr;
}

static void appendResult(FeQueryResult* result, FeKdValue* value) {
  if (result->n == result->cap) {
    int cap = result->cap + result->cap / 2 + 1;
    auto* grown = static_cast<FeKdValue**>(realloc(result->values, sizeof(FeKdValue*) * static_cast<size_t>(cap)));
    FE_ASSERT(grown != NULL);
    result->values = grown;
    result->cap = cap;
  }
  result->values[result->n++] = value;
}

// ---------------------------------------------------------------------------------------------
// The tree

FeKdTree* feKdTreeCreate(int k) {
  FE_ASSERT(k > 0 && k <= FE_MAX_WORD_LENGTH);
  auto* tree = static_cast<FeKdTree*>(checkedCalloc(1, sizeof(FeKdTree)));
  tree->k = k;
  tree->nodePool = feNodePoolCreate(FE_KD_NODE_BLOCK);
  tree->valuePool = feValuePoolCreate(FE_KD_VALUE_BLOCK_BYTES);
  return tree;
}

void feKdTreeFree(FeKdTree** tree) {
  if (tree == nullptr || *tree == nullptr) {
    return;
  }
  feNodePoolFree(&(*tree)->nodePool);
  feValuePoolFree(&(*tree)->valuePool);
  free(*tree);
  *tree = nullptr;
}

static FeKdNode* newNode(FeKdTree* tree, const FeKdValue* value, int axis) {
  FeKdNode* node = feNodePoolAlloc(tree->nodePool);
  node->value = copyValue(value, tree->valuePool);
  node->axis = axis;
  node->left = node->right = nullptr;
  return node;
}

// Splits values[0, n) on `axis` around the element of rank n / 2 and answers the position of the
// node's value: everything before it is strictly smaller on the axis and everything after it is
// greater or equal. Quickselect with a three-way partition, so that runs of equal coordinates
// (common: letters of one key column, case variants of a word) neither slow the selection down
// nor end up left of an equal node, where the box query would not look for them.
static int medianSplit(FeKdValue** values, int n, int axis) {
  const int target = n / 2;
  int lo = 0;
  int hi = n;  // current range [lo, hi)
  while (true) {
    int mid = lo + (hi - lo) / 2;
    uint8_t pivot = values[mid]->coords[axis];
    // Dutch national flag: [lo, lt) < pivot, [lt, i) == pivot, [gt, hi) > pivot.
    int lt = lo;
    int i = lo;
    int gt = hi;
    while (i < gt) {
      uint8_t c = values[i]->coords[axis];
      if (c < pivot) {
        std::swap(values[lt++], values[i++]);
      } else if (c > pivot) {
        std::swap(values[i], values[--gt]);
      } else {
        i++;
      }
    }
    if (target < lt) {
      hi = lt;
    } else if (target >= gt) {
      lo = gt;
    } else {
      // Everything before the range is below everything in it; the first equal element
      // is the node, so no equal element is left of it.
      return lt;
    }
  }
}

// Builds the subtree of values[0, n) at `depth`; iterative so that degenerate inputs (many
// values equal on every axis form a chain) cannot exhaust the stack.
static FeKdNode* buildTree(FeKdTree* tree, FeKdValue** values, int n) {
  struct Task {
    FeKdValue** values;
    int n;
    int depth;
    FeKdNode** slot;
  };
  FeKdNode* root = nullptr;
  std::vector<Task> tasks;
  tasks.push_back({values, n, 0, &root});
  while (!tasks.empty()) {
    Task task = tasks.back();
    tasks.pop_back();
    if (task.n == 0) {
      continue;
    }
    int axis = task.depth % tree->k;
    if (task.n == 1) {
      *task.slot = newNode(tree, task.values[0], axis);
      continue;
    }
    int m = medianSplit(task.values, task.n, axis);
    FeKdNode* node = newNode(tree, task.values[m], axis);
    *task.slot = node;
    tasks.push_back({task.values + m + 1, task.n - m - 1, task.depth + 1, &node->right});
    tasks.push_back({task.values, m, task.depth + 1, &node->left});
  }
  return root;
}

void feKdTreeFill(FeKdTree* tree, FeKdValue* const* values, int count) {
  FE_ASSERT(tree->root == NULL && tree->n == 0);
  if (count <= 0) {
    return;
  }
  for (int i = 0; i < count; i++) {
    FE_ASSERT(values[i]->k == tree->k);
  }
  // The split reorders its input; work on a copy of the pointers.
  std::vector<FeKdValue*> scratch(values, values + count);
  tree->root = buildTree(tree, scratch.data(), count);
  tree->n = count;
  tree->nodesInQueryOrder = true;  // allocated in pre-order
}

void feKdTreeInsert(FeKdTree* tree, const FeKdValue* value) {
  FE_ASSERT(value->k == tree->k);
  tree->nodesInQueryOrder = false;
  if (tree->root == nullptr) {
    tree->root = newNode(tree, value, 0);
    tree->n++;
    return;
  }
  FeKdNode* node = tree->root;
  int depth = 0;
  while (true) {
    depth++;
    FeKdNode** child = value->coords[node->axis] < node->value->coords[node->axis] ? &node->left : &node->right;
    if (*child == nullptr) {
      // Learned words cycle through the axes like built nodes do, keeping inserted
      // paths as selective as built ones.
      *child = newNode(tree, value, depth % tree->k);
      break;
    }
    node = *child;
  }
  tree->n++;
}

void feKdTreeNodesInQueryOrder(FeKdTree* tree, std::vector<FeKdNodeRun>* runs) {
  if (!tree->nodesInQueryOrder) {
    // Copies the nodes into a new pool in the order feKdTreeQuery walks them.
    FeNodePool* pool = feNodePoolCreate(FE_KD_NODE_BLOCK);
    FeKdNode* root = nullptr;
    struct Move {
      const FeKdNode* from;
      FeKdNode** to;
    };
    std::vector<Move> moves;
    if (tree->root != nullptr) moves.push_back({tree->root, &root});
    while (!moves.empty()) {
      const Move move = moves.back();
      moves.pop_back();
      FeKdNode* node = feNodePoolAlloc(pool);
      *node = *move.from;
      *move.to = node;
      if (move.from->right != nullptr) moves.push_back({move.from->right, &node->right});
      if (move.from->left != nullptr) moves.push_back({move.from->left, &node->left});
    }
    feNodePoolFree(&tree->nodePool);
    tree->nodePool = pool;
    tree->root = root;
    tree->nodesInQueryOrder = true;
  }
  runs->clear();
  for (const NodeBlock* block = tree->nodePool->first; block != nullptr; block = block->next) {
    if (block->used > 0) runs->push_back({block->nodes, block->used});
  }
}

int feKdTreeQuery(const FeKdTree* tree, const FeKdBox* box, FeQueryResult* result) {
  FE_ASSERT(box->k == tree->k);
  FE_ASSERT(result->values != NULL);
  if (tree->root == nullptr) {
    return result->n;
  }
  // Only the axes the box limits can leave a value out: the edit queries open whole letters
  // (0 to 255), and a search runs hundreds of such boxes.
  FE_ASSERT(box->k <= FE_MAX_WORD_LENGTH);
  int limited[FE_MAX_WORD_LENGTH];
  int nLimited = 0;
  for (int i = 0; i < box->k; i++) {
    if (box->ranges[i].a != 0 || box->ranges[i].b != 255) {
      limited[nLimited++] = i;
    }
  }
  // Pre-order with an explicit stack: the node, then its whole left subtree, then the right. The
  // stack holds at most one node per level, so a tree's own height fits on the frame; what a very
  // deep tree (of many learned words) needs beyond goes to the heap.
  constexpr int kFrameNodes = 128;
  const FeKdNode* frame[kFrameNodes];
  int top = 0;
  std::vector<const FeKdNode*> spill;
  auto push = [&](const FeKdNode* node) {
    if (top < kFrameNodes && spill.empty()) {
      frame[top++] = node;
    } else {
      spill.push_back(node);
    }
  };
  push(tree->root);
  while (top > 0 || !spill.empty()) {
    const FeKdNode* node;
    if (!spill.empty()) {
      node = spill.back();
      spill.pop_back();
    } else {
      node = frame[--top];
    }
    const uint8_t* coords = node->value->coords;
    bool inside = true;
    for (int j = 0; j < nLimited; j++) {
      const FeKdRange& range = box->ranges[limited[j]];
      const uint8_t c = coords[limited[j]];
      if (c < range.a || c > range.b) {
        inside = false;
        break;
      }
    }
    if (inside) {
      appendResult(result, node->value);
    }
    uint8_t v = coords[node->axis];
    const FeKdRange& range = box->ranges[node->axis];
    if (node->right != nullptr && range.b >= v) {
      push(node->right);
    }
    if (node->left != nullptr && range.a < v) {
      push(node->left);
    }
  }
  return result->n;
}

// ---------------------------------------------------------------------------------------------
// MessagePack form

static bool writeNode(FeBufferWriteInfo* w, const FeKdNode* node, int k) {
  const FeKdValue* value = node->value;
  bool ok = value->id >= 0 ? feMsgpackWriteUInt(w, static_cast<uint64_t>(value->id)) : feMsgpackWriteInt(w, value->id);
  ok = ok && feMsgpackWriteBool(w, node->left != nullptr);
  ok = ok && feMsgpackWriteBool(w, node->right != nullptr);
  ok = ok && feMsgpackWriteInt(w, node->axis);
  ok = ok && feMsgpackWriteArrayHeader(w, static_cast<uint32_t>(k));
  for (int i = 0; ok && i < k; i++) {
    ok = feMsgpackWriteFixedUInt8(w, value->coords[i]);
  }
  return ok;
}

size_t feKdTreeSerialize(const FeKdTree* tree, uint8_t** out) {
  *out = nullptr;
  if (tree->root == nullptr || tree->n == 0) {
    return 0;
  }
  FeBufferWriteInfo* w =
      feBufferWriteInfoCreate(2 * static_cast<size_t>(tree->n) * (static_cast<size_t>(tree->k) + 40));
  std::vector<const FeKdNode*> stack;
  stack.push_back(tree->root);
  bool ok = true;
  while (ok && !stack.empty()) {
    const FeKdNode* node = stack.back();
    stack.pop_back();
    ok = writeNode(w, node, tree->k);
    if (node->right != nullptr) {
      stack.push_back(node->right);
    }
    if (node->left != nullptr) {
      stack.push_back(node->left);
    }
  }
  size_t length = 0;
  if (ok) {
    *out = feBufferWriteInfoTakeData(w, &length);
  }
  feBufferWriteInfoFree(&w);
  return ok ? length : 0;
}

static bool readWordId(FeBufferReadInfo* r, int32_t* id) {
  FeMsgpackObject object;
  if (!feMsgpackReadObject(r, &object)) {
    return false;
  }
  switch (object.type) {
    case FE_MSGPACK_POSITIVE_FIXINT:
    case FE_MSGPACK_UINT8:
    case FE_MSGPACK_UINT16:
    case FE_MSGPACK_UINT32:
      if (object.as.u64 > INT32_MAX) {
        return false;
      }
      *id = static_cast<int32_t>(object.as.u64);
      return true;
    case FE_MSGPACK_NEGATIVE_FIXINT:
    case FE_MSGPACK_SINT8:
    case FE_MSGPACK_SINT16:
    case FE_MSGPACK_SINT32:
      *id = static_cast<int32_t>(object.as.s64);
      return true;
    default:
      return false;
  }
}

// The axis indexes the node's coordinates, so anything outside [0, k) is rejected.
static bool readAxis(FeBufferReadInfo* r, int k, int* axis) {
  FeMsgpackObject object;
  if (!feMsgpackReadObject(r, &object)) {
    return false;
  }
  int64_t value;
  switch (object.type) {
    case FE_MSGPACK_POSITIVE_FIXINT:
    case FE_MSGPACK_UINT8:
    case FE_MSGPACK_UINT16:
    case FE_MSGPACK_UINT32:
      if (object.as.u64 > INT_MAX) {
        return false;
      }
      value = static_cast<int64_t>(object.as.u64);
      break;
    case FE_MSGPACK_NEGATIVE_FIXINT:
    case FE_MSGPACK_SINT8:
    case FE_MSGPACK_SINT16:
    case FE_MSGPACK_SINT32:
      value = object.as.s64;
      break;
    default:
      return false;
  }
  if (value < 0 || value >= k) {
    return false;
  }
  *axis = static_cast<int>(value);
  return true;
}

// Reads k coordinates, each a uint 8 in its 0xCC form. The coordinates are most of a blob, so the
// common case checks the pairs in place; anything unexpected goes through the strict reader,
// which fails on it.
static bool readCoordinates(FeBufferReadInfo* r, uint8_t* coords, int k) {
  const size_t bytes = 2 * static_cast<size_t>(k);
  if (r->size - r->position >= bytes) {
    const uint8_t* p = r->data + r->position;
    bool plain = true;
    for (int i = 0; i < k && plain; i++) {
      plain = p[2 * i] == 0xCC;
      coords[i] = p[2 * i + 1];
    }
    if (plain) {
      r->position += bytes;
      return true;
    }
  }
  for (int i = 0; i < k; i++) {
    if (!feMsgpackReadFixedUInt8(r, &coords[i])) {
      return false;
    }
  }
  return true;
}

// Reads one node's fields into a fresh node of `tree`; answers its child flags.
static FeKdNode* readNode(FeBufferReadInfo* r, FeKdTree* tree, bool* hasLeft, bool* hasRight) {
  int32_t id;
  int axis;
  uint32_t count;
  if (!readWordId(r, &id) || !feMsgpackReadBool(r, hasLeft) || !feMsgpackReadBool(r, hasRight) ||
      !readAxis(r, tree->k, &axis) || !feMsgpackReadArrayHeader(r, &count) || count != static_cast<uint32_t>(tree->k)) {
    return nullptr;
  }
  FeKdValue* value = feKdValueCreateWithPool(tree->k, tree->valuePool);
  value->id = id;
  if (!readCoordinates(r, value->coords, tree->k)) {
    return nullptr;
  }
  FeKdNode* node = feNodePoolAlloc(tree->nodePool);
  node->value = value;
  node->axis = axis;
  node->left = node->right = nullptr;
  return node;
}

FeKdTree* feKdTreeDeserialize(const uint8_t* blob, size_t length, int k) {
  if (blob == nullptr || length == 0 || k <= 0 || k > FE_MAX_WORD_LENGTH) {
    return nullptr;
  }
  FeKdTree* tree = feKdTreeCreate(k);
  FeBufferReadInfo r = feBufferReadInfoMake(blob, length);
  // Slots still waiting for their subtree, in pre-order: a node's left slot is filled before
  // its right one, so the right slot is pushed first.
  std::vector<FeKdNode**> pending;
  pending.push_back(&tree->root);
  int count = 0;
  bool ok = true;
  while (ok && !pending.empty()) {
    FeKdNode** slot = pending.back();
    pending.pop_back();
    bool hasLeft = false;
    bool hasRight = false;
    FeKdNode* node = readNode(&r, tree, &hasLeft, &hasRight);
    if (node == nullptr || count == INT_MAX) {
      ok = false;
      break;
    }
    *slot = node;
    count++;
    if (hasRight) {
      pending.push_back(&node->right);
    }
    if (hasLeft) {
      pending.push_back(&node->left);
    }
  }
  if (!ok || r.position != r.size) {
    feKdTreeFree(&tree);
    return nullptr;
  }
  tree->n = count;
  tree->nodesInQueryOrder = true;  // allocated in pre-order
  return tree;
}
