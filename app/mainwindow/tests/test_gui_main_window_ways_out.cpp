// The ways out of the program, each with unsaved pictures and each answer
// to the unsaved-files prompt: the title bar's close button, the window
// manager's close (openbox asked by wmctrl, so the window gets the window
// system's own close event), the restart after a language change and a
// desktop log-out. The program quits only when nothing unsaved is lost; a
// picture the user chose to save exists and reads back; a failed or
// cancelled save keeps the program and the tab. Also: a Save at exit is not
// refused by the barcode-scanner naming, whose quick save still is.
#include "mainwindow/MainWindow2.h"

#include "dialogs/UnsavedFilesDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/TitleBar.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"
#include "view/VideoWidget.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "testsupport/EventWait.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/WindowManager.h"

namespace {

enum class Way { TitleBar, WindowManager, Restart, LogOut };
enum class Content { Nothing, Snapshot, Stitch };
// The last three keep the program open when something is unsaved; waysOut lists them by name, so a
// new answer has to be sorted in there as well as in the table.
enum class Answer { Save, DontSave, Cancel, SaveThenCancelDialog, SaveOntoFullDisk };

// Looks an id up in the loaded language, so that windows and messages are recognised by the
// wording the program itself shows. initTestCase has to load the language first.
QString text(const char *id) { return TranslationManager::instance()->translate(QLatin1String(id)); }

// topLevelWidgets returns a list of its own, so boxes can be closed while the loop runs over it.
void closeMessageBoxes()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            box->close();
}

} // namespace

// Lets the test table carry the enums inside a QVariant. The macro has to stand at global scope,
// hence after the unnamed namespace.
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Content)
Q_DECLARE_METATYPE(Answer)

class MainWindowWaysOutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs after each row, including one that failed halfway.
    void cleanup();
    void waysOut_data();
    void waysOut();
    void barcodeModeDoesNotRefuseASaveAtExit();

private:
    // The helpers are not slots, so Qt Test does not take them for tests.
    std::unique_ptr<MainWindow2> makeWindow();
    VideoWidget *addUnsaved(MainWindow2 *window, Content content);
    // Leaves the window the given way; gives the restart loop's exit code
    // (0 when it did not end).
    int leave(MainWindow2 *window, Way way);
    QTemporaryDir m_dir;
    // Started once in initTestCase and kept as a member, so it is there for the whole run.
    WindowManager m_windowManager;
};

void MainWindowWaysOutTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Has to happen before text() is first used, as the answers are matched by translated wording.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // An empty string means that it started; otherwise the string holds the reason, which the
    // check prints.
    const QString wm = m_windowManager.start();
    QVERIFY2(wm.isEmpty(), qPrintable(wm));
    SettingIni *s = SettingIni::instance();
    // With automatic saving off a new picture stays unsaved in its tab, which addUnsaved depends
    // on.
    s->setDrawProperty(DrawProperty::AutoSaveImage, false);
    s->setBaseProperty(BaseProperty::MinimizeTray, false);
    // A naming other than 0, the barcode mode that barcodeModeDoesNotRefuseASaveAtExit switches on
    // and takes back at its end.
    s->setDrawProperty(DrawProperty::SaveType, 1);
}

void MainWindowWaysOutTest::cleanup()
{
    // A failed save leaves its message open on purpose, for waysOut to read. Left standing, it
    // would be among the widgets the next row searches.
    closeMessageBoxes();
    // Back to Qt's default, so that a row which went through closing leaves the next one the usual
    // behaviour.
    QApplication::setQuitOnLastWindowClosed(true);
}

