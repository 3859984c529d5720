// Test helper: the network-camera SDK's request time-out (log-in included)
// for tests on simulated network cameras. The program's own time-out (a few
// seconds, SdkConfig) is meant for real cameras on an idle machine; a
// simulated camera on a loaded test machine may take longer to answer, and
// a log-in that runs out then reads as "no answer". Only a reply that never
// comes takes this long; tests that make a camera drop replies shorten it
// themselves.
#pragma once

#include <QByteArray>
#include <QtGlobal>

constexpr int kNetSdkTestTimeoutMs = 60000;

// Before the SDK starts (the first network camera or search of the process).
inline void useNetSdkTestTimeout()
{
    qputenv("ORVANT_NETSDK_TIMEOUT_MS", QByteArray::number(kNetSdkTestTimeoutMs));
}
