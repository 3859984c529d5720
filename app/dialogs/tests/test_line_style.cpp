// The pen-style picker and the line-style property type: choices and
// selection signals of the picker, the type's values, and a property
// editor that stays in step with the value without looping.
#include <QtTest>

#include "dialogs/ArrowType.h"
#include "dialogs/ArrowTypeWidget.h"
#include "dialogs/LineStyleCombobox.h"
#include "dialogs/QArrowTypeCombobox.h"
#include "dialogs/QPenWidget.h"
#include "dialogs/QPenWidth.h"
#include "dialogs/QtUserType_LineTypeFactory.h"
#include "dialogs/QtUserType_LineTypeManager.h"
#include "propertybrowser/QtTreePropertyBrowser.h"
#include "propertybrowser/QtVariantEditorFactory.h"
#include "propertybrowser/QtVariantProperty.h"
#include "propertybrowser/QtVariantPropertyManager.h"

#include <QImage>
#include <QListWidget>

class TestLineStyle : public QObject
{
    Q_OBJECT

private slots:
    void pickerChoices();
    void endPointPickerChoices();
    void sampleCoversLeftHalf();
    void typeValues();
    void editorInStep();
};

// Follows one style through the picker's three places: the list entry with its number under
// Qt::UserRole, the face of the closed box and the sample inside that face.
void TestLineStyle::pickerChoices()
{
    LineStyleCombobox box;
    box.addPenStyles({Qt::SolidLine, Qt::DashLine, Qt::DotLine});
    QCOMPARE(box.list()->count(), 3);
    QCOMPARE(box.list()->item(2)->data(Qt::UserRole).toInt(), int(Qt::DotLine));
    QSignalSpy spy(&box, &LineStyleCombobox::SelectedItemChanged);
    box.setPenStyle(Qt::DashLine);
    box.setPenStyle(Qt::DashLine); // again: signalled again
    QCOMPARE(spy.count(), 2);
    QCOMPARE(box.face()->penStyle(), int(Qt::DashLine));
    QCOMPARE(box.face()->sample()->penStyle(), int(Qt::DashLine));

    // A press on an entry chooses it and leaves the current index alone.
    box.setCurrentIndex(0);
    // Entries are widgets laid over the list rows, so the press goes to the entry widget itself
    // and not to the list's viewport.
    auto *entry = qobject_cast<QPenWidget *>(box.list()->itemWidget(box.list()->item(2)));
    QVERIFY(entry);
    spy.clear();
    QTest::mousePress(entry, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Qt::PenStyle>(), Qt::DotLine);
    QCOMPARE(box.penStyle(), int(Qt::DotLine));
    QCOMPARE(box.face()->penStyle(), int(Qt::DotLine));
    QCOMPARE(box.currentIndex(), 0);

    // The popup opens on the entry of the current style, or on entry 0.
    box.show();
    box.setPenStyle(Qt::DotLine);
    // Opening the popup is what moves the current index: the dotted line was added third, so 0
    // becomes 2.
    box.showPopup();
    QCOMPARE(box.currentIndex(), 2);
    box.hidePopup();
    // This style was not among the three added, so no row matches it.
    box.setPenStyle(Qt::DashDotDotLine);
    box.showPopup();
    QCOMPARE(box.currentIndex(), 0);
    box.hidePopup();
}

// Same contract as the pen-style picker, but here the stored number is not the row: the tick in
// row 3 carries 5 and the filled arrow in row 1 carries 3.
void TestLineStyle::endPointPickerChoices()
{
    QArrowTypeCombobox box;
    box.addPointShapes({PointShapeCross, PointShapeFilledArrow, PointShapeOpenArrow, PointShapeTick});
    QCOMPARE(box.list()->count(), 4);
    QCOMPARE(box.list()->item(3)->data(Qt::UserRole).toInt(), 5);
    QSignalSpy spy(&box, &QArrowTypeCombobox::selectedItemChanged);
    box.setPointShape(4);
    box.setPointShape(4);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(box.face()->sample()->pointShape(), 4);

    box.setCurrentIndex(0);
    auto *entry = qobject_cast<ArrowTypeWidget *>(box.list()->itemWidget(box.list()->item(1)));
    QVERIFY(entry);
    spy.clear();
    QTest::mousePress(entry, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<PointShape>(), PointShapeFilledArrow);
    QCOMPARE(box.face()->pointShape(), 3);
    QCOMPARE(box.currentIndex(), 0);

    // A press on the closed picker's face chooses nothing.
    QTest::mousePress(box.face(), Qt::LeftButton);
    // Still the one signal from the press on the list entry above.
    QCOMPARE(spy.count(), 1);

    box.show();
    box.setPointShape(5);
    box.showPopup();
    QCOMPARE(box.currentIndex(), 3);
    box.hidePopup();
    // 9 belongs to none of the four entries, so the popup falls back to row 0.
    box.setPointShape(9);
    box.showPopup();
    QCOMPARE(box.currentIndex(), 0);
    box.hidePopup();
}

