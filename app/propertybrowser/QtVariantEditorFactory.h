// QtVariantEditorFactory: the in-place editors of a QtVariantPropertyManager's
// properties (check box, spin box, line edit, point, colour button, combo
// box). A user type's editors come from the factory registered for it.
#pragma once

#include "propertybrowser/QtAbstractEditorFactory.h"
#include "propertybrowser/QtVariantPropertyManager.h"

#include <QMap>
#include <functional>

class QtVariantEditorFactory : public QtAbstractEditorFactory<QtVariantPropertyManager>
{
    Q_OBJECT

public:
    // attach hands a served variant manager's user manager of that type to
    // the user factory.
    using Attach = std::function<void(QtAbstractPropertyManager *userManager)>;

    explicit QtVariantEditorFactory(QObject *parent = nullptr);
    ~QtVariantEditorFactory() override;

    void registerUserEditor(int propertyType, QtAbstractEditorFactoryBase *factory, Attach attach);

protected:
    void connectPropertyManager(QtVariantPropertyManager *manager) override;
    QWidget *createEditor(QtVariantPropertyManager *manager, QtProperty *property, QWidget *parent) override;
    void disconnectPropertyManager(QtVariantPropertyManager *manager) override;

private slots:
    void slotPropertyChanged(QtProperty *property, const QVariant &value);
    void slotAttributeChanged(QtProperty *property, const QString &attribute, const QVariant &value);
    void slotEditorDestroyed(QObject *editor);

private:
    struct UserEditor {
        QtAbstractEditorFactoryBase *factory = nullptr;
        Attach attach;
    };
    void track(QtProperty *property, QWidget *editor);
    // Puts the property's value into an editor without reporting it back.
    void updateEditor(QWidget *editor, QtVariantPropertyManager *manager, QtProperty *property);

    QMap<QtProperty *, QList<QWidget *>> m_editors;
    QMap<QWidget *, QtProperty *> m_propertyOf;
    QMap<int, UserEditor> m_userEditors;
};
