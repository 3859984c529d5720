// The max-flow graph of a graph-cut seam: the library's GCGraph<float>
// (same edge lists, same search trees, same augmenting and adoption order,
// so the same cut to the bit), laid out for its hot loops: a vertex keeps
// the vertex its tree edge leads to beside the edge, so walking to a tree's
// root reads one vertex per step instead of a vertex and an edge, and the
// active list links by index in a 32-byte vertex.
#pragma once

#include <vector>

class SeamGraph
{
public:
    // vertices: their count (all added at once); edges: pairs of edges to
    // reserve room for.
    SeamGraph(int vertices, int edges);

    int vertexCount() const { return static_cast<int>(m_vertices.size()) - 1; }
    void addTermWeights(int i, float sourceWeight, float sinkWeight);
    void addEdges(int i, int j, float weight, float reverseWeight);
    void maxFlow();
    bool inSourceSegment(int i) const { return m_vertices[i].t == 0; }

private:
    struct alignas(32) Vertex // one to half a cache line
    {
        int next = -1;         // active list: -1 not in it, the stub's index ends it
        int parent = 0;        // tree edge; 0 free, -1 terminal, -2 orphan
        int parentVertex = 0;  // where the tree edge leads (valid while parent > 0)
        int first = 0;         // edge list
        int ts = 0;
        int dist = 0;
        float weight = 0;      // terminal capacity: > 0 source, < 0 sink
        unsigned char t = 0;   // tree: 0 source, 1 sink
    };
    struct Edge
    {
        int dst;
        int next;
        float weight;
    };

    std::vector<Vertex> m_vertices; // the last one is the active list's stub
    std::vector<Edge> m_edges;
};
