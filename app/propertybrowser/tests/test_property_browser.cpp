// The property browser: variant values with their bounds, names and texts,
// change reports only for real changes, the tree following inserted, removed
// and deleted properties, and in-place editors writing both ways.
#include <QtTest>

#include "propertybrowser/QtTreePropertyBrowser.h"
#include "propertybrowser/QtVariantEditorFactory.h"
#include "propertybrowser/QtVariantProperty.h"
#include "propertybrowser/QtVariantPropertyManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

class TestPropertyBrowser : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void intBoundsAndEnumNames();
    void treeFollowsManager();
    void editorsWriteBothWays();
    void deletedPropertyWithOpenEditor();
};

using Attributes = QMap<QString, QVariant>;

void TestPropertyBrowser::values_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("text");

    const int enumType = QtVariantPropertyManager::enumTypeId();
    QTest::newRow("bool") << int(QVariant::Bool) << Attributes() << QVariant(true) << QVariant(true)
                          << QStringLiteral("True");
    QTest::newRow("int") << int(QVariant::Int) << Attributes() << QVariant(-42) << QVariant(-42)
                         << QStringLiteral("-42");
    QTest::newRow("string from number") << int(QVariant::String) << Attributes() << QVariant(2.5)
                                        << QVariant(QStringLiteral("2.5")) << QStringLiteral("2.5");
    QTest::newRow("point") << int(QVariant::PointF) << Attributes() << QVariant(QPointF(1.5, -2))
                           << QVariant(QPointF(1.5, -2)) << QStringLiteral("(1.50, -2.00)");
    QTest::newRow("colour") << int(QVariant::Color) << Attributes() << QVariant(QColor(10, 20, 30, 40))
                            << QVariant(QColor(10, 20, 30, 40)) << QStringLiteral("[10, 20, 30] (40)");
    QTest::newRow("colour from name") << int(QVariant::Color) << Attributes() << QVariant(QStringLiteral("red"))
                                      << QVariant(QColor(Qt::red)) << QStringLiteral("[255, 0, 0] (255)");
    QTest::newRow("enum") << enumType << Attributes{{"enumNames", QStringList{"a", "b", "c"}}} << QVariant(2)
                          << QVariant(2) << QStringLiteral("c");
}

void TestPropertyBrowser::values()
{
    QFETCH(int, type);
    QFETCH(Attributes, attributes);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(QString, text);

    QtVariantPropertyManager manager;
    QtVariantProperty *p = manager.addProperty(type, QStringLiteral("P"));
    QVERIFY(p);
    QCOMPARE(p->propertyType(), type);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        p->setAttribute(it.key(), it.value());
    QSignalSpy spy(&manager, &QtVariantPropertyManager::valueChanged);
    p->setValue(value);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).value<QVariant>(), stored);
    QCOMPARE(p->value(), stored);
    QCOMPARE(p->valueText(), text);
    // The same value again is no change.
    p->setValue(value);
    QCOMPARE(spy.count(), 1);
}

void TestPropertyBrowser::intBoundsAndEnumNames()
{
    QtVariantPropertyManager manager;
    QVERIFY(!manager.addProperty(4711));
    QtVariantProperty *width = manager.addProperty(QVariant::Int, QStringLiteral("Width"));
    width->setAttribute(QStringLiteral("minimum"), 1);
    width->setAttribute(QStringLiteral("maximum"), 9);
    QCOMPARE(width->value().toInt(), 1); // 0 is below the new minimum
    width->setValue(12);
    QCOMPARE(width->value().toInt(), 9);
    width->setValue(-3);
    QCOMPARE(width->value().toInt(), 1);
    width->setValue(7);
    QSignalSpy spy(&manager, &QtVariantPropertyManager::valueChanged);
    width->setAttribute(QStringLiteral("maximum"), 5);
    QCOMPARE(width->value().toInt(), 5);
    QCOMPARE(spy.count(), 1);

    QtVariantProperty *choice = manager.addProperty(QtVariantPropertyManager::enumTypeId(), QStringLiteral("Choice"));
    QCOMPARE(choice->value().toInt(), -1);
    choice->setAttribute(QStringLiteral("enumNames"), QStringList{"no", "yes"});
    QCOMPARE(choice->value().toInt(), 0);
    for (int outside : {-1, 2, 99}) {
        choice->setValue(outside);
        QCOMPARE(choice->value().toInt(), 0);
    }
    choice->setValue(1);
    QCOMPARE(choice->valueText(), QStringLiteral("yes"));

    QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("G"));
    group->setValue(3);
    QVERIFY(!group->value().isValid());
    QVERIFY(!group->hasValue());
}

