// QtAbstractPropertyManager: the set of properties a manager created.
#include "propertybrowser/QtAbstractPropertyManager.h"

#include "propertybrowser/QtProperty.h"

namespace {
// QtProperty's constructor is protected; the base manager makes plain ones.
class PlainProperty : public QtProperty
{
public:
    explicit PlainProperty(QtAbstractPropertyManager *manager) : QtProperty(manager) {}
};
}

QtAbstractPropertyManager::QtAbstractPropertyManager(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<QtProperty *>();
}

QtAbstractPropertyManager::~QtAbstractPropertyManager()
{
    // The derived part is already gone here, so uninitializeProperty resolves to this class's
    // empty version. A derived override runs only for properties deleted before this point.
    clear();
}

void QtAbstractPropertyManager::clear()
{
    // Each delete comes back through notifyDestroyed, which takes the pointer out of the set; that
    // ends the loop, and is why begin() is read afresh.
    while (!m_properties.isEmpty())
        delete *m_properties.begin();
}

QtProperty *QtAbstractPropertyManager::createProperty()
{
    return new PlainProperty(this);
}

QtProperty *QtAbstractPropertyManager::addProperty(const QString &name)
{
    QtProperty *property = createProperty();
    property->m_name = name;
    m_properties.insert(property);
    initializeProperty(property);
    return property;
}

void QtAbstractPropertyManager::notifyDestroyed(QtProperty *property)
{
    if (!m_properties.remove(property))
        return;
    // Listeners hear of it before uninitializeProperty lets the manager drop the value.
    emit propertyDestroyed(property);
    uninitializeProperty(property);
}

#include "moc_QtAbstractPropertyManager.cpp"
