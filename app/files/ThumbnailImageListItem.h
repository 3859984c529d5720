// ThumbnailImageListItem: one row of the main window's image bar: a 60 x 60
// thumbnail, the file name, the picture size and the close, save-as and
// delete buttons. The row reports those buttons by signals carrying its
// file's path; the main window acts on them. A double click on the name
// renames the file on disk in place (the suffix stays).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class ThumbnailImageListItem : public QWidget
{
    Q_OBJECT

public:
    explicit ThumbnailImageListItem(QWidget *parent = nullptr);
    ~ThumbnailImageListItem() override;

    // Shows the picture scaled into the thumbnail, the file name and the
    // picture size ("%1x%2"), and remembers the path; a null image changes
    // nothing.
    void setImage(const QString &path, const QImage &image);
    // The same for a picture file: its header is read at once (name, size,
    // path), its thumbnail decoded scaled on a worker and shown when it
    // arrives (a picture of many megapixels takes longer to decode than the
    // window may wait); a later call's thumbnail replaces an earlier one's.
    // A file announcing no picture of a known format, or one over the
    // picture limit, changes nothing (false).
    bool showPicture(const QString &path);
    QString filePath() const { return m_filePath; }
    // The path in the platform's native form: the row's identity.
    QString nativeFilePath() const;
    QString sizeText() const;
    QString nameText() const;
    QLineEdit *renameEditor() const { return m_renameEdit; }

    // A file name (without folder) the rename accepts: not empty after
    // trimming, at most 100 characters, no separator or other of
    // \ / : * ? " < > |.
    static bool isValidFileName(const QString &name);
    static bool hasIllegalCharacter(const QString &text);

Q_SIGNALS:
    void signalCloseItem(QString path);
    void signalSaveItem(QString path);
    void signalDelItem(QString path);
    void signalRenameItem(QString oldPath, QString newPath);

private Q_SLOTS:
    void on_closeImage_btn_clicked();
    void on_saveAs_btn_clicked();
    void on_del_btn_clicked();
    void onRenameFinished();
    void onRenameTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startRename();
    void cancelRename();
    void showTip(const QString &text, int msecs);
    void showThumbnail(const QImage &image);

    QString m_filePath;
    QLineEdit *m_renameEdit = nullptr;
    QLabel *m_imageLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_sizeLabel = nullptr;
    // Counts showPicture's reads: only the latest one's thumbnail is shown.
    int m_thumbnailRead = 0;
};
