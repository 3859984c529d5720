// QtUserType_LineTypeManager: keeps the values of the line-style property
// type (1025): an int holding a pen style, -1 for none. The value column
// shows the number; the style is drawn only in the editor.
#pragma once

#include "propertybrowser/QtAbstractPropertyManager.h"

#include <QMap>

class QtVariantPropertyManager;

class QtUserType_LineTypeManager : public QtAbstractPropertyManager
{
    Q_OBJECT

public:
    // The first user type number plus one.
    static constexpr int LineStyleType = 1025;

    explicit QtUserType_LineTypeManager(QObject *parent = nullptr);
    ~QtUserType_LineTypeManager() override;

    // Makes a line-type manager, a child of manager, serve type 1025 there.
    static QtUserType_LineTypeManager *install(QtVariantPropertyManager *manager);

    int value(const QtProperty *property) const { return m_values.value(property, 0); }

public slots:
    void setValue(QtProperty *property, int val);

signals:
    void valueChanged(QtProperty *property, int val);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(const QtProperty *property) override;

private:
    QMap<const QtProperty *, int> m_values;
};
