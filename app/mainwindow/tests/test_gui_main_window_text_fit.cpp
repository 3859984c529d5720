// Texts of the running main window that must show whole at its default
// size, in English and in each language shipped: the Time Lapse button, the
// Folders page's title, the result table's Area column and its statistics
// rows.
#include "files/FileManager.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "MainWindowTestSupport.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/TitleBar.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "view/VideoWidget.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A rectangle in the view's scene, which gives the table its item row and
// statistics rows.
void drawRectangle(VideoWidget *view)
{
    MainScene *scene = view->scene();
    scene->setImageRect(0, 0, 400, 300);
    GraphicsItemBase *shape = createGraphicsItem(17, scene);
    shape->addPoint(QPointF(100, 100), 0.0);
    shape->setPointPos(shape->pointCount(), QPointF(220, 180));
    if (!shape->isComplete())
        shape->addPoint(QPointF(220, 180), 0.0);
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    scene->addShape(shape, false);
    view->updateStatistics(QStringLiteral("Layer 01"));
}

} // namespace

class MainWindowTextFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsShowWhole_data();
    void textsShowWhole();
    void everyButtonAndTabShowsItsText_data();
    void everyButtonAndTabShowsItsText();
    void toolBarButtonsKeepTheirPlaces();
};

void MainWindowTextFitTest::textsShowWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << ":/Language/lang_en.xml";
    QTest::newRow("Japanese") << ":/Language/lang_ja.xml";
    QTest::newRow("Simplified Chinese") << ":/Language/lang_zh_CN.xml";
    QTest::newRow("Traditional Chinese") << ":/Language/lang_zh_TW.xml";
}

void MainWindowTextFitTest::textsShowWhole()
{
    QFETCH(QString, language);
    QVERIFY(TranslationManager::instance()->loadXml(language));
    SettingIni *settings = SettingIni::instance();
    // Every statistic of the whole table.
    QMap<int, bool> all;
    for (int kind = 0; kind < 6; ++kind)
        all.insert(kind, true);
    settings->setStatisticsProperties({{QStringLiteral("AllItem"), all}});
    applyTheme();
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    // All pages shown (the simple style hides the Folders page).
    ui->titleBar->uiStyleActions().at(int(UIStyle::Professional))->trigger();
    drawRectangle(window->liveView());
    ui->file_tBtn->click();
    QCoreApplication::processEvents();

    QStringList clipped;
    // Buttons and labels: their size hint is the text with its icon,
    // padding and frame.
    auto fits = [&clipped](QWidget *widget, const QString &text) {
        QVERIFY2(widget && widget->isVisible(), qPrintable(text));
        const QSize hint = widget->sizeHint();
        if (hint.width() > widget->width() || hint.height() > widget->height())
            clipped << QStringLiteral("%1 (%2 x %3 in %4 x %5)")
                           .arg(text)
                           .arg(hint.width())
                           .arg(hint.height())
                           .arg(widget->width())
                           .arg(widget->height());
    };
    for (QAbstractButton *b : {ui->photo_btn, ui->cPhotos_btn, ui->record_btn})
        fits(b, b->text());
    // The page buttons, Folders among them, in the row above the pages.
    for (QAbstractButton *b : ui->buttonGroup_2->buttons())
        fits(b, b->text());
    QLabel *title = window->fileManager()->findChild<QLabel *>(QStringLiteral("title_label"));
    QCOMPARE(title->text(), TranslationManager::instance()->translate(QStringLiteral("id_main_folders")));
    fits(title, title->text());

    // The table: every header and every statistics row's cells.
    ExpandableTableWidget *table = window->liveView()->tableWidget();
    QHeaderView *header = table->horizontalHeader();
    const QString area = TranslationManager::instance()->translate(QStringLiteral("id_area"));
    int areaColumn = -1;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        const QString text = table->horizontalHeaderItem(column)->text();
        if (text == area)
            areaColumn = column;
        if (header->sectionSizeHint(column) > header->sectionSize(column))
            clipped << QStringLiteral("header %1 (%2 in %3)").arg(text).arg(header->sectionSizeHint(column)).arg(
                           header->sectionSize(column));
    }
    QVERIFY(areaColumn >= 0);
    int statisticsRows = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row) || !table->item(row, 1)
            || table->item(row, 1)->data(ExpandableTableWidget::StatisticsGroupRole).isNull())
            continue;
        ++statisticsRows;
        for (int column = 1; column < table->columnCount(); ++column) {
            const QTableWidgetItem *cell = table->item(row, column);
            if (!cell || table->isColumnHidden(column))
                continue;
            const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
            const int needed = QFontMetrics(cell->font()).horizontalAdvance(cell->text()) + margins;
            if (needed > table->columnWidth(column))
                clipped << QStringLiteral("statistics %1 (%2 in %3)").arg(cell->text()).arg(needed).arg(
                               table->columnWidth(column));
        }
    }
    QCOMPARE(statisticsRows, 6);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

