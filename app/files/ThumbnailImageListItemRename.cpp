// Renaming a row's file in place: the editor over the name label, its
// character rule and tooltips, and the rename on disk. A name can never
// carry the file out of its folder: separators are refused at every step.
#include "files/ThumbnailImageListItem.h"

#include "foundation/TranslationManager.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace {

// The nine characters a file name may not hold.
const QString IllegalClass = QStringLiteral("[\\\\/:*?\"<>|]");

const char *EditorStyle = "QLineEdit {    border: 1px solid red;    border-radius: 3px;    outline: none;}"
                          "QLineEdit:focus {    border: 1px solid red;    outline: none;}";

} // namespace

bool ThumbnailImageListItem::hasIllegalCharacter(const QString &text)
{
    // Compiled once and shared by all rows; it serves single key presses as well as whole names.
    static const QRegularExpression illegal(IllegalClass);
    return text.contains(illegal);
}

bool ThumbnailImageListItem::isValidFileName(const QString &name)
{
    // The length counts the name as passed, including outer spaces, whereas the test for emptiness
    // ignores them.
    return !name.trimmed().isEmpty() && name.size() <= 100 && !hasIllegalCharacter(name);
}

void ThumbnailImageListItem::showTip(const QString &text, int msecs)
{
    // Needs an existing editor, since the tip hangs from its lower left corner. With -1 for msecs
    // Qt derives the display time from the text's length.
    QToolTip::showText(m_renameEdit->mapToGlobal(QPoint(0, m_renameEdit->height())), text, m_renameEdit,
                       QRect(), msecs);
}

// Watches two objects: the name label for the double click that opens the editor, and the editor
// for its keys. Returning true keeps the event from the watched widget.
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
        // Swallowed here because the line edit would answer Enter with editingFinished and so run
        // onRenameFinished a second time.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            onRenameFinished();
            return true;
        }
        // The validator would refuse such a character silently; catching the key first lets the
        // user see why. Pasted text does not come through here and is left to the validator.
        if (!key->text().isEmpty() && hasIllegalCharacter(key->text())) {
            QToolTip::hideText();
            // With the editor as context the call is dropped if the editor is deleted within the
            // 10 ms, so showTip never meets a dangling pointer.
            QTimer::singleShot(10, m_renameEdit, [this] { showTip(translated("id_filename_invalid_chars"), 3000); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ThumbnailImageListItem::startRename()
{
    // A rename already in progress keeps its typed text.
    if (m_renameEdit && m_renameEdit->isVisible())
        return;
    // Created on the first rename and then only hidden and shown again, so the filter and the
    // connections are set up once.
    if (!m_renameEdit) {
        m_renameEdit = new QLineEdit(this);
        m_renameEdit->setObjectName(QStringLiteral("renameLineEdit"));
        m_renameEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^[^\\\\/:*?\"<>|]{0,100}$")), m_renameEdit));
        m_renameEdit->installEventFilter(this);
        connect(m_renameEdit, &QLineEdit::editingFinished, this, &ThumbnailImageListItem::onRenameFinished);
        connect(m_renameEdit, &QLineEdit::textChanged, this, &ThumbnailImageListItem::onRenameTextChanged);
    }
    m_renameEdit->setStyleSheet(QLatin1String(EditorStyle));
    m_renameEdit->style()->unpolish(m_renameEdit);
    m_renameEdit->style()->polish(m_renameEdit);
    // Only the part before the last dot is edited: "photo.old.jpg" shows "photo.old", and
    // onRenameFinished puts ".jpg" back.
    m_renameEdit->setText(QFileInfo(m_nameLabel->text()).completeBaseName());
    // Taken before the label is hidden, while the layout still gives it its place.
    m_renameEdit->setGeometry(m_nameLabel->geometry());
    m_renameEdit->show();
    m_renameEdit->setFocus(Qt::OtherFocusReason);
    m_renameEdit->selectAll();
    m_nameLabel->hide();
}

// Closes the editor after a successful rename too, not just on Escape; it touches neither the file
// nor the path.
void ThumbnailImageListItem::cancelRename()
{
    if (!m_renameEdit || !m_renameEdit->isVisible())
        return;
    // Losing the focus ends an edit in the line edit's view: a cancelled
    // name must be neither checked (a warning about a name given up) nor
    // taken.
    const QSignalBlocker blocker(m_renameEdit);
    m_renameEdit->clearFocus();
    m_renameEdit->hide();
    m_nameLabel->show();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void ThumbnailImageListItem::onRenameTextChanged(const QString &text)
{
    if (text.trimmed().isEmpty())
        showTip(translated("id_filename_empty_tip"), -1);
    else
        QToolTip::hideText();
}

// Reached by Enter and by the editor losing the focus. A refused name leaves the editor open with
// its text, so that it can be corrected.
void ThumbnailImageListItem::onRenameFinished()
{
    if (!m_renameEdit)
        return;
    // The message boxes below take the focus from the editor; without the blocker that loss would
    // emit editingFinished and enter this method again. The blocker in cancelRename nests in this
    // one and restores the blocked state.
    const QSignalBlocker blocker(m_renameEdit);
    const QString name = m_renameEdit->text().trimmed();
    if (name.isEmpty()) {
        QMessageBox::warning(nullptr, translated("id_warning"), translated("id_filename_empty"));
        return;
    }
    if (hasIllegalCharacter(name)) {
        QMessageBox::warning(nullptr, translated("id_warning"), translated("id_filename_illegal_chars"));
        return;
    }
    const QFileInfo old(m_filePath);
    // An unchanged name must leave before the exists check, which would otherwise find the file
    // itself and report it as taken.
    if (name == old.completeBaseName()) {
        cancelRename();
        return;
    }
    // A file without suffix keeps having none (no trailing dot).
    const QString fileName = old.suffix().isEmpty() ? name : name + QLatin1Char('.') + old.suffix();
    const QString folder = old.absolutePath();
    const QString newPath = folder + QLatin1Char('/') + fileName;
    // The new path must still lie in the old folder; the name ".." is refused separately.
    if (QFileInfo(newPath).absolutePath() != folder || fileName == QLatin1String("..")) {
        QMessageBox::warning(nullptr, translated("id_warning"), translated("id_filename_illegal_chars"));
        return;
    }
    // QFile::rename would not overwrite an existing file either; asking first gives the user the
    // exact reason instead of a general failure.
    if (QFileInfo::exists(newPath)) {
        QMessageBox::warning(nullptr, translated("id_warning"), translated("id_filename_exists"));
        return;
    }
    const QString oldPath = old.absoluteFilePath();
    if (!QFile::rename(m_filePath, newPath)) {
        QMessageBox::critical(nullptr, translated("id_error"), translated("id_rename_failed"));
        return;
    }
    // Path and label change only after the disk rename has succeeded, and before the signal, so a
    // slot that asks the row already gets the new values. Unlike the button signals, this one
    // carries absolute paths with "/" separators.
    m_filePath = newPath;
    m_nameLabel->setText(fileName);
    Q_EMIT signalRenameItem(oldPath, newPath);
    cancelRename();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}
