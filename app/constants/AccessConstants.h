// File-name time stamps shared by the capture naming and the snap and record
// settings. The stored settings keep a position in this list, so its order
// is part of the settings format.
//
// The administrator and factory codes of this group are not kept here in the
// clear: they are settings whose defaults are salted hashes (AccessCodes).
#pragma once

#include <QStringList>

namespace {
const QStringList TimestampFormats = {
    QStringLiteral("yyyy-MM-dd-hh-mm-ss"),
    QStringLiteral("yyyyMMddhhmmss"),
    QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz"),
    QStringLiteral("yyyyMMddhhmmsszzz"),
};
} // namespace
