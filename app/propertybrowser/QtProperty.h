// QtProperty: one node of a property tree. It carries a name, a tool tip and
// its sub-properties; its value lives in the manager that created it. A
// property is deleted with plain `delete`: it leaves its parents, its manager
// and every browser that shows it.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QtAbstractPropertyManager;

class QtProperty
{
public:
    virtual ~QtProperty();

    QString propertyName() const { return m_name; }
    void setPropertyName(const QString &name);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &text);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QList<QtProperty *> subProperties() const { return m_children; }
    // Appends property (ignored when it is this one, an ancestor or already a child).
    void addSubProperty(QtProperty *property);
    // Inserts property after afterProperty (at the front when that is null).
    void insertSubProperty(QtProperty *property, QtProperty *afterProperty);
    void removeSubProperty(QtProperty *property);

    QtAbstractPropertyManager *propertyManager() const { return m_manager; }
    QString valueText() const;
    bool hasValue() const;

protected:
    explicit QtProperty(QtAbstractPropertyManager *manager);
    // Tells the manager (and through it every browser) that this property changed.
    void propertyChanged();

private:
    friend class QtAbstractPropertyManager;
    bool isAncestorOf(const QtProperty *property) const;

    QString m_name;
    QString m_toolTip;
    bool m_enabled = true;
    QList<QtProperty *> m_children;
    QList<QtProperty *> m_parents;
    QtAbstractPropertyManager *m_manager;
};

Q_DECLARE_METATYPE(QtProperty *)
