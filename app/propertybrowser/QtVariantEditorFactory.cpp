// QtVariantEditorFactory: editors of the common types, kept in step with the
// manager both ways.
#include "propertybrowser/QtVariantEditorFactory.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointF>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {
// Point editor: x and y spin boxes side by side.
class PointEditor : public QWidget
{
public:
    explicit PointEditor(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        for (QDoubleSpinBox **box : {&x, &y}) {
            *box = new QDoubleSpinBox(this);
            (*box)->setRange(-1e9, 1e9);
            (*box)->setDecimals(2);
            layout->addWidget(*box);
        }
        x->setObjectName(QStringLiteral("x"));
        y->setObjectName(QStringLiteral("y"));
    }
    QPointF value() const { return QPointF(x->value(), y->value()); }
    void setValue(const QPointF &p)
    {
        const QSignalBlocker bx(x), by(y);
        x->setValue(p.x());
        y->setValue(p.y());
    }
    QDoubleSpinBox *x = nullptr;
    QDoubleSpinBox *y = nullptr;
};
}

QtVariantEditorFactory::QtVariantEditorFactory(QObject *parent) : QtAbstractEditorFactory(parent) {}

QtVariantEditorFactory::~QtVariantEditorFactory()
{
    const QList<QWidget *> editors = m_propertyOf.keys();
    m_propertyOf.clear();
    m_editors.clear();
    qDeleteAll(editors);
}

void QtVariantEditorFactory::registerUserEditor(int propertyType, QtAbstractEditorFactoryBase *factory, Attach attach)
{
    if (!factory)
        return;
    m_userEditors.insert(propertyType, UserEditor{factory, attach});
    if (!attach)
        return;
    for (QtVariantPropertyManager *manager : propertyManagers()) {
        if (QtAbstractPropertyManager *user = manager->userTypeManager(propertyType))
            attach(user);
    }
}

void QtVariantEditorFactory::connectPropertyManager(QtVariantPropertyManager *manager)
{
    connect(manager, &QtVariantPropertyManager::valueChanged, this, &QtVariantEditorFactory::slotPropertyChanged);
    connect(manager, &QtVariantPropertyManager::attributeChanged, this,
            &QtVariantEditorFactory::slotAttributeChanged);
    for (auto it = m_userEditors.cbegin(); it != m_userEditors.cend(); ++it) {
        QtAbstractPropertyManager *user = manager->userTypeManager(it.key());
        if (user && it->attach)
            it->attach(user);
    }
}

void QtVariantEditorFactory::disconnectPropertyManager(QtVariantPropertyManager *manager)
{
    disconnect(manager, nullptr, this, nullptr);
}

void QtVariantEditorFactory::track(QtProperty *property, QWidget *editor)
{
    m_editors[property].append(editor);
    m_propertyOf.insert(editor, property);
    connect(editor, &QObject::destroyed, this, &QtVariantEditorFactory::slotEditorDestroyed);
}

