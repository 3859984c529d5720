// QtVariantProperty: a property whose value and attributes are QVariants,
// kept by a QtVariantPropertyManager.
#pragma once

#include "propertybrowser/QtProperty.h"

#include <QVariant>

class QtVariantPropertyManager;

class QtVariantProperty : public QtProperty
{
public:
    QVariant value() const;
    QVariant attributeValue(const QString &attribute) const;
    int valueType() const;
    int propertyType() const;
    void setValue(const QVariant &value);
    void setAttribute(const QString &attribute, const QVariant &value);

protected:
    explicit QtVariantProperty(QtVariantPropertyManager *manager);

private:
    friend class QtVariantPropertyManager;
    QtVariantPropertyManager *m_variantManager;
};
