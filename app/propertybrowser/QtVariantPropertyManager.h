// QtVariantPropertyManager: one manager for the common value types (bool,
// int with bounds, string, point, colour, enumeration and group). A user
// type is served by a manager of its own, registered here with how to read
// and write its values; each property of that type then owns an internal
// property of that manager.
#pragma once

#include "propertybrowser/QtAbstractPropertyManager.h"

#include <QMap>
#include <QVariant>
#include <functional>

class QtVariantProperty;

// Marker types of the enumeration and group properties.
struct QtEnumPropertyType {};
struct QtGroupPropertyType {};
Q_DECLARE_METATYPE(QtEnumPropertyType)
Q_DECLARE_METATYPE(QtGroupPropertyType)

class QtVariantPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT

public:
    using UserGetter = std::function<QVariant(const QtProperty *internal)>;
    using UserSetter = std::function<void(QtProperty *internal, const QVariant &value)>;

    explicit QtVariantPropertyManager(QObject *parent = nullptr);
    ~QtVariantPropertyManager() override;

    static int enumTypeId();
    static int groupTypeId();

    // Creates a property of a supported type; null for any other type.
    virtual QtVariantProperty *addProperty(int propertyType, const QString &name = QString());
    QtVariantProperty *variantProperty(const QtProperty *property) const;
    bool isPropertyTypeSupported(int propertyType) const;
    int propertyType(const QtProperty *property) const;
    int valueType(const QtProperty *property) const;
    int valueType(int propertyType) const;
    QVariant value(const QtProperty *property) const;
    QVariant attributeValue(const QtProperty *property, const QString &attribute) const;

    // Room for user types: manager serves propertyType, whose values are of
    // valueType and are read and written through getter and setter. The
    // user manager reports changes through userValueChanged.
    void registerUserType(int propertyType, int valueType, QtAbstractPropertyManager *manager,
                          UserGetter getter, UserSetter setter);
    QtAbstractPropertyManager *userTypeManager(int propertyType) const;
    QtProperty *internalProperty(const QtProperty *property) const;

public slots:
    void setValue(QtProperty *property, const QVariant &value);
    void setAttribute(QtProperty *property, const QString &attribute, const QVariant &value);
    // A user type's manager changed the value of one of its internal properties.
    void userValueChanged(QtProperty *internal);

signals:
    void valueChanged(QtProperty *property, const QVariant &value);
    void attributeChanged(QtProperty *property, const QString &attribute, const QVariant &value);

protected:
    bool hasValue(const QtProperty *property) const override;
    QString valueText(const QtProperty *property) const override;
    QIcon valueIcon(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(const QtProperty *property) override;
    QtProperty *createProperty() override;

private:
    struct Data {
        int type = 0;
        QVariant value;
        QMap<QString, QVariant> attributes;
        QtProperty *internal = nullptr;
    };
    struct UserType {
        int valueType = 0;
        QtAbstractPropertyManager *manager = nullptr;
        UserGetter getter;
        UserSetter setter;
    };
    QVariant normalized(const Data &data, const QVariant &value) const;

    QMap<const QtProperty *, Data> m_data;
    QMap<const QtProperty *, QtProperty *> m_byInternal;
    QMap<int, UserType> m_userTypes;
    int m_creatingType = 0;
};
