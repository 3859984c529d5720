// QtProperty: tree membership and change notification of one property.
#include "propertybrowser/QtProperty.h"

#include "propertybrowser/QtAbstractPropertyManager.h"

// Keeps parent and child links in step on both sides and reports changes through the manager's
// signals. A property may have several parents, and links do not own: deleting a property leaves
// its children alive. Structural signals come from the parent's manager, not the child's, and are
// sent after the lists have changed.
QtProperty::QtProperty(QtAbstractPropertyManager *manager) : m_manager(manager) {}

QtProperty::~QtProperty()
{
    // Leave the parents first so that browsers drop the items below them.
    const QList<QtProperty *> parents = m_parents;
    // The loop runs over a copy because removeSubProperty edits m_parents of this object.
    for (QtProperty *parent : parents)
        parent->removeSubProperty(this);
    if (m_manager)
        m_manager->notifyDestroyed(this);
    const QList<QtProperty *> children = m_children;
    // Children only lose their link to this property; no removal signal is sent for them.
    for (QtProperty *child : children)
        child->m_parents.removeAll(this);
}

void QtProperty::setPropertyName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    propertyChanged();
}

void QtProperty::setToolTip(const QString &text)
{
    if (m_toolTip == text)
        return;
    m_toolTip = text;
    propertyChanged();
}

void QtProperty::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    propertyChanged();
}

bool QtProperty::isAncestorOf(const QtProperty *property) const
{
    for (QtProperty *child : m_children) {
        if (child == property || child->isAncestorOf(property))
            return true;
    }
    return false;
}

void QtProperty::addSubProperty(QtProperty *property)
{
    insertSubProperty(property, m_children.isEmpty() ? nullptr : m_children.last());
}

void QtProperty::insertSubProperty(QtProperty *property, QtProperty *afterProperty)
{
    // Refusing an ancestor keeps the graph free of cycles, on which the recursion in isAncestorOf
    // and in the browser's createItem depends.
    if (!property || property == this || m_children.contains(property) || property->isAncestorOf(this))
        return;
    // indexOf gives -1 for a property that is no child, so at becomes 0 and the call is dropped
    // below. With children a and b, inserting after a gives 0 + 1 = 1.
    const int at = afterProperty ? m_children.indexOf(afterProperty) + 1 : 0;
    if (afterProperty && at == 0)
        return;
    m_children.insert(at, property);
    property->m_parents.append(this);
    if (m_manager)
        emit m_manager->propertyInserted(property, this, afterProperty);
}

void QtProperty::removeSubProperty(QtProperty *property)
{
    if (!m_children.removeOne(property))
        return;
    property->m_parents.removeAll(this);
    if (m_manager)
        emit m_manager->propertyRemoved(property, this);
}

QString QtProperty::valueText() const
{
    return m_manager ? m_manager->valueText(this) : QString();
}

bool QtProperty::hasValue() const
{
    return m_manager ? m_manager->hasValue(this) : false;
}

void QtProperty::propertyChanged()
{
    if (m_manager)
        emit m_manager->propertyChanged(this);
}
