// The bipartite graph that the Bloomier-filter builder peels: entries (n-grams) on one side,
// cells on the other, an edge from an entry to each cell one of its hashes chooses. An entry may
// reach the same cell more than once (two hashes agree); each such edge counts in the cell's
// degree, and removing the entry removes them all.
#pragma once

#include <cstdint>

// A growable list of neighbours; capacity starts at 4 and doubles. The first 4 live in the list
// itself: most cells have fewer, and one memory access per cell keeps filling large tables fast.
#define FE_BP_LOCAL_NEIGHBOURS 4
struct FeBPNeighbours {
  int32_t n;
  int32_t capacity;  // of heap; 0 while the local array is used
  int32_t* heap;
  int32_t local[FE_BP_LOCAL_NEIGHBOURS];
};

inline int32_t* feBPNeighbourItems(FeBPNeighbours* list) { return list->heap != nullptr ? list->heap : list->local; }
inline const int32_t* feBPNeighbourItems(const FeBPNeighbours* list) {
  return list->heap != nullptr ? list->heap : list->local;
}

struct FeBPGraph {
  int nEntries;
  int nCells;
  FeBPNeighbours* vA;  // per entry: its cells
  FeBPNeighbours* vB;  // per cell: its entries
};

// An edgeless graph of nEntries entries and nCells cells (both >= 0).
FeBPGraph* feBPGraphCreate(int nEntries, int nCells);

// Adds an edge between entry and cell (both in range, asserted).
void feBPAddEdge(FeBPGraph* g, int entry, int cell);

// Removes every edge of the entry, from both sides.
void feBPDelEdges(FeBPGraph* g, int entry);

// Removes all edges, keeping the lists' memory for the next try.
void feBPGraphClear(FeBPGraph* g);

// Frees the graph; sets the pointer to NULL. NULL is accepted.
void feBPGraphFree(FeBPGraph** g);
