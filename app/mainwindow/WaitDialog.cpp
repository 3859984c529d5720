// The busy dialog's form and animation.
#include "mainwindow/WaitDialog.h"

#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QGridLayout>
#include <QLabel>
#include <QMovie>
#include <QSpacerItem>

// Builds the form once: a three-column grid centres the picture between stretching spacers and
// puts the text in a row below, across all columns. The animation is started at construction and
// stopped at destruction, independent of showing and hiding, and setText replaces the initial
// translated loading text.
WaitDialog::WaitDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WaitDialog"));
    resize(217, 128);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_gifLabel = new QLabel(this);
    m_gifLabel->setObjectName(QStringLiteral("gif_lab"));
    m_gifLabel->setMinimumSize(80, 80);
    m_gifLabel->setAlignment(Qt::AlignCenter);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text_lab"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    grid->addWidget(m_gifLabel, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    grid->addWidget(m_textLabel, 2, 0, 1, 3);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);

    // The format is detected from the content; a missing file leaves the
    // picture empty and the text still shows.
    m_movie = new QMovie(ThemeIconPath + QStringLiteral("loading_80px.gif"), QByteArray());
    m_gifLabel->setMovie(m_movie);
    m_gifLabel->setScaledContents(true);
    // Frames advance by timer events, so the picture stands still while the caller blocks the GUI
    // thread.
    m_movie->start();

    m_textLabel->setText(TranslationManager::instance()->translate(QStringLiteral("id_loading")));
}

WaitDialog::~WaitDialog()
{
    m_movie->stop();
    // The movie has no parent and the label does not own it, so it is deleted here; the label goes
    // later, with the dialog's children.
    delete m_movie;
}

void WaitDialog::setText(const QString &text) { m_textLabel->setText(text); }

QString WaitDialog::text() const { return m_textLabel->text(); }

#include "moc_WaitDialog.cpp"
