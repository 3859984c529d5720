// The drawing tools' property panel in the running program: choosing the
// line tool on the measurement page shows its panel; a colour and a width
// chosen there are stored under the line tool's keys, the next line drawn
// on the tab uses them, and a settings store that reads the file anew
// finds them (what the next start reads).
#include <QCoreApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include "dialogs/DrawSetWidget.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "dialogs/MeasureFlowPanel.h"
#include "measure/MeasureWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "view/VideoWidget.h"

#include "testsupport/ModalAnswers.h"
#include "testsupport/ViewMouse.h"

#include <memory>

class ToolPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<DrawType>();
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void lineToolPanelStylesNewLines();
};

void ToolPanelTest::lineToolPanelStylesNewLines()
{
    SettingIni *settings = SettingIni::instance();
    settings->setDrawProperty(DrawProperty::LineColor, QColor(255, 0, 0));
    settings->setDrawProperty(DrawProperty::LineWidth, 1);
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    MeasureWidget &page = *window->form()->mesurePage_widget;
    page.ensureForm();
    auto *view = new VideoWidget(window->videoTabWidget(), false);
    QVERIFY(window->addViewTab(view, QStringLiteral("picture.png"), MainWindow2::ImageTabKind));
    QPixmap picture(640, 480);
    picture.fill(Qt::darkGray);
    view->setImage(picture, true);
    view->fitImageToView(1.0);
    view->scrollToOrigin();
    QCOMPARE(page.toolPanel(), nullptr);

    // The line tool's panel appears with the stored look.
    page.findChild<QPushButton *>(QStringLiteral("drawLine_btn"))->click();
    QCOMPARE(view->scene()->drawType(), 4);
    DrawSetWidget *panel = page.toolPanel();
    QVERIFY(panel);
    QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), QStringLiteral("LineDrawSetWidget"));
    QVERIFY(panel->isVisibleTo(&page));
    auto *width = panel->findChild<QSpinBox *>(QStringLiteral("lineWidth_spinBox"));
    QCOMPARE(width->value(), 1);

    // Colour and width chosen on the panel.
    answerModal(&QColorDialog::staticMetaObject, [](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog);
        dialog->setCurrentColor(QColor(0, 0, 255));
        dialog->accept();
    });
    QTest::mouseClick(panel->findChild<QToolButton *>(QStringLiteral("lineColor_tBtn")), Qt::LeftButton);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("5"));
    QTest::keyClick(width, Qt::Key_Enter);
    QCOMPARE(width->value(), 5);
    QVariant stored;
    QVERIFY(settings->getDrawProperty(DrawProperty::LineColor, stored));
    QCOMPARE(stored.value<QColor>(), QColor(0, 0, 255));
    QVERIFY(settings->getDrawProperty(DrawProperty::LineWidth, stored));
    QCOMPARE(stored.toInt(), 5);

    // The next line drawn with the tool takes them.
    clickAt(view, QPointF(100, 100));
    clickAt(view, QPointF(300, 200));
    QTRY_COMPARE(view->scene()->shapeList().size(), 1);
    GraphicsItemBase *line = view->scene()->shapeList().first();
    QCOMPARE(line->typeId(), 4);
    QCOMPARE(line->linePen().color(), QColor(0, 0, 255));
    QCOMPARE(line->lineWidth(), 5.0);

    // Choosing another tool shows its own panel; back to the line, its
    // panel reads the stored values.
    page.findChild<QPushButton *>(QStringLiteral("drawCircle_btn"))->click();
    QCOMPARE(QString::fromLatin1(page.toolPanel()->metaObject()->className()),
             QStringLiteral("CircleDrawSetWidget"));
    QVERIFY(!panel->isVisibleTo(&page));
    QVERIFY(page.toolPanel()->isVisibleTo(&page));
    page.findChild<QPushButton *>(QStringLiteral("drawLine_btn"))->click();
    QCOMPARE(page.toolPanel(), panel);
    QCOMPARE(width->value(), 5);

    // A tool chosen on the tab's floating tool panel shows its panel too.
    view->flowPanel()->findChild<QPushButton *>(QStringLiteral("drawRect_btn"))->click();
    QCOMPARE(view->scene()->drawType(), 17);
    QCOMPARE(QString::fromLatin1(page.toolPanel()->metaObject()->className()), QStringLiteral("RectDrawSetWidget"));

    window.reset();
    // What the next start reads: a store over the same files.
    SettingIni reread(SettingIni::dataFolder(), QCoreApplication::applicationDirPath());
    QVERIFY(reread.getDrawProperty(DrawProperty::LineColor, stored));
    QCOMPARE(stored.value<QColor>(), QColor(0, 0, 255));
    QVERIFY(reread.getDrawProperty(DrawProperty::LineWidth, stored));
    QCOMPARE(stored.toInt(), 5);
    QCOMPARE(reread.getDrawPropertiesByKey().value(QStringLiteral("LineWidth")).toInt(), 5);
}

QTEST_MAIN(ToolPanelTest)
#include "test_gui_tool_panel.moc"
