// The camera list of the device page: the periodic search and its results
// in the list, the open button, the switch to a camera picked in the list,
// the reopening of a camera that was lost, and the creation, wiring and
// connection of the camera object. The panel owns it and forwards its
// slots here; the panel's own controls and the camera wiring stay the
// panel's, asked for by the section's signals.
#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

#include "camera/CameraOpenParams.h"
#include "camera/CameraSearcher.h"
#include "camera/CameraTypes.h"

class BaseCamera;
class CamSettingsForm;
class CameraSearchRunner;
class QThread;

class CameraListSection : public QObject
{
    Q_OBJECT

public:
    using SearchResults = QMap<QString, CameraSearcher::SearchInfo>;
    // Runs on the GUI thread with the connected camera, or with null when
    // it could not be opened.
    using OpenDone = std::function<void(const QSharedPointer<BaseCamera> &)>;

    CameraListSection(QObject *parent, CamSettingsForm *form, QSharedPointer<BaseCamera> &camera);
    ~CameraListSection() override;

    static const QStringList &windowsVersionModels();
    static bool isCameraReachable(const QString &address);
    static bool isCameraAvailable(const QString &uniqueName, const CameraSearcher::SearchInfo &info);
    static void setReachabilityProgram(const QString &program);

    void startSearch();
    void stopSearch();
    CameraSearchRunner *searchRunner() const { return m_searchRunner.get(); }

    void onDetectDevices(SearchResults infos);
    void autoOpenCam(int index);
    void openButtonClicked();
    void rowChanged(int index);

    // Creates, wires and connects the camera on the calling thread.
    QSharedPointer<BaseCamera> openCamera(const CameraOpenParams &params);
    // Creates and wires the camera here, moves it to thread (started when it
    // is not running) and connects it there, so a camera that is slow to
    // answer never holds the GUI thread; done runs once the answer is back.
    // An open given up meanwhile (its camera closed, another open begun)
    // never calls done.
    void openCameraOn(const CameraOpenParams &params, QThread *thread, OpenDone done);
    bool openPending() const { return bool(m_pendingDone); }

    // Closing: a lost camera is opened again when it is back; any other
    // close ends automatic opening.
    void noteClosed(const QString &uniqueName, bool lost);
    // Drops the camera from the opened ones, giving up its pending open;
    // false when it was not open.
    bool removeOpened(const QString &uniqueName);
    void closeAll();
    // Selects, signals blocked, the list row of the camera that is open.
    void selectOpenedCameraRow();

    bool searchStarted() const { return m_searchStarted; }
    bool cameraOpened() const { return m_cameraOpened; }
    bool autoOpenSuppressed() const { return m_autoOpenSuppressed; }
    QString reopenName() const { return m_reopenName; }
    const SearchResults &openedCameras() const { return m_openedCameras; }
    const CameraOpenParams &openParams() const { return m_openParams; }
    QString lastOpenFailureTextId() const { return m_lastOpenFailureTextId; }

protected:
    // Runs the camera switch and the search results that waited once the
    // list's popup has closed.
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void openCam(CameraSearcher::SearchInfo info);
    void automaticOpeningPending();
    void closeCameraForReason(QString uniqueName, CameraCloseReason reason);
    void closeAllCameras();
    void connectCameraSignals();
    void disconnectCameraConnections();
    void fillSchemeList();

private:
    bool cameraListOpen() const;
    // Whether the list's rows must stay as they are: its popup is open, or
    // a camera picked in it is yet to be switched to or is being switched to.
    bool cameraListBusy() const;
    void postAfterCameraListClosed();
    void afterCameraListClosed();
    void switchToPickedCamera(const QString &uniqueName);
    // Lays the list's rows out now, while its popup is closed.
    void layOutCameraRows();
    void sendWindowsVersion(const SearchResults &infos);
    // The camera of params made and wired to the panel; null (no wiring)
    // when no class serves it.
    QSharedPointer<BaseCamera> createWiredCamera(const CameraOpenParams &params);
    void finishOpen(quint64 serial, bool connected, const QString &failureTextId);
    void failOpen(const QString &failureTextId);
    void giveUpPendingOpen();

    CamSettingsForm *m_form;
    // The panel's open camera: opening sets it and closing clears it; the
    // signals do the panel's part of both at once.
    QSharedPointer<BaseCamera> &m_camera;
    std::unique_ptr<CameraSearchRunner> m_searchRunner;
    bool m_searchStarted = false;
    bool m_autoOpenSuppressed = false;
    bool m_cameraOpened = false;
    SearchResults m_searchResults;
    // The newest search results while the list was open.
    SearchResults m_waitingSearchResults;
    bool m_searchResultsWaiting = false;
    // The camera picked in the list, switched to once the list has closed.
    QString m_pickedCamera;
    bool m_switchingCamera = false;
    QString m_reopenName;
    SearchResults m_openedCameras;
    CameraOpenParams m_openParams;
    QString m_lastOpenFailureTextId;
    // The open whose answer is awaited; an answer of any other is dropped.
    quint64 m_openSerial = 0;
    OpenDone m_pendingDone;
};
