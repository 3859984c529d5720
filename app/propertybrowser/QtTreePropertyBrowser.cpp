// QtTreePropertyBrowser: the tree items of the shown properties and the
// delegate that asks the editor factories for in-place editors.
#include "propertybrowser/QtTreePropertyBrowser.h"

#include "propertybrowser/QtAbstractPropertyManager.h"
#include "propertybrowser/QtProperty.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Opens the index-to-item lookup to the delegate.
class PropertyTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    using QTreeWidget::itemFromIndex;
};
}

// Creates editors for the value column on behalf of the browser and records the latest one there,
// so that editProperty can return it. No data passes through the delegate in either direction.
class QtTreePropertyBrowserDelegate : public QStyledItemDelegate
{
public:
    QtTreePropertyBrowserDelegate(QtTreePropertyBrowser *browser) : QStyledItemDelegate(browser), m_browser(browser) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (index.column() != 1)
            return nullptr;
        // The cast holds because the browser's constructor always creates a PropertyTree.
        QTreeWidgetItem *item = static_cast<PropertyTree *>(m_browser->m_tree)->itemFromIndex(index);
        QtProperty *property = m_browser->propertyOf(item);
        if (!property || !property->isEnabled())
            return nullptr;
        QWidget *editor = m_browser->createEditor(property, parent);
        if (editor) {
            editor->setAutoFillBackground(true);
            // m_editor is a QPointer and turns null by itself when the view deletes the editor;
            // m_editorProperty tells whose editor it was.
            m_browser->m_editor = editor;
            m_browser->m_editorProperty = property;
        }
        return editor;
    }
    // Editors write to their manager themselves.
    void setEditorData(QWidget *, const QModelIndex &) const override {}
    // The view calls this on commit. Leaving it empty keeps the cell text under the control of
    // updateItem, which runs when the manager emits propertyChanged.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(3, 4);
    }

private:
    QtTreePropertyBrowser *m_browser;
};

QtTreePropertyBrowser::QtTreePropertyBrowser(QWidget *parent) : QWidget(parent), m_tree(new PropertyTree(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Property"), tr("Value")});
    m_tree->setRootIsDecorated(true);
    m_tree->setAlternatingRowColors(true);
    // The view never starts editing by itself; slotCurrentItemChanged decides and calls editItem.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setItemDelegate(new QtTreePropertyBrowserDelegate(this));
    m_tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &QtTreePropertyBrowser::slotCurrentItemChanged);
    // A click on the item that is already current changes nothing in the selection, so this second
    // connection is what reopens a closed editor.
    connect(m_tree, &QTreeWidget::itemClicked, this, &QtTreePropertyBrowser::slotCurrentItemChanged);
}

QtTreePropertyBrowser::~QtTreePropertyBrowser()
{
    // The managers may outlive the browser: stop following them.
    for (QtAbstractPropertyManager *manager : m_watched)
        disconnect(manager, nullptr, this, nullptr);
}

void QtTreePropertyBrowser::watchManager(QtAbstractPropertyManager *manager)
{
    // Called for every item created, so repeats are normal. Connecting twice would handle each
    // insertion twice and show the new child twice.
    if (!manager || m_watched.contains(manager))
        return;
    m_watched.append(manager);
    connect(manager, &QtAbstractPropertyManager::propertyInserted, this, &QtTreePropertyBrowser::slotPropertyInserted);
    connect(manager, &QtAbstractPropertyManager::propertyRemoved, this, &QtTreePropertyBrowser::slotPropertyRemoved);
    connect(manager, &QtAbstractPropertyManager::propertyChanged, this, &QtTreePropertyBrowser::slotPropertyChanged);
    connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtTreePropertyBrowser::slotPropertyDestroyed);
    // By the time destroyed is emitted the manager has deleted its properties, and their items
    // went with them. The captured pointer serves only as a key.
    connect(manager, &QObject::destroyed, this, [this, manager]() {
        m_watched.removeAll(manager);
        m_factories.remove(manager);
    });
}

QtProperty *QtTreePropertyBrowser::propertyOf(const QTreeWidgetItem *item) const
{
    return m_propertyOf.value(item);
}

void QtTreePropertyBrowser::addProperty(QtProperty *property)
{
    if (!property || m_topLevel.contains(property))
        return;
    m_topLevel.append(property);
    createItem(property, nullptr, m_tree->topLevelItemCount());
}

void QtTreePropertyBrowser::removeProperty(QtProperty *property)
{
    const int at = m_topLevel.indexOf(property);
    if (at < 0)
        return;
    m_topLevel.removeAt(at);
    // A property can be shown at the top level and below parents at once. Only its items without a
    // parent go; the others stay until their parent lets go of it. The list is a copy because
    // deleteItem edits m_items.
    const QList<QTreeWidgetItem *> items = m_items.value(property);
    for (QTreeWidgetItem *item : items) {
        if (!item->parent())
            deleteItem(item);
    }
}

void QtTreePropertyBrowser::clear()
{
    const QList<QtProperty *> top = m_topLevel;
    for (QtProperty *property : top)
        removeProperty(property);
}

