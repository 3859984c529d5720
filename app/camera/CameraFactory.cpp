// The camera factory's model table, the class registry and the fallbacks.
#include "camera/CameraFactory.h"

#include <QDebug>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>

#include "camera/GenericCamera.h"
#include "camera/GenericNetCamera.h"
#include "camera/UvcCamera.h"
#include "camera/models/ModelRegistry.h"

namespace {

// One row: the texts looked for anywhere in the key (case-sensitive), the
// class, and for split rows the class from splitVersion on.
struct FactoryRow
{
    const char *text;
    // Null when the row has a single text; otherwise either text alone is enough for the row to
    // match.
    const char *altText;
    const char *className;
    // Read only when newClassName is set, so the 0 in the other rows has no effect. With the
    // T441_IPC row, version 169 gives T441NetCamera and version 170 gives T441NewNetCamera.
    int splitVersion;
    const char *newClassName;
};

// Checked in order; the first row whose text occurs decides.
const FactoryRow kFactoryTable[] = {
    {"V878_IPC", nullptr, "V878NetCamera", 0, nullptr},
    {"T441_IPC", nullptr, "T441NetCamera", 170, "T441NewNetCamera"},
    {"V448_IPC", nullptr, "V448NetCamera", 0, nullptr},
    {"V442_IPC", nullptr, "V442NetCamera", 0, nullptr},
    {"B547_IPC", nullptr, "B547NetCamera", 0, nullptr},
    {"B544_IPC", nullptr, "B544NetCamera", 0, nullptr},
    {"B548_IPC", nullptr, "B548NetCamera", 180, "B548NewNetCamera"},
    {"B545_IPC", nullptr, "B545NetCamera", 180, "B545NewNetCamera"},
    {"B542_IPC", nullptr, "B542NetCamera", 180, "B542NewNetCamera"},
    {"0448", nullptr, "V448UCamera", 0, nullptr},
    {"0442", nullptr, "V442UCamera", 0, nullptr},
    {"0878", nullptr, "V878UCamera", 0, nullptr},
    {"c074", nullptr, "C074WUCamera", 0, nullptr},
    {"00f9", nullptr, "D874Camera", 0, nullptr},
    {"b547", nullptr, "B547UCamera", 0, nullptr},
    {"b548", nullptr, "B548UCamera", 0, nullptr},
    {"b544", nullptr, "B544UCamera", 0, nullptr},
    {"b545", nullptr, "B545UCamera", 0, nullptr},
    {"b542", nullptr, "B542UCamera", 0, nullptr},
    {"1448", nullptr, "Y448Camera", 0, nullptr},
    {"1471", nullptr, "Y471Camera", 0, nullptr},
    {"1476", nullptr, "Y476Camera", 0, nullptr},
    {"1879", nullptr, "Y879Camera", 0, nullptr},
    {"1876", nullptr, "Y876Camera", 0, nullptr},
    {"1279", nullptr, "Y279Camera", 0, nullptr},
    {"1271", nullptr, "Y271Camera", 0, nullptr},
    {"1276", nullptr, "Y276Camera", 0, nullptr},
    {"1487", nullptr, "Y487Camera", 0, nullptr},
    {"1572", nullptr, "Y572Camera", 0, nullptr},
    {"1579", nullptr, "Y579Camera", 0, nullptr},
    {"1571", nullptr, "Y571Camera", 0, nullptr},
    {"1576", nullptr, "Y576Camera", 0, nullptr},
    {"e544", nullptr, "E544UCamera", 0, nullptr},
    {"E544_IPC", nullptr, "E544NetCamera", 0, nullptr},
    {"e548", nullptr, "E548UCamera", 0, nullptr},
    {"E548_IPC", nullptr, "E548NetCamera", 0, nullptr},
    {"e545", nullptr, "E545UCamera", 0, nullptr},
    {"E545_IPC", nullptr, "E545NetCamera", 0, nullptr},
    {"e542", nullptr, "E542UCamera", 0, nullptr},
    {"E542_IPC", nullptr, "E542NetCamera", 0, nullptr},
    {"E588_IPC", "E588U_IPC", "E588NetCamera", 0, nullptr},
    {"e588", nullptr, "E588UCamera", 0, nullptr},
    {"E584_IPC", nullptr, "E584NetCamera", 0, nullptr},
    {"e584", nullptr, "E584UCamera", 0, nullptr},
    {"E585_IPC", nullptr, "E585NetCamera", 0, nullptr},
    {"e585", nullptr, "E585UCamera", 0, nullptr},
    {"E582_IPC", nullptr, "E582NetCamera", 0, nullptr},
    {"e582", nullptr, "E582UCamera", 0, nullptr},
    {"C674W_IPC", nullptr, "C674WNetCamera", 0, nullptr},
    {"C074W_IPC", nullptr, "C074WNetCamera", 0, nullptr},
    {"T544_IPC", nullptr, "T544NetCamera", 0, nullptr},
    {"T545_IPC", nullptr, "T545NetCamera", 180, "T545NewNetCamera"},
    {"T542_IPC", nullptr, "T542NetCamera", 180, "T542NewNetCamera"},
    {"2544", nullptr, "T544UCamera", 0, nullptr},
    {"2545", nullptr, "T545UCamera", 0, nullptr},
    {"2542", nullptr, "T542UCamera", 0, nullptr},
    {"E548U_IPC", nullptr, "E548UNetCamera", 0, nullptr},
    {"0488", nullptr, "V488UCamera", 0, nullptr},
    {"V488_IPC", nullptr, "V488NetCamera", 0, nullptr},
    {"0848", nullptr, "V848UCamera", 0, nullptr},
    {"V848_IPC", nullptr, "V848NetCamera", 0, nullptr},
    {"1878", nullptr, "Y878Camera", 0, nullptr},
    {"0482", nullptr, "V482UCamera", 0, nullptr},
    {"V482_IPC", nullptr, "V482NetCamera", 0, nullptr},
    {"3572", nullptr, "H572Camera", 0, nullptr},
    {"2481", nullptr, "T481UCamera", 0, nullptr},
    {"T871_IPC", nullptr, "T871NetCamera", 0, nullptr},
    {"2871", nullptr, "T871UCamera", 0, nullptr},
    {"QE971_IPC", nullptr, "Qe971NetCamera", 0, nullptr},
    {"c976", nullptr, "C976UCamera", 0, nullptr},
};

struct Registry
{
    // The model classes of the program are there from the start; tests and
    // later registrations replace or add entries.
    Registry() : constructors(builtInModelClasses()) {}

