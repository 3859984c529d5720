// QtUserType_LineTypeManager: values of the line-style properties and the
// binding into the variant manager.
#include "dialogs/QtUserType_LineTypeManager.h"

#include "propertybrowser/QtVariantPropertyManager.h"

QtUserType_LineTypeManager::QtUserType_LineTypeManager(QObject *parent) : QtAbstractPropertyManager(parent) {}

QtUserType_LineTypeManager::~QtUserType_LineTypeManager()
{
    clear();
}

QtUserType_LineTypeManager *QtUserType_LineTypeManager::install(QtVariantPropertyManager *manager)
{
    auto *lineManager = new QtUserType_LineTypeManager(manager);
    manager->registerUserType(
        LineStyleType, QVariant::Int, lineManager,
        [lineManager](const QtProperty *internal) { return QVariant(lineManager->value(internal)); },
        [lineManager](QtProperty *internal, const QVariant &value) { lineManager->setValue(internal, value.toInt()); });
    connect(lineManager, &QtUserType_LineTypeManager::valueChanged, manager,
            [manager](QtProperty *internal, int) { manager->userValueChanged(internal); });
    return lineManager;
}

void QtUserType_LineTypeManager::setValue(QtProperty *property, int val)
{
    if (val < 0)
        val = -1;
    auto it = m_values.find(property);
    if (it == m_values.end() || it.value() == val)
        return;
    it.value() = val;
    emit propertyChanged(property);
    emit valueChanged(property, val);
}

QString QtUserType_LineTypeManager::valueText(const QtProperty *property) const
{
    const auto it = m_values.constFind(property);
    return it == m_values.constEnd() ? QString() : QString::number(it.value());
}

void QtUserType_LineTypeManager::initializeProperty(QtProperty *property)
{
    m_values.insert(property, -1);
}

void QtUserType_LineTypeManager::uninitializeProperty(const QtProperty *property)
{
    m_values.remove(property);
}

#include "moc_QtUserType_LineTypeManager.cpp"
