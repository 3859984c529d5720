// The camera model classes the factory builds, by class name.
#include "camera/models/ModelRegistry.h"

#include "camera/models/C074WFamily.h"
#include "camera/models/C674WNetCamera.h"
#include "camera/models/Qe971NetCamera.h"
#include "camera/models/T481Family.h"
#include "camera/models/TNetFamily.h"
#include "camera/models/V848Family.h"
#include "camera/models/V878Family.h"
#include "camera/models/Y276Camera.h"
#include "camera/models/Y471Family.h"
#include "camera/models/Y571Family.h"

namespace {
template <typename T>
CameraConstructor make()
{
    return []() -> BaseCamera * { return new T(); };
}
} // namespace

QMap<QString, CameraConstructor> builtInModelClasses()
{
    return {
        {QStringLiteral("Y471Camera"), make<Y471Camera>()}, {QStringLiteral("Y476Camera"), make<Y476Camera>()},
        {QStringLiteral("Y448Camera"), make<Y448Camera>()}, {QStringLiteral("Y487Camera"), make<Y487Camera>()},
        {QStringLiteral("Y879Camera"), make<Y879Camera>()}, {QStringLiteral("Y878Camera"), make<Y878Camera>()},
        {QStringLiteral("Y876Camera"), make<Y876Camera>()}, {QStringLiteral("H572Camera"), make<H572Camera>()},
        {QStringLiteral("Y571Camera"), make<Y571Camera>()}, {QStringLiteral("Y572Camera"), make<Y572Camera>()},
        {QStringLiteral("Y579Camera"), make<Y579Camera>()}, {QStringLiteral("Y576Camera"), make<Y576Camera>()},
        {QStringLiteral("Y279Camera"), make<Y279Camera>()}, {QStringLiteral("Y271Camera"), make<Y271Camera>()},
        {QStringLiteral("Y276Camera"), make<Y276Camera>()}, {QStringLiteral("Qe971NetCamera"), make<Qe971NetCamera>()},
        // T, C and V series.
        {QStringLiteral("T481UCamera"), make<T481UCamera>()},
        {QStringLiteral("C976UCamera"), make<C976UCamera>()},
        {QStringLiteral("T871UCamera"), make<T871UCamera>()},
        {QStringLiteral("T544UCamera"), make<T544UCamera>()},
        {QStringLiteral("C674WNetCamera"), make<C674WNetCamera>()},
        {QStringLiteral("C074WNetCamera"), make<C074WNetCamera>()},
        {QStringLiteral("C074WUCamera"), make<C074WUCamera>()},
        {QStringLiteral("T871NetCamera"), make<T871NetCamera>()},
        {QStringLiteral("T544NetCamera"), make<T544NetCamera>()},
        {QStringLiteral("T441NewNetCamera"), make<T441NewNetCamera>()},
        {QStringLiteral("T545NewNetCamera"), make<T545NewNetCamera>()},
        {QStringLiteral("T542NewNetCamera"), make<T542NewNetCamera>()},
        {QStringLiteral("V848UCamera"), make<V848UCamera>()},
        {QStringLiteral("V488UCamera"), make<V488UCamera>()},
        {QStringLiteral("V482UCamera"), make<V482UCamera>()},
        {QStringLiteral("V848NetCamera"), make<V848NetCamera>()},
        {QStringLiteral("V488NetCamera"), make<V488NetCamera>()},
        {QStringLiteral("V482NetCamera"), make<V482NetCamera>()},
        {QStringLiteral("V878UCamera"), make<V878UCamera>()},
        {QStringLiteral("V448UCamera"), make<V448UCamera>()},
        {QStringLiteral("V442UCamera"), make<V442UCamera>()},
    };
}
