// Zoom and fit of the main window: the zoom box rebuilt from a view's scale
// report (a best fit inserted or replacing an item at two decimals, the
// best-fit item for fit to window, a free scale as its own text), the zoom
// buttons at both ends of the list, and the mouse wheel by its function.
#include "mainwindow/MainWindow2.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include "MainWindowTestSupport.h"

// Each test builds a window of its own. What they share is the loaded language, the empty camera
// list and the settings store, whose wheel function the wheel test sets back.
class MainWindowZoomTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scaleReport_data();
    void scaleReport();
    void zoomButtons();
    void wheel();
    void typedPercentOnImageTab_data();
    void typedPercentOnImageTab();
};

namespace {
// Takes the whole list at once, so that a test can check its length, its order and the absence of
// an item.
QStringList itemTexts(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}
} // namespace

void MainWindowZoomTest::initTestCase()
{
    // The tests compare the English item texts literally.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    // With no camera listed, the scale reports are those the tests make themselves.
    QVERIFY(useSimulatedCameras(folder + QStringLiteral("/no-cameras.json"), R"({"cameras": []})"));
}

void MainWindowZoomTest::scaleReport_data()
{
    QTest::addColumn<double>("best");
    QTest::addColumn<double>("show");
    QTest::addColumn<int>("strategy");
    // Taken at index 4, counted from 0, which is where a best fit of 37.5 is inserted.
    QTest::addColumn<QString>("fourthItem");
    // Twelve percentages normally, thirteen when the best fit gets an item of its own.
    QTest::addColumn<int>("percentItems");
    QTest::addColumn<QString>("current");
    QTest::newRow("best fit inserted") << 37.5 << 37.5 << 0 << "37.5%" << 13 << "37.5%";
    // 33.004 rounds to 33.00 and so equals the item at index 3. That item is replaced by
    // "33.004%", and the count stays at 12.
    QTest::newRow("best fit equal at two decimals") << 33.004 << 100.0 << 0 << "50%" << 12 << "100%";
    // With strategy -1 the box shows the best fit, 50%, and not the reported scale of 20.
    QTest::newRow("fit to window shows the best fit") << 50.0 << 20.0 << -1 << "50%" << 12 << "50%";
    QTest::newRow("free scale as its own text") << 25.0 << 123.45 << 0 << "50%" << 12 << "123.45%";
    // 900 is beyond the largest percentage, so nothing is inserted and the box stays at 400%.
    QTest::newRow("best fit above the list") << 900.0 << 400.0 << -1 << "50%" << 12 << "400%";
}

void MainWindowZoomTest::scaleReport()
{
    QFETCH(double, best);
    QFETCH(double, show);
    QFETCH(int, strategy);
    QFETCH(QString, fourthItem);
    QFETCH(int, percentItems);
    QFETCH(QString, current);
    auto window = makeShownWindow();
    QComboBox *box = window->form()->comboBox;
    window->changeVideoScaleValue(best, show, strategy);
    const QStringList texts = itemTexts(box);
    // The three fit items follow the percentages: 13 + 3 = 16 with an inserted best fit, otherwise
    // 15.
    QCOMPARE(texts.size(), percentItems + 3);
    QCOMPARE(texts.mid(percentItems), (QStringList{"Fit to Height", "Fit to Width", "Fit to Window"}));
    QCOMPARE(texts.at(4), fourthItem);
    QCOMPARE(box->currentText(), current);
    if (best == 33.004)
        QCOMPARE(texts.at(3), QStringLiteral("33.004%"));
    // A free scale appears as the box's text without becoming an item.
    QCOMPARE(texts.count(QStringLiteral("123.45%")), 0);
}

void MainWindowZoomTest::zoomButtons()
{
    auto window = makeShownWindow();
    Ui::MainWindow2 *ui = window->form();
    QComboBox *box = ui->comboBox;
    QCOMPARE(box->count(), 15);
    // The last percentage has the fit items behind it, and zooming in must not step on to those.
    box->setCurrentIndex(box->findText(QStringLiteral("400%")));
    ui->zoomAdd_btn->click(); // the last percentage: nothing
    QCOMPARE(box->currentText(), QStringLiteral("400%"));
    ui->zoomSub_btn->click();
    QCOMPARE(box->currentText(), QStringLiteral("300%"));
    box->setCurrentIndex(0);
    ui->zoomSub_btn->click(); // the first percentage: nothing
    QCOMPARE(box->currentText(), QStringLiteral("10%"));
    ui->zoomAdd_btn->click();
    QCOMPARE(box->currentText(), QStringLiteral("20%"));
    // From a free scale the buttons go to the neighbouring list items.
    window->changeVideoScaleValue(25.0, 123.45, 0);
    // 123.45 lies between the items 100% and 150%. The report is repeated before the other button
    // because this click has moved the box to 150%.
    ui->zoomAdd_btn->click();
    QCOMPARE(box->currentText(), QStringLiteral("150%"));
    window->changeVideoScaleValue(25.0, 123.45, 0);
    ui->zoomSub_btn->click();
    QCOMPARE(box->currentText(), QStringLiteral("100%"));
}

