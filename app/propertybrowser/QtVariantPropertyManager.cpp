// QtVariantPropertyManager: values, attributes and texts of the common
// types, and the forwarding to registered user types.
#include "propertybrowser/QtVariantPropertyManager.h"

#include "propertybrowser/QtVariantProperty.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QStringList>
#include <climits>

namespace {
// QtVariantProperty's constructor is protected; the manager makes them.
class ManagedVariantProperty : public QtVariantProperty
{
public:
    explicit ManagedVariantProperty(QtVariantPropertyManager *manager) : QtVariantProperty(manager) {}
};

const char *const kMinimum = "minimum";
const char *const kMaximum = "maximum";
const char *const kEnumNames = "enumNames";
const char *const kReadOnly = "readOnly";
}

QtVariantPropertyManager::QtVariantPropertyManager(QObject *parent) : QtAbstractPropertyManager(parent) {}

QtVariantPropertyManager::~QtVariantPropertyManager()
{
    // Properties go while the maps and user managers are still here.
    clear();
}

int QtVariantPropertyManager::enumTypeId()
{
    return qMetaTypeId<QtEnumPropertyType>();
}

int QtVariantPropertyManager::groupTypeId()
{
    return qMetaTypeId<QtGroupPropertyType>();
}

bool QtVariantPropertyManager::isPropertyTypeSupported(int propertyType) const
{
    switch (propertyType) {
    case QVariant::Bool:
    case QVariant::Int:
    case QVariant::String:
    case QVariant::PointF:
    case QVariant::Color:
        return true;
    default:
        return propertyType == enumTypeId() || propertyType == groupTypeId() || m_userTypes.contains(propertyType);
    }
}

int QtVariantPropertyManager::valueType(int propertyType) const
{
    if (propertyType == enumTypeId())
        return QVariant::Int;
    if (propertyType == groupTypeId())
        return QVariant::Invalid;
    if (m_userTypes.contains(propertyType))
        return m_userTypes.value(propertyType).valueType;
    return isPropertyTypeSupported(propertyType) ? propertyType : int(QVariant::Invalid);
}

QtVariantProperty *QtVariantPropertyManager::addProperty(int propertyType, const QString &name)
{
    if (!isPropertyTypeSupported(propertyType))
        return nullptr;
    m_creatingType = propertyType;
    QtProperty *property = QtAbstractPropertyManager::addProperty(name);
    m_creatingType = 0;
    return static_cast<QtVariantProperty *>(property);
}

QtProperty *QtVariantPropertyManager::createProperty()
{
    return new ManagedVariantProperty(this);
}

void QtVariantPropertyManager::initializeProperty(QtProperty *property)
{
    Data data;
    data.type = m_creatingType;
    switch (data.type) {
    case QVariant::Bool: data.value = false; break;
    case QVariant::Int:
        data.value = 0;
        data.attributes.insert(kMinimum, INT_MIN);
        data.attributes.insert(kMaximum, INT_MAX);
        break;
    case QVariant::String:
        data.value = QString();
        data.attributes.insert(kReadOnly, false);
        break;
    case QVariant::PointF: data.value = QPointF(); break;
    case QVariant::Color: data.value = QColor(); break;
    default:
        if (data.type == enumTypeId()) {
            data.value = -1;
            data.attributes.insert(kEnumNames, QStringList());
        } else if (m_userTypes.contains(data.type)) {
            data.internal = m_userTypes.value(data.type).manager->addProperty(property->propertyName());
            m_byInternal.insert(data.internal, property);
        }
        break;
    }
    m_data.insert(property, data);
}

void QtVariantPropertyManager::uninitializeProperty(const QtProperty *property)
{
    const Data data = m_data.take(property);
    if (data.internal) {
        m_byInternal.remove(data.internal);
        delete data.internal;
    }
}

QtVariantProperty *QtVariantPropertyManager::variantProperty(const QtProperty *property) const
{
    if (!m_data.contains(property))
        return nullptr;
    return static_cast<QtVariantProperty *>(const_cast<QtProperty *>(property));
}

int QtVariantPropertyManager::propertyType(const QtProperty *property) const
{
    return m_data.value(property).type;
}

int QtVariantPropertyManager::valueType(const QtProperty *property) const
{
    return m_data.contains(property) ? valueType(propertyType(property)) : int(QVariant::Invalid);
}

QVariant QtVariantPropertyManager::value(const QtProperty *property) const
{
    const auto it = m_data.constFind(property);
    if (it == m_data.constEnd())
        return QVariant();
    if (it->internal)
        return m_userTypes.value(it->type).getter(it->internal);
    return it->value;
}

