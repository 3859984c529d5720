// QtAbstractEditorFactoryBase: makes the in-place editor of a property. A
// browser asks the factory it was given for the property's manager.
#pragma once

#include <QObject>

class QtAbstractPropertyManager;
class QtProperty;
class QWidget;

class QtAbstractEditorFactoryBase : public QObject
{
    Q_OBJECT

public:
    explicit QtAbstractEditorFactoryBase(QObject *parent = nullptr) : QObject(parent) {}

    // The editor of property, a child of parent; null when there is none.
    virtual QWidget *createEditor(QtProperty *property, QWidget *parent) = 0;

protected:
    virtual void breakConnection(QtAbstractPropertyManager *manager) = 0;

protected slots:
    void managerDestroyed(QObject *manager);
};
