// CountResultDialog offscreen: headers and mode columns, paging as the view
// scrolls, the summary rows, and the CSV export (UTF-8 with a byte-order
// mark, RFC 4180 quoting, atomic write) read back by Python's csv module.
#include "Smart/CountResultDialog.h"

#include "foundation/BaseProperty.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "testsupport/ModalAnswers.h"

#include <algorithm>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

std::vector<AutomaticCounter::ContourInfo> records(int n)
{
    std::vector<AutomaticCounter::ContourInfo> list;
    for (int i = 1; i <= n; ++i) {
        AutomaticCounter::ContourInfo r;
        r.index = i;
        r.center = cv::Point2f(i + 0.5f, 2 * i + 0.25f);
        r.perimeter = 10.f * i;
        r.area = 100.f * i;
        r.radius = 1.f;
        r.axes[0] = 3.f;
        r.axes[1] = 4.f;
        list.push_back(r);
    }
    return list;
}

QString cell(const CountResultDialog &d, int row, int column)
{
    const QStandardItem *item = d.model()->item(row, column);
    return item ? item->text() : QString();
}

// Answers the modal dialogs that show one of texts (title or message) as
// they show, until `answer` says it is done. A file dialog can refuse an
// accept while its model still loads; it then stays open and is answered
// again on the next tick.
void answerModals(const QStringList &texts, std::function<bool(QWidget *)> answer)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, texts, answer] {
        for (QWidget *w : shownModals()) {
            const bool named = std::any_of(texts.cbegin(), texts.cend(),
                                           [w](const QString &text) { return modalShows(w, text); });
            if (!named)
                continue;
            if (answer(w)) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
    });
    timer->start(20);
}

// Chooses `path` in the file dialog `w`; true once the dialog has closed.
bool chooseFile(QWidget *w, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(w);
    if (!dialog)
        return false;
    // Typed into the name field: selectFile() leaves a focused field as it is.
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
    return !dialog->isVisible();
}

} // namespace

