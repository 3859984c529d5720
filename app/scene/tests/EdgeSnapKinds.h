// The drawing kinds that edge snapping serves in each edge mode, as rows of
// a Qt Test data table with the columns (bool enabled, int edge mode,
// QList<int> snapping kinds); the scene's gate and the view's cursor are
// both checked against it (included by path from app/).
#pragma once

#include <QList>
#include <QtTest>

inline void addEdgeSnapKindRows()
{
    const QList<int> pointKinds = {4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                   21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 39, 40, 48};
    QTest::newRow("off") << false << 1 << QList<int>{};
    QTest::newRow("snap point") << true << 1 << pointKinds;
    QTest::newRow("snap shape") << true << 2 << pointKinds;
    QTest::newRow("region") << true << 3 << QList<int>{4, 13, 15, 16, 18, 20, 21, 22, 23, 24, 25};
    QTest::newRow("line spot") << true << 4 << QList<int>{4, 6, 7};
}
