// The count tab's busy note.
#include "processing/CountBusyDialog.h"

#include "foundation/Theme.h"

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

// Builds a frameless modal dialog with an endless-looking animation above a line of text, and
// passes that text through a setter and a getter. The children belong to the dialog and are
// deleted with it.
CountBusyDialog::CountBusyDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("countBusy_dialog"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *gif = new QLabel(this);
    // The label is the movie's parent, because setMovie() does not take ownership.
    auto *movie = new QMovie(ThemeIconPath + QStringLiteral("loading_80px.gif"), QByteArray(), gif);
    gif->setMovie(movie);
    gif->setAlignment(Qt::AlignCenter);
    movie->start();
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(gif);
    layout->addWidget(m_textLabel);
}

void CountBusyDialog::setText(const QString &text) { m_textLabel->setText(text); }

QString CountBusyDialog::text() const { return m_textLabel->text(); }

#include "moc_CountBusyDialog.cpp"