// Renders the sample into an image and probes single pixels. At 200 by 20 the line runs at
// mid-height, y = 10, and covers x = 0 to 99; x = 150 lies past its end and y = 3 above it.
void TestLineStyle::sampleCoversLeftHalf()
{
    QPenWidth sample;
    sample.resize(200, 20);
    sample.setPenStyle(Qt::SolidLine);
    QImage image(sample.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background, so a pixel the widget does not paint
    // keeps the transparent 0 from fill().
    sample.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRgb text = sample.palette().color(QPalette::Text).rgba();
    QCOMPARE(image.pixel(0, 10), text);
    QCOMPARE(image.pixel(99, 10), text);
    QCOMPARE(image.pixel(150, 10), QRgb(0));
    QCOMPARE(image.pixel(50, 3), QRgb(0));
}

void TestLineStyle::typeValues()
{
    QtVariantPropertyManager manager;
    // install() teaches the variant manager the new type and returns the manager that holds the
    // values, which is asked directly further down.
    QtUserType_LineTypeManager *lines = QtUserType_LineTypeManager::install(&manager);
    QVERIFY(manager.isPropertyTypeSupported(QtUserType_LineTypeManager::LineStyleType));
    QCOMPARE(manager.valueType(QtUserType_LineTypeManager::LineStyleType), int(QVariant::Int));
    QtVariantProperty *style = manager.addProperty(QtUserType_LineTypeManager::LineStyleType, QStringLiteral("Style"));
    QVERIFY(style);
    QCOMPARE(style->value().toInt(), -1);
    QCOMPARE(style->valueText(), QStringLiteral("-1"));

    QSignalSpy spy(&manager, &QtVariantPropertyManager::valueChanged);
    style->setValue(3);
    // Setting the value already held emits nothing, hence one signal for two calls.
    style->setValue(3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QtProperty *>(), static_cast<QtProperty *>(style));
    QCOMPARE(spy.at(0).at(1).value<QVariant>().toInt(), 3);
    QCOMPARE(style->valueText(), QStringLiteral("3"));
    // Values below -1 are raised to -1, the same value a new property starts with.
    style->setValue(-7);
    QCOMPARE(style->value().toInt(), -1);

    // The variant property is a front for an internal one owned by the line-style manager;
    // deleting the front must remove the internal one too.
    QtProperty *internal = manager.internalProperty(style);
    QVERIFY(internal);
    QCOMPARE(lines->value(internal), -1);
    delete style;
    QVERIFY(lines->properties().isEmpty());
    // An unknown property reads as 0, which differs from the -1 of a held property that was never
    // set.
    QCOMPARE(lines->value(internal), 0); // not held any more
}

void TestLineStyle::editorInStep()
{
    QtVariantPropertyManager manager;
    QtVariantEditorFactory factory;
    QtUserType_LineTypeManager::install(&manager);
    QtUserType_LineTypeFactory::install(&factory);
    // Declared last and so destroyed first, while the manager and the factory it uses still exist.
    QtTreePropertyBrowser browser;
    browser.setFactoryForManager(&manager, &factory);
    browser.show();
    QtVariantProperty *style = manager.addProperty(QtUserType_LineTypeManager::LineStyleType, QStringLiteral("Style"));
    // Set before the editor exists, so the check on its pen style below tests the value an editor
    // is created with, not a later update.
    style->setValue(int(Qt::DashLine));
    browser.addProperty(style);

    auto *editor = qobject_cast<LineStyleCombobox *>(browser.editProperty(style));
    QVERIFY(editor);
    QCOMPARE(editor->list()->count(), 4);
    QCOMPARE(editor->penStyle(), int(Qt::DashLine));
    QCOMPARE(editor->property("flag").toString(), QStringLiteral("Combox"));

    QSignalSpy spy(&manager, &QtVariantPropertyManager::valueChanged);
    auto *dot = qobject_cast<QPenWidget *>(editor->list()->itemWidget(editor->list()->item(2)));
    QTest::mousePress(dot, Qt::LeftButton);
    QCOMPARE(style->value().toInt(), int(Qt::DotLine));
    QCOMPARE(spy.count(), 1); // the echo through the editor stops at the unchanged value

    // The opposite direction: a value set from outside reaches the open editor and adds exactly
    // one signal, 1 + 1 = 2.
    style->setValue(int(Qt::DashDotLine));
    QCOMPARE(editor->penStyle(), int(Qt::DashDotLine));
    QCOMPARE(spy.count(), 2);
}

QTEST_MAIN(TestLineStyle)
#include "test_line_style.moc"
