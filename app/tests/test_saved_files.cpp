// Every writer of a file the user owns, on a disk that fills up. Each row
// writes a real file first, then writes it again in a child process whose
// file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored) stops the new file at the
// first bytes or in the neighbourhood of its end. The call must report the
// failure, the old file must stay byte for byte, no temporary file may be
// left, and a writer with a window keeps its document modified and says why
// in a warning box that gives the system's reason.
#include "camera/CameraMetaTypes.h"
#include "camsettings/CamSettings.h"
#include "files/ImageThumbnailPreview.h"
#include "files/PictureSaveAs.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/CalibrateData.h"
#include "foundation/IniFileFormat.h"
#include "foundation/JsonSettingsFile.h"
#include "dialogs/WifiPasswordManagerDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/SettingsWriteNotice.h"
#include "foundation/TranslationManager.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"
#include "measure/ExpandableTableWidget.h"
#include "reports/OoxmlPackage.h"
#include "reports/ReportEditor.h"
#include "reports/ReportEditorTab.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHost.h"
#include "reports/ReportWidget.h"
#include "Smart/CountResultDialog.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"

#include "testsupport/FileSizeLimit.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/SimulatedCameras.h"

#include "ktcam.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

struct Writer
{
    QString name;
    QString fileName;
    // Writes the file; true when the writer reports success.
    std::function<bool(const QString &path)> write;
    // After a reported failure, in the child: what the user sees (a kept
    // modified flag, a reason, a message) is as it should be.
    std::function<bool()> afterFailure;
    // The file of a writer that has its own place (a settings file of the
    // program's store); fileName is then unused, and the folder must hold
    // the same entries after a failure as before it.
    std::function<QString()> fixedFile;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes that do not compress, so that a zip archive is as large as its parts.
QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

std::vector<AutomaticCounter::ContourInfo> countRecords(int n)
{
    std::vector<AutomaticCounter::ContourInfo> list;
    for (int i = 1; i <= n; ++i) {
        AutomaticCounter::ContourInfo r;
        r.index = i;
        r.center = cv::Point2f(i + 0.5f, 2 * i + 0.25f);
        r.perimeter = 10.f * i;
        r.area = 100.f * i;
        r.radius = 1.f + i;
        list.push_back(r);
    }
    return list;
}

CalibrateData calibration(int i)
{
    CalibrateData d;
    d.name = QStringLiteral("Calibration %1").arg(i);
    d.length = 1.5 + i;
    d.unit = QStringLiteral("mm");
    d.real = 0.25;
    d.pixel = 2;
    d.scaleCurrentLength = QStringLiteral("1mm");
    return d;
}

// The report page's window: a tab widget with the report tabs.
class ReportWindow : public ReportHost
{
public:
    ~ReportWindow() override { delete m_tabs; }
    QSharedPointer<CameraPlayThread> cameraPlayThread() const override { return {}; }
    QTabWidget *videoTabWidget() const override { return m_tabs; }
    VideoWidget *currentVideoWidget() const override { return nullptr; }
    void openReportEditorTab(const QString &path) override
    {
        for (int i = 0; i < m_tabs->count(); ++i)
            if (auto *tab = qobject_cast<ReportEditorTab *>(m_tabs->widget(i)); tab && tab->templatePath() == path) {
                m_tabs->setCurrentIndex(i);
                return;
            }
        m_tabs->setCurrentIndex(m_tabs->addTab(new ReportEditorTab(path, m_tabs), QFileInfo(path).baseName()));
    }
    void closeReportEditorTab(const QString &) override {}
    ReportEditorTab *current() const { return qobject_cast<ReportEditorTab *>(m_tabs->currentWidget()); }

private:
    QTabWidget *m_tabs = new QTabWidget;
};

// What a full disk says: the reason RLIMIT_FSIZE gives a write.
QString fileTooLarge() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }

// Writes under a file-size limit in a child process; the child's exit code:
// 0 failure reported and shown as it should be, 1 success reported, 2
// failure reported but not shown as it should be.
int writeUnderLimit(const Writer &writer, const QString &path, rlim_t limit)
{
    return runUnderFileSizeLimit(limit, [&] {
        const bool written = writer.write(path);
        return written ? 1 : (writer.afterFailure && !writer.afterFailure()) ? 2 : 0;
    });
}

} // namespace

class SavedFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void diskFullKeepsTheOldFile_data();
    void diskFullKeepsTheOldFile();

private:
    // The answers a window's write needs: the file dialog (when it asks for
    // a path), the overwrite question of an existing file, then its message
    // box, whose icon and whole text are kept.
    void expectBox(const QString &fileDialogPath = QString());
    // After a failed write: the window's box was a warning that gave the
    // system's reason, and nothing else showed.
    bool warnedWithReason() const;
    // After a write: the window said it failed.
    bool warned() const { return m_boxIcon == QMessageBox::Warning; }
    // The report page's tab on the report at path (written first when new).
    ReportEditorTab *reportTab(const QString &path);

    QTemporaryDir m_dir;
    ReportEditor *m_editor = nullptr;
    ReportWidget *m_reportPage = nullptr;
    ReportWindow m_reportWindow;
    CamSettings *m_panel = nullptr;
    VideoWidget *m_view = nullptr;
    CountResultDialog *m_count = nullptr;
    QMessageBox::Icon m_boxIcon = QMessageBox::NoIcon;
    QString m_boxText;
    SettingIni *m_store = nullptr;
    SettingsWriteNotice *m_notice = nullptr;
    std::unique_ptr<ModalAnswers> m_answers;
    QList<Writer> m_writers;
};

void SavedFilesTest::expectBox(const QString &fileDialogPath)
{
    m_answers.reset(new ModalAnswers);
    m_boxIcon = QMessageBox::NoIcon;
    m_boxText.clear();
    if (!fileDialogPath.isEmpty()) {
        m_answers->add(&QFileDialog::staticMetaObject, ModalAnswers::chooseFile(fileDialogPath));
        if (QFile::exists(fileDialogPath))
            m_answers->add(&QMessageBox::staticMetaObject, [](QWidget *w) {
                if (QAbstractButton *yes = static_cast<QMessageBox *>(w)->button(QMessageBox::Yes))
                    yes->click();
            });
    }
    m_answers->add(&QMessageBox::staticMetaObject, [this](QWidget *w) {
        auto *box = static_cast<QMessageBox *>(w);
        m_boxIcon = box->icon();
        m_boxText = box->text() + QLatin1Char('\n') + box->informativeText() + QLatin1Char('\n') + box->detailedText();
        box->buttons().value(0)->click();
    });
}

bool SavedFilesTest::warnedWithReason() const
{
    if (m_answers->pending() != 0 || m_answers->unexpected() != 0 || !warned() || !m_boxText.contains(fileTooLarge())) {
        qWarning().noquote() << "box:" << m_boxIcon << m_boxText << m_answers->waitingFor();
        return false;
    }
    return true;
}

ReportEditorTab *SavedFilesTest::reportTab(const QString &path)
{
    if (!QFile::exists(path) && !m_editor->saveReport(path))
        return nullptr;
    m_reportWindow.openReportEditorTab(path);
    return m_reportWindow.current();
}

