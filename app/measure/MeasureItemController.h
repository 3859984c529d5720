// MeasureItemController: the property tab of the measurement page. It lists
// the editable properties of the one selected measurement shape in a
// property tree and writes every edit straight back to the shape. The shape
// is held weakly: when it is deleted the panel empties itself.
#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class GraphicsItemBase;
class QPushButton;
class QScrollArea;
class QtProperty;
class QtTreePropertyBrowser;
class QtVariantEditorFactory;
class QtVariantProperty;
class QtVariantPropertyManager;
class QWidget;

class MeasureItemController : public QObject
{
    Q_OBJECT

public:
    // The inner points ("Point1" …) the panel lists at most.
    static constexpr int MaxListedInnerPoints = 200;

    // Builds the panel inside area (it becomes the area's widget).
    explicit MeasureItemController(QScrollArea *area);
    ~MeasureItemController() override;

    // Empties the panel and, for a shape, lists its properties.
    void setItem(GraphicsItemBase *shape);
    // After shape moved: its points and value texts, when it is the one shown.
    void refreshItem(GraphicsItemBase *shape);
    // Texts in the current language: the button, and the shown shape's list.
    void retranslate();

    GraphicsItemBase *item() const { return m_item; }
    QWidget *container() const { return m_container.data(); }
    QtTreePropertyBrowser *browser() const { return m_browser.data(); }
    QtVariantPropertyManager *propertyManager() const { return m_manager; }
    QWidget *buttonBar() const { return m_buttonBar.data(); }
    QPushButton *defaultStyleButton() const { return m_defaultStyleButton.data(); }
    // Shows the button bar, with an enabled button, only for a scale bar.
    void showButtonBar(bool scaleBar);
    // The property of a key, or null.
    QtVariantProperty *property(const QString &key) const;
    // The keys of the group's properties, in the group's order.
    QStringList keys() const;
    QStringList fontFamilies() const { return m_fontFamilies; }

signals:
    void signalDrawChangeFromController(GraphicsItemBase *item);
    void signalSetMeasureScaleDefaultStyle();

public slots:
    void valueChanged(QtProperty *property, const QVariant &value);

private slots:
    // The shown shape is being deleted.
    void onItemDestroyed();

private:
    void clearProperties();
    // Creates a property with its value set, then registers it under key
    // and adds it to the group (so that building writes nothing back).
    QtVariantProperty *addProperty(const QString &key, int type, const QString &label, const QVariant &value,
                                   const QMap<QString, QVariant> &attributes = {});
    void addDisplayKey(const QString &key);
    void addPointProperties(const QList<QPointF> &points, int type);
    void setKeyValue(const QString &key, const QVariant &value);
    bool writeScaleBarLength(const QVariant &value);

    // The scroll area owns the container; it may go first.
    QPointer<QWidget> m_container;
    QPointer<QtTreePropertyBrowser> m_browser;
    QtVariantPropertyManager *m_manager;
    QtVariantEditorFactory *m_factory;
    QPointer<QWidget> m_buttonBar;
    QPointer<QPushButton> m_defaultStyleButton;
    QPointer<GraphicsItemBase> m_item;
    QtProperty *m_group = nullptr;
    QMap<QtProperty *, QString> m_propertyKeys;
    QMap<QString, QtProperty *> m_keyProperties;
    QStringList m_fontFamilies;
    QMap<int, QString> m_valueKinds;
};
