// QtAbstractEditorFactoryBase: forgets a manager that is destroyed.
#include "propertybrowser/QtAbstractEditorFactoryBase.h"

#include "propertybrowser/QtAbstractPropertyManager.h"

void QtAbstractEditorFactoryBase::managerDestroyed(QObject *manager)
{
    // Only the address is compared: the manager is already gone.
    breakConnection(static_cast<QtAbstractPropertyManager *>(manager));
}
