// QtAbstractPropertyManager: creates properties and keeps their values. The
// value types derive from it; browsers follow a manager through its signals.
#pragma once

#include <QIcon>
#include <QObject>
#include <QSet>

#include "propertybrowser/QtProperty.h"

class QtAbstractPropertyManager : public QObject
{
    Q_OBJECT

public:
    explicit QtAbstractPropertyManager(QObject *parent = nullptr);
    ~QtAbstractPropertyManager() override;

    QSet<QtProperty *> properties() const { return m_properties; }
    // Deletes every property this manager created.
    void clear();
    QtProperty *addProperty(const QString &name = QString());

signals:
    void propertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after);
    void propertyChanged(QtProperty *property);
    void propertyRemoved(QtProperty *property, QtProperty *parent);
    void propertyDestroyed(QtProperty *property);

protected:
    virtual bool hasValue(const QtProperty *) const { return true; }
    virtual QIcon valueIcon(const QtProperty *) const { return QIcon(); }
    virtual QString valueText(const QtProperty *) const { return QString(); }
    virtual void initializeProperty(QtProperty *property) = 0;
    virtual void uninitializeProperty(const QtProperty *) {}
    // The object of a new property; derived managers may return a subclass.
    virtual QtProperty *createProperty();

private:
    friend class QtProperty;
    void notifyDestroyed(QtProperty *property);

    QSet<QtProperty *> m_properties;
};
