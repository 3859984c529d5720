/*
 * Finds a minimum cut by pushing flow from source to sink until no path with capacity left joins
 * them. Terminal weights and edge pairs go in first; maxFlow() then consumes those same weights as
 * residual capacities, so the input is gone afterwards. It repeats three stages over one active
 * list and one edge array: grow two trees, push flow where they meet, reattach the vertices this
 * cuts off. The tree labels left at the end are what inSourceSegment() reads.
 */
#include "Smart/SeamGraph.h"

#include <opencv2/core.hpp>

#include <climits>
#include <cmath>

namespace {

constexpr int kTerminal = -1;
constexpr int kOrphan = -2;

inline float smaller(float a, float b)
{
    return a > b ? b : a; // as the library's MIN picks between equals
}

} // namespace

SeamGraph::SeamGraph(int vertices, int edges)
{
    CV_Assert(vertices >= 0 && edges >= 0);
    m_vertices.resize(static_cast<std::size_t>(vertices) + 1);
    m_edges.reserve(2 * static_cast<std::size_t>(edges) + 2);
}

// Only the net of the two capacities is kept, since their common part would flow straight through
// the vertex: 3 stored, then (2, 4) added, gives 5 - 4 = 1. Repeated calls on a vertex accumulate.
void SeamGraph::addTermWeights(int i, float sourceWeight, float sinkWeight)
{
    CV_Assert(i >= 0 && i < vertexCount());
    const float dw = m_vertices[i].weight;
    if (dw > 0)
        sourceWeight += dw;
    else
        sinkWeight -= dw;
    m_vertices[i].weight = sourceWeight - sinkWeight;
}

void SeamGraph::addEdges(int i, int j, float weight, float reverseWeight)
{
    CV_Assert(i >= 0 && i < vertexCount());
    CV_Assert(j >= 0 && j < vertexCount());
    CV_Assert(weight >= 0 && reverseWeight >= 0);
    CV_Assert(i != j);
    if (m_edges.empty())
        m_edges.resize(2); // edge 0 ends the lists; an edge and its reverse differ in the lowest bit
    // Both edges go to the head of their vertex's list, the first at an even index and its reverse
    // at the next odd one (2 and 3 for the first pair), so index ^ 1 swaps them.
    m_edges.push_back({j, m_vertices[i].first, weight});
    m_vertices[i].first = static_cast<int>(m_edges.size()) - 1;
    m_edges.push_back({i, m_vertices[j].first, reverseWeight});
    m_vertices[j].first = static_cast<int>(m_edges.size()) - 1;
}