// Builds the item and, by recursion, the whole subtree below it. The manager is watched from here
// on, so later changes at any depth reach the tree. An index out of range is clamped.
QTreeWidgetItem *QtTreePropertyBrowser::createItem(QtProperty *property, QTreeWidgetItem *parent, int index)
{
    watchManager(property->propertyManager());
    auto *item = new QTreeWidgetItem;
    // QTreeWidgetItem is not editable by default, and editItem would then open nothing.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (parent)
        parent->insertChild(qBound(0, index, parent->childCount()), item);
    else
        m_tree->insertTopLevelItem(qBound(0, index, m_tree->topLevelItemCount()), item);
    // Both maps must stay in step: m_items leads from a property to all its items, m_propertyOf
    // leads back from an item to its one property.
    m_items[property].append(item);
    m_propertyOf.insert(item, property);
    updateItem(item, property);
    for (QtProperty *child : property->subProperties())
        createItem(child, item, item->childCount());
    item->setExpanded(true);
    return item;
}

void QtTreePropertyBrowser::deleteItem(QTreeWidgetItem *item)
{
    // Children go first, one call each, so that every descendant also leaves both maps; deleting
    // the item alone would take them out of the tree but leave dangling keys. Child 0 is taken
    // each time because the list shrinks.
    while (item->childCount() > 0)
        deleteItem(item->child(0));
    QtProperty *property = m_propertyOf.take(item);
    auto it = m_items.find(property);
    if (it != m_items.end()) {
        it->removeAll(item);
        // A property that is no longer shown keeps no empty entry.
        if (it->isEmpty())
            m_items.erase(it);
    }
    delete item;
}

void QtTreePropertyBrowser::updateItem(QTreeWidgetItem *item, QtProperty *property)
{
    item->setText(0, property->propertyName());
    item->setText(1, property->valueText());
    item->setToolTip(0, property->toolTip());
    item->setDisabled(!property->isEnabled());
}

QWidget *QtTreePropertyBrowser::createEditor(QtProperty *property, QWidget *parent)
{
    QtAbstractEditorFactoryBase *factory = m_factories.value(property->propertyManager());
    return factory ? factory->createEditor(property, parent) : nullptr;
}

QWidget *QtTreePropertyBrowser::editProperty(QtProperty *property)
{
    const QList<QTreeWidgetItem *> items = m_items.value(property);
    if (items.isEmpty())
        return nullptr;
    // A change of current item reaches slotCurrentItemChanged through the signal. If the item is
    // already current no signal comes, so the slot is called directly.
    if (m_tree->currentItem() != items.first())
        m_tree->setCurrentItem(items.first(), 1); // opens the editor
    else
        slotCurrentItemChanged(items.first());
    // The slot may have declined, and m_editor may still belong to another property, so both are
    // checked.
    return m_editor && m_editorProperty == property ? m_editor.data() : nullptr;
}

void QtTreePropertyBrowser::slotCurrentItemChanged(QTreeWidgetItem *current)
{
    // current is null when the tree loses its current item; the lookup then gives null and the
    // slot returns.
    QtProperty *property = m_propertyOf.value(current);
    if (!property || !property->hasValue() || !property->isEnabled()
        || !m_factories.contains(property->propertyManager()))
        return;
    // One click can raise both currentItemChanged and itemClicked; the second call stops here
    // instead of asking for another editor.
    if (m_editor && m_editorProperty == property)
        return;
    m_tree->editItem(current, 1);
}

void QtTreePropertyBrowser::slotPropertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after)
{
    const QList<QTreeWidgetItem *> parents = m_items.value(parent);
    // A parent shown in several places gets a new child item in each. With a null after the index
    // stays 0, the front; with items a, b, c and after = b it becomes 2.
    for (QTreeWidgetItem *parentItem : parents) {
        int index = 0;
        if (after) {
            for (int i = 0; i < parentItem->childCount(); ++i) {
                if (m_propertyOf.value(parentItem->child(i)) == after)
                    index = i + 1;
            }
        }
        createItem(property, parentItem, index);
    }
}

void QtTreePropertyBrowser::slotPropertyRemoved(QtProperty *property, QtProperty *parent)
{
    const QList<QTreeWidgetItem *> parents = m_items.value(parent);
    for (QTreeWidgetItem *parentItem : parents) {
        // Runs backwards because deleteItem shortens the child list, and the indexes still to be
        // visited must not shift.
        for (int i = parentItem->childCount() - 1; i >= 0; --i) {
            if (m_propertyOf.value(parentItem->child(i)) == property)
                deleteItem(parentItem->child(i));
        }
    }
}

void QtTreePropertyBrowser::slotPropertyChanged(QtProperty *property)
{
    const QList<QTreeWidgetItem *> items = m_items.value(property);
    for (QTreeWidgetItem *item : items)
        updateItem(item, property);
}

// Runs from inside the property's destructor, so the pointer is used only as a key. Items below
// parents are already gone through slotPropertyRemoved, which leaves mainly the top-level ones.
void QtTreePropertyBrowser::slotPropertyDestroyed(QtProperty *property)
{
    m_topLevel.removeAll(property);
    // Items of one property are never nested in each other, since cycles are refused, so deleting
    // one leaves the rest of this copy valid.
    const QList<QTreeWidgetItem *> items = m_items.value(property);
    for (QTreeWidgetItem *item : items)
        deleteItem(item);
}

#include "moc_QtTreePropertyBrowser.cpp"
