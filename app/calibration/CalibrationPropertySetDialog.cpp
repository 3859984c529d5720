// CalibrationPropertySetDialog: form, the three loading modes, deletion,
// the manager behind the administrator password, and OK.
#include "calibration/CalibrationPropertySetDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QToolButton>

#include <cmath>

#include "calibration/CalibrationManageDialog.h"
#include "calibration/UnitConverter.h"
#include "foundation/Theme.h"
#include "foundation/UnlockDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "calibration/CalibratedView.h"

namespace {

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

int drawKey(DrawProperty property)
{
    return static_cast<int>(property);
}

const QString PixelFallback = QStringLiteral("300pix");
const QString ObjectiveFallback = QStringLiteral("3mm");

} // namespace

CalibrationPropertySetDialog::CalibrationPropertySetDialog(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    QMetaObject::connectSlotsByName(this);
}

void CalibrationPropertySetDialog::buildForm()
{
    setObjectName(QStringLiteral("CalibrationPropertySetDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(626, 293);
    setWindowTitle(translated("id_measure_scale"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto label = [this](const char *name, const char *id) {
        auto *l = new QLabel(translated(id), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumHeight(30);
        return c;
    };

    m_calibrationLabel = label("calibration_lab", "id_cali");
    grid->addWidget(m_calibrationLabel, 1, 0);
    m_calibrationBox = combo("calibration_combox");
    grid->addWidget(m_calibrationBox, 1, 1, 1, 2);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("calibrationDel_btn"));
    m_delete->setIcon(QIcon(ThemeIconPath + QStringLiteral("del.svg")));
    m_delete->setToolTip(translated("id_delete_calibration"));
    m_delete->setMaximumSize(100, 100);
    grid->addWidget(m_delete, 1, 3);
    m_manage = new QPushButton(this);
    m_manage->setObjectName(QStringLiteral("calibrationManage_btn"));
    m_manage->setIcon(QIcon(ThemeIconPath + QStringLiteral("set.svg")));
    m_manage->setMaximumSize(100, 100);
    grid->addWidget(m_manage, 1, 4);

    grid->addWidget(label("label", "id_color"), 2, 0);
    m_colorButton = new QToolButton(this);
    m_colorButton->setObjectName(QStringLiteral("lineColor_tBtn"));
    m_colorButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_colorButton->setMinimumHeight(30);
    grid->addWidget(m_colorButton, 2, 1, 1, 5);

    grid->addWidget(label("label_3", "id_size"), 4, 0);
    m_lineSize = combo("lineSize_comboBox");
    for (int width = 1; width <= 9; ++width)
        m_lineSize->addItem(QString::number(width));
    grid->addWidget(m_lineSize, 4, 1, 1, 5);

    grid->addWidget(label("label_4", "id_font_size"), 5, 0);
    m_fontSize = combo("fontSize_comboBox");
    grid->addWidget(m_fontSize, 5, 1, 1, 5);

    grid->addWidget(label("label_6", "id_font"), 7, 0);
    m_font = new QFontComboBox(this);
    m_font->setObjectName(QStringLiteral("font_comboBox"));
    m_font->setMinimumHeight(30);
    grid->addWidget(m_font, 7, 1, 1, 5);

    grid->addWidget(label("label_5", "id_accuracy"), 8, 0);
    m_decimals = combo("scaleDecimalPrecision_comboBox");
    grid->addWidget(m_decimals, 8, 1, 1, 5);

    m_lengthLabel = label("label_2", "id_scale_len");
    grid->addWidget(m_lengthLabel, 9, 0);
    m_length = new QLineEdit(this);
    m_length->setObjectName(QStringLiteral("scaleLength_ledt"));
    grid->addWidget(m_length, 9, 1);
    m_unit = new QLabel(this);
    m_unit->setObjectName(QStringLiteral("unit_lab"));
    grid->addWidget(m_unit, 9, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 9, 4, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *ok = new QPushButton(translated("id_ok"), this);
    ok->setObjectName(QStringLiteral("ok_btn"));
    ok->setMinimumHeight(30);
    ok->setDefault(true);
    auto *cancel = new QPushButton(translated("id_cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_btn"));
    cancel->setMinimumHeight(30);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 11, 0, 1, 6);
}

void CalibrationPropertySetDialog::fillStyleBoxes()
{
    m_fontSize->clear();
    for (int size = 13; size <= 72; ++size)
        m_fontSize->addItem(QString::number(size));
    m_decimals->clear();
    for (int decimals = 0; decimals <= 4; ++decimals)
        m_decimals->addItem(QString::number(decimals));
}

void CalibrationPropertySetDialog::refillCalibrationBox()
{
    const QSignalBlocker blocker(m_calibrationBox);
    m_calibrationBox->clear();
    for (const CalibrateData &data : qAsConst(m_calibrations))
        m_calibrationBox->addItem(calibrateDisplayText(data));
    m_calibrationBox->setCurrentIndex(m_currentIndex);
}

void CalibrationPropertySetDialog::loadCalibrations(const NosepieceInfo &nosepiece)
{
    m_nosepiece = nosepiece;
    fillStyleBoxes();
    SettingIni *store = SettingIni::instance();
    QVariant index;
    store->getCalibrateProperty(CalibrateProperty::Index, index);
    m_currentIndex = index.toInt();
    m_calibrations = store->getCalibrations(false);
    if (m_calibrations.isEmpty()) {
        loadDefaultStyle();
        m_delete->setEnabled(false);
        setCalibrateData(m_current);
        return;
    }
    if (const CalibratedView *view = UnitConverter::instance()->currentView()) {
        const int found = findCalibrationIndex(m_calibrations, view->calibration());
        if (found >= 0 && found < m_calibrations.size())
            m_currentIndex = found;
    }
    if (m_currentIndex < 0 || m_currentIndex >= m_calibrations.size())
        m_currentIndex = 0;
    m_current = m_calibrations.at(m_currentIndex);
    refillCalibrationBox();
    setCalibrateData(m_current);
}

void CalibrationPropertySetDialog::loadObjectiveCalibration(const QString &magnification, double real)
{
    m_delete->hide();
    m_manage->hide();
    fillStyleBoxes();
    m_calibrations = SettingIni::instance()->getCalibrations(true);
    m_currentIndex = 0;
    for (int i = 0; i < m_calibrations.size(); ++i) {
        if (m_calibrations.at(i).magnification == magnification && m_calibrations.at(i).real == real) {
            m_currentIndex = i;
            break;
        }
    }
    if (m_calibrations.isEmpty()) {
        loadDefaultStyle();
        m_delete->setEnabled(false);
        setCalibrateData(m_current);
        return;
    }
    m_current = m_calibrations.at(m_currentIndex);
    {
        const QSignalBlocker blocker(m_calibrationBox);
        m_calibrationBox->addItem(calibrateDisplayText(m_current));
        m_calibrationBox->setCurrentIndex(m_calibrationBox->count() - 1);
        m_calibrationBox->setEnabled(false);
    }
    setCalibrateData(m_current);
}

void CalibrationPropertySetDialog::setStyleOnly()
{
    m_styleOnly = true;
    m_calibrations.clear();
    for (QWidget *w : std::initializer_list<QWidget *>{m_calibrationLabel, m_calibrationBox, m_manage, m_delete,
                                                      m_lengthLabel, m_length, m_unit})
        w->hide();
}

void CalibrationPropertySetDialog::showColor()
{
    m_colorButton->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                                     .arg(m_color.red())
                                     .arg(m_color.green())
                                     .arg(m_color.blue()));
}

void CalibrationPropertySetDialog::setCalibrateData(const CalibrateData &data)
{
    m_current = data;
    m_color = data.scaleColor;
    m_unit->setText(data.unit);
    UnitConverter *units = UnitConverter::instance();
    m_length->clear();
    m_length->setText(units->convertScaleText(data.scaleCurrentLength, units->unitId(data.unit), data.real));
    showColor();
    m_lineSize->setCurrentIndex(qMax(data.scaleLineWidth, 0) - 1);
    const int sizeIndex = m_fontSize->findText(QString::number(data.scaleTextSize));
    if (sizeIndex >= 0)
        m_fontSize->setCurrentIndex(sizeIndex);
    m_font->setCurrentFont(QFont(data.scaleFontFamily));
    m_decimals->setCurrentIndex(qBound(0, data.scaleDecimalPrecision, 4));
}

void CalibrationPropertySetDialog::on_calibration_combox_currentIndexChanged(int index)
{
    m_currentIndex = index;
    if (index >= 0 && index < m_calibrations.size())
        setCalibrateData(m_calibrations.at(index));
}

void CalibrationPropertySetDialog::on_lineColor_tBtn_clicked()
{
    const QColor chosen = QColorDialog::getColor(Qt::white);
    if (!chosen.isValid())
        return;
    m_color = chosen;
    showColor();
}

void CalibrationPropertySetDialog::onRecvRemovedItem(const QString &)
{
    if (m_currentIndex < 0)
        return;
    if (!m_calibrations.isEmpty()) {
        if (m_currentIndex < m_calibrations.size())
            m_calibrations.removeAt(m_currentIndex);
        if (m_currentIndex >= m_calibrations.size())
            m_currentIndex = m_calibrations.size() - 1;
    }
    if (m_calibrations.isEmpty()) {
        resetToDefaultCalibration();
        m_delete->setEnabled(false);
        if (!m_nosepiece.magnifications.isEmpty()) {
            makeNosepieceCalibration(m_nosepiece, m_current);
            m_current.scaleCurrentLength = ObjectiveFallback;
        } else {
            m_current.scaleCurrentLength = PixelFallback;
        }
        SettingIni *store = SettingIni::instance();
        QMap<int, QVariant> draw = store->getDrawProperties();
        draw[drawKey(DrawProperty::MeasureScaleColor)] = m_current.scaleColor;
        draw[drawKey(DrawProperty::MeasureScaleLineWidth)] = m_current.scaleLineWidth;
        draw[drawKey(DrawProperty::MeasureScaleTextSize)] = m_current.scaleTextSize;
        draw[drawKey(DrawProperty::MeasureScaleFontFamily)] = m_current.scaleFontFamily;
        draw[drawKey(DrawProperty::MeasureScaleDecimalPrecision)] = m_current.scaleDecimalPrecision;
        draw[drawKey(DrawProperty::MeasureScaleLength)] = m_current.scaleCurrentLength;
        store->setDrawProperties(draw);
        setCalibrateData(m_current);
    } else {
        m_current = m_calibrations.at(m_currentIndex);
    }
    refillCalibrationBox();
    if (m_currentIndex >= 0 && m_currentIndex < m_calibrations.size())
        setCalibrateData(m_calibrations.at(m_currentIndex));
}

void CalibrationPropertySetDialog::on_calibrationManage_btn_clicked()
{
    const int remembered = m_calibrationBox->currentIndex();
    UnlockDialog unlock;
    if (unlock.exec() != QDialog::Accepted)
        return;
    QMessageBox::warning(nullptr, translated("id_warning"), translated("id_scale_data_modify_warning"));
    CalibrationManageDialog manager;
    if (manager.exec() != QDialog::Accepted)
        return;
    m_calibrationBox->clear();
    loadCalibrations(m_nosepiece);
    m_calibrationBox->setCurrentIndex(qMin(remembered, m_calibrationBox->count() - 1));
}

void CalibrationPropertySetDialog::on_ok_btn_clicked()
{
    if (!m_styleOnly) {
        bool ok = false;
        const double length = m_length->text().toDouble(&ok);
        if (!ok) {
            QMessageBox box(QMessageBox::Warning, translated("id_warning"), translated("id_invalid_scale_length"),
                            QMessageBox::Ok);
            box.button(QMessageBox::Ok)->setText(translated("id_ok"));
            box.exec();
            return;
        }
        if (length == -1.0)
            return;
        if (UnitConverter::instance()->validateScaleLength(length, this, m_unit->text()))
            return;
    }
    const int textSize = m_fontSize->currentText().toInt();
    const int lineWidth = m_lineSize->currentText().toInt();
    const int decimals = m_decimals->currentText().toInt();
    const QString family = m_font->currentFont().family();
    QString scaleText = m_current.scaleCurrentLength;
    if (!m_styleOnly)
        scaleText = m_length->text() + m_unit->text();
    m_current.scaleTextSize = textSize;
    m_current.scaleLineWidth = lineWidth;
    m_current.scaleColor = m_color;
    m_current.scaleCurrentLength = scaleText;
    m_current.scaleFontFamily = family;
    m_current.scaleDecimalPrecision = decimals;

    SettingIni *store = SettingIni::instance();
    if (!m_calibrations.isEmpty())
        store->updateCalibration(m_current, m_currentIndex);
    QMap<int, QVariant> draw = store->getDrawProperties();
    draw[drawKey(DrawProperty::MeasureScaleColor)] = m_color;
    draw[drawKey(DrawProperty::MeasureScaleLineWidth)] = lineWidth;
    draw[drawKey(DrawProperty::MeasureScaleTextSize)] = textSize;
    draw[drawKey(DrawProperty::MeasureScaleFontFamily)] = family;
    draw[drawKey(DrawProperty::MeasureScaleDecimalPrecision)] = decimals;
    if (!m_styleOnly)
        draw[drawKey(DrawProperty::MeasureScaleLength)] = scaleText;
    store->setDrawProperties(draw);
    accept();
}

void CalibrationPropertySetDialog::resetToDefaultCalibration()
{
    // The dialog's reset also brings back the usual camera resolution and a
    // new record's scale-bar look; length text and objective fields stay.
    setDefaultCalibration(m_current);
    m_current.resolution = QStringLiteral("1920x1080");
    const CalibrateData blank;
    m_current.scaleColor = blank.scaleColor;
    m_current.scaleLineWidth = blank.scaleLineWidth;
    m_current.scaleTextSize = blank.scaleTextSize;
    m_current.scaleFontFamily = blank.scaleFontFamily;
    m_current.scaleDecimalPrecision = blank.scaleDecimalPrecision;
}

void CalibrationPropertySetDialog::loadDefaultStyle()
{
    resetToDefaultCalibration();
    const QMap<int, QVariant> draw = SettingIni::instance()->getDrawProperties();
    const QVariant color = draw.value(drawKey(DrawProperty::MeasureScaleColor));
    m_current.scaleColor = color.canConvert<QColor>() ? color.value<QColor>() : QColor();
    m_current.scaleLineWidth = draw.value(drawKey(DrawProperty::MeasureScaleLineWidth)).toInt();
    m_current.scaleTextSize = draw.value(drawKey(DrawProperty::MeasureScaleTextSize)).toInt();
    m_current.scaleFontFamily = draw.value(drawKey(DrawProperty::MeasureScaleFontFamily)).toString();
    m_current.scaleDecimalPrecision = draw.value(drawKey(DrawProperty::MeasureScaleDecimalPrecision), 2).toInt();
    const QString length = draw.value(drawKey(DrawProperty::MeasureScaleLength)).toString();
    UnitConverter *units = UnitConverter::instance();
    if (m_nosepiece.magnifications.isEmpty()) {
        m_current.scaleCurrentLength = units->scaleLengthText(length, m_current.pixel, PixelFallback);
    } else {
        makeNosepieceCalibration(m_nosepiece, m_current);
        m_current.scaleCurrentLength = units->chooseScaleText(length, m_current, ObjectiveFallback, 0.0);
    }
}

int CalibrationPropertySetDialog::findCalibrationIndex(const QList<CalibrateData> &list, const CalibrateData &data)
{
    for (int i = 0; i < list.size(); ++i) {
        const CalibrateData &e = list.at(i);
        if (e.name == data.name && e.magnification == data.magnification && e.unit == data.unit
            && e.resolution == data.resolution && near(e.length, data.length) && near(e.real, data.real)
            && near(e.pixel, data.pixel) && e.scaleColor == data.scaleColor
            && e.scaleLineWidth == data.scaleLineWidth && e.scaleDecimalPrecision == data.scaleDecimalPrecision
            && sameScaleLength(e.scaleCurrentLength, data.scaleCurrentLength))
            return i;
    }
    const QString text = calibrateDisplayText(data);
    for (int i = 0; i < list.size(); ++i) {
        if (calibrateDisplayText(list.at(i)) == text)
            return i;
    }
    return -1;
}

bool CalibrationPropertySetDialog::sameScaleLength(const QString &a, const QString &b)
{
    static const QRegularExpression pattern(QStringLiteral("([0-9.+\\-eE]+)([A-Za-z%]*)"));
    auto split = [](const QString &text, double &number, QString &letters) {
        const QRegularExpressionMatch match = pattern.match(text);
        number = match.hasMatch() ? match.captured(1).toDouble() : 0.0;
        letters = match.hasMatch() ? match.captured(2) : QString();
    };
    double x = 0.0;
    double y = 0.0;
    QString ux;
    QString uy;
    split(a, x, ux);
    split(b, y, uy);
    return ux == uy && near(x, y);
}

#include "moc_CalibrationPropertySetDialog.cpp"
