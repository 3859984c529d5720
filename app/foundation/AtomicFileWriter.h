// AtomicFileWriter: the one way a file the user owns is written. The bytes
// go into a temporary file in the target's folder; commit() checks that
// every write reached the file, syncs it to the disk and renames it over the
// target. On any failure the temporary file is removed, the old file stays
// as it was, and errorString() holds the system's reason (for example "File
// too large" or "No space left on device").
//
// Unlike QSaveFile (whose buffered writes in Qt 5 can lose a failed final
// flush and still commit), every write goes straight to the file and the
// first failure sticks: a writer that ignores a short write (an image
// handler, a zip library, a text stream) cannot make the file look whole.
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

class AtomicFileWriter : public QIODevice
{
public:
    explicit AtomicFileWriter(const QString &path, QObject *parent = nullptr);
    ~AtomicFileWriter() override; // an uncommitted file is discarded

    // 0600 instead of the old file's mode (or 0666 less the umask).
    void setOwnerOnly(bool ownerOnly) { m_ownerOnly = ownerOnly; }

    // Creates the temporary file; the device is then open for writing.
    bool open() { return open(QIODevice::WriteOnly); }
    bool open(OpenMode mode) override;
    void close() override; // discards, as cancel()

    // Syncs, closes and renames over the target; false (with the reason)
    // when anything written so far failed.
    bool commit();
    void cancel();

    QString temporaryPath() const { return m_temp; }
    // Records a failure of the caller's own (the file is then not committed).
    void fail(const QString &reason);

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;

    // The whole file in one call; error gets "<path>: <reason>".
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                      bool ownerOnly = false);
    // fill writes the content and returns false on a failure of its own
    // (which it may explain with fail()).
    static bool writeFile(const QString &path, const std::function<bool(AtomicFileWriter &)> &fill,
                      QString *error = nullptr, bool ownerOnly = false);
    // A copy of source replaces path (with the mode an existing path has).
    static bool copyFile(const QString &source, const QString &path, QString *error = nullptr);
    // For writers that only take a file name (they must report their own
    // write failures): fill writes the temporary path; the file is then
    // synced and renamed over path.
    static bool writeFileByName(const QString &path,
                            const std::function<bool(const QString &temporaryPath, QString *error)> &fill,
                            QString *error = nullptr);

    // Temporary files are named ".<base>-XXXXXX.<suffix>" beside the target:
    // hidden, and with the target's suffix for writers that go by it.

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void discard();
    void setFailure(const QString &reason);

    QString m_target;
    QString m_temp;
    int m_fd = -1;
    bool m_ownerOnly = false;
    bool m_failed = false;
};
