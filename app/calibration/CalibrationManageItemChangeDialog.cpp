// CalibrationManageItemChangeDialog: form and the hand-over of the record.
#include "calibration/CalibrationManageItemChangeDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

#include "foundation/TranslationManager.h"

// Lets the user change a calibration's name and magnification while its resolution travels along
// in a hidden spin box. The caller fills the form with setEditData, runs the dialog and, once it
// is accepted, reads the values back with editData. The widgets themselves hold the record in
// between; no separate copy is kept.
CalibrationManageItemChangeDialog::CalibrationManageItemChangeDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CalibrationManageItemChangeDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(320, 124);
    TranslationManager *tr = TranslationManager::instance();
    setWindowTitle(tr->translate(QStringLiteral("id_cali_edit")));
    auto *grid = new QGridLayout(this);
    auto label = [this, tr](const char *name, const char *id) {
        auto *l = new QLabel(tr->translate(QString::fromLatin1(id)), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_magnification = new QComboBox(this);
    m_magnification->setObjectName(QStringLiteral("magnification_comboBox"));
    m_magnification->setEditable(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name_ledt"));
    QLabel *resolutionLabel = label("calibrationResolution_lab", "id_cali_res");
    m_resolution = new QDoubleSpinBox(this);
    m_resolution->setObjectName(QStringLiteral("calibrationResolution_doubleSpinBox"));
    // A QDoubleSpinBox stops at 99.99 by default, which would cut larger resolutions although the
    // box is never shown.
    m_resolution->setMaximum(std::numeric_limits<double>::max());
    m_resolution->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_resolutionUnit = new QLabel(this);
    m_resolutionUnit->setObjectName(QStringLiteral("calibrationResolutionUnit_lab"));
    auto *ok = new QPushButton(tr->translate(QStringLiteral("id_ok")), this);
    ok->setObjectName(QStringLiteral("ok_btn"));
    auto *cancel = new QPushButton(tr->translate(QStringLiteral("id_cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel_btn"));
    grid->addWidget(label("magnification_lab", "id_magnification"), 0, 0);
    grid->addWidget(m_magnification, 0, 1, 1, 2);
    grid->addWidget(label("name_lab", "id_name"), 1, 0);
    grid->addWidget(m_name, 1, 1, 1, 2);
    grid->addWidget(resolutionLabel, 2, 0);
    grid->addWidget(m_resolution, 2, 1);
    grid->addWidget(m_resolutionUnit, 2, 2);
    grid->addWidget(ok, 3, 1);
    grid->addWidget(cancel, 3, 2);
    // The resolution is carried, not edited.
    resolutionLabel->hide();
    m_resolution->hide();
    m_resolutionUnit->hide();
    QMetaObject::connectSlotsByName(this);
}

void CalibrationManageItemChangeDialog::setEditData(const CalibrationEditData &data)
{
    // Cleared first so that a second call does not append the choices again.
    m_magnification->clear();
    m_magnification->addItems(data.magnifications);
    // The box is editable, so this sets the text even when the list lacks it.
    m_magnification->setCurrentText(data.magnification);
    m_name->setText(data.name);
    // As many decimals as the six-digit form of the resolution shows.
    QString shown = QString::number(data.resolution, 'g', 6);
    int decimals = 0;
    const int point = shown.indexOf(QLatin1Char('.'));
    // 2.34568 has 7 characters with the point at index 1, so 7 - 1 - 1 = 5 decimals. Exponent
    // forms keep 0 decimals: 1.5e-05 becomes 0 in the box, and CalibrationManageDialog::editRow
    // then leaves the record's pixel and real values alone.
    if (point >= 0 && !shown.contains(QLatin1Char('e'))) {
        while (shown.endsWith(QLatin1Char('0')))
            shown.chop(1);
        decimals = shown.size() - point - 1;
    }
    // Decimals go before the value, because the spin box rounds what it is given to the decimals
    // in force.
    m_resolution->setDecimals(decimals);
    m_resolution->setValue(data.resolution);
    m_resolutionUnit->setText(data.resolutionUnit);
}

// Overwrites just these three fields; the magnification choices and the unit text in data stay as
// the caller had them. The name and magnification are passed on as typed, empty ones included.
void CalibrationManageItemChangeDialog::editData(CalibrationEditData &data) const
{
    data.name = m_name->text();
    data.resolution = m_resolution->value();
    data.magnification = m_magnification->currentText();
}

#include "moc_CalibrationManageItemChangeDialog.cpp"
