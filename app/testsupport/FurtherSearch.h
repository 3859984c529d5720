// Test helper: waits until the device page has handled further camera
// searches, for the checks that a further search changes nothing. The wait
// ends on the searches' results, not after a fixed time, so it holds on a
// loaded machine and costs no more than the searches themselves.
#pragma once

#include <QObject>
#include <QtTest>

#include "camera/CameraSearcher.h"
#include "camsettings/CamSettings.h"
#include "testsupport/EventWait.h"

// True once `count` search results that arrive after the call have reached
// the panel. The counter is a queued call on the panel's thread connected
// after the panel's own handler, so the panel has handled each result
// before it is counted.
inline bool waitForFurtherSearches(CamSettings *panel, int count = 2)
{
    CameraSearcher *searcher = panel->cameraSearcher();
    if (!searcher)
        return false;
    int handled = 0;
    QObject context;
    QObject::connect(searcher, &CameraSearcher::sendSearchResult, &context, [&handled] { ++handled; },
                     Qt::QueuedConnection);
    return QTest::qWaitFor([&handled, count] { return handled >= count; }, kEventWaitMs);
}
