// QtAbstractEditorFactory: the editor factory for one manager class. It keeps
// the managers it serves; a derived factory connects to each of them and
// creates editors for their properties.
#pragma once

#include "propertybrowser/QtAbstractEditorFactoryBase.h"
#include "propertybrowser/QtProperty.h"

#include <QSet>

// Keeps a set of typed managers and finds the one that owns a property by comparing addresses,
// which gives derived factories their own manager type without a downcast. Adding a manager runs
// the derived connect hook and starts watching for its destruction; removal undoes both. When a
// manager dies, the base class slot ends in breakConnection, which only drops the pointer and does
// not run the disconnect hook.
template <class PropertyManager>
class QtAbstractEditorFactory : public QtAbstractEditorFactoryBase
{
public:
    explicit QtAbstractEditorFactory(QObject *parent = nullptr) : QtAbstractEditorFactoryBase(parent) {}

    QWidget *createEditor(QtProperty *property, QWidget *parent) override
    {
        for (PropertyManager *manager : m_managers) {
            if (manager == property->propertyManager())
                return createEditor(manager, property, parent);
        }
        return nullptr;
    }

    void addPropertyManager(PropertyManager *manager)
    {
        // A second add must not reach the hook, or the derived factory's connections could be made
        // twice.
        if (!manager || m_managers.contains(manager))
            return;
        m_managers.insert(manager);
        connectPropertyManager(manager);
        connect(manager, &QObject::destroyed, this, &QtAbstractEditorFactory::managerDestroyed);
    }

    void removePropertyManager(PropertyManager *manager)
    {
        if (!m_managers.remove(manager))
            return;
        // Without this, adding the manager again later would leave two destroyed connections.
        disconnect(manager, &QObject::destroyed, this, &QtAbstractEditorFactory::managerDestroyed);
        disconnectPropertyManager(manager);
    }

    QSet<PropertyManager *> propertyManagers() const { return m_managers; }

    PropertyManager *propertyManager(QtProperty *property) const
    {
        for (PropertyManager *manager : m_managers) {
            if (manager == property->propertyManager())
                return manager;
        }
        return nullptr;
    }

protected:
    virtual void connectPropertyManager(PropertyManager *manager) = 0;
    virtual QWidget *createEditor(PropertyManager *manager, QtProperty *property, QWidget *parent) = 0;
    virtual void disconnectPropertyManager(PropertyManager *manager) = 0;

    void breakConnection(QObject *manager) override
    {
        for (PropertyManager *m : m_managers) {
            if (static_cast<QObject *>(m) == manager) {
                // Removal invalidates the loop's iterators, so the method returns at once.
                m_managers.remove(m);
                return;
            }
        }
    }

private:
    QSet<PropertyManager *> m_managers;
};