std::unique_ptr<MainWindow2> MainWindowWaysOutTest::makeWindow()
{
    // The test owns the window and keeps it past closing, since it still asks for visibility and
    // tabs afterwards.
    auto window = std::make_unique<MainWindow2>();
    window->show();
    // Only a warning, because QVERIFY expands to a plain return and cannot be used in a function
    // that returns a value. The window has to be on screen before wmctrl can be asked to close it.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

// Opens a tab through the same slots that a taken photo or a finished stitching uses, and returns
// its view. The result is null for Content::Nothing, and also when no tab was added or its view
// does not count as modified; the callers tell these cases apart by the content they asked for.
VideoWidget *MainWindowWaysOutTest::addUnsaved(MainWindow2 *window, Content content)
{
    QTabWidget *tabs = window->form()->video_tabWidget;
    const int before = tabs->count();
    if (content == Content::Snapshot) {
        // A picture taken without automatic saving opens as an untitled tab.
        auto buffer = RGB24Buffer::Create(64, 48);
        std::fill(buffer->MutableData(), buffer->MutableData() + buffer->size(), std::uint8_t(120));
        window->onRecvVideoFrameForTakingPhoto(VideoFrame(buffer, 1));
    } else if (content == Content::Stitch) {
        // 96x40 against the snapshot's 64x48, so the size of a file read back tells which content
        // was written.
        QImage panorama(96, 40, QImage::Format_RGB32);
        panorama.fill(Qt::darkCyan);
        // The picture is handed over first and the end of the stitching reported after it.
        window->onShowStitchDstImg(panorama, panorama.rect(), true, true);
        window->onStitchEnd();
    } else {
        return nullptr;
    }
    // Exactly one tab more is accepted; the new view is then looked up at the last index.
    if (tabs->count() != before + 1)
        return nullptr;
    auto *view = qobject_cast<VideoWidget *>(tabs->widget(tabs->count() - 1));
    return view && view->isModified() ? view : nullptr;
}

int MainWindowWaysOutTest::leave(MainWindow2 *window, Way way)
{
    switch (way) {
    case Way::TitleBar:
        // Emits the title bar's signal in place of a mouse click, so the handling runs inside this
        // call.
        Q_EMIT window->form()->titleBar->signalCloseWindow();
        return 0;
    case Way::WindowManager: {
        // The window manager sends WM_DELETE_WINDOW; Qt turns it into a
        // spontaneous close event.
        const QString id = QStringLiteral("0x%1").arg(window->winId(), 0, 16);
        // The option -i makes wmctrl take the window by its numeric id, which is given in hex:
        // 20971523 becomes 0x1400003. execute waits for wmctrl and not for the window. The close
        // event comes later through the event loop, so the caller has to wait for the result.
        QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), id});
        return 0;
    }
    case Way::Restart:
        // The application's own loop, as at run time: its exit code is the
        // restart's, and it clears the quit for the rows that follow.
        QTimer::singleShot(0, window, [window] {
            // Started from a timer so that it runs inside the loop below, where leaving the loop
            // has an effect. When the user keeps the program, nothing else ends that loop; the
            // exit(0) queued after the dialog then does, and exec returns 0.
            window->onShowRestartDialog();
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        });
        return QCoreApplication::exec();
    case Way::LogOut:
        // Asked directly, as no real session is ending. waysOut registers no answer for
        // CloseAppDialog on this way.
        window->closeForSessionEnd(true);
        return 0;
    }
    return 0;
}

void MainWindowWaysOutTest::waysOut_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<Content>("content");
    QTest::addColumn<Answer>("answer");
    const QList<QPair<const char *, Way>> ways{{"title bar", Way::TitleBar},
                                               {"window manager", Way::WindowManager},
                                               {"restart", Way::Restart},
                                               {"log-out", Way::LogOut}};
    const QList<QPair<const char *, Answer>> answers{{"save", Answer::Save},
                                                     {"don't save", Answer::DontSave},
                                                     {"cancel", Answer::Cancel},
                                                     {"save, dialog cancelled", Answer::SaveThenCancelDialog},
                                                     {"save onto a full disk", Answer::SaveOntoFullDisk}};
    // Each way gives one row without unsaved work and two contents times five answers, 11 rows, so
    // 44 for the four ways.
    for (const auto &way : ways) {
        // The answer is a filler: without an unsaved tab the prompt gets no handler, and the
        // expected outcome does not depend on it.
        QTest::addRow("%s, nothing unsaved", way.first) << way.second << Content::Nothing << Answer::DontSave;
        for (const auto &content : QList<QPair<const char *, Content>>{{"snapshot", Content::Snapshot}, {"stitch", Content::Stitch}})
            for (const auto &answer : answers)
                QTest::addRow("%s, %s, %s", way.first, content.first, answer.first)
                    << way.second << content.second << answer.second;
    }
}

