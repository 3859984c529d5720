// The camera list of the device page: search results, the open button, the
// switch to a camera picked in the list, reopening, and the camera object's
// creation and connection.
#include "camsettings/CameraListSection.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <utility>

#include "camera/BaseCamera.h"
#include "camera/CameraFactory.h"
#include "camera/CameraSearchRunner.h"
#include "camera/NetCamera.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/PanelMessage.h"
#include "foundation/ShellText.h"
#include "foundation/Utilities.h"
#include "ktcam.h"

using ShellText::translated;

namespace {

QString &reachabilityProgram()
{
    static QString program = QStringLiteral("ping");
    return program;
}

// Each wait of the reachability probe.
constexpr int kProbeWaitMs = 200;
constexpr int kAutoOpenDelayMs = 500;

// Why a camera that was asked to connect did not; empty when it gives no
// reason. Read on the camera's own thread.
QString openFailureTextOf(BaseCamera *camera)
{
    if (auto *net = qobject_cast<NetCamera *>(camera))
        return NetCamera::openFailureTextId(net->openFailure());
    return QString();
}

} // namespace

CameraListSection::CameraListSection(QObject *parent, CamSettingsForm *form, QSharedPointer<BaseCamera> &camera)
    : QObject(parent)
    , m_form(form)
    , m_camera(camera)
    , m_searchRunner(std::make_unique<CameraSearchRunner>())
{
    setObjectName(QStringLiteral("cameraListSection"));
    connect(m_searchRunner->searcher(), &CameraSearcher::sendSearchResult, this,
            &CameraListSection::onDetectDevices, Qt::QueuedConnection);
    // Search results wait while the camera list is open (onDetectDevices).
    m_form->camera_comboBox()->view()->window()->installEventFilter(this);
}

CameraListSection::~CameraListSection()
{
    // An answer still on its way finds no section.
    giveUpPendingOpen();
}

const QStringList &CameraListSection::windowsVersionModels()
{
    static const QStringList models = {"1579", "1571", "1576", "1572", "1279", "1271",
                                       "b547", "b544", "3572", "2481", "c976"};
    return models;
}

void CameraListSection::startSearch()
{
    if (m_searchStarted || !m_searchRunner)
        return;
    m_searchStarted = true;
    m_searchRunner->start();
}

void CameraListSection::stopSearch()
{
    // Quits and waits for the search thread, then stops its timers.
    m_searchRunner.reset();
}

bool CameraListSection::cameraListOpen() const
{
    return m_form->camera_comboBox()->view()->window()->isVisible();
}

bool CameraListSection::cameraListBusy() const
{
    return cameraListOpen() || !m_pickedCamera.isEmpty() || m_switchingCamera;
}

bool CameraListSection::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == m_form->camera_comboBox()->view()->window()
        && (m_searchResultsWaiting || !m_pickedCamera.isEmpty()))
        postAfterCameraListClosed();
    return QObject::eventFilter(watched, event);
}

void CameraListSection::postAfterCameraListClosed()
{
    // After the event loop turn that hid the list: the popup's own event
    // has returned, and a pick made in it is handled on the rows the user saw.
    QTimer::singleShot(0, this, &CameraListSection::afterCameraListClosed);
}

void CameraListSection::afterCameraListClosed()
{
    if (cameraListOpen() || m_switchingCamera)
        return;
    if (!m_pickedCamera.isEmpty())
        switchToPickedCamera(std::exchange(m_pickedCamera, QString()));
    if (m_searchResultsWaiting && !cameraListBusy()) {
        m_searchResultsWaiting = false;
        onDetectDevices(std::exchange(m_waitingSearchResults, {}));
    }
}

void CameraListSection::layOutCameraRows()
{
    QAbstractItemView *rows = m_form->camera_comboBox()->view();
    const QSignalBlocker horizontal(rows->horizontalScrollBar());
    const QSignalBlocker vertical(rows->verticalScrollBar());
    rows->doItemsLayout();
}

