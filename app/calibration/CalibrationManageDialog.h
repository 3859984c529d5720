// CalibrationManageDialog: lists the stored ordinary calibrations and lets
// the user rename, delete, reorder, export and import them. Every change is
// made on a working copy; OK writes the store only when that copy differs
// from what was loaded.
#pragma once

#include <QDialog>
#include <QList>

#include "foundation/CalibrateData.h"

class QPushButton;
class QTableWidget;

class CalibrationManageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalibrationManageDialog(QWidget *parent = nullptr);

    QList<CalibrateData> workingList() const { return m_working; }
    QTableWidget *table() const { return m_table; }

    static bool sameCalibrations(const QList<CalibrateData> &a, const QList<CalibrateData> &b);

public Q_SLOTS:
    void on_calibrationData_tableWidget_cellDoubleClicked(int row, int column);
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked() { reject(); }
    void on_edit_btn_clicked();
    void on_clearAll_btn_clicked();
    void on_delete_btn_clicked();
    void on_moveUp_btn_clicked();
    void on_moveDown_btn_clicked();
    void on_export_btn_clicked();
    void on_import_btn_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initTable();
    void fillTable();
    void fillRow(int row);
    void updateButtons(int row);
    void editRow(int row);
    void moveRow(int row, int neighbour);
    bool askYes(const QString &textId) const;
    // The file chosen for an export (save) or import; its folder becomes
    // the start folder of the next choice.
    QString chooseCalibrationFile(bool save) const;

    QTableWidget *m_table = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_moveUp = nullptr;
    QPushButton *m_moveDown = nullptr;
    QList<CalibrateData> m_loaded;
    QList<CalibrateData> m_working;
};