void MainWindowWaysOutTest::waysOut()
{
    QFETCH(Way, way);
    QFETCH(Content, content);
    QFETCH(Answer, answer);
    auto window = makeWindow();
    QTabWidget *tabs = window->form()->video_tabWidget;
    // The pointer turns null when the view is deleted with its tab, so the checks after leaving
    // can ask whether it still exists.
    QPointer<VideoWidget> unsaved = addUnsaved(window.get(), content);
    // Null is right for the rows without content and means a failed preparation in the others.
    QCOMPARE(!unsaved, content == Content::Nothing);
    const QString target = m_dir.filePath(QStringLiteral("%1.png").arg(QString::number(qHash(QTest::currentDataTag()))));
    // A file found at the end must have been written by this row.
    QFile::remove(target);

    // Filled before leaving, because the dialogs appear while leave is running and have to be
    // answered there.
    ModalAnswers answers;
    if (way == Way::TitleBar || way == Way::WindowManager) {
        answers.add(QStringLiteral("CloseAppDialog"), [](QWidget *w) {
            w->findChild<QRadioButton *>(QStringLiteral("closeApp_radioButton"))->setChecked(true);
            static_cast<QDialog *>(w)->accept();
        });
    } else if (way == Way::Restart) {
        answers.add(text("id_resart_to_take_effect"), [](QWidget *w) {
            qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click();
        });
    }
    // Lives outside the handler that creates it, since the limit has to hold from the choice of
    // the name until the write has failed.
    std::unique_ptr<ScopedFileSizeLimit> fullDisk;
    if (unsaved) {
        // "don't save" presses discard_btn and "cancel" presses cancel_btn. The other three
        // answers press save_btn and part ways in the file dialog.
        const char *button = answer == Answer::DontSave ? "discard_btn" : answer == Answer::Cancel ? "cancel_btn" : "save_btn";
        answers.add(text("id_unsaved_files"), [button](QWidget *w) {
            w->findChild<QPushButton *>(QLatin1String(button))->click();
        });
        if (answer == Answer::Save || answer == Answer::SaveOntoFullDisk) {
            const bool full = answer == Answer::SaveOntoFullDisk;
            answers.add(&QFileDialog::staticMetaObject, [target, full, &fullDisk](QWidget *w) {
                // The disk fills up once the name is chosen.
                if (full)
                    fullDisk = std::make_unique<ScopedFileSizeLimit>(64);
                // chooseFile returns a handler, which is called at once with the dialog. The limit
                // has to be set before it, as accepting the name leads on to the write.
                ModalAnswers::chooseFile(target)(w);
            });
        } else if (answer == Answer::SaveThenCancelDialog) {
            answers.add(&QFileDialog::staticMetaObject, [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        }
    }

    const int code = leave(window.get(), way);
    // Proves that each expected dialog appeared and was answered, and gives the window manager's
    // close event time to arrive.
    QTRY_VERIFY2_WITH_TIMEOUT(answers.pending() == 0, qPrintable(answers.waitingFor()), kEventWaitMs);
    // True for the answers that leave the picture neither saved nor given up. In a row without
    // content it has no effect: quits is true there whatever the answer. "save" and "don't save"
    // quit, "cancel" with a snapshot stays.
    const bool lost = answer == Answer::Cancel || answer == Answer::SaveThenCancelDialog
                      || answer == Answer::SaveOntoFullDisk;
    const bool quits = !unsaved || !lost;
    // Waits in both cases, since the window manager's request is not handled within leave.
    QTRY_COMPARE_WITH_TIMEOUT(!window->isVisible(), quits, kEventWaitMs);
    if (fullDisk)
        QVERIFY(fullDisk->ok());
    // Lifts the limit as soon as its state has been checked, so that later writes of the test are
    // not affected.
    fullDisk.reset();
    QCOMPARE(answers.unexpected(), 0);
    // A restart that was called off ends with the 0 from leave's own exit; one that goes through
    // must carry the window's code.
    if (way == Way::Restart)
        QCOMPARE(code, quits ? MainWindow2::RestartExitCode : 0);
    if (quits) {
        // The tab that was saved or discarded is gone and the camera's remains.
        QCOMPARE(tabs->count(), 1);
    } else {
        // Stays, with the tab and its changes; a failed write says why.
        QVERIFY(unsaved && tabs->indexOf(unsaved) > 0);
        // Still modified, so a later attempt to leave would ask about it again.
        QVERIFY(unsaved->isModified());
        // A close that was merely queued would be carried out here, before the last look at the
        // window.
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
    }
    if (answer == Answer::SaveOntoFullDisk && unsaved) {
        // The message is found among the open top-level windows by its text and must name the
        // target path, written with the platform's separators.
        bool told = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text() == text("id_save_failed"))
                told = box->informativeText().contains(QDir::toNativeSeparators(target));
        QVERIFY(told);
        // The failed write must not leave a partial file under the chosen name.
        QVERIFY(!QFileInfo::exists(target));
    }
    // Loading the file proves that it is a readable picture and not just present; its size shows
    // that it is the right one.
    if (answer == Answer::Save && content != Content::Nothing) {
        QImage back(target);
        QVERIFY2(!back.isNull(), qPrintable(target));
        QCOMPARE(back.size(), content == Content::Snapshot ? QSize(64, 48) : QSize(96, 40));
    }
}

void MainWindowWaysOutTest::barcodeModeDoesNotRefuseASaveAtExit()
{
    SettingIni *s = SettingIni::instance();
    // Set before the window is made, so that it starts in barcode mode. The store is shared, hence
    // the reset in the last line.
    s->setDrawProperty(DrawProperty::SaveType, 0);
    auto window = makeWindow();
    QTabWidget *tabs = window->form()->video_tabWidget;
    QPointer<VideoWidget> unsaved = addUnsaved(window.get(), Content::Stitch);
    QVERIFY(unsaved);
    // The status line shows the mode, and stops when the naming changes.
    auto *hint = window->findChild<QLabel *>(QStringLiteral("barcodeMode_label"));
    QVERIFY(hint && hint->isVisible());
    QCOMPARE(hint->text(), text("id_barcode_mode"));
    // The label is checked right after each change with no events processed, so it has to follow
    // the setting at once, in both directions.
    s->setDrawProperty(DrawProperty::SaveType, 1);
    QVERIFY(!hint->isVisible());
    s->setDrawProperty(DrawProperty::SaveType, 0);
    QVERIFY(hint->isVisible());
    // A quick save has no code to name the picture by: refused, kept.
    {
        // The braces end this set of answers before the one for the exit is set up, so the two do
        // not watch for dialogs at the same time.
        ModalAnswers refusal;
        refusal.add(text("id_barcode_cannot_save"), ModalAnswers::press(text("id_ok")));
        // Makes the panorama the current tab, so that the quick save is asked for this picture.
        window->form()->video_tabWidget->setCurrentWidget(unsaved);
        window->on_quickSave_btn_clicked();
        // Checked without a wait: the message has to be shown and answered within the click
        // handler.
        QCOMPARE(refusal.pending(), 0);
        QVERIFY(unsaved->isModified());
    }

    // The Save at exit asks for a name and writes the panorama.
    const QString target = m_dir.filePath(QStringLiteral("panorama.png"));
    // Three dialogs are expected on the way out: the choice to close, the prompt for unsaved files
    // and the file dialog. A refusal for want of a barcode would be a fourth, which has no answer
    // here.
    ModalAnswers answers;
    answers.add(QStringLiteral("CloseAppDialog"), [](QWidget *w) {
        w->findChild<QRadioButton *>(QStringLiteral("closeApp_radioButton"))->setChecked(true);
        static_cast<QDialog *>(w)->accept();
    });
    answers.add(text("id_unsaved_files"), [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("save_btn"))->click(); });
    answers.add(&QFileDialog::staticMetaObject, ModalAnswers::chooseFile(target));
    Q_EMIT window->form()->titleBar->signalCloseWindow();
    QTRY_VERIFY2_WITH_TIMEOUT(answers.pending() == 0, qPrintable(answers.waitingFor()), kEventWaitMs);
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(!window->isVisible());
    QCOMPARE(tabs->count(), 1);
    // A missing or unreadable file gives a null image of size 0x0, so this one comparison covers
    // that case too.
    QCOMPARE(QImage(target).size(), QSize(96, 40));
    s->setDrawProperty(DrawProperty::SaveType, 1);
}

QTEST_MAIN(MainWindowWaysOutTest)
#include "test_gui_main_window_ways_out.moc"
