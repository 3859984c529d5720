// The count tab's high-quality mode with the real segmentation library: the
// page loads the cell model from the program folder, offers the mode, and
// counts the cells that the test's echo model reads back from the picture
// (label = red + 256 × green). This test program lives in a folder of its
// own, so that the model it installs is seen by no other test.
#include "processing/CapturePage.h"
#include "processing/CapturePageForm.h"
#include "processing/CountBusyDialog.h"
#include "Smart/CountResultDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>

namespace {

QString programFolder() { return QCoreApplication::applicationDirPath(); }

bool copyFresh(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
}

} // namespace

class CountHighQualityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cellsCountedThroughThePage();

private:
    QTemporaryDir m_models;
};

void CountHighQualityTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SEGMORA_MAKE_MODELS), QStringLiteral("tests"),
                                                      m_models.path()});
    QVERIFY(python.waitForFinished(120000));
    QCOMPARE(python.exitCode(), 0);
    QVERIFY(copyFresh(QStringLiteral(SEGMORA_PLUGIN_DIR "/libsegmora.so"), programFolder() + "/plugins/libsegmora.so"));
    QVERIFY(copyFresh(QStringLiteral(SEGMORA_PLUGIN_DIR "/libonnxruntime.so.1"),
                      programFolder() + "/plugins/libonnxruntime.so.1"));
    QVERIFY(copyFresh(m_models.filePath("echo.onnx"), programFolder() + "/model/dravik_cell.onnx"));
}

void CountHighQualityTest::cleanupTestCase()
{
    QDir(programFolder() + "/plugins").removeRecursively();
    QDir(programFolder() + "/model").removeRecursively();
}

void CountHighQualityTest::cellsCountedThroughThePage()
{
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::CounterImgSpeed, 0);
    CapturePage page;
    QSharedPointer<QThread> thread(new QThread, [](QThread *t) {
        t->quit();
        t->wait();
        delete t;
    });
    thread->start();
    page.setWorkThread(thread);
    const CapturePageForm *f = page.form();
    // The model loaded: the second speed, high quality, is offered.
    QTRY_VERIFY_WITH_TIMEOUT(!page.isCountModelLoading() && page.automaticCounter()->thread() == thread.data(), 30000);
    QCOMPARE(f->countSpeed_comboBox->count(), 2);
    f->countSpeed_comboBox->setCurrentIndex(1);
    QVERIFY(f->countMethod_comboBox->isHidden() && !f->countLenght_widget->isHidden());

    // The echo model's size (56 × 40): cells 1, 2 and 3 as red values.
    QImage picture(56, 40, QImage::Format_RGB888);
    picture.fill(Qt::black);
    {
        QPainter p(&picture);
        p.fillRect(5, 5, 5, 5, QColor(1, 0, 0));
        p.fillRect(20, 10, 6, 4, QColor(2, 0, 0));
        p.fillRect(35, 20, 8, 8, QColor(3, 0, 0));
    }
    page.onRecvCountImages({{"cells", QPixmap::fromImage(picture)}});
    QSignalSpy results(&page, &CapturePage::showCountDstPix);
    ModalAnswers answers;
    // The busy note stays up as long as the count takes (long on a loaded
    // machine); it is no unexpected modal.
    answers.allow(page.busyDialog());
    QTimer::singleShot(0, &page, [&page] { page.form()->countStart_btn->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(results.count() == 1 && !page.isCountDetecting(), 60000);
    QVERIFY(results.first().at(1).toBool());

    int rows = -1;
    QList<double> areas;
    answers.add(&CountResultDialog::staticMetaObject, [&rows, &areas](QWidget *w) {
        auto *dialog = qobject_cast<CountResultDialog *>(w);
        QVERIFY(dialog);
        rows = dialog->model()->rowCount();
        const int area = dialog->model()->columnCount() - 1; // the last column
        for (int r = 0; r < rows - 2; ++r)
            areas << dialog->model()->index(r, area).data().toString().toDouble();
        dialog->accept();
    });
    page.form()->countResult_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(rows >= 0, 20000);
    QCOMPARE(rows, 3 + 2); // the three cells, their average and their total
    // Uncalibrated: the cells' areas in pixels, 5 × 5, 6 × 4 and 8 × 8.
    std::sort(areas.begin(), areas.end());
    QCOMPARE(areas, QList<double>({24, 25, 64}));
    page.onStopCount();
    QVERIFY2(answers.unexpected() == 0, qPrintable(answers.refused()));
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::CounterImgSpeed, 0);
}

QTEST_MAIN(CountHighQualityTest)
#include "test_gui_count_high_quality.moc"