void MainWindowTextFitTest::everyButtonAndTabShowsItsText_data()
{
    textsShowWhole_data();
}

// The window as a user meets it in the professional style (all six pages)
// with the thumbnail strip shown, on each page: every button and tab that
// is on the screen has room for its whole text and is not cut by the panel
// around it. A picture of each language's window is kept in the test's
// home to look at.
void MainWindowTextFitTest::everyButtonAndTabShowsItsText()
{
    QFETCH(QString, language);
    QVERIFY(TranslationManager::instance()->loadXml(language));
    applyTheme();
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    ui->titleBar->uiStyleActions().at(int(UIStyle::Professional))->trigger();
    QCoreApplication::processEvents();
    // The thumbnail strip open takes its room from the centre.
    if (ui->thumbnailSidebar_widget->isHidden())
        ui->rightHide_btn->click();
    QCoreApplication::processEvents();
    QVERIFY(ui->thumbnailSidebar_widget->isVisible());

    QStringList clipped;
    const QRect windowArea = window->rect();
    auto check = [&](QWidget *w, const QString &text, const QSize &needed, const QRect &area) {
        // The part of the widget its parents leave on the screen.
        QRect shown = QRect(w->mapTo(window.get(), area.topLeft()), area.size()) & windowArea;
        for (QWidget *p = w->parentWidget(); p && p != window.get(); p = p->parentWidget())
            shown &= QRect(p->mapTo(window.get(), QPoint(0, 0)), p->size());
        if (needed.width() > area.width() || needed.height() > area.height() || shown.size() != area.size())
            clipped << QStringLiteral("%1 \"%2\" (needs %3 x %4, has %5 x %6, shown %7 x %8)")
                           .arg(w->objectName(), text)
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(area.width())
                           .arg(area.height())
                           .arg(shown.width())
                           .arg(shown.height());
    };
    for (QAbstractButton *page : ui->buttonGroup_2->buttons()) {
        if (!page->isVisible())
            continue;
        page->click();
        QCoreApplication::processEvents();
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || b->text().isEmpty() || b->window() != window.get())
                continue;
            // The width the text with its icon takes, the height of the text.
            check(b, b->text(), QSize(b->sizeHint().width(), b->fontMetrics().height()), b->rect());
        }
        for (QTabBar *bar : window->findChildren<QTabBar *>()) {
            if (!bar->isVisible() || bar->window() != window.get())
                continue;
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                // The text, the style's padding, the icon and the close
                // button beside it.
                int width = bar->fontMetrics().horizontalAdvance(bar->tabText(i))
                    + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
                if (!bar->tabIcon(i).isNull())
                    width += bar->iconSize().width() + 4;
                for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
                    if (QWidget *button = bar->tabButton(i, side))
                        width += button->width();
                // A tab bar with more tabs than room scrolls: the current
                // tab is in sight whole, the others need only their room.
                const QSize needed(width, bar->fontMetrics().height());
                if (i == bar->currentIndex())
                    check(bar, bar->tabText(i), needed, bar->tabRect(i));
                else if (bar->tabRect(i).width() < width)
                    check(bar, bar->tabText(i), needed, QRect(QPoint(0, 0), bar->tabRect(i).size()));
            }
        }
    }
    window->grab().save(QDir(QString::fromLocal8Bit(qgetenv("ORVANT_TEST_HOME")))
                            .filePath(QFileInfo(language).baseName() + QStringLiteral(".png")));
    clipped.removeDuplicates();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

// The tool bar's buttons stay where they are when the current tab changes
// between the camera and a picture: those that come and go leave their
// place empty, so a click meant for one never hits another.
void MainWindowTextFitTest::toolBarButtonsKeepTheirPlaces()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    SettingIni::instance()->setDrawProperty(DrawProperty::AutoSaveImage, false);
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    feedPicture(window.get()); // a snapshot opens in a tab of its own
    QCOMPARE(ui->video_tabWidget->count(), 2);
    auto places = [&] {
        QMap<QString, QRect> shown;
        for (QAbstractButton *b : ui->topMenu_wid->findChildren<QAbstractButton *>())
            if (b->isVisible())
                shown.insert(b->objectName(), QRect(b->mapTo(window.get(), QPoint(0, 0)), b->size()));
        return shown;
    };
    ui->video_tabWidget->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const QMap<QString, QRect> onPicture = places();
    QVERIFY(onPicture.contains(QStringLiteral("savePic_btn")));
    ui->video_tabWidget->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const QMap<QString, QRect> onCamera = places();
    QVERIFY(!onCamera.contains(QStringLiteral("savePic_btn")));
    for (auto it = onCamera.cbegin(); it != onCamera.cend(); ++it)
        QVERIFY2(onPicture.value(it.key()) == it.value(), qPrintable(it.key()));
}

QTEST_MAIN(MainWindowTextFitTest)
#include "test_gui_main_window_text_fit.moc"
