// Renaming a row's file in place: a double-click on the name opens an
// editor over it; the suffix is never edited.
#include "files/ThumbnailImageListItem.h"

#include "foundation/TranslationManager.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace {
const QString kForbidden = QStringLiteral("\\\\/:*?\"<>|");

QPoint editorBottomLeft(QLineEdit *edit) { return edit->mapToGlobal(QPoint(0, edit->height())); }
} // namespace

bool ThumbnailImageListItem::isValidFileName(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[^%1]{0,100}$").arg(kForbidden));
    return valid.match(name).hasMatch();
}

bool ThumbnailImageListItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameLabel && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        startRename();
        return true;
    }
    if (m_renameEdit && watched == m_renameEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            cancelRename();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            onRenameFinished();
            return true;
        }
        static const QRegularExpression forbidden(QStringLiteral("[%1]").arg(kForbidden));
        if (!key->text().isEmpty() && key->text().contains(forbidden)) {
            QToolTip::hideText();
            QPointer<QLineEdit> edit(m_renameEdit);
            QTimer::singleShot(10, this, [edit] {
                if (edit)
                    QToolTip::showText(editorBottomLeft(edit), translated("id_filename_invalid_chars"), edit,
                                       QRect(), 3000);
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ThumbnailImageListItem::startRename()
{
    if (m_renameEdit && m_renameEdit->isVisible())
        return;
    if (!m_renameEdit) {
        m_renameEdit = new QLineEdit(this);
        m_renameEdit->setObjectName(QStringLiteral("renameLineEdit"));
        m_renameEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^[^%1]{0,100}$").arg(kForbidden)), m_renameEdit));
        m_renameEdit->installEventFilter(this);
        connect(m_renameEdit, &QLineEdit::editingFinished, this, &ThumbnailImageListItem::onRenameFinished);
        connect(m_renameEdit, &QLineEdit::textChanged, this, &ThumbnailImageListItem::onRenameTextChanged);
    }
    m_renameEdit->setStyleSheet(QStringLiteral("QLineEdit {    border: 1px solid red;    border-radius: 3px;    "
                                               "outline: none;}QLineEdit:focus {    border: 1px solid red;    "
                                               "outline: none;}"));
    m_renameEdit->style()->unpolish(m_renameEdit);
    m_renameEdit->style()->polish(m_renameEdit);
    m_renameEdit->setText(QFileInfo(m_nameLabel->text()).completeBaseName());
    m_renameEdit->setGeometry(m_nameLabel->geometry());
    m_renameEdit->show();
    m_renameEdit->setFocus(Qt::OtherFocusReason);
    m_renameEdit->selectAll();
    m_nameLabel->hide();
}

void ThumbnailImageListItem::cancelRename()
{
    if (!m_renameEdit || !m_renameEdit->isVisible())
        return;
    m_renameEdit->clearFocus();
    m_renameEdit->hide();
    m_nameLabel->show();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void ThumbnailImageListItem::onRenameTextChanged(const QString &text)
{
    if (text.trimmed().isEmpty())
        QToolTip::showText(editorBottomLeft(m_renameEdit), translated("id_filename_empty_tip"), m_renameEdit);
    else
        QToolTip::hideText();
}

void ThumbnailImageListItem::onRenameFinished()
{
    if (!m_renameEdit || !m_renameEdit->isVisible())
        return;
    const QSignalBlocker blocker(m_renameEdit);
    const QString name = m_renameEdit->text().trimmed();
    auto warn = [](const char *id) {
        QMessageBox::warning(nullptr, translated("id_warning"), translated(id));
    };
    if (name.isEmpty()) {
        warn("id_filename_empty");
        return;
    }
    static const QRegularExpression forbidden(QStringLiteral("[%1]").arg(kForbidden));
    if (name.contains(forbidden)) {
        warn("id_filename_illegal_chars");
        return;
    }
    const QFileInfo old(m_filePath);
    if (name == old.completeBaseName()) {
        cancelRename();
        return;
    }
    const QString newPath = old.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + old.suffix();
    if (QFileInfo::exists(newPath)) {
        warn("id_filename_exists");
        return;
    }
    if (!QFile::rename(m_filePath, newPath)) {
        qWarning().noquote() << "Image could not be renamed:" << m_filePath << "->" << newPath;
        QMessageBox::critical(nullptr, translated("id_error"), translated("id_rename_failed"));
        return;
    }
    const QString oldPath = old.absoluteFilePath();
    m_filePath = newPath;
    m_nameLabel->setText(name + QLatin1Char('.') + old.suffix());
    Q_EMIT signalRenameItem(oldPath, newPath);
    cancelRename();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}