    // Guards constructors: lookup, registration and removal each hold it while they touch the map.
    QMutex mutex;
    QMap<QString, CameraConstructor> constructors;
};

// The registry is a function-local static, built on the first call and with thread-safe
// initialisation. A registration made while another source file's globals are being set up
// therefore still finds a filled map.
Registry &registry()
{
    static Registry r;
    return r;
}

// Returns a copy of the stored function, so the lock is already released when createCamera calls
// it. Calling it under this non-recursive mutex would deadlock if a constructor registered a class
// itself. An unknown name gives an empty function, which tests as false.
CameraConstructor registeredConstructor(const QString &className)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.constructors.value(className);
}

// What the key gives when no model class takes it: the generic network
// camera for "IPC", the generic USB camera for a product id in the path,
// else the plain USB camera.
struct Fallback
{
    const char *className;
    // Used by GenericCamera alone; -1 stands in for the other two classes.
    int pid;
};

// The IPC test comes first, so a key holding both "IPC" and a product id is treated as a network
// camera. That test is case-sensitive, while the product id pattern accepts either case.
Fallback fallbackFor(const QString &key)
{
    if (key.contains(QLatin1String("IPC")))
        return {"GenericNetCamera", -1};
    static const QRegularExpression pidPattern(QStringLiteral("pid_([0-9a-fA-F]{4})"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pidPattern.match(key);
    if (match.hasMatch()) {
        bool ok = false;
        // The four captured digits are hexadecimal: a key containing "PID_0abc" captures "0abc"
        // and gives 2748.
        const int pid = match.captured(1).toInt(&ok, 16);
        if (ok)
            return {"GenericCamera", pid};
    }
    return {"UvcCamera", -1};
}

// Never returns null: a class name other than the two compared here ends in UvcCamera, so a new
// kind of fallback needs a branch here as well as in fallbackFor. The caller owns the returned
// object.
BaseCamera *buildFallback(const Fallback &fallback, const QString &key)
{
    if (qstrcmp(fallback.className, "GenericNetCamera") == 0)
        return new GenericNetCamera(key);
    if (qstrcmp(fallback.className, "GenericCamera") == 0)
        return new GenericCamera(fallback.pid);
    return new UvcCamera();
}

} // namespace

// Only later createCamera calls see the change; cameras already built are unaffected.
void registerCameraClass(const QString &className, CameraConstructor constructor)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.constructors.insert(className, std::move(constructor));
}

// The model table still names a removed class, so createCamera then uses the fallback for its
// keys. Removing a name that is not registered does nothing.
void unregisterCameraClass(const QString &className)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.constructors.remove(className);
}

// Looks at the table only, so the class it names may have no registered constructor. Row order
// matters when a key contains several texts: one with both "0448" and "1448" gives V448UCamera,
// because that row stands earlier. Letter case matters too, as it keeps "c074" from matching a
// "C074W_IPC" key.
QString cameraClassForKey(const QString &key, int version)
{
    for (const FactoryRow &row : kFactoryTable) {
        const bool found = key.contains(QLatin1String(row.text)) ||
                           (row.altText && key.contains(QLatin1String(row.altText)));
        if (!found)
            continue;
        if (row.newClassName && version >= row.splitVersion)
            return QLatin1String(row.newClassName);
        return QLatin1String(row.className);
    }
    // An empty key also ends here, since none of the row texts occurs in it.
    return QString();
}

QSharedPointer<BaseCamera> createCamera(const QString &key, int version)
{
    BaseCamera *camera = nullptr;
    const QString className = cameraClassForKey(key, version);
    // Worked out before the class is tried, because both the unknown-model branch and the later
    // null check may need it.
    const Fallback fallback = fallbackFor(key);
    if (className.isEmpty()) {
        if (key.contains(QLatin1String("IPC")))
            qDebug().noquote() << "Unknown IPC model, using GenericNetCamera:" << key;
        camera = buildFallback(fallback, key);
    } else if (const CameraConstructor construct = registeredConstructor(className)) {
        // A registered constructor may itself return null; the check below covers that case
        // together with a class that has no constructor.
        camera = construct();
    }
    // Still null only when the table named a class but no object came of it; the branch for
    // unmatched keys has already built its camera. From here on the pointer is set, so the
    // returned shared pointer is not null.
    if (!camera) {
        qDebug().noquote() << "Camera class" << className << "is not available, using" << fallback.className
                           << "for key:" << key;
        camera = buildFallback(fallback, key);
    }
    // A QSharedPointer to a QObject type tracks the object, so weak pointers
    // to the camera notice when it is gone.
    return QSharedPointer<BaseCamera>(camera);
}