void CameraListSection::onDetectDevices(SearchResults infos)
{
    if (cameraListBusy()) {
        // Rebuilding the list under the open popup would move the rows under
        // the mouse (and the popup's view keeps the rows it laid out), and
        // during a switch it would move the row picked: the newest results
        // wait until the list has closed and the switch is done.
        m_waitingSearchResults = infos;
        m_searchResultsWaiting = true;
        return;
    }
    m_searchResultsWaiting = false;
    m_waitingSearchResults.clear();
    QComboBox *list = m_form->camera_comboBox();
    bool cameraOpen = !m_openedCameras.isEmpty();
    if (infos != m_searchResults) {
        qDebug() << "Detect new cameras";
        for (auto it = infos.cbegin(); it != infos.cend(); ++it)
            qDebug().nospace() << "UniqueName=" << it.key() << ", type=" << it->type
                               << ", displayName=" << it->displayName << ", model=" << it->model
                               << ", usbSpeed=" << it->usbSpeed;
        sendWindowsVersion(infos);
        m_searchResults = infos;

        const QStringList opened = m_openedCameras.keys();
        for (const QString &name : opened)
            if (!m_searchResults.contains(name))
                Q_EMIT closeCameraForReason(name, CloseVanished);

        const QSignalBlocker block(list);
        list->clear();
        int openRow = -1;
        for (auto it = m_searchResults.cbegin(); it != m_searchResults.cend(); ++it) {
            if (m_openedCameras.contains(it.key()))
                openRow = list->count();
            list->addItem(it->displayName, QVariant::fromValue(*it));
        }
        // The popup's view would lay the new rows out only when next asked:
        // inside its opening or a leave event reaching it, where the scroll
        // range's change hit-tests the rows under the pointer while they are
        // being laid out. Laid out here, with the pointer's hit test left out.
        layOutCameraRows();
        if (!m_openedCameras.isEmpty()) {
            list->setCurrentIndex(openRow);
            m_cameraOpened = true;
            return;
        }
        cameraOpen = false;
    }
    if (cameraOpen || m_searchResults.isEmpty())
        return;

    if (!m_reopenName.isEmpty()) {
        int row = 0;
        for (auto it = m_searchResults.cbegin(); it != m_searchResults.cend(); ++it, ++row) {
            if (it.key() == m_reopenName) {
                if (isCameraAvailable(it.key(), *it)) {
                    m_reopenName.clear();
                    autoOpenCam(row);
                }
                break;
            }
        }
        return;
    }
    if (m_searchResults.size() == 1 && !m_autoOpenSuppressed
        && !m_searchResults.firstKey().contains(QLatin1String("pid_00f9")))
        autoOpenCam(0);
}

void CameraListSection::sendWindowsVersion(const SearchResults &infos)
{
    int version = -1;
    for (const CameraSearcher::SearchInfo &info : infos) {
        if (!windowsVersionModels().contains(info.model) || info.usbSpeed != 3 || info.bulkTransfer != 0)
            continue;
        if (version == -1)
            version = getWindowsVersion();
        // Only Windows before 10 is told; other systems have no such number.
        if (version <= 0) {
            static bool logged = false;
            if (!logged)
                qInfo() << "No Windows version on this system; cameras are not told one";
            logged = true;
            return;
        }
        if (version >= 10)
            return;
        CameraHandle *handle = nullptr;
        if (ktcam_open(info.uniqueName.toUtf8().constData(), &handle) == KTCAM_OK && handle) {
            ktcam_set_windows_version(handle, version);
            ktcam_close(handle);
        }
    }
}

void CameraListSection::autoOpenCam(int index)
{
    QComboBox *list = m_form->camera_comboBox();
    qDebug().nospace() << "autoOpenCam" << index << ", open:" << m_cameraOpened << ", count=" << list->count();
    if (index < 0 || index >= list->count() || m_cameraOpened)
        return;
    // The panel may go away while the delay runs events.
    QPointer<CameraListSection> self(this);
    Q_EMIT automaticOpeningPending();
    eventLoopDelay(kAutoOpenDelayMs);
    if (!self)
        return;
    list->setCurrentIndex(index);
    m_form->cameraOpen_btn()->click();
}

