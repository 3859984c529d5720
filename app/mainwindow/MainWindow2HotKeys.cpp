// The main window's hot keys: the eleven shortcuts of the "shortcut"
// settings and their actions, the mouse-wheel function, and its own key
// handling: Escape leaves full screen, and while pictures are named by a
// scanned code the keys a barcode scanner types (Alt codes included) are
// collected as that code, Enter taking the picture. The code is only ever
// used as a sanitised file name (see SnapshotFileName).
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2Ui.h"
#include "view/VideoWidget.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTextCodec>

QString MainWindow2::shortcutKeyText(int number)
{
    QVariant value;
    const auto property = ShortcutProperty(number);
    if (SettingIni::instance()->getShortcutProperty(property, value))
        return value.toString();
    return SettingIni::defaultShortcut(property);
}

void MainWindow2::createShortcuts()
{
    // One action per shortcut number, in the settings' order. The hand mode
    // clicks "track_btn", so its slot (found by name) runs as for the mouse.
    CamSettings *device = ui->devicePage_widget;
    const std::function<void()> actions[ShortcutCount] = {
        [this] { on_photo_btn_clicked(); },
        [this] { onRecordBtntoggled(); },
        [this] { on_savePic_btn_clicked(); },
        [this] { onCPhotosBtnToggled(); },
        [device] { device->onPauseBtnToggled(); },
        [device] { device->onFocusOnceBtn(); },
        [this] { closeModalWindows(); },
        [this] { copyCurrentImage(); },
        [this] { ui->track_btn->click(); },
        [this] {
            if (VideoWidget *view = currentVideoWidget())
                view->on_undo_btn_clicked();
        },
        [this] {
            if (VideoWidget *view = currentVideoWidget())
                view->on_redo_btn_clicked();
        },
    };
    for (int i = 0; i < ShortcutCount; ++i) {
        auto *shortcut = new QShortcut(QKeySequence(shortcutKeyText(i)), this, nullptr, nullptr, Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, actions[i]);
        m_shortcuts.append(shortcut);
    }
    readMouseWheelFunction();
}

void MainWindow2::readMouseWheelFunction()
{
    QVariant value;
    SettingIni::instance()->getKeyBindProperty(KeyBindProperty::MouseWheel, value);
    bool ok = false;
    const int function = value.toInt(&ok);
    m_mouseWheelFunction = ok ? function : ZoomViewKey;
}

void MainWindow2::onHotkeySettingsChanged()
{
    for (int i = 0; i < m_shortcuts.size(); ++i)
        m_shortcuts[i]->setKey(QKeySequence(shortcutKeyText(i)));
    readMouseWheelFunction();
}

void MainWindow2::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool byCode = m_drawProperties.value(int(DrawProperty::SaveType)).toInt() == 0;
    if (key == Qt::Key_Escape) {
        if (ui->fullScreen_btn->isChecked())
            ui->fullScreen_btn->setChecked(false);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (byCode && !scanCode().isEmpty())
            on_photo_btn_clicked();
    } else if (byCode) {
        QString text = event->text();
        if (key == Qt::Key_Alt) {
            m_altCodeRemaining = 5;
            text.clear();
        } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && m_altCodeRemaining > 0) {
            m_altCodeDigits += QChar(u'0' + (key - Qt::Key_0));
            --m_altCodeRemaining;
            text.clear();
            if (m_altCodeRemaining == 0) {
                const int n = m_altCodeDigits.toInt();
                const char bytes[2] = {char(n >> 8), char(n % 256)};
                if (QTextCodec *codec = QTextCodec::codecForName("gb2312"))
                    text = codec->toUnicode(bytes, 2);
                m_altCodeDigits.clear();
                m_altCodeRemaining = -1;
            }
        }
        setScanCode(scanCode() + text);
    }
    QMainWindow::keyPressEvent(event);
}
