// The camera model classes the factory builds, by class name.
#pragma once

#include <QMap>
#include <QString>

#include "camera/CameraFactory.h"

QMap<QString, CameraConstructor> builtInModelClasses();