void CameraListSection::openButtonClicked()
{
    QComboBox *list = m_form->camera_comboBox();
    if (list->count() == 0 || m_cameraOpened)
        return;
    const auto info = list->currentData().value<CameraSearcher::SearchInfo>();
    if (m_openedCameras.isEmpty()) {
        if (!isCameraAvailable(info.uniqueName, info))
            return;
        m_openedCameras.insert(info.uniqueName, info);
        m_cameraOpened = true;
        Q_EMIT openCam(info);
        return;
    }
    camsettings::showPanelMessage(QMessageBox::Information, "id_notice_title", "id_multiple_cameras_warning");
}

void CameraListSection::rowChanged(int index)
{
    if (!m_cameraOpened || index < 0)
        return;
    const auto info = m_form->camera_comboBox()->itemData(index).value<CameraSearcher::SearchInfo>();
    if (m_openedCameras.contains(info.uniqueName)) {
        m_pickedCamera.clear(); // picked back before the switch ran
        return;
    }
    // The list's popup reports a pick from inside its own mouse or key event,
    // while it closes; the switch closes the camera, rebuilds the panel and
    // may wait for the network, and the popup's view must not meet that (nor
    // the pointer's leave events it brings) half closed. The newest pick
    // runs once the popup has closed and its event returned.
    m_pickedCamera = info.uniqueName;
    if (!cameraListOpen())
        postAfterCameraListClosed();
}

void CameraListSection::switchToPickedCamera(const QString &uniqueName)
{
    // The row picked, unless the list moved on meanwhile (a camera closed
    // or the user picked the open camera again).
    const auto info = m_form->camera_comboBox()->currentData().value<CameraSearcher::SearchInfo>();
    if (info.uniqueName != uniqueName || m_openedCameras.isEmpty() || m_openedCameras.contains(uniqueName))
        return;
    m_switchingCamera = true;
    const QPointer<CameraListSection> self(this);
    const auto done = qScopeGuard([self] {
        if (!self)
            return;
        self->m_switchingCamera = false;
        if (self->m_searchResultsWaiting)
            self->postAfterCameraListClosed();
    });
    if (info.type == CameraTypeNetwork) {
        // Ask the network camera before closing the one that streams: one
        // that does not answer or refuses the log-in leaves it open.
        const NetCamera::OpenFailure failure =
            NetCamera::probeLogin(NetCamera::openParamsFor(info.uniqueName, info.model, info.port, info.version));
        if (failure != NetCamera::OpenFailure::None) {
            selectOpenedCameraRow();
            QMessageBox box(QMessageBox::Warning, translated("id_warning"),
                            translated("id_failed_open_camera") + QLatin1Char('\n')
                                + translated(NetCamera::openFailureTextId(failure).toLatin1().constData()));
            box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
            box.exec();
            return;
        }
    }
    Q_EMIT closeAllCameras();
    m_form->cameraOpen_btn()->click();
}

void CameraListSection::selectOpenedCameraRow()
{
    QComboBox *list = m_form->camera_comboBox();
    for (int row = 0; row < list->count(); ++row) {
        if (m_openedCameras.contains(list->itemData(row).value<CameraSearcher::SearchInfo>().uniqueName)) {
            const QSignalBlocker blocker(list);
            list->setCurrentIndex(row);
            return;
        }
    }
}

void CameraListSection::setReachabilityProgram(const QString &program) { reachabilityProgram() = program; }

bool CameraListSection::isCameraReachable(const QString &address)
{
    // The address came from the network: only a well-formed IP address is
    // passed on, and as one argument of its own.
    QHostAddress host;
    if (address.isEmpty() || !host.setAddress(address.trimmed())
        || (host.protocol() != QAbstractSocket::IPv4Protocol && host.protocol() != QAbstractSocket::IPv6Protocol)) {
        if (!address.isEmpty())
            qWarning().noquote() << "Camera address rejected for the reachability test:" << address.left(64);
        return false;
    }
    QProcess probe;
    probe.start(reachabilityProgram(), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                                        QStringLiteral("1"), host.toString()},
                QIODevice::ReadWrite);
    probe.waitForReadyRead(kProbeWaitMs);
    probe.waitForFinished(kProbeWaitMs);
    const QString output = QString::fromLocal8Bit(probe.readAll());
    probe.close();
    return output.contains(QLatin1String("TTL"), Qt::CaseInsensitive);
}

