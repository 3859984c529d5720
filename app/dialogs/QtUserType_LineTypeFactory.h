// QtUserType_LineTypeFactory: opens a LineStyleCombobox for a line-style
// property and keeps the open pickers and the value in step both ways.
#pragma once

#include "dialogs/QtUserType_LineTypeManager.h"
#include "propertybrowser/QtAbstractEditorFactory.h"

#include <QMap>

class LineStyleCombobox;
class QtVariantEditorFactory;

class QtUserType_LineTypeFactory : public QtAbstractEditorFactory<QtUserType_LineTypeManager>
{
    Q_OBJECT

public:
    explicit QtUserType_LineTypeFactory(QObject *parent = nullptr);
    ~QtUserType_LineTypeFactory() override;

    // Makes a line-type factory, a child of factory, make the editors of type 1025 there.
    static QtUserType_LineTypeFactory *install(QtVariantEditorFactory *factory);

protected:
    void connectPropertyManager(QtUserType_LineTypeManager *manager) override;
    QWidget *createEditor(QtUserType_LineTypeManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtUserType_LineTypeManager *manager) override;

private slots:
    void slotPropertyChanged(QtProperty *property, int value);
    void slotSetValue(Qt::PenStyle value);
    void slotEditorDestroyed(QObject *object);

private:
    QMap<QtProperty *, QList<LineStyleCombobox *>> m_editorsByProperty;
    QMap<LineStyleCombobox *, QtProperty *> m_propertyByEditor;
};
