// QtAbstractEditorFactoryBase: makes the in-place editor of a property. A
// browser asks the factory it was given for the property's manager.
#pragma once

#include <QObject>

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
    // Forgets manager; it is called from the manager's destroyed signal, so
    // only its QObject address may be used.
    virtual void breakConnection(QObject *manager) = 0;

protected slots:
    void managerDestroyed(QObject *manager);
};