// The library's Boykov-Kolmogorov loop step for step; only where a tree
// edge leads is read from the vertex.
void SeamGraph::maxFlow()
{
    CV_Assert(vertexCount() > 0);
    CV_Assert(!m_edges.empty());
    const int nil = vertexCount();
    Vertex *const vtx = m_vertices.data();
    Edge *const edge = m_edges.data();
    // The list starts as the stub alone, so the first append writes the head into the stub's next,
    // where it is picked up after the loop.
    int first = nil, last = nil;
    int currTs = 0;
    vtx[nil].next = nil;
    std::vector<int> orphans;

    for (int i = 0; i < nil; ++i) {
        Vertex &v = vtx[i];
        v.ts = 0;
        if (v.weight != 0) {
            vtx[last].next = i;
            last = i;
            v.dist = 1;
            v.parent = kTerminal;
            v.t = v.weight < 0;
        } else {
            v.parent = 0;
        }
    }
    first = vtx[first].next;
    vtx[last].next = nil;
    vtx[nil].next = -1;

    for (;;) {
        int e0 = -1, ei = 0;
        unsigned char vt;

        // Grow the source and sink trees until an edge joins them.
        while (first != nil) {
            const int v = first;
            Vertex &V = vtx[v];
            // A vertex can be freed while still listed; it is then only taken off the list.
            if (V.parent) {
                vt = V.t;
                for (ei = V.first; ei != 0; ei = edge[ei].next) {
                    // Capacity counts in the flow's direction: from v to u in the source tree,
                    // from u to v in the sink tree.
                    if (edge[ei ^ vt].weight == 0)
                        continue;
                    const int u = edge[ei].dst;
                    Vertex &U = vtx[u];
                    if (!U.parent) {
                        U.t = vt;
                        U.parent = ei ^ 1;
                        U.parentVertex = v;
                        U.ts = V.ts;
                        U.dist = V.dist + 1;
                        if (U.next == -1) {
                            U.next = nil;
                            vtx[last].next = u;
                            last = u;
                        }
                        continue;
                    }
                    if (U.t != vt) {
                        // Turned so that e0 runs from the source tree to the sink tree, whichever
                        // side found it.
                        e0 = ei ^ vt;
                        break;
                    }
                    if (U.dist > V.dist + 1 && U.ts <= V.ts) {
                        U.parent = ei ^ 1;
                        U.parentVertex = v;
                        U.ts = V.ts;
                        U.dist = V.dist + 1;
                    }
                }
                // Leaves v at the head of the list: its remaining edges are still to be scanned,
                // and the appends during adoption need a list that is not empty.
                if (e0 > 0)
                    break;
            }
            first = V.next;
            V.next = -1;
        }
        if (e0 <= 0)
            break;

        // The path's bottleneck: k = 1 the source tree, k = 0 the sink tree.
        float minWeight = edge[e0].weight;
        CV_Assert(minWeight > 0);
        for (int k = 1; k >= 0; --k) {
            int v = edge[e0 ^ k].dst;
            for (;;) {
                const int p = vtx[v].parent;
                if (p < 0)
                    break;
                minWeight = smaller(minWeight, edge[p ^ k].weight);
                CV_Assert(minWeight > 0);
                v = vtx[v].parentVertex;
            }
            minWeight = smaller(minWeight, std::fabs(vtx[v].weight));
            CV_Assert(minWeight > 0);
        }

        // Push it along; saturated tree edges make orphans.
        edge[e0].weight -= minWeight;
        edge[e0 ^ 1].weight += minWeight;
        for (int k = 1; k >= 0; --k) {
            int v = edge[e0 ^ k].dst;
            for (;;) {
                Vertex &V = vtx[v];
                const int p = V.parent;
                if (p < 0)
                    break;
                edge[p ^ (k ^ 1)].weight += minWeight;
                // The exact test against 0 holds for floats because the bottleneck edge subtracts
                // its own value. Only parent is overwritten, so the walk can still go on through
                // parentVertex.
                if ((edge[p ^ k].weight -= minWeight) == 0) {
                    orphans.push_back(v);
                    V.parent = kOrphan;
                }
                v = V.parentVertex;
            }
            // Moves either sign towards 0: with 2 pushed, a source's 5 becomes 3 and a sink's -5
            // becomes -3.
            vtx[v].weight = vtx[v].weight + minWeight * (1 - k * 2);
            if (vtx[v].weight == 0) {
                orphans.push_back(v);
                vtx[v].parent = kOrphan;
            }
        }

        // Adopt the orphans: a new parent in the same tree nearest to its
        // root, or none (the orphan is freed, its children orphaned).
        ++currTs;
        while (!orphans.empty()) {
            const int v2 = orphans.back();
            orphans.pop_back();
            Vertex &V2 = vtx[v2];
            int minDist = INT_MAX;
            e0 = 0;
            vt = V2.t;
            for (ei = V2.first; ei != 0; ei = edge[ei].next) {
                if (edge[ei ^ (vt ^ 1)].weight == 0)
                    continue;
                int u = edge[ei].dst;
                if (vtx[u].t != vt || vtx[u].parent == 0)
                    continue;
                // Counts the vertices up to the root. A walk that ends at an orphan gets INT_MAX -
                // 1, which the increment below turns into INT_MAX, so that neighbour is refused.
                int d = 0;
                for (;;) {
                    Vertex &U = vtx[u];
                    if (U.ts == currTs) {
                        d += U.dist;
                        break;
                    }
                    const int ej = U.parent;
                    ++d;
                    if (ej < 0) {
                        if (ej == kOrphan) {
                            d = INT_MAX - 1;
                        } else {
                            U.ts = currTs;
                            U.dist = 1;
                        }
                        break;
                    }
                    u = U.parentVertex;
                }
                if (++d < INT_MAX) {
                    if (d < minDist) {
                        minDist = d;
                        e0 = ei;
                    }
                    // Stamps the walked path so later walks stop early. For a neighbour one step
                    // below a root, d is 2 after the walk and 3 for the orphan; the neighbour gets
                    // 2, and the root already has 1.
                    for (u = edge[ei].dst; vtx[u].ts != currTs; u = vtx[u].parentVertex) {
                        vtx[u].ts = currTs;
                        vtx[u].dist = --d;
                    }
                }
            }

            V2.parentVertex = edge[e0].dst; // edge 0 (no parent) leads to vertex 0, as in the library
            if ((V2.parent = e0) > 0) {
                V2.ts = currTs;
                V2.dist = minDist;
                continue;
            }

            // The freed vertex keeps its t, so unless a tree takes it again it counts for the
            // segment it was last in.
            V2.ts = 0;
            for (ei = V2.first; ei != 0; ei = edge[ei].next) {
                const int u = edge[ei].dst;
                Vertex &U = vtx[u];
                const int ej = U.parent;
                if (U.t != vt || !ej)
                    continue;
                // Neighbours that could grow into the freed vertex become active again; otherwise
                // a path through it could be missed.
                if (edge[ei ^ (vt ^ 1)].weight != 0 && U.next == -1) {
                    U.next = nil;
                    vtx[last].next = u;
                    last = u;
                }
                // The test of ej comes first because parentVertex is stale for terminals and
                // orphans.
                if (ej > 0 && U.parentVertex == v2) {
                    orphans.push_back(u);
                    U.parent = kOrphan;
                }
            }
        }
    }
}