void TestPropertyBrowser::treeFollowsManager()
{
    QtVariantPropertyManager manager;
    QtTreePropertyBrowser browser;
    QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("Line"));
    QtVariantProperty *a = manager.addProperty(QVariant::Int, QStringLiteral("A"));
    group->addSubProperty(a);
    browser.addProperty(group);
    browser.addProperty(group); // once only
    QCOMPARE(browser.treeWidget()->topLevelItemCount(), 1);
    QTreeWidgetItem *top = browser.treeWidget()->topLevelItem(0);
    QCOMPARE(top->text(0), QStringLiteral("Line"));

    // Added after the group is shown, in the asked place.
    QtVariantProperty *c = manager.addProperty(QVariant::String, QStringLiteral("C"));
    group->addSubProperty(c);
    QtVariantProperty *b = manager.addProperty(QVariant::Bool, QStringLiteral("B"));
    group->insertSubProperty(b, a);
    QCOMPARE(top->childCount(), 3);
    QCOMPARE(top->child(1)->text(0), QStringLiteral("B"));
    QCOMPARE(browser.propertyOf(top->child(2)), c);

    c->setValue(QStringLiteral("12.3 mm"));
    QCOMPARE(top->child(2)->text(1), QStringLiteral("12.3 mm"));
    c->setPropertyName(QStringLiteral("Length"));
    QCOMPARE(top->child(2)->text(0), QStringLiteral("Length"));

    group->removeSubProperty(a);
    QCOMPARE(top->childCount(), 2);
    QVERIFY(browser.items(a).isEmpty());
    delete b;
    QCOMPARE(top->childCount(), 1);
    QCOMPARE(group->subProperties(), QList<QtProperty *>{c});
    delete group;
    QCOMPARE(browser.treeWidget()->topLevelItemCount(), 0);
    QVERIFY(browser.properties().isEmpty());
    QVERIFY(c->subProperties().isEmpty());
    QCOMPARE(manager.properties().size(), 2); // a and c are still the manager's
    manager.clear();
    QVERIFY(manager.properties().isEmpty());
}

void TestPropertyBrowser::editorsWriteBothWays()
{
    QtVariantPropertyManager manager;
    QtVariantEditorFactory factory;
    QtTreePropertyBrowser browser;
    browser.setFactoryForManager(&manager, &factory);
    browser.resize(400, 300);
    browser.show();

    QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("G"));
    QtVariantProperty *width = manager.addProperty(QVariant::Int, QStringLiteral("Width"));
    width->setAttribute(QStringLiteral("minimum"), 1);
    width->setAttribute(QStringLiteral("maximum"), 9);
    width->setValue(3);
    QtVariantProperty *shown = manager.addProperty(QVariant::Bool, QStringLiteral("Shown"));
    QtVariantProperty *text = manager.addProperty(QVariant::String, QStringLiteral("Text"));
    text->setAttribute(QStringLiteral("readOnly"), true);
    QtVariantProperty *mode = manager.addProperty(QtVariantPropertyManager::enumTypeId(), QStringLiteral("Mode"));
    mode->setAttribute(QStringLiteral("enumNames"), QStringList{"hide", "show"});
    QtVariantProperty *point = manager.addProperty(QVariant::PointF, QStringLiteral("Point"));
    for (QtProperty *p : QList<QtProperty *>{width, shown, text, mode, point})
        group->addSubProperty(p);
    browser.addProperty(group);

    QVERIFY(!browser.editProperty(group));

    auto *spin = qobject_cast<QSpinBox *>(browser.editProperty(width));
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), 1);
    QCOMPARE(spin->maximum(), 9);
    QCOMPARE(spin->value(), 3);
    spin->setValue(6);
    QCOMPARE(width->value().toInt(), 6);
    width->setValue(2);
    QCOMPARE(spin->value(), 2);

    auto *check = qobject_cast<QCheckBox *>(browser.editProperty(shown));
    QVERIFY(check);
    check->setChecked(true);
    QCOMPARE(shown->value().toBool(), true);

    auto *line = qobject_cast<QLineEdit *>(browser.editProperty(text));
    QVERIFY(line);
    QVERIFY(line->isReadOnly());

    auto *combo = qobject_cast<QComboBox *>(browser.editProperty(mode));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    combo->setCurrentIndex(1);
    QCOMPARE(mode->value().toInt(), 1);

    QWidget *pointEditor = browser.editProperty(point);
    QVERIFY(pointEditor);
    auto *x = pointEditor->findChild<QDoubleSpinBox *>(QStringLiteral("x"));
    QVERIFY(x);
    x->setValue(4.5);
    emit x->editingFinished();
    QCOMPARE(point->value().toPointF(), QPointF(4.5, 0));
}

void TestPropertyBrowser::deletedPropertyWithOpenEditor()
{
    QtVariantPropertyManager manager;
    QtVariantEditorFactory factory;
    QtTreePropertyBrowser browser;
    browser.setFactoryForManager(&manager, &factory);
    browser.show();
    QtVariantProperty *width = manager.addProperty(QVariant::Int, QStringLiteral("Width"));
    browser.addProperty(width);
    QPointer<QSpinBox> spin = qobject_cast<QSpinBox *>(browser.editProperty(width));
    QVERIFY(spin);
    QSignalSpy spy(&manager, &QtVariantPropertyManager::valueChanged);
    delete width;
    QCOMPARE(browser.treeWidget()->topLevelItemCount(), 0);
    // An editor the view has not deleted yet writes nowhere.
    if (spin)
        spin->setValue(5);
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestPropertyBrowser)
#include "test_property_browser.moc"