QWidget *QtVariantEditorFactory::createEditor(QtVariantPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    const int type = manager->propertyType(property);
    if (m_userEditors.contains(type)) {
        QtProperty *internal = manager->internalProperty(property);
        return internal ? m_userEditors.value(type).factory->createEditor(internal, parent) : nullptr;
    }
    QWidget *editor = nullptr;
    switch (type) {
    case QVariant::Bool: {
        auto *box = new QCheckBox(parent);
        connect(box, &QCheckBox::toggled, manager, [manager, property](bool on) { manager->setValue(property, on); });
        editor = box;
        break;
    }
    case QVariant::Int: {
        auto *spin = new QSpinBox(parent);
        spin->setKeyboardTracking(false);
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), manager,
                [manager, property](int v) { manager->setValue(property, v); });
        editor = spin;
        break;
    }
    case QVariant::String: {
        auto *line = new QLineEdit(parent);
        // Written when the edit is finished, so no half-typed value reaches the owner.
        connect(line, &QLineEdit::editingFinished, manager, [manager, property, line]() {
            if (!line->isReadOnly())
                manager->setValue(property, line->text());
        });
        editor = line;
        break;
    }
    case QVariant::PointF: {
        auto *point = new PointEditor(parent);
        auto write = [manager, property, point]() { manager->setValue(property, point->value()); };
        connect(point->x, &QDoubleSpinBox::editingFinished, manager, write);
        connect(point->y, &QDoubleSpinBox::editingFinished, manager, write);
        editor = point;
        break;
    }
    case QVariant::Color: {
        auto *button = new QToolButton(parent);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(button, &QToolButton::clicked, manager, [manager, property, button]() {
            const QColor c = QColorDialog::getColor(manager->value(property).value<QColor>(), button, QString(),
                                                    QColorDialog::ShowAlphaChannel);
            if (c.isValid())
                manager->setValue(property, c);
        });
        editor = button;
        break;
    }
    default:
        if (type == QtVariantPropertyManager::enumTypeId()) {
            auto *combo = new QComboBox(parent);
            connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), manager,
                    [manager, property](int index) {
                        if (index >= 0)
                            manager->setValue(property, index);
                    });
            editor = combo;
        }
        break;
    }
    if (!editor)
        return nullptr;
    editor->setEnabled(property->isEnabled());
    updateEditor(editor, manager, property);
    track(property, editor);
    return editor;
}

void QtVariantEditorFactory::updateEditor(QWidget *editor, QtVariantPropertyManager *manager, QtProperty *property)
{
    const QVariant value = manager->value(property);
    const QSignalBlocker blocker(editor);
    if (auto *box = qobject_cast<QCheckBox *>(editor)) {
        box->setChecked(value.toBool());
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        spin->setRange(manager->attributeValue(property, QStringLiteral("minimum")).toInt(),
                       manager->attributeValue(property, QStringLiteral("maximum")).toInt());
        spin->setValue(value.toInt());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setReadOnly(manager->attributeValue(property, QStringLiteral("readOnly")).toBool());
        line->setText(value.toString());
    } else if (auto *button = qobject_cast<QToolButton *>(editor)) {
        button->setText(property->valueText());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QStringList names = manager->attributeValue(property, QStringLiteral("enumNames")).toStringList();
        if (combo->count() != names.size() || [&] {
                for (int i = 0; i < names.size(); ++i)
                    if (combo->itemText(i) != names.at(i))
                        return true;
                return false;
            }()) {
            combo->clear();
            combo->addItems(names);
        }
        combo->setCurrentIndex(value.toInt());
    } else if (auto *point = dynamic_cast<PointEditor *>(editor)) {
        point->setValue(value.toPointF());
    }
}

void QtVariantEditorFactory::slotPropertyChanged(QtProperty *property, const QVariant &)
{
    auto *manager = propertyManager(property);
    if (!manager)
        return;
    const QList<QWidget *> editors = m_editors.value(property);
    for (QWidget *editor : editors)
        updateEditor(editor, manager, property);
}

void QtVariantEditorFactory::slotAttributeChanged(QtProperty *property, const QString &, const QVariant &value)
{
    slotPropertyChanged(property, value);
}

void QtVariantEditorFactory::slotEditorDestroyed(QObject *editor)
{
    // Called from the editor's QObject destructor: the widget part is gone,
    // so the editor is found by its address, never cast down.
    for (auto e = m_propertyOf.begin(); e != m_propertyOf.end(); ++e) {
        if (static_cast<QObject *>(e.key()) != editor)
            continue;
        QWidget *widget = e.key();
        QtProperty *property = e.value();
        m_propertyOf.erase(e);
        auto it = m_editors.find(property);
        if (it != m_editors.end()) {
            it->removeAll(widget);
            if (it->isEmpty())
                m_editors.erase(it);
        }
        return;
    }
}

#include "moc_QtVariantEditorFactory.cpp"
