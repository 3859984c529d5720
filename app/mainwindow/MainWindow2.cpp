// Main window frame and its restart request.
#include "mainwindow/MainWindow2.h"

#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>

MainWindow2::MainWindow2(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow2"));
    setWindowTitle(QStringLiteral("Orvant"));
    setWindowIcon(QIcon(QStringLiteral(":/qss/blackIcon/logo.svg")));

    auto *central = new QLabel(this);
    central->setObjectName(QStringLiteral("central_label"));
    central->setAlignment(Qt::AlignCenter);
    setCentralWidget(central);
    statusBar();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

MainWindow2::~MainWindow2() = default;

void MainWindow2::onShowRestartDialog()
{
    TranslationManager *tr = TranslationManager::instance();
    const auto answer = QMessageBox::question(this, tr->translate(QStringLiteral("id_notice_title")),
                                              tr->translate(QStringLiteral("id_resart_to_take_effect")),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::closeAllWindows();
    QCoreApplication::exit(RestartExitCode);
}
