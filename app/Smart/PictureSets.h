// The sets of pictures that a stitch's pairs join (disjoint sets with path
// halving): whether every picture is reached, and which set each is in.
#pragma once

#include <numeric>
#include <vector>

class PictureSets
{
public:
    explicit PictureSets(int pictures)
        : m_root(pictures)
        , m_sets(pictures)
    {
        std::iota(m_root.begin(), m_root.end(), 0);
    }

    // The set of picture x, named by one of its pictures.
    int find(int x)
    {
        while (m_root[x] != x)
            x = m_root[x] = m_root[m_root[x]];
        return x;
    }

    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a != b) {
            m_root[a] = b;
            --m_sets;
        }
    }

    int count() const { return m_sets; }

private:
    std::vector<int> m_root;
    int m_sets;
};
