// The camera model classes the factory builds, by class name.
#include "camera/models/ModelRegistry.h"

#include "camera/models/B545NetFamily.h"
#include "camera/models/B545NewNetFamily.h"
#include "camera/models/B545UFamily.h"
#include "camera/models/B547NetFamily.h"
#include "camera/models/B547UFamily.h"
#include "camera/models/D874Camera.h"
#include "camera/models/E544NetFamily.h"
#include "camera/models/E544UFamily.h"
#include "camera/models/C074WFamily.h"
#include "camera/models/C674WNetCamera.h"
#include "camera/models/Qe971NetCamera.h"
#include "camera/models/T481Family.h"
#include "camera/models/T545Family.h"
#include "camera/models/T545UFamily.h"
#include "camera/models/TNetFamily.h"
#include "camera/models/V848Family.h"
#include "camera/models/V878Family.h"
#include "camera/models/V878NetFamily.h"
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
        // The B547 family.
        {QStringLiteral("B547NetCamera"), make<B547NetCamera>()}, {QStringLiteral("B544NetCamera"), make<B544NetCamera>()},
        {QStringLiteral("B547UCamera"), make<B547UCamera>()}, {QStringLiteral("B544UCamera"), make<B544UCamera>()},
        // The B5xx second-generation network family.
        {QStringLiteral("B545NewNetCamera"), make<B545NewNetCamera>()},
        {QStringLiteral("B548NewNetCamera"), make<B548NewNetCamera>()},
        {QStringLiteral("B542NewNetCamera"), make<B542NewNetCamera>()},
        // The E5xx network family.
        {QStringLiteral("E544NetCamera"), make<E544NetCamera>()}, {QStringLiteral("E548UNetCamera"), make<E548UNetCamera>()},
        {QStringLiteral("E548NetCamera"), make<E548NetCamera>()}, {QStringLiteral("E545NetCamera"), make<E545NetCamera>()},
        {QStringLiteral("E542NetCamera"), make<E542NetCamera>()}, {QStringLiteral("E584NetCamera"), make<E584NetCamera>()},
        {QStringLiteral("E588NetCamera"), make<E588NetCamera>()}, {QStringLiteral("E585NetCamera"), make<E585NetCamera>()},
        {QStringLiteral("E582NetCamera"), make<E582NetCamera>()},
        {QStringLiteral("D874Camera"), make<D874Camera>()},
        // The E5xx USB family.
        {QStringLiteral("E544UCamera"), make<E544UCamera>()}, {QStringLiteral("E548UCamera"), make<E548UCamera>()},
        {QStringLiteral("E545UCamera"), make<E545UCamera>()}, {QStringLiteral("E542UCamera"), make<E542UCamera>()},
        {QStringLiteral("E584UCamera"), make<E584UCamera>()}, {QStringLiteral("E588UCamera"), make<E588UCamera>()},
        {QStringLiteral("E585UCamera"), make<E585UCamera>()}, {QStringLiteral("E582UCamera"), make<E582UCamera>()},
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
        {QStringLiteral("V878NetCamera"), make<V878NetCamera>()},
        {QStringLiteral("V448NetCamera"), make<V448NetCamera>()},
        {QStringLiteral("V442NetCamera"), make<V442NetCamera>()},
        {QStringLiteral("T545NetCamera"), make<T545NetCamera>()},
        {QStringLiteral("T542NetCamera"), make<T542NetCamera>()},
        {QStringLiteral("T441NetCamera"), make<T441NetCamera>()},
        // The B545 family (USB and first-generation network) and the T545 USB models.
        {QStringLiteral("B545UCamera"), make<B545UCamera>()},
        {QStringLiteral("B548UCamera"), make<B548UCamera>()},
        {QStringLiteral("B542UCamera"), make<B542UCamera>()},
        {QStringLiteral("B545NetCamera"), make<B545NetCamera>()},
        {QStringLiteral("B548NetCamera"), make<B548NetCamera>()},
        {QStringLiteral("B542NetCamera"), make<B542NetCamera>()},
        {QStringLiteral("T545UCamera"), make<T545UCamera>()},
        {QStringLiteral("T542UCamera"), make<T542UCamera>()},
    };
}
