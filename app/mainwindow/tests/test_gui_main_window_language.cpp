// A language switch in the running window: comparison tabs take the new
// name and keep their numbers; other tabs keep their titles.
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"

#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Takes one window from English to a Chinese translation with a single entry and compares tab
// titles before and after. The texts live in a singleton shared by the whole process, so English
// is loaded before the window is built, and the new texts are loaded before the window is told of
// the change.
class MainWindowLanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comparisonTabsRenamed();
};

void MainWindowLanguageTest::comparisonTabsRenamed()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    auto window = std::make_unique<MainWindow2>();
    QTabWidget *tabs = window->videoTabWidget();
    window->on_contrastView_btn_clicked();
    window->on_contrastView_btn_clicked();
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    window->showImageInNewTab(QPixmap::fromImage(image));
    // Read right after the tab is added, so it relies on a new image tab going last, behind the
    // comparison tabs at 1 and 2.
    const int imageTab = tabs->count() - 1;
    const QString imageTitle = tabs->tabText(imageTab);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Contrast View 1"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Contrast View 2"));

    QTemporaryDir dir;
    QFile xml(dir.filePath(QStringLiteral("lang.xml")));
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.write(QString::fromUtf8("<translations lang=\"zh_CN\"><item id=\"id_main_contrast_view\" tr=\"对比视图\"/>"
                                "</translations>")
                  .toUtf8());
    // Closing flushes the buffered text to disk; the loader gets only the file's name and could
    // otherwise find it empty.
    xml.close();
    QVERIFY(TranslationManager::instance()->loadXml(xml.fileName()));
    window->slotLanguageChange(1);
    QCOMPARE(tabs->tabText(1), QString::fromUtf8("对比视图 1"));
    QCOMPARE(tabs->tabText(2), QString::fromUtf8("对比视图 2"));
    QCOMPARE(tabs->tabText(imageTab), imageTitle);
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

QTEST_MAIN(MainWindowLanguageTest)
#include "test_gui_main_window_language.moc"