void SavedFilesTest::initTestCase()
{
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    // The windows' texts in English: a notice names its file and reason.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    m_store = new SettingIni(m_dir.filePath("data"), m_dir.path());
    m_notice = new SettingsWriteNotice(m_store, m_store);
    m_editor = new ReportEditor;
    m_editor->buildSimpleTemplate();
    m_reportPage = new ReportWidget;
    m_reportPage->setMainWindow(&m_reportWindow);
    m_count = new CountResultDialog;
    m_count->fillResults(1, countRecords(120));
    // A view whose results table holds a layer of checked shapes.
    m_view = new VideoWidget(nullptr, false);
    ExpandableTableWidget *table = m_view->tableWidget();
    table->insertLayerRow(QStringLiteral("Layer 1"), false, table->rowCount(), ExpandableTableWidget::LayerRow);
    for (int i = 1; i <= 40; ++i) {
        const int row = table->rowCount();
        table->insertItemRow(row, i, QStringLiteral("Line %1").arg(i));
        table->setRowBox(row, QString::number(i), Qt::Checked, true);
        table->setItem(row, 2, new QTableWidgetItem(QStringLiteral("%1.25mm").arg(i * 3)));
        table->setItem(row, 6, new QTableWidgetItem(QStringLiteral("%1.5\u00b0").arg(i)));
    }
    // A camera whose settings panel exports its gamma curve and schemes.
    const QString camera = startSimulatedCamera(m_dir.path(), "Y471 Microscope Camera", "1471", "2-1");
    QVERIFY(!camera.isEmpty());
    m_panel = new CamSettings;
    CameraOpenParams params;
    params.usb.uniqueName = camera;
    QVERIFY(m_panel->openCamera(params));
    CameraInfo record = m_panel->camera()->getCameraInfo();
    // Hue and the curve: the panel's schemes of this camera are not empty.
    record.gammaModeSupported = true;
    record.hue.supported = true;
    record.gammaCurve.clear();
    for (int i = 0; i <= 64; ++i)
        record.gammaCurve << QPointF(i * 255.0 / 64, 255.0 * std::pow(i / 64.0, 0.45));
    m_panel->camera()->setCameraInfo(record);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->camera()->getCameraInfo().gammaCurve.size(), 65, 30000);
    QJsonObject scheme;
    for (int i = 0; i < 60; ++i)
        scheme.insert(QStringLiteral("Value%1").arg(i), i * 7);
    SettingIni::instance()->saveConfigurationScheme(m_panel->schemeCameraKey(), QStringLiteral("Lab"), scheme);

    m_writers = {
        {"report", "report.rpt",
         [this](const QString &path) {
             m_editor->setModifiedFlag(true);
             return m_editor->saveReport(path);
         },
         [this] { return m_editor->isModified() && !m_editor->fileError().isEmpty(); }},
        {"report PDF", "report.pdf", [this](const QString &path) { return m_editor->exportPdf(path); },
         [this] { return !m_editor->fileError().isEmpty(); }},
        {"report page save", "page.rpt",
         [this](const QString &path) {
             ReportEditorTab *tab = reportTab(path);
             if (!tab || !tab->editor())
                 return false;
             tab->editor()->setModifiedFlag(true);
             expectBox();
             QMetaObject::invokeMethod(m_reportPage, "on_editSave_btn_clicked");
             return !warned() && !tab->isModified();
         },
         [this] { return warnedWithReason() && m_reportWindow.current()->isModified(); }},
        {"report page PDF", "page.pdf",
         [this](const QString &path) {
             if (!reportTab(m_dir.filePath(QStringLiteral("pdf-source.rpt"))))
                 return false;
             expectBox(path);
             QMetaObject::invokeMethod(m_reportPage, "on_exportReportPdfDoc_tBtn_clicked");
             return m_answers->pending() > 0 && !warned();
         },
         [this] { return warnedWithReason(); }},
        {"office package", "export.xlsx",
         [](const QString &path) {
             OoxmlPackage package;
             package.setData(QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>"));
             package.setData(QStringLiteral("xl/media/image1.png"), noise(6000, 1));
             QString error;
             return package.save(path, &error);
         },
         {}},
        {"template copy", "template.docx",
         [this](const QString &path) {
             const QString source = m_dir.filePath("source.docx");
             if (!QFile::exists(source)) {
                 QFile file(source);
                 if (!file.open(QIODevice::WriteOnly) || file.write(noise(5000, 2)) != 5000)
                     return false;
             }
             QString error;
             const QString temp = ReportFiles::copyToTemporary(source, path, &error);
             return !temp.isEmpty() && ReportFiles::replaceFile(temp, path, &error);
         },
         {}},
        {"count results", "count.csv", [this](const QString &path) { return m_count->writeCsv(path); }, {}},
        {"count result dialog", "dialog.csv",
         [this](const QString &path) {
             expectBox(path);
             m_count->on_export_btn_clicked();
             return m_answers->pending() > 0 && !warned();
         },
         [this] { return warnedWithReason(); }},
        {"layer document", "layers.json",
         [this](const QString &path) {
             QString text;
             for (int i = 0; i < 200; ++i)
                 text += QStringLiteral("{\"shape\": %1, \"name\": \"\u5c42\"}\n").arg(i);
             expectBox();
             return ResultTableController::writeTextFile(nullptr, path, text);
         },
         [this] { return warnedWithReason(); }},
        {"measurement table", "results.csv",
         [this](const QString &path) {
             expectBox();
             return m_view->exportMeasurementCsv(path);
         },
         [this] { return warnedWithReason(); }},
        {"gamma curve export", "curve.json",
         [this](const QString &path) {
             expectBox(path);
             m_panel->on_gammaCurveExport_btn_clicked();
             // The panel says whether the curve was written.
             return m_answers->pending() == 0 && m_boxIcon == QMessageBox::Information;
         },
         [this] { return warnedWithReason(); }},
        {"scheme export", "schemes.json",
         [this](const QString &path) {
             expectBox();
             return m_panel->exportConfigurations({QStringLiteral("Lab")}, path);
         },
         [this] { return warnedWithReason(); }},
        {"settings file", "settings.json",
         [](const QString &path) {
             QJsonObject root;
             for (int i = 0; i < 120; ++i)
                 root.insert(QStringLiteral("key%1").arg(i), QStringLiteral("value %1").arg(i));
             return JsonSettingsFile::write(path, root);
         },
         {}},
        {"calibration export", "list.cali",
         [this](const QString &path) {
             QList<CalibrateData> list;
             for (int i = 0; i < 40; ++i)
                 list << calibration(i);
             return m_store->exportCalibrations(path, list);
         },
         {}},
        {"settings INI file", "config.ini",
         [](const QString &path) {
             // Through QSettings, as the settings store writes config.ini;
             // a new value each time, so that every call writes.
             static int round = 0;
             ++round;
             QSettings settings(path, IniFileFormat::format());
             for (int i = 0; i < 60; ++i)
                 settings.setValue(QStringLiteral("group%1/key%2").arg(i % 4).arg(i), QStringLiteral("value %1").arg(i));
             settings.setValue(QStringLiteral("round"), round);
             settings.sync();
             return settings.status() == QSettings::NoError;
         },
         {}},
        {"flat-field file", "average.ffc",
         [this](const QString &path) {
             const auto buffer = RGB24Buffer::Create(40, 30);
             const QByteArray bytes = noise(buffer->Stride() * 30, 4);
             std::memcpy(buffer->MutableData(), bytes.constData(), size_t(bytes.size()));
             return m_store->writeFFCAverageFrameToFile(VideoFrame(buffer, 0), path);
         },
         {}},
        {"camera library picture", "frame.bmp",
         [](const QString &path) {
             // The library adds the extension itself.
             const QByteArray stem = path.chopped(4).toUtf8();
             QByteArray pixels = noise(48 * 32 * 3, 5);
             SdkFrame frame{};
             frame.data[0] = reinterpret_cast<uint8_t *>(pixels.data());
             frame.format = KTCAM_PIXEL_RGB24;
             frame.width = 48;
             frame.height = 32;
             frame.stride[0] = 48 * 3;
             return ktcam_file_save_image(nullptr, SaveImageRequest{2, stem.constData(), &frame}) == KTCAM_OK;
         },
         {}},
        {"pasted file", "pasted.png",
         [this](const QString &path) {
             // A copy pasted over a file of the same name in the file
             // browser: the overwrite question, then the copy.
             const QString source = m_dir.filePath(QStringLiteral("clipboard/pasted.png"));
             if (!QFile::exists(source)) {
                 QDir().mkpath(QFileInfo(source).absolutePath());
                 QFile file(source);
                 if (!file.open(QIODevice::WriteOnly) || file.write(noise(7000, 6)) != 7000)
                     return false;
             }
             const bool existed = QFile::exists(path);
             auto *data = new QMimeData;
             data->setUrls({QUrl::fromLocalFile(source)});
             QApplication::clipboard()->setMimeData(data);
             ImageThumbnailPreview browser;
             browser.onFolderChanged(QFileInfo(path).absolutePath());
             m_answers.reset(new ModalAnswers);
             if (existed)
                 m_answers->add(translated("id_file_exists"), ModalAnswers::press(QStringLiteral("&Yes")));
             m_answers->add(translated("id_paste"), ModalAnswers::press(QStringLiteral("OK")));
             browser.pasteFiles();
             // The browser tells of a failure only with its message box: a
             // paste is reported as done while that box is still awaited.
             return m_answers->pending() == 1 && readAll(path) == readAll(source);
         },
         [this] { return m_answers->pending() == 0 && m_answers->unexpected() == 0; }},
        {"picture", "picture.png",
         [](const QString &path) {
             QImage image(64, 64, QImage::Format_RGB32);
             const QByteArray bytes = noise(64 * 64 * 4, 3);
             std::memcpy(image.bits(), bytes.constData(), size_t(bytes.size()));
             AtomicFileWriter file(path);
             if (!file.open())
                 return false;
             QImageWriter writer(&file, "png");
             return writer.write(image) && file.commit();
         },
         {}},
        {"picture Save As", "copy.png",
         [this](const QString &path) {
             const QString source = m_dir.filePath(QStringLiteral("source.png"));
             if (!QFile::exists(source)) {
                 QImage image(64, 64, QImage::Format_RGB32);
                 const QByteArray bytes = noise(64 * 64 * 4, 7);
                 std::memcpy(image.bits(), bytes.constData(), size_t(bytes.size()));
                 if (!image.save(source))
                     return false;
             }
             expectBox();
             return savePictureAs(nullptr, source, path, -1);
         },
         [this] { return warnedWithReason(); }},
        {"scheme rename", {},
         [this](const QString &) {
             // Each rename one character longer: every one needs more room
             // than the file had.
             QStringList names;
             SettingIni::instance()->getConfigurationSchemeNames(m_panel->schemeCameraKey(), names);
             const QStringList labs = names.filter(QRegularExpression(QStringLiteral("^Lab\\+*$")));
             if (labs.size() != 1)
                 return false;
             expectBox();
             return m_panel->renameScheme(labs.first(), labs.first() + QLatin1Char('+')) && !warned();
         },
         [this] {
             // The scheme is still listed, under the name it had.
             auto *list = m_panel->findChild<QComboBox *>(QStringLiteral("presetConfig_comboBox"));
             return warnedWithReason() && list->findText(QStringLiteral("Lab+")) > 0;
         },
         [] { return SettingIni::dataFolder() + QStringLiteral("/ConfigurationScheme.json"); }},
        {"scheme add", {},
         [this](const QString &) {
             static int round = 0;
             ++round;
             m_answers.reset(new ModalAnswers);
             m_boxIcon = QMessageBox::NoIcon;
             m_boxText.clear();
             m_answers->add(&QInputDialog::staticMetaObject, [](QWidget *w) {
                 auto *input = static_cast<QInputDialog *>(w);
                 input->setTextValue(QStringLiteral("Added %1").arg(round));
                 input->accept();
             });
             m_answers->add(&QMessageBox::staticMetaObject, [this](QWidget *w) {
                 auto *box = static_cast<QMessageBox *>(w);
                 m_boxIcon = box->icon();
                 m_boxText = box->text();
                 box->buttons().value(0)->click();
             });
             m_panel->on_basicSettingsAdd_btn_clicked();
             return m_answers->pending() == 0 && m_boxIcon == QMessageBox::Information;
         },
         [this] {
             // Not listed: nothing was kept.
             auto *list = m_panel->findChild<QComboBox *>(QStringLiteral("presetConfig_comboBox"));
             return warnedWithReason() && list->findText(QStringLiteral("Added 2")) < 0;
         },
         [] { return SettingIni::dataFolder() + QStringLiteral("/ConfigurationScheme.json"); }},
        {"scheme import", {},
         [this](const QString &) {
             static int round = 0;
             // The files to import are written at the first call, before
             // any limit: one with new names for every later call.
             if (round == 0)
                 for (int r = 1; r <= 20; ++r) {
                     QJsonObject camera;
                     for (int i = 0; i < 3; ++i)
                         camera.insert(QStringLiteral("Imported %1-%2").arg(r).arg(i), QJsonObject{{"Hue", i}, {"Contrast", 5}});
                     const QString file = m_dir.filePath(QStringLiteral("import-%1.json").arg(r));
                     if (!JsonSettingsFile::write(file, QJsonObject{{"AllCamera", QJsonObject{{m_panel->schemeCameraKey(), camera}}}}))
                         return false;
                 }
             ++round;
             const QString file = m_dir.filePath(QStringLiteral("import-%1.json").arg(round));
             expectBox();
             return m_panel->handleImportConfigurations(file) && !warned();
         },
         [this] { return warnedWithReason(); },
         [] { return SettingIni::dataFolder() + QStringLiteral("/ConfigurationScheme.json"); }},
        {"Wi-Fi password", {},
         [this](const QString &) {
             static int round = 0;
             ++round;
             SettingIni *store = SettingIni::instance();
             if (store->getRouterPasswords().size() < 30)
                 for (int i = 0; i < 30; ++i)
                     store->saveRouterPassword(QStringLiteral("Lab router %1").arg(i), QStringLiteral("secret-%1").arg(i));
             WifiPasswordManagerDialog dialog;
             dialog.loadPasswords();
             dialog.table()->selectRow(0);
             m_answers.reset(new ModalAnswers);
             m_boxIcon = QMessageBox::NoIcon;
             m_boxText.clear();
             m_answers->add(&QInputDialog::staticMetaObject, [](QWidget *w) {
                 auto *input = static_cast<QInputDialog *>(w);
                 input->setTextValue(QStringLiteral("new-secret-%1").arg(round));
                 input->accept();
             });
             m_answers->add(&QMessageBox::staticMetaObject, [this](QWidget *w) {
                 auto *box = static_cast<QMessageBox *>(w);
                 m_boxIcon = box->icon();
                 m_boxText = box->text();
                 box->buttons().value(0)->click();
             });
             QMetaObject::invokeMethod(&dialog, "onModifyClicked");
             // A kept password shows no box.
             return m_answers->pending() == 1;
         },
         [this] { return warnedWithReason(); },
         [] { return SettingIni::dataFolder() + QStringLiteral("/WirelessPasswords.json"); }},
        {"config.ini setting", {},
         [this](const QString &) {
             static int round = 0;
             ++round;
             return m_store->setSnapProperty(SnapProperty::SnapStartingNumber, 100 + round);
         },
         [this] {
             // The window in front says which file was not written and why.
             if (!QTest::qWaitFor([this] { return m_notice->notice() != nullptr; }, 5000))
                 return false;
             const QString text = m_notice->notice()->text();
             return text.contains(fileTooLarge()) && text.contains(QStringLiteral("config.ini"));
         },
         [this] { return m_store->configFilePath(); }},
    };
}