void MainWindowZoomTest::wheel()
{
    auto window = makeShownWindow();
    Ui::MainWindow2 *ui = window->form();
    // The spies count over the whole test, so the expected counts in the rows are running totals.
    QSignalSpy focus(window.get(), &MainWindow2::increaseOrDecreaseFoucs);
    QSignalSpy zoom(window.get(), &MainWindow2::increaseOrDecreaseZoom);
    ui->comboBox->setCurrentIndex(ui->comboBox->findText(QStringLiteral("100%")));

    struct Row
    {
        int function;
        bool fullScreen;
        QString text;
        int focusCount;
        int zoomCount;
    };
    // The first row moves the box from 100% to 150%, and it stays there: in full screen function 0
    // does nothing, 1 adds a focus signal, 2 a zoom signal and 3 neither.
    const Row rows[] = {{0, false, "150%", 0, 0}, {0, true, "150%", 0, 0}, {1, false, "150%", 1, 0},
                        {2, false, "150%", 1, 1}, {3, false, "150%", 1, 1}};
    for (const Row &row : rows) {
        SettingIni::instance()->setKeyBindProperty(KeyBindProperty::MouseWheel, row.function);
        // Stands in for the settings page's report, so that the window takes up the function just
        // stored.
        window->onHotkeySettingsChanged();
        ui->fullScreen_btn->setChecked(row.fullScreen);
        window->wheelChanged(true);
        ui->fullScreen_btn->setChecked(false);
        QCOMPARE(ui->comboBox->currentText(), row.text);
        QCOMPARE(focus.count(), row.focusCount);
        QCOMPARE(zoom.count(), row.zoomCount);
    }
    // The signal passes on the direction given to wheelChanged.
    QCOMPARE(focus.first().first().toBool(), true);
    SettingIni::instance()->setKeyBindProperty(KeyBindProperty::MouseWheel, 0);
}

void MainWindowZoomTest::typedPercentOnImageTab_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keyByKey");
    QTest::addColumn<double>("scale"); // the view's scale afterwards, from 0.5
    QTest::newRow("number") << "150" << false << 1.5;
    QTest::newRow("number with %") << "150%" << false << 1.5;
    // Passes through "1" and "15" on the way; the scale is checked once the last key is in.
    QTest::newRow("typed key by key") << "150" << true << 1.5;
    QTest::newRow("between the items") << "37.5%" << false << 0.375;
    QTest::newRow("the largest item") << "400%" << false << 4.0;
    // This row and the two after it are refused, and the view keeps its 0.5.
    QTest::newRow("above the list") << "500%" << false << 0.5;
    QTest::newRow("negative") << "-20" << false << 0.5;
    QTest::newRow("not a number") << "abc%" << false << 0.5;
}

void MainWindowZoomTest::typedPercentOnImageTab()
{
    QFETCH(QString, typed);
    QFETCH(bool, keyByKey);
    QFETCH(double, scale);
    auto window = makeShownWindow();
    QPixmap picture(800, 600);
    picture.fill(Qt::gray);
    window->showImageInNewTab(picture);
    VideoWidget *view = window->currentVideoWidget();
    QVERIFY(view && !view->isVideoMode());
    // No accepted row leads to 0.5, so an unchanged scale means that the input was refused.
    view->fitImageToView(0.5);
    QCOMPARE(view->displayScale(), 0.5);

    QLineEdit *edit = window->form()->comboBox->lineEdit();
    QVERIFY(edit);
    if (keyByKey) {
        // The first key replaces the selected text; otherwise the digits would be added to what
        // the box shows.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    } else {
        // Neither branch sends Enter, so the scale has to follow the text as it changes.
        edit->setText(typed);
    }
    QCOMPARE(view->displayScale(), scale);
    // m11 is the horizontal factor of the view's matrix, 1.5 for 150%. It shows that the picture
    // is really drawn at the scale the view reports.
    QCOMPARE(view->graphicsView()->transform().m11(), scale);
}

QTEST_MAIN(MainWindowZoomTest)
#include "test_gui_main_window_zoom.moc"
