// The main window of Orvant. For now the frame that start-up shows: the
// pages, tabs, tool bars and plug-in host are added to it as they arrive.
#pragma once

#include <QMainWindow>

class MainWindow2 : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int RestartExitCode = 773;

    explicit MainWindow2(QWidget *parent = nullptr);
    ~MainWindow2() override;

public Q_SLOTS:
    // Asks whether to restart now; on yes ends the event loop with 773.
    void onShowRestartDialog();
};
