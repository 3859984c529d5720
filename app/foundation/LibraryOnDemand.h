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

// The one instance a library beside the core library hands out through its
// entry point (a function of no arguments returning it); nullptr, logged,
// when the library or the entry is missing.
template <typename T>
T *openLibraryInstance(const QString &fileName, const char *entry, const QString &what)
{
    using EntryPoint = T *(*)();
    const auto function = reinterpret_cast<EntryPoint>(openLibraryEntry(besideCoreLibrary(fileName), entry, what));
    return function ? function() : nullptr;
}
