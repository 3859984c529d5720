// CalibrationManageItemChangeDialog: the small editor of one calibration in
// the calibration manager (name and magnification; the resolution travels
// through unchanged unless edited), with the record it edits.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

struct CalibrationEditData
{
    QStringList magnifications;
    QString magnification;
    QString name;
    // Pixels per unit of length.
    double resolution = 0.0;
    QString resolutionUnit;
};

class CalibrationManageItemChangeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalibrationManageItemChangeDialog(QWidget *parent = nullptr);

    void setEditData(const CalibrationEditData &data);
    // Name, resolution and magnification from the controls; the list and the
    // unit text stay as they are in data.
    void editData(CalibrationEditData &data) const;

    QLineEdit *nameEdit() const { return m_name; }

private Q_SLOTS:
    void on_ok_btn_clicked() { accept(); }
    void on_cancel_btn_clicked() { reject(); }

private:
    QComboBox *m_magnification = nullptr;
    QLineEdit *m_name = nullptr;
    QDoubleSpinBox *m_resolution = nullptr;
    QLabel *m_resolutionUnit = nullptr;
};
