// CameraSearcher: one search for the cameras that can be opened now, USB
// cameras through the camera library and network cameras from the SDK's
// discovery, reported as one complete map per search. It runs on a thread
// of its own (CameraSearchRunner) and keeps nothing between searches.
#pragma once

#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>

class CameraSearcher : public QObject
{
    Q_OBJECT

public:
    struct SearchInfo
    {
        int type = 0; // CameraType: 0 USB, 1 network
        QString uniqueName;
        QString displayName;
        QString model;
        int bulkTransfer = 0;
        int usbSpeed = 0;
        int version = 0;
        int port = 0; // network: the log-in port discovery reports; 0 for USB

        bool operator==(const SearchInfo &other) const;
        bool operator!=(const SearchInfo &other) const { return !(*this == other); }
    };

    // Reads the model map of the user-information file of the program.
    explicit CameraSearcher(QObject *parent = nullptr);
    // With a model map of product-id text to model text read elsewhere.
    explicit CameraSearcher(const QMap<QString, QString> &cameraModelMap, QObject *parent = nullptr);
    ~CameraSearcher() override;

    // The program's USB speed code and display text for the library's speed
    // value (USB 2.0 is code 1, USB 1.1 code 2).
    static int usbSpeedCode(int librarySpeed);
    static QString usbSpeedText(int librarySpeed);
    // "1.8.0" gives 180: every run of digits is one decimal place. A result
    // that does not fit an int gives 0, with a log line.
    static int versionFromText(const QString &swVer);

signals:
    void sendSearchResult(const QMap<QString, CameraSearcher::SearchInfo> &result);

public slots:
    void onSearchCameras();

private:
    void searchUsbCameras(QMap<QString, SearchInfo> &result);
    void searchNetworkCameras(QMap<QString, SearchInfo> &result);

    QMap<QString, QString> m_cameraModelMap;
};

Q_DECLARE_METATYPE(CameraSearcher::SearchInfo)
