// QtTreePropertyBrowser: shows properties as a two-column tree (name, value)
// and opens the editor of the current property in place, made by the editor
// factory set for the property's manager. It follows the managers' signals:
// inserted, removed, changed and deleted properties update the tree at once.
#pragma once

#include "propertybrowser/QtAbstractEditorFactory.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QtAbstractPropertyManager;
class QtProperty;
class QTreeWidget;
class QTreeWidgetItem;

class QtTreePropertyBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit QtTreePropertyBrowser(QWidget *parent = nullptr);
    ~QtTreePropertyBrowser() override;

    template <class PropertyManager>
    void setFactoryForManager(PropertyManager *manager, QtAbstractEditorFactory<PropertyManager> *factory)
    {
        factory->addPropertyManager(manager);
        m_factories.insert(manager, factory);
    }

    // Adds property (and its sub-properties) as a top-level entry.
    void addProperty(QtProperty *property);
    void removeProperty(QtProperty *property);
    void clear();
    QList<QtProperty *> properties() const { return m_topLevel; }

    QTreeWidget *treeWidget() const { return m_tree; }
    QList<QTreeWidgetItem *> items(QtProperty *property) const { return m_items.value(property); }
    QtProperty *propertyOf(const QTreeWidgetItem *item) const;
    // Makes property current and opens its editor; the editor or null.
    QWidget *editProperty(QtProperty *property);

private slots:
    void slotPropertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after);
    void slotPropertyRemoved(QtProperty *property, QtProperty *parent);
    void slotPropertyChanged(QtProperty *property);
    void slotPropertyDestroyed(QtProperty *property);
    void slotCurrentItemChanged(QTreeWidgetItem *current);

private:
    friend class QtTreePropertyBrowserDelegate;
    QWidget *createEditor(QtProperty *property, QWidget *parent);
    void watchManager(QtAbstractPropertyManager *manager);
    QTreeWidgetItem *createItem(QtProperty *property, QTreeWidgetItem *parent, int index);
    void deleteItem(QTreeWidgetItem *item);
    void updateItem(QTreeWidgetItem *item, QtProperty *property);

    QTreeWidget *m_tree;
    QList<QtProperty *> m_topLevel;
    QMap<QtProperty *, QList<QTreeWidgetItem *>> m_items;
    QMap<const QTreeWidgetItem *, QtProperty *> m_propertyOf;
    QMap<QtAbstractPropertyManager *, QtAbstractEditorFactoryBase *> m_factories;
    QList<QtAbstractPropertyManager *> m_watched;
    QPointer<QWidget> m_editor;
    QtProperty *m_editorProperty = nullptr;
};