class TestCountResultDialog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Chinese header texts and a header holding a comma and quotes.
        QFile xml(m_dir.filePath("lang.xml"));
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(QString("<translations lang=\"zh\">"
                          "<item id=\"id_index\" tr=\"序号\"/>"
                          "<item id=\"id_center_point\" tr=\"中心点\"/>"
                          "<item id=\"id_area\" tr=\"面积, &quot;px&quot;\"/>"
                          "<item id=\"id_average\" tr=\"平均值\"/>"
                          "</translations>")
                      .toUtf8());
        xml.close();
        QVERIFY(TranslationManager::instance()->loadXml(xml.fileName()));
    }

    void headersAndModes()
    {
        CountResultDialog d;
        QCOMPARE(d.objectName(), QString("CountResultDialog"));
        QCOMPARE(d.model()->columnCount(), 6);
        QCOMPARE(d.model()->horizontalHeaderItem(1)->text(), QString("中心点"));
        QCOMPARE(d.model()->horizontalHeaderItem(4)->text(), QString("id_perimeter"));
        const auto list = records(3);
        const struct { int mode; bool radius, axes; } modes[] = {{0, true, true}, {1, false, true}, {2, true, false}, {7, true, false}};
        for (const auto &m : modes) {
            d.fillResults(m.mode, list);
            QCOMPARE(d.tableView()->isColumnHidden(2), m.radius);
            QCOMPARE(d.tableView()->isColumnHidden(3), m.axes);
        }
        QCOMPARE(d.model()->rowCount(), 5);
        QCOMPARE(cell(d, 0, 0), QString("1"));
        QCOMPARE(cell(d, 1, 1), QString("(2.50, 4.25)"));
        QCOMPARE(cell(d, 2, 3), QString("(3.00, 4.00)"));
        QCOMPARE(cell(d, 2, 5), QString("300.00"));
        QCOMPARE(cell(d, 3, 0), QString("平均值"));
        QCOMPARE(cell(d, 3, 1), QString());
        QCOMPARE(cell(d, 3, 2), QString("1.00"));
        QCOMPARE(cell(d, 3, 4), QString("20.00"));
        QCOMPARE(cell(d, 4, 0), QString("id_total"));
        QCOMPARE(cell(d, 4, 5), QString("600.00"));
        d.fillResults(0, {});
        QCOMPARE(d.model()->rowCount(), 0);
    }

    void pagingOnScroll()
    {
        CountResultDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.fillResults(0, records(120));
        QCOMPARE(cell(d, 49, 0), QString("50"));
        QCOMPARE(cell(d, 50, 0), QString());
        QCOMPARE(cell(d, 121, 0), QString("id_total"));
        QTRY_VERIFY(d.tableView()->verticalScrollBar()->maximum() >= 60);
        d.tableView()->verticalScrollBar()->setValue(60);
        QCOMPARE(cell(d, 60, 0), QString("61"));
        QCOMPARE(cell(d, 109, 0), QString("110"));
        QCOMPARE(cell(d, 59, 0), QString());
        QCOMPARE(cell(d, 110, 0), QString());
        d.OnVertivalBarValueChanged(100); // never past the summary rows
        QCOMPARE(cell(d, 119, 0), QString("120"));
        QCOMPARE(cell(d, 120, 0), QString("平均值"));

        d.fillResults(0, records(10)); // the page size stays lowered
        QCOMPARE(d.pageSize(), 10);
        d.fillResults(0, records(120));
        QCOMPARE(cell(d, 9, 0), QString("10"));
        QCOMPARE(cell(d, 10, 0), QString());
    }

    // Export through the button with the save dialog answered here; Python's
    // csv module reads the file back with the gbk codec.
    void exportReadBack()
    {
        const QString target = m_dir.filePath("count.csv");
        CountResultDialog d;
        d.fillResults(2, records(2));
        answerModals({QStringLiteral("id_save")}, [target](QWidget *w) { return chooseFile(w, target); });
        QTest::mouseClick(d.findChild<QPushButton *>("export_btn"), Qt::LeftButton);
        QVERIFY(QFile::exists(target));
        QVariant folder;
        QVERIFY(SettingIni::instance()->getBaseProperty(BaseProperty::exportFilePath, folder));
        QCOMPARE(folder.toString(), m_dir.path());

        const char *script = R"(
import csv, sys
raw = open(sys.argv[1], 'rb').read()
assert raw.startswith(b'\xef\xbb\xbf')
rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')))
print(repr(rows))
)";
        QProcess python;
        python.start("python3", {"-c", script, target});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        const QString out = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
        const QString expected = QString::fromUtf8(
            "[['序号', '中心点', 'id_axis', 'id_perimeter', '面积, \"px\"', ''], "
            "['1', '(1.50, 2.25)', '(3.00, 4.00)', '10.00', '100.00'], "
            "['2', '(2.50, 4.25)', '(3.00, 4.00)', '20.00', '200.00'], "
            "['平均值', '', '', '15.00', '150.00'], "
            "['id_total', '', '', '30.00', '300.00']]");
        QCOMPARE(out, expected);

        // Mode 0 and mode 1 layouts and an empty result, as text.
        d.fillResults(1, records(1));
        QCOMPARE(d.csvText().section('\n', 1, 2),
                 QString("1,\"(1.50, 2.25)\",1.00,10.00,100.00\n平均值,,1.00,10.00,100.00"));
        d.fillResults(0, {});
        QCOMPARE(d.csvText(), QString("序号,中心点,id_perimeter,\"面积, \"\"px\"\"\",\n平均值,,0.00,0.00\nid_total,,0.00,0.00\n"));
    }

    // A target that cannot be written leaves no partial file: a name below
    // a plain file (open fails) and a name taken by a folder (the final
    // rename fails). Works as root too.
    void unwritableTarget()
    {
        const QString folder = m_dir.filePath("targets");
        QVERIFY(QDir().mkpath(folder + "/taken.csv"));
        QFile plain(folder + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        CountResultDialog d;
        d.fillResults(0, records(5));
        for (const QString &target : {folder + "/plain/count.csv", folder + "/taken.csv"}) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Count export failed:"));
            QVERIFY(!d.writeCsv(target));
            QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                     (QStringList{"plain", "taken.csv"}));
            QVERIFY(QFileInfo(folder + "/taken.csv").isDir());
            QCOMPARE(QFileInfo(folder + "/plain").size(), 0);
        }
    }

    // The button's failure path: the chosen folder vanishes before writing.
    void exportFailureBox()
    {
        const QString folder = m_dir.filePath("vanishing");
        QVERIFY(QDir().mkpath(folder));
        CountResultDialog d;
        d.fillResults(0, records(2));
        QString boxTitle;
        answerModals({QStringLiteral("id_save"), QStringLiteral("id_export_fail")}, [folder, &boxTitle](QWidget *w) {
            if (qobject_cast<QFileDialog *>(w)) {
                // Only once the dialog has taken the name: a dialog still
                // open would fall back to the parent folder and succeed.
                if (chooseFile(w, folder + "/count.csv"))
                    QDir(folder).removeRecursively();
                return false;
            }
            boxTitle = w->windowTitle();
            qobject_cast<QDialog *>(w)->done(QMessageBox::Ok);
            return true;
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Count export failed:"));
        QTest::mouseClick(d.findChild<QPushButton *>("export_btn"), Qt::LeftButton);
        QCOMPARE(boxTitle, QString("id_export_fail"));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // "No" at the file dialog's overwrite question leaves the old file as it
    // was; the file dialog stays open after the refusal and is then
    // cancelled. The accept is queued: the question's own event loop must
    // let this poll run again to answer it.
    void exportRefusedAtOverwriteQuestion()
    {
        const QString folder = m_dir.filePath("refused");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + "/count.csv";
        const QByteArray old("old results\n");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), qint64(old.size()));
        file.close();

        CountResultDialog d;
        d.fillResults(0, records(3));
        enum { ChooseName, Refuse, Cancel, Done } step = ChooseName;
        answerModals({QStringLiteral("id_save")}, [&step, target](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            auto *question = qobject_cast<QMessageBox *>(w);
            if (step == ChooseName && dialog) {
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(target);
                else
                    dialog->selectFile(target);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                step = Refuse;
            } else if (step == Refuse && question) {
                question->done(QMessageBox::No);
                step = Cancel;
            } else if (step == Cancel && dialog) {
                dialog->reject();
                step = Done;
                return true;
            }
            return false;
        });
        QTest::mouseClick(d.findChild<QPushButton *>("export_btn"), Qt::LeftButton);
        QCOMPARE(int(step), int(Done));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{"count.csv"});
    }
};

QTEST_MAIN(TestCountResultDialog)
#include "test_count_result_dialog.moc"