QVariant QtVariantPropertyManager::attributeValue(const QtProperty *property, const QString &attribute) const
{
    return m_data.value(property).attributes.value(attribute);
}

QtProperty *QtVariantPropertyManager::internalProperty(const QtProperty *property) const
{
    return m_data.value(property).internal;
}

// The value as the property's type keeps it: converted, and clamped to the
// bounds of an int or to the names of an enumeration.
QVariant QtVariantPropertyManager::normalized(const Data &data, const QVariant &value) const
{
    if (data.type == QVariant::Int) {
        const int v = value.toInt();
        return qBound(data.attributes.value(kMinimum).toInt(), v,
                      qMax(data.attributes.value(kMinimum).toInt(), data.attributes.value(kMaximum).toInt()));
    }
    if (data.type == enumTypeId()) {
        const int count = data.attributes.value(kEnumNames).toStringList().size();
        const int v = value.toInt();
        return (v < 0 || v >= count) ? data.value : QVariant(v);
    }
    QVariant converted = value;
    if (data.type != groupTypeId() && !converted.convert(data.type))
        return data.value;
    return converted;
}

void QtVariantPropertyManager::setValue(QtProperty *property, const QVariant &value)
{
    auto it = m_data.find(property);
    if (it == m_data.end() || it->type == groupTypeId())
        return;
    if (it->internal) {
        // The user manager reports the change through userValueChanged.
        m_userTypes.value(it->type).setter(it->internal, value);
        return;
    }
    const QVariant v = normalized(*it, value);
    if (v == it->value)
        return;
    it->value = v;
    emit propertyChanged(property);
    emit valueChanged(property, v);
}

void QtVariantPropertyManager::setAttribute(QtProperty *property, const QString &attribute, const QVariant &value)
{
    auto it = m_data.find(property);
    if (it == m_data.end())
        return;
    if (it->attributes.value(attribute) == value && it->attributes.contains(attribute))
        return;
    it->attributes.insert(attribute, value);
    if (it->type == enumTypeId() && attribute == QLatin1String(kEnumNames)) {
        const int count = value.toStringList().size();
        if (it->value.toInt() >= count || it->value.toInt() < 0)
            it->value = count > 0 ? 0 : -1;
    }
    emit attributeChanged(property, attribute, value);
    const QVariant before = it->value;
    if (it->type == QVariant::Int) {
        it->value = normalized(*it, it->value);
    }
    emit propertyChanged(property);
    if (before != it->value)
        emit valueChanged(property, it->value);
}

void QtVariantPropertyManager::registerUserType(int propertyType, int valueType, QtAbstractPropertyManager *manager,
                                                UserGetter getter, UserSetter setter)
{
    if (!manager || !getter || !setter)
        return;
    m_userTypes.insert(propertyType, UserType{valueType, manager, std::move(getter), std::move(setter)});
}

QtAbstractPropertyManager *QtVariantPropertyManager::userTypeManager(int propertyType) const
{
    return m_userTypes.value(propertyType).manager;
}

void QtVariantPropertyManager::userValueChanged(QtProperty *internal)
{
    QtProperty *property = m_byInternal.value(internal);
    if (!property)
        return;
    emit propertyChanged(property);
    emit valueChanged(property, value(property));
}

bool QtVariantPropertyManager::hasValue(const QtProperty *property) const
{
    return m_data.contains(property) && propertyType(property) != groupTypeId();
}

QString QtVariantPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = m_data.constFind(property);
    if (it == m_data.constEnd())
        return QString();
    if (it->internal)
        return it->internal->valueText();
    switch (it->type) {
    case QVariant::Bool: return it->value.toBool() ? tr("True") : tr("False");
    case QVariant::Int: return QString::number(it->value.toInt());
    case QVariant::String: return it->value.toString();
    case QVariant::PointF: {
        const QPointF p = it->value.toPointF();
        return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2);
    }
    case QVariant::Color: {
        const QColor c = it->value.value<QColor>();
        if (!c.isValid())
            return QString();
        return QStringLiteral("[%1, %2, %3] (%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    }
    default:
        if (it->type == enumTypeId())
            return it->attributes.value(kEnumNames).toStringList().value(it->value.toInt());
        return QString();
    }
}

QIcon QtVariantPropertyManager::valueIcon(const QtProperty *property) const
{
    if (propertyType(property) != QVariant::Color)
        return QIcon();
    const QColor c = value(property).value<QColor>();
    if (!c.isValid())
        return QIcon();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, 1, 14, 14), c);
    return QIcon(pixmap);
}

#include "moc_QtVariantPropertyManager.cpp"