void SavedFilesTest::cleanupTestCase()
{
    if (m_panel)
        m_panel->closeAllCameras();
    delete m_panel;
    delete m_reportPage;
    delete m_view;
    delete m_count;
    delete m_editor;
    delete m_store;
}

void SavedFilesTest::diskFullKeepsTheOldFile_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < m_writers.size(); ++i)
        QTest::newRow(qPrintable(m_writers.at(i).name)) << i;
}

void SavedFilesTest::diskFullKeepsTheOldFile()
{
    QFETCH(int, row);
    const Writer &writer = m_writers.at(row);
    QDir folder(m_dir.filePath(QStringLiteral("row%1").arg(row)));
    if (writer.fixedFile)
        folder = QFileInfo(writer.fixedFile()).dir();
    QVERIFY(folder.mkpath("."));
    const QString path = writer.fixedFile ? writer.fixedFile() : folder.filePath(writer.fileName);
    QVERIFY2(writer.write(path), "the first write, without a limit, fails");
    const QStringList entries = writer.fixedFile
        ? folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)
        : QStringList{writer.fileName};
    const QByteArray before = readAll(path);
    const qint64 size = before.size();
    QVERIFY2(size > 600, qPrintable(QStringLiteral("a file of %1 bytes is too small to cut").arg(size)));

    for (qint64 limit : fileSizeLimits(size)) {
        const QString at = QStringLiteral("limit %1 of %2 bytes").arg(limit).arg(size);
        const int result = writeUnderLimit(writer, path, rlim_t(limit));
        QVERIFY2(result != 1, qPrintable(at + ": a short file was reported as written"));
        QVERIFY2(result != 2, qPrintable(at + ": the failure was not shown or the document not kept modified"));
        QVERIFY2(result == 0, qPrintable(at + QStringLiteral(": the child ended with %1").arg(result)));
        QVERIFY2(readAll(path) == before, qPrintable(at + ": the old file changed"));
        const QStringList left = folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
        QVERIFY2(left == entries, qPrintable(at + ": left " + left.join(", ")));
    }
}

QTEST_MAIN(SavedFilesTest)
#include "test_saved_files.moc"
