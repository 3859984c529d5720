// Libraries beside the core library that the program opens on first use
// (the vision library, the sound output), so that its start maps none of
// the libraries they pull in.
#pragma once

#include <QString>
#include <QtGlobal>

// The file fileName in the core library's folder: the program, its tests
// and its benchmarks all link the core library from there.
QString besideCoreLibrary(const QString &fileName);

// Opens the library at path (never unloaded) and resolves entry; nullptr
// when either fails, logged as "<what> unavailable: <reason>".
QFunctionPointer openLibraryEntry(const QString &path, const char *entry, const QString &what);
