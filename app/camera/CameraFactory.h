// The camera factory: turns the key of a picked camera (a network camera's
// model text, a USB camera's device path) into an object of the right class.
// Model classes register a constructor under their class name; the fixed
// model table names the class for each key, and a key whose class is not
// registered gets the generic fallback of its kind.
#pragma once

#include <QSharedPointer>
#include <QString>

#include <functional>

class BaseCamera;

using CameraConstructor = std::function<BaseCamera *()>;

// Makes className buildable by the factory; a later registration replaces
// an earlier one. Thread-safe.
void registerCameraClass(const QString &className, CameraConstructor constructor);
// Removes a registration (tests, unloading).
void unregisterCameraClass(const QString &className);

// The class the model table names for key and version, or an empty text
// when no row matches.
QString cameraClassForKey(const QString &key, int version);

// A new camera object without a parent, on the calling thread, held by a
// shared pointer that tracks the QObject.
QSharedPointer<BaseCamera> createCamera(const QString &key, int version);
