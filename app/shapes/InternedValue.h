// interned: one shared copy of equal small drawing values. Thousands of
// shapes and their handles hold equal pens, brushes and marker paths, but
// Qt's implicit sharing only joins copies of one another: a pen given a
// colour, or a path built anew, takes its own data in each item. A value
// is looked up among the few made last and that copy is handed out, so the
// items share its data; changing one later detaches it as usual.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
T interned(const T &value)
{
    constexpr std::size_t Kept = 8;
    // Per thread: Qt's value types are not shared across threads safely
    // while one of them is being changed.
    thread_local std::vector<T> recent;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (*it == value) {
            // Looked at first next time.
            std::rotate(recent.begin(), it, it + 1);
            return recent.front();
        }
    }
    if (recent.size() == Kept)
        recent.pop_back();
    recent.insert(recent.begin(), value);
    return value;
}

// The pen or brush of `colour` (as QPen(colour) or QBrush(colour) makes
// it), the one made last handed out again while the colour is the same: a
// paint of thousands of items in one colour makes nothing, and a painter
// set to the very value it holds sees so at once.
template <typename T, typename Colour>
T madeOfColour(const Colour &colour)
{
    thread_local T last(colour);
    if (last.color() != colour)
        last = T(colour);
    return last;
}
