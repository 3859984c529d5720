// QtAbstractEditorFactoryBase: forgets a manager that is destroyed.
#include "propertybrowser/QtAbstractEditorFactoryBase.h"

void QtAbstractEditorFactoryBase::managerDestroyed(QObject *manager)
{
    // The manager is already gone down to its QObject part: a cast to the
    // manager's class would be undefined, so only the address is passed on.
    breakConnection(manager);
}

#include "moc_QtAbstractEditorFactoryBase.cpp"
