// Short identity of this computer, used to bind audit backup files to the
// machine that wrote them. Derived from the system's machine id file.
#pragma once

#include <QString>

// The raw machine id text (trimmed), or an empty text when it cannot be read.
QString processorId(const QString &sourceFile = QStringLiteral("/etc/machine-id"));

// 16 lower-case hexadecimal characters of SHA-256 over the id, or "orvant"
// when no id can be had. Computed anew on every call.
QString machineId(const QString &sourceFile = QStringLiteral("/etc/machine-id"));

// The same derivation from a given id text (empty gives "orvant").
QString machineIdFromProcessorId(const QString &id);
