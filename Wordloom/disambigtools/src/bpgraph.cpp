/*
 * Stores every edge twice, in the entry's list and in the cell's, so that peeling can go from a
 * cell to its entry and on to that entry's other cells. Adding and removing keep both sides in
 * step. Lists grow but do not shrink, and clearing resets only their counts.
 */
#include "bpgraph.h"

#include <cstdlib>
#include <cstring>

#include "feerror.h"

namespace {

int32_t capacityOf(const FeBPNeighbours* list) {
  return list->heap != nullptr ? list->capacity : FE_BP_LOCAL_NEIGHBOURS;
}

void grow(FeBPNeighbours* list) {
  const int32_t capacity = 2 * capacityOf(list);
  auto* items = static_cast<int32_t*>(feMalloc(sizeof(int32_t) * static_cast<size_t>(capacity)));
  // Copied before the old block is freed. The first growth goes from 4 local slots to 8 on the
  // heap, where free receives NULL and does nothing.
  memcpy(items, feBPNeighbourItems(list), sizeof(int32_t) * static_cast<size_t>(list->n));
  free(list->heap);
  list->heap = items;
  list->capacity = capacity;
}

void pushNeighbour(FeBPNeighbours* list, int32_t item) {
  if (list->n == capacityOf(list)) {
    grow(list);
  }
  feBPNeighbourItems(list)[list->n++] = item;
}

// Removes every occurrence of item; order is not kept.
void removeNeighbour(FeBPNeighbours* list, int32_t item) {
  int32_t* items = feBPNeighbourItems(list);
  // The last item fills the gap and k stays, so the moved item is tested too: removing 5 from {5,
  // 3, 5} gives {5, 3}, then {3}.
  for (int k = 0; k < list->n;) {
    if (items[k] == item) {
      items[k] = items[--list->n];
    } else {
      k++;
    }
  }
}

void freeLists(FeBPNeighbours* lists, int count) {
  for (int k = 0; k < count; k++) {
    free(lists[k].heap);
  }
  free(lists);
}

}  // namespace

FeBPGraph* feBPGraphCreate(int nEntries, int nCells) {
  FE_ASSERT(nEntries >= 0 && nCells >= 0);
  auto* g = static_cast<FeBPGraph*>(feCalloc(1, sizeof(FeBPGraph)));
  g->nEntries = nEntries;
  g->nCells = nCells;
  // Zeroed lists are valid empty ones, as a NULL heap selects the local array. The extra element
  // keeps the request non-zero for an empty side.
  g->vA = static_cast<FeBPNeighbours*>(feCalloc(static_cast<size_t>(nEntries) + 1, sizeof(FeBPNeighbours)));
  g->vB = static_cast<FeBPNeighbours*>(feCalloc(static_cast<size_t>(nCells) + 1, sizeof(FeBPNeighbours)));
  return g;
}

void feBPAddEdge(FeBPGraph* g, int entry, int cell) {
  FE_ASSERT(entry >= 0 && entry < g->nEntries);
  FE_ASSERT(cell >= 0 && cell < g->nCells);
  pushNeighbour(&g->vA[entry], cell);
  pushNeighbour(&g->vB[cell], entry);
}

void feBPDelEdges(FeBPGraph* g, int entry) {
  FE_ASSERT(entry >= 0 && entry < g->nEntries);
  FeBPNeighbours* cells = &g->vA[entry];
  const int32_t* items = feBPNeighbourItems(cells);
  for (int k = 0; k < cells->n; k++) {
    // If the entry reaches a cell twice, the first call removes both edges and the second finds
    // none.
    removeNeighbour(&g->vB[items[k]], entry);
  }
  cells->n = 0;
}

void feBPGraphClear(FeBPGraph* g) {
  for (int k = 0; k < g->nEntries; k++) {
    g->vA[k].n = 0;
  }
  for (int k = 0; k < g->nCells; k++) {
    g->vB[k].n = 0;
  }
}

void feBPGraphFree(FeBPGraph** g) {
  if (g == nullptr || *g == nullptr) {
    return;
  }
  freeLists((*g)->vA, (*g)->nEntries);
  freeLists((*g)->vB, (*g)->nCells);
  free(*g);
  *g = nullptr;
}
