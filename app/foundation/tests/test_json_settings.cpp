// JSON settings files beside config.ini (camera parameter schemes, camera and
// zoom configurations, router passwords), point-list JSON text, the
// camera-model map of userInfo.ini and the two single entries of config.ini.
// Damaged files must be kept aside, never overwritten by the newest change.
#include "foundation/SettingIni.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "testsupport/MessageCatcher.h"

#include <functional>

namespace {

// Picks which JSON file a table row works on, so one test body can cover three files. A new value
// needs a case in both fileNameOf and writeOne. Without one they fall through to an empty name and
// an empty object, and pathIn of an empty name is the data folder itself.
enum class Kind { Scheme, CameraConfiguration, RouterPasswords };

} // namespace

// addColumn and QFETCH carry the value through Qt's meta type system, which needs this
// declaration. It must stand at global scope, after the enum and outside the namespace.
Q_DECLARE_METATYPE(Kind)

class JsonSettingsTest : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves the whole run and is deleted with the test object. Tests are
    // kept apart by init, which removes the two subfolders used below it.
    QTemporaryDir m_dir;
    // The store gets two roots: this one holds the JSON files and config.ini, the other holds
    // customInformation/userInfo.ini. init removes both, so a test that writes no file first hands
    // the store a folder that does not exist yet.
    QString dataFolder() const { return m_dir.path() + "/data"; }
    QString programFolder() const { return m_dir.path() + "/program"; }
    QString pathIn(const QString &name) const { return dataFolder() + "/" + name; }

    static QString fileNameOf(Kind kind)
    {
        switch (kind) {
        case Kind::Scheme: return "ConfigurationScheme.json";
        case Kind::CameraConfiguration: return "CameraConfiguration.json";
        case Kind::RouterPasswords: return "WirelessPasswords.json";
        }
        return QString();
    }
    // One write through the store to the file of the given kind, and the
    // document it must leave when it started from an empty file.
    static QJsonObject writeOne(SettingIni &store, Kind kind)
    {
        // The document returned is built by hand, not read back, so callers can compare it with
        // the file. Schemes nest three levels below the root, AllCamera, then the camera key, then
        // the scheme name, while the other two kinds sit directly under the root. Results of the
        // save calls are dropped here, so a caller has to judge by the file.
        switch (kind) {
        case Kind::Scheme:
            store.saveConfigurationScheme("1234", "Night", QJsonObject{{"gain", 2}});
            return QJsonObject{{"AllCamera", QJsonObject{{"1234", QJsonObject{{"Night", QJsonObject{{"gain", 2}}}}}}}};
        case Kind::CameraConfiguration:
            store.saveCameraConfiguration("CamA", QJsonObject{{"exposure", 10}});
            return QJsonObject{{"CamA", QJsonObject{{"exposure", 10}}}};
        case Kind::RouterPasswords:
            store.saveRouterPassword("HomeNet", "s3cret!");
            return QJsonObject{{"HomeNet", "s3cret!"}};
        }
        return QJsonObject();
    }

    QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives the same empty array as an empty file. A
        // before-and-after comparison therefore only means something when the first read had
        // content.
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }
    void writeBytes(const QString &path, const QByteArray &bytes)
    {
        // QFile does not create missing folders, and init has just removed them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // QVERIFY returns from this helper only: the test is marked as failed, but its body runs
        // on. The file is closed when f goes out of scope, so the bytes are written before a store
        // reads them.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void writeJson(const QString &name, const QJsonObject &root)
    {
        writeBytes(pathIn(name), QJsonDocument(root).toJson());
    }
    QJsonObject readJson(const QString &name)
    {
        // Damaged text, a missing file and a root that is an array all come out as an empty
        // object, so a comparison with the expected document fails instead of crashing.
        return QJsonDocument::fromJson(bytesOf(pathIn(name))).object();
    }
    QStringList asideCopies(const QString &name)
    {
        // The copy's name is the full file name, then ".corrupt-" and an ending that the tests
        // leave open. QDir::Files means that a folder with such a name is not counted.
        return QDir(dataFolder()).entryList({name + ".corrupt-*"}, QDir::Files);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so rows of one
    // table do not see each other's files. Removing a folder that is not there is no error.
    void init()
    {
        QDir(dataFolder()).removeRecursively();
        QDir(programFolder()).removeRecursively();
    }

    // ---- camera parameter schemes ----

    void legacySchemesMoveUnderTheNewNameOnSave()
    {
        // The file uses the legacy top name "AllCamear", plus an entry "other" that has nothing to
        // do with schemes and has to survive the save.
        writeJson("ConfigurationScheme.json",
                  {{"AllCamear", QJsonObject{{"1234", QJsonObject{{"Day", QJsonObject{{"gain", 1}}}}}}},
                   {"other", 5}});
        SettingIni store(dataFolder(), programFolder());
        QStringList names;
        store.getConfigurationSchemeNames("1234", names);
        // Reading falls back to the legacy name before anything has been saved.
        QCOMPARE(names, QStringList{"Day"});

        store.saveConfigurationScheme("1234", "Night", QJsonObject{{"gain", 9}});
        const QJsonObject root = readJson("ConfigurationScheme.json");
        // QJsonObject returns its keys sorted, so this exact list shows that the legacy name is
        // gone as well as that the new one came. Had the save only added the new name, there would
        // be three keys.
        QCOMPARE(root.keys(), (QStringList{"AllCamera", "other"}));
        store.getConfigurationSchemeNames("1234", names);
        QCOMPARE(names, (QStringList{"Day", "Night"}));
        // The old scheme moved along with its parameters, not just its name.
        QCOMPARE(store.getConfigurationScheme("1234", "Day"), (QJsonObject{{"gain", 1}}));
    }

    void bothTopNamesReadTheNewOneAndKeepTheOld()
    {
        // With both top names in the file only the new one is read. The two are not merged, so
        // "Old" has to stay invisible.
        const QJsonObject legacy{{"1234", QJsonObject{{"Old", QJsonObject{{"a", 1}}}}}};
        writeJson("ConfigurationScheme.json",
                  {{"AllCamera", QJsonObject{{"1234", QJsonObject{{"New", QJsonObject{{"b", 2}}}}}}},
                   {"AllCamear", legacy}});
        SettingIni store(dataFolder(), programFolder());
        QStringList names;
        store.getConfigurationSchemeNames("1234", names);
        QCOMPARE(names, QStringList{"New"});
        QVERIFY(store.getConfigurationScheme("1234", "Old").isEmpty());

        store.saveConfigurationScheme("1234", "Newer", QJsonObject{{"c", 3}});
        const QJsonObject root = readJson("ConfigurationScheme.json");
        // Here the save must not move or drop the legacy object as it does when that name stands
        // alone: the scheme "Old" exists nowhere else in the file.
        QCOMPARE(root.value("AllCamear").toObject(), legacy);
        store.getConfigurationSchemeNames("1234", names);
        QCOMPARE(names, (QStringList{"New", "Newer"}));
    }

    void removingSchemesKeepsTheCameraAndTheTopName_data()
    {
        QTest::addColumn<QString>("top");
        QTest::newRow("current name") << "AllCamera";
        QTest::newRow("legacy name") << "AllCamear";
    }
    void removingSchemesKeepsTheCameraAndTheTopName()
    {
        QFETCH(QString, top);
        writeJson("ConfigurationScheme.json",
                  {{top, QJsonObject{{"1234", QJsonObject{{"Day", QJsonObject{{"a", 1}}}}},
                                     {"99", QJsonObject{{"X", QJsonObject{{"b", 1}}}}}}}});
        SettingIni store(dataFolder(), programFolder());
        // A name that is not stored is skipped without stopping the removal of the others.
        store.removeConfigurationScheme("1234", {"Day", "NotThere"});
        // The cameras are looked up under the name the file started with. Unlike a save, a removal
        // does not move legacy schemes to the new name; if it did, the "legacy name" row would
        // find nothing here.
        const QJsonObject cameras = readJson("ConfigurationScheme.json").value(top).toObject();
        // toObject() turns a missing value into an empty object too, so the next check alone could
        // not tell an emptied camera from a deleted one.
        QVERIFY(cameras.value("1234").isObject());
        QVERIFY(cameras.value("1234").toObject().isEmpty());
        QCOMPARE(cameras.value("99").toObject().keys(), QStringList{"X"});
    }

    void incompleteSchemeRequestsChangeNothing_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("emptyObject");
        // Each row spoils exactly one of the three arguments, so a single dropped check in the
        // store makes one named row fail.
        QTest::newRow("empty scheme object") << "1234" << "Day" << true;
        QTest::newRow("empty camera key") << "" << "Day" << false;
        QTest::newRow("empty scheme name") << "1234" << "" << false;
    }
    void incompleteSchemeRequestsChangeNothing()
    {
        QFETCH(QString, camera);
        QFETCH(QString, scheme);
        QFETCH(bool, emptyObject);
        writeJson("ConfigurationScheme.json", {{"AllCamera", QJsonObject{{"1234", QJsonObject{{"Day", QJsonObject{{"a", 1}}}}}}}});
        // Comparing the whole content also catches stray entries, such as an empty key added under
        // AllCamera or a "Day" that was replaced by an empty object.
        const QByteArray before = bytesOf(pathIn("ConfigurationScheme.json"));
        SettingIni store(dataFolder(), programFolder());
        store.saveConfigurationScheme(camera, scheme, emptyObject ? QJsonObject() : QJsonObject{{"z", 1}});
        QCOMPARE(bytesOf(pathIn("ConfigurationScheme.json")), before);
    }

    void schemeReadsOfEmptyOrMissingLevels()
    {
        SettingIni store(dataFolder(), programFolder());
        // The list is filled beforehand to show whether the call touches it. Without a file it
        // stays as it was, whereas a file that has the top name replaces it, even when the result
        // is empty, as for camera "1234", whose value is the number 7.
        QStringList names{"untouched"};
        store.getConfigurationSchemeNames("1234", names); // no file: empty root
        QCOMPARE(names, QStringList{"untouched"});

        // The file appears after the store's first read, so the store has to look at the disk
        // again and not remember that there was none.
        writeJson("ConfigurationScheme.json", {{"AllCamera", QJsonObject{{"1234", 7}}}});
        store.getConfigurationSchemeNames("1234", names);
        QCOMPARE(names, QStringList{});
        QVERIFY(store.getConfigurationScheme("1234", "Day").isEmpty());
        QVERIFY(store.getConfigurationScheme("555", "Day").isEmpty());
    }

    // ---- damaged and unreadable files, for every file the store writes ----

    void writersKeepADamagedFileAside_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("content");
        // Three sorts of damage are covered: text that is no JSON at all, a document cut off in
        // the middle, and "[1, 2]", which parses but has an array as its root. The store needs an
        // object there, so the last one counts as damage too.
        QTest::newRow("scheme, three letters") << Kind::Scheme << QByteArray("abc");
        QTest::newRow("camera configuration, three letters") << Kind::CameraConfiguration << QByteArray("abc");
        QTest::newRow("camera configuration, cut short") << Kind::CameraConfiguration << QByteArray("{\"CamB\": {\"x\": ");
        QTest::newRow("passwords, an array") << Kind::RouterPasswords << QByteArray("[1, 2]");
    }
    void writersKeepADamagedFileAside()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, content);
        const QString name = fileNameOf(kind);
        writeBytes(pathIn(name), content);
        SettingIni store(dataFolder(), programFolder());

        // ignoreMessage also works as a check: the test fails if no matching warning arrives. It
        // has to be set before the call that warns.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is damaged .*kept as"));
        const QJsonObject expected = writeOne(store, kind);
        // The expected document is the one for an empty start, so nothing of the damaged content
        // may leak into the new file.
        QCOMPARE(readJson(name), expected);
        const QStringList aside = asideCopies(name);
        QCOMPARE(aside.size(), 1);
        // The copy has to match the damaged file byte for byte, since it is all that is left for
        // recovering data by hand.
        QCOMPARE(bytesOf(dataFolder() + "/" + aside.first()), content);
    }

    void writersLeaveAnUnreadableFileAlone_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("scheme") << Kind::Scheme;
        QTest::newRow("camera configuration") << Kind::CameraConfiguration;
        QTest::newRow("passwords") << Kind::RouterPasswords;
    }
    void writersLeaveAnUnreadableFileAlone()
    {
        // A folder in the file's place cannot be opened, read or replaced.
        QFETCH(Kind, kind);
        const QString path = pathIn(fileNameOf(kind));
        // The inner folder keeps the outer one from being empty, so it can neither be removed by a
        // plain delete nor replaced by renaming a file over it.
        QDir().mkpath(path + "/inner");
        SettingIni store(dataFolder(), programFolder());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        writeOne(store, kind);
        // This also covers a folder that was renamed as damaged, because asideCopies lists files
        // only and would miss it. Failing to read is no proof of damage, so nothing may be moved.
        QVERIFY(QFileInfo(path + "/inner").isDir());
        QVERIFY(asideCopies(fileNameOf(kind)).isEmpty());
    }

    void writesAreWholeIndentedDocuments()
    {
        SettingIni store(dataFolder(), programFolder());
        QVERIFY(store.saveCameraConfiguration("CamA", {{"b", 1}, {"a", QJsonObject{{"c", true}}}}));
        const QJsonObject expected{{"CamA", QJsonObject{{"a", QJsonObject{{"c", true}}}, {"b", 1}}}};
        // The comparison is exact: keys come sorted, "a" before "b" although they were passed the
        // other way round, and lines end in a bare \n. Writing in text mode would put \r\n there
        // on Windows and fail.
        QCOMPARE(bytesOf(pathIn("CameraConfiguration.json")), QJsonDocument(expected).toJson(QJsonDocument::Indented));
        // Qt indents by four spaces a level, and "a" lies two levels deep, inside the root and
        // "CamA", which gives the eight spaces.
        QVERIFY(bytesOf(pathIn("CameraConfiguration.json")).contains("\n        \"a\": {"));
    }

    // ---- camera configuration and zoom configuration ----

    void cameraConfigurationReplacesTheWholeObject()
    {
        SettingIni store(dataFolder(), programFolder());
        QVERIFY(store.saveCameraConfiguration("CamA", {{"exposure", 10}, {"gain", 3}}));
        QVERIFY(store.saveCameraConfiguration("CamB", {{"exposure", 1}}));
        // The second save for CamA leaves out "gain", so the entry has to vanish: a save replaces
        // the camera's object and does not merge into it. CamB must stay as it was.
        QVERIFY(store.saveCameraConfiguration("CamA", {{"exposure", 20}}));
        QCOMPARE(store.readCameraConfiguration("CamA"), (QJsonObject{{"exposure", 20}}));
        QCOMPARE(store.readCameraConfiguration("CamB"), (QJsonObject{{"exposure", 1}}));
        QVERIFY(store.readCameraConfiguration("CamC").isEmpty());
        // An empty name and an empty object are refused with false. The last line of the test
        // checks that the refused save did not wipe the stored value 20.
        QVERIFY(!store.saveCameraConfiguration("", {{"a", 1}}));
        QVERIFY(!store.saveCameraConfiguration("CamA", QJsonObject()));
        QCOMPARE(store.readCameraConfiguration("CamA"), (QJsonObject{{"exposure", 20}}));
    }

    void cameraConfigurationReadFailures_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("message");
        // A valid file is present in this row, so the warning can only come from the empty name.
        QTest::newRow("empty name") << "" << QByteArray("{}") << "readCameraConfiguration. cameraName is empty";
        QTest::newRow("no file") << "CamA" << QByteArray() << "readCameraConfiguration. Failed to open configuration file";
        QTest::newRow("not JSON") << "CamA" << QByteArray("abc")
                                  << "readCameraConfiguration. Failed to parase camera configuration, error=";
    }
    void cameraConfigurationReadFailures()
    {
        QFETCH(QString, camera);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (!content.isEmpty())
            writeBytes(pathIn("CameraConfiguration.json"), content);
        SettingIni store(dataFolder(), programFolder());
        // The expected text is escaped because its dots are meant literally. It is anchored at the
        // start only, as the parser's own error text follows in the last row.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(message)));
        QVERIFY(store.readCameraConfiguration(camera).isEmpty());
        if (!content.isEmpty())
            QCOMPARE(bytesOf(pathIn("CameraConfiguration.json")), content); // reading never moves a file
    }

    void zoomConfiguration_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("message");    // empty: found, no message
        QTest::newRow("found") << "Usb1" << QByteArray("{\"Usb1\": {\"max\": 8}}") << QString();
        // Unlike the table before, these messages are already regular expressions, hence the
        // doubled backslashes, and they must match the whole line. The quotes belong to the
        // output, where the path and camera name appear quoted.
        QTest::newRow("no file") << "Usb1" << QByteArray() << "\\[SettingIni\\] Configuration file not found: \".*CameraZoomConfiguration.json\"";
        QTest::newRow("not JSON") << "Usb1" << QByteArray("{\"Usb1\"") << "\\[SettingIni\\] JSON Parse Error: \".*\" at offset: \\d+";
        QTest::newRow("camera missing") << "Usb2" << QByteArray("{\"Usb1\": {\"max\": 8}}")
                                        << "\\[SettingIni\\] No configuration found for camera: \"Usb2\"";
        // A value of the wrong type, here the number 8, is reported just like a camera that is not
        // listed.
        QTest::newRow("camera no object") << "Usb1" << QByteArray("{\"Usb1\": 8}")
                                          << "\\[SettingIni\\] No configuration found for camera: \"Usb1\"";
    }
    void zoomConfiguration()
    {
        QFETCH(QString, camera);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (!content.isEmpty())
            writeBytes(pathIn("CameraZoomConfiguration.json"), content);
        SettingIni store(dataFolder(), programFolder());
        // These messages are expected at debug level, while the camera configuration reports its
        // read failures as warnings.
        if (!message.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^" + message + "$"));
        const QJsonObject zoom = store.readCameraZoomConfiguration(camera);
        QCOMPARE(zoom, (message.isEmpty() ? QJsonObject{{"max", 8}} : QJsonObject()));
    }

    // ---- router passwords ----

    void routerPasswordsRoundTripInAPrivateFile()
    {
        const QString path = pathIn("WirelessPasswords.json");
        writeBytes(path, "{\"Old\": \"pw0\", \"Odd\": 5}");
        // The file starts out readable for group and others, so the later check proves that a save
        // narrows the rights of an existing file and not only those of a new one.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
        SettingIni store(dataFolder(), programFolder());

        QCOMPARE(store.getRouterPassword("Odd"), QString()); // no string value
        store.saveRouterPassword("HomeNet", "s3cret!");
        store.saveRouterPassword("", "ignored");
        QCOMPARE(store.getRouterPassword("HomeNet"), QString("s3cret!"));
        // "Odd" is left out because its value is a number, and the save with an empty network name
        // added nothing.
        QCOMPARE(store.getRouterPasswords(), (QMap<QString, QString>{{"HomeNet", "s3cret!"}, {"Old", "pw0"}}));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Only the group and other bits are tested, since the owner's bits may differ by platform.
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());

        store.removeRouterPassword("Old");
        QCOMPARE(store.getRouterPasswords().keys(), QStringList{"HomeNet"});
        // A removal writes the file too, so the narrow rights have to hold after it as well.
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());

        const QByteArray before = bytesOf(path);
        store.removeRouterPassword("NotStored");
        store.removeRouterPassword("");
        // Removing an unknown or an empty name leaves the content as it was.
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(store.getRouterPassword(""), QString());
    }

    void routerPasswordFileHoldingOnlyANumber()
    {
        writeBytes(pathIn("WirelessPasswords.json"), "{\"Net\": 5}");
        SettingIni store(dataFolder(), programFolder());
        // The root is a proper object, so the file is not damaged; only this one entry is unusable
        // and reads as if absent.
        QCOMPARE(store.getRouterPassword("Net"), QString());
        QVERIFY(store.getRouterPasswords().isEmpty());
    }

    void routerPasswordsNeverReachTheLog()
    {
        const QString password = "pa55-Secret-XYZ";
        // The text breaks off after a complete password, and the same password is saved below. A
        // message quoting either the file's content or the new value would therefore be caught.
        writeBytes(pathIn("WirelessPasswords.json"), "{\"Net\": \"" + password.toUtf8() + "\", broken");
        SettingIni store(dataFolder(), programFolder());
        QStringList messages;
        {
            MessageCatcher catcher;
            store.getRouterPassword("Net");
            store.saveRouterPassword("Net2", password); // the damaged file is moved aside
            store.getRouterPasswords();
            messages = catcher.messages();
        }

        // Without any message the loop below would pass without checking anything.
        QVERIFY(!messages.isEmpty()); // the damage was reported
        for (const QString &message : qAsConst(messages))
            QVERIFY2(!message.contains(password), qPrintable(message));
        const QStringList aside = asideCopies("WirelessPasswords.json");
        QCOMPARE(aside.size(), 1);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // The copy kept aside still holds passwords in plain text, so it needs the same narrow
        // rights as the real file.
        QCOMPARE(QFile::permissions(dataFolder() + "/" + aside.first()) & others, QFileDevice::Permissions());
    }

    // ---- point lists ----

    void pointsToJson()
    {
        // The text is compact JSON with the keys sorted, and whole coordinates are written without
        // a decimal point.
        QCOMPARE(SettingIni::pointsToJson({QPointF(1, 2), QPointF(3.5, 4)}),
                 QString("[{\"x\":1,\"y\":2},{\"x\":3.5,\"y\":4}]"));
        QCOMPARE(SettingIni::pointsToJson({}), QString("[]"));
    }

    void pointsFromJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("round trip") << "[{\"x\":1,\"y\":2},{\"x\":3.5,\"y\":4}]"
                                    << QList<QPointF>{QPointF(1, 2), QPointF(3.5, 4)};
        // A missing coordinate reads as 0 and an element that is no object is skipped, so two
        // elements give the single point (1, 0).
        QTest::newRow("missing y and a number") << "[{\"x\":1},7]" << QList<QPointF>{QPointF(1, 0)};
        // Text in place of a number also reads as 0, but the point is kept with its other
        // coordinate.
        QTest::newRow("text coordinate") << "[{\"x\":\"a\",\"y\":-2.25}]" << QList<QPointF>{QPointF(0, -2.25)};
        QTest::newRow("object, not array") << "{\"x\":1,\"y\":2}" << QList<QPointF>{};
        QTest::newRow("not JSON") << "[{" << QList<QPointF>{};
        QTest::newRow("empty") << "" << QList<QPointF>{};
    }
    void pointsFromJson()
    {
        QFETCH(QString, text);
        QFETCH(QList<QPointF>, points);
        QCOMPARE(SettingIni::pointsFromJson(text), points);
    }

    // ---- userInfo.ini and the single entries of config.ini ----

    void cameraModelMapIsReadWithoutCodecAndOncePerRun()
    {
        const QByteArray chinese = QString::fromUtf8("显微镜").toUtf8();
        // In an INI key the backslash separates groups, so "sub\modelB" is read back as
        // "sub/modelB".
        writeBytes(programFolder() + "/customInformation/userInfo.ini",
                   "[CameraModelMap]\nmodelA=" + chinese + "\nsub\\modelB=Plain\n");
        SettingIni store(dataFolder(), programFolder());
        const QMap<QString, QString> map = store.getCameraModelMap();
        QCOMPARE(map.keys(), (QStringList{"modelA", "sub/modelB"}));
        // The three characters take nine bytes in UTF-8, and the value has nine characters. Each
        // byte became one Latin-1 character, so toLatin1() gives the original bytes back and a
        // caller can decode them.
        QCOMPARE(map.value("modelA").size(), chinese.size()); // one character per byte
        QCOMPARE(map.value("modelA").toLatin1(), chinese);

        writeBytes(programFolder() + "/customInformation/userInfo.ini", "[CameraModelMap]\nother=x\n");
        // The file now has different content, yet the same store still returns the first map.
        QCOMPARE(store.getCameraModelMap(), map);
    }

    void missingUserInfoGivesAnEmptyMapAndIsReadAgain()
    {
        // This new store begins with an empty map, so what an earlier store read is not shared
        // between stores.
        SettingIni store(dataFolder(), programFolder());
        QVERIFY(store.getCameraModelMap().isEmpty());
        writeBytes(programFolder() + "/customInformation/userInfo.ini", "[CameraModelMap]\nm=t\n");
        // An empty result is not remembered: the store tries the file again and finds the entry
        // written in between.
        QCOMPARE(store.getCameraModelMap().value("m"), QString("t"));
    }

    void singleEntriesOfConfig()
    {
        SettingIni store(dataFolder(), programFolder());
        // When the entry is missing the variable is overwritten with an empty string, and the map
        // below is cleared as well. This differs from the scheme names, which stay untouched when
        // there is no file.
        QString name = "stale";
        store.getCurrentConfigurationName(name);
        QCOMPARE(name, QString());
        QMap<QString, QVariant> tools{{"stale", 1}};
        store.getCommonTools(tools);
        QVERIFY(tools.isEmpty());

        store.setCurrentConfigurationName("Evening");
        const QMap<QString, QVariant> saved{{"Line", 0}, {"Circle", QStringList{"a", "b"}}};
        store.setCommonTools(saved);
        // A second store on the same folders makes sure that the values do not come from members
        // of the first one.
        SettingIni again(dataFolder(), programFolder());
        again.getCurrentConfigurationName(name);
        QCOMPARE(name, QString("Evening"));
        again.getCommonTools(tools);
        QCOMPARE(tools.keys(), saved.keys());
        QCOMPARE(tools.value("Circle").toStringList(), (QStringList{"a", "b"}));
        // Reading config.ini directly pins the group and key names, which have to stay the same
        // for existing files to remain readable.
        QSettings config(pathIn("config.ini"), QSettings::IniFormat);
        QCOMPARE(config.value("CurConfigurationName/CurConfigurationName").toString(), QString("Evening"));
        QVERIFY(config.contains("CommonTool/commontool"));
    }

    // ---- camera threads and the GUI thread write the same file ----

    void concurrentSavesKeepEveryCamera()
    {
        SettingIni store(dataFolder(), programFolder());
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // The store is captured by reference because sharing one object is the point of the
            // test; t is copied because the loop changes it. The store outlives the threads, as
            // they are waited for below.
            threads << QThread::create([&store, t] {
                for (int i = 0; i < 15; ++i)
                    store.saveCameraConfiguration(QString("Cam%1").arg(t), {{"round", i}});
            });
            threads.last()->start();
        }
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(60000));
            delete thread;
        }
        const QJsonObject root = readJson("CameraConfiguration.json");
        // A save reads the whole document, changes one camera and writes it all back. If two of
        // the 60 saves could overlap between reading and writing, the later one would write back a
        // document without the other's change, and a camera could go missing or keep an older
        // round.
        QCOMPARE(root.keys(), (QStringList{"Cam0", "Cam1", "Cam2", "Cam3"}));
        // Each thread counts i from 0 to 14 in order, so 14 has to be the value left for its
        // camera.
        for (const QString &camera : root.keys())
            QCOMPARE(root.value(camera).toObject().value("round").toInt(), 14);
    }
};

// This runs the private slots as tests, with a slot ending in _data supplying the rows for its
// namesake. The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(JsonSettingsTest)
#include "test_json_settings.moc"
