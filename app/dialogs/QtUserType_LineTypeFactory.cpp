// QtUserType_LineTypeFactory: the pen-style pickers of the line-style
// properties and the binding into the variant editor factory.
#include "dialogs/QtUserType_LineTypeFactory.h"

#include "dialogs/LineStyleCombobox.h"
#include "propertybrowser/QtVariantEditorFactory.h"

// Creates a pen-style combo box for a property and keeps it in step with the property's manager.
// Two maps link properties and their open editors in both directions: a manager change goes
// through one to every editor of the property, a choice in an editor goes through the other back
// to the manager. Both maps must change together, when an editor is created and when it is
// destroyed.
QtUserType_LineTypeFactory::QtUserType_LineTypeFactory(QObject *parent) : QtAbstractEditorFactory(parent) {}

QtUserType_LineTypeFactory::~QtUserType_LineTypeFactory()
{
    const QList<LineStyleCombobox *> editors = m_propertyByEditor.keys();
    // The maps are emptied before the editors are deleted, because each deletion emits destroyed;
    // slotEditorDestroyed() then finds nothing to change.
    m_propertyByEditor.clear();
    m_editorsByProperty.clear();
    qDeleteAll(editors);
}

QtUserType_LineTypeFactory *QtUserType_LineTypeFactory::install(QtVariantEditorFactory *factory)
{
    // The variant factory becomes the parent and so deletes the new factory.
    auto *lineFactory = new QtUserType_LineTypeFactory(factory);
    factory->registerUserEditor(QtUserType_LineTypeManager::LineStyleType, lineFactory,
                                [lineFactory](QtAbstractPropertyManager *manager) {
                                    // Managers of another type are ignored.
                                    if (auto *m = qobject_cast<QtUserType_LineTypeManager *>(manager))
                                        lineFactory->addPropertyManager(m);
                                });
    return lineFactory;
}

void QtUserType_LineTypeFactory::connectPropertyManager(QtUserType_LineTypeManager *manager)
{
    connect(manager, &QtUserType_LineTypeManager::valueChanged, this, &QtUserType_LineTypeFactory::slotPropertyChanged);
}

void QtUserType_LineTypeFactory::disconnectPropertyManager(QtUserType_LineTypeManager *manager)
{
    disconnect(manager, &QtUserType_LineTypeManager::valueChanged, this,
               &QtUserType_LineTypeFactory::slotPropertyChanged);
}

QWidget *QtUserType_LineTypeFactory::createEditor(QtUserType_LineTypeManager *manager, QtProperty *property,
                                                  QWidget *parent)
{
    auto *editor = new LineStyleCombobox(parent);
    m_editorsByProperty[property].append(editor);
    m_propertyByEditor.insert(editor, property);
    for (Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine})
        editor->addPenStyle(style);
    editor->setProperty("flag", QStringLiteral("Combox"));
    // Style and properties are set on the editor before it is handed out.
    editor->setStyleSheet(QStringLiteral("border: none;"));
    // Emits before the connection below, so this does not come back to the manager.
    editor->setPenStyle(manager->value(property));
    connect(editor, &LineStyleCombobox::SelectedItemChanged, this, &QtUserType_LineTypeFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtUserType_LineTypeFactory::slotEditorDestroyed);
    return editor;
}

void QtUserType_LineTypeFactory::slotPropertyChanged(QtProperty *property, int value)
{
    if (!m_editorsByProperty.contains(property))
        return;
    // Works on a copy of the list, so the loop stays valid if an entry is removed from the map
    // meanwhile. The editor that caused the change is in the list too.
    const QList<LineStyleCombobox *> editors = m_editorsByProperty.value(property);
    for (LineStyleCombobox *editor : editors)
        editor->setPenStyle(value);
}

void QtUserType_LineTypeFactory::slotSetValue(Qt::PenStyle value)
{
    // The sender is used only as a key; an editor no longer in the map gives null and the value is
    // dropped.
    QtProperty *property = m_propertyByEditor.value(static_cast<LineStyleCombobox *>(sender()));
    if (!property)
        return;
    QtUserType_LineTypeManager *manager = propertyManager(property);
    if (!manager)
        return;
    manager->setValue(property, value);
}

void QtUserType_LineTypeFactory::slotEditorDestroyed(QObject *object)
{
    // Called from the editor's QObject destructor: the combo box part is gone,
    // so the editor is found by its address, never cast down.
    for (auto e = m_propertyByEditor.begin(); e != m_propertyByEditor.end(); ++e) {
        if (static_cast<QObject *>(e.key()) != object)
            continue;
        // Key and value are copied first, since erasing the entry invalidates the iterator.
        LineStyleCombobox *editor = e.key();
        QtProperty *property = e.value();
        m_propertyByEditor.erase(e);
        auto it = m_editorsByProperty.find(property);
        if (it != m_editorsByProperty.end()) {
            it->removeAll(editor);
            // Removing an empty list keeps the rule that a property in this map has at least one
            // open editor, which slotPropertyChanged() tests for.
            if (it->isEmpty())
                m_editorsByProperty.erase(it);
        }
        // An editor has just one entry, and the loop could not go on with the erased iterator.
        return;
    }
}

#include "moc_QtUserType_LineTypeFactory.cpp"