bool CameraListSection::isCameraAvailable(const QString &uniqueName, const CameraSearcher::SearchInfo &info)
{
    if (info.type == CameraTypeUsb)
        return true;
    if (info.type == CameraTypeNetwork)
        return isCameraReachable(uniqueName);
    return false;
}

QSharedPointer<BaseCamera> CameraListSection::createWiredCamera(const CameraOpenParams &params)
{
    giveUpPendingOpen();
    m_openParams = params;
    m_lastOpenFailureTextId.clear();
    const QString key = params.isNetwork ? params.model : params.usb.uniqueName;
    const int version = params.isNetwork ? params.protocolVersion : params.usb.reserved;
    Q_EMIT disconnectCameraConnections();
    m_camera = createCamera(key, version);
    Q_EMIT connectCameraSignals();
    if (!m_camera)
        return {};
    m_camera->setOpenParams(params);
    return m_camera;
}

void CameraListSection::failOpen(const QString &failureTextId)
{
    m_lastOpenFailureTextId = failureTextId;
    m_camera.reset();
    Q_EMIT disconnectCameraConnections();
}

QSharedPointer<BaseCamera> CameraListSection::openCamera(const CameraOpenParams &params)
{
    const QSharedPointer<BaseCamera> camera = createWiredCamera(params);
    if (!camera)
        return {};
    if (!camera->connectCamera(params)) {
        failOpen(openFailureTextOf(camera.data()));
        return {};
    }
    Q_EMIT fillSchemeList();
    return camera;
}

void CameraListSection::openCameraOn(const CameraOpenParams &params, QThread *thread, OpenDone done)
{
    QSharedPointer<BaseCamera> camera = createWiredCamera(params);
    if (!camera || !thread) {
        if (camera)
            failOpen(QString());
        done({});
        return;
    }
    camera->moveToThread(thread);
    if (!thread->isRunning())
        thread->start(QThread::InheritPriority);
    const quint64 serial = ++m_openSerial;
    m_pendingDone = std::move(done);
    const QPointer<CameraListSection> self(this);
    QThread *guiThread = this->thread();
    // The log-in of a network camera waits for the camera (up to the SDK's
    // time-out for one that does not answer): it runs on the camera's own
    // thread, and the panel finishes the open on the answer.
    QMetaObject::invokeMethod(
        camera.data(),
        [self, camera, params, guiThread, serial]() mutable {
            const bool connected = camera->connectCamera(params);
            const QString failure = connected ? QString() : openFailureTextOf(camera.data());
            QSharedPointer<BaseCamera> back;
            if (connected) {
                // Whoever lets the camera go last, it lives on this thread.
                camera.reset();
            } else {
                // A camera that failed goes back to the GUI thread, where the
                // panel releases it; the answer keeps it until then.
                camera->moveToThread(guiThread);
                back = std::move(camera);
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, serial, connected, failure, back] {
                    if (self)
                        self->finishOpen(serial, connected, failure);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void CameraListSection::finishOpen(quint64 serial, bool connected, const QString &failureTextId)
{
    if (serial != m_openSerial || !m_pendingDone)
        return; // given up: the camera was closed or another open began
    const OpenDone done = std::exchange(m_pendingDone, {});
    if (!connected) {
        failOpen(failureTextId);
        done({});
        return;
    }
    Q_EMIT fillSchemeList();
    done(m_camera);
}

void CameraListSection::giveUpPendingOpen()
{
    m_pendingDone = {};
    ++m_openSerial;
}

void CameraListSection::noteClosed(const QString &uniqueName, bool lost)
{
    if (lost) {
        m_reopenName = uniqueName;
    } else {
        m_reopenName.clear();
        m_autoOpenSuppressed = true;
    }
}

bool CameraListSection::removeOpened(const QString &uniqueName)
{
    if (!m_openedCameras.contains(uniqueName))
        return false;
    m_openedCameras.remove(uniqueName);
    if (m_form->camera_comboBox()->currentData().value<CameraSearcher::SearchInfo>().uniqueName == uniqueName)
        m_cameraOpened = false;
    giveUpPendingOpen();
    return true;
}

void CameraListSection::closeAll()
{
    const QStringList opened = m_openedCameras.keys();
    for (const QString &name : opened)
        Q_EMIT closeCameraForReason(name, CloseByProgram);
    m_cameraOpened = false;
}
