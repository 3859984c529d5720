// CalibrationWidget: form, validators, the refusals of OK and the record.
#include "calibration/CalibrationWidget.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

#include <cmath>
#include <limits>

#include "calibration/UnitConverter.h"
#include "camera/CameraInfo.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

// The units a calibration can be made in (every unit but "pix").
const int FirstUnitId = 2;
const int LastUnitId = 10;
const int DefaultUnitIndex = 4; // "mm"
const int LineDrawType = 39;
const int CircleDrawType = 40;

} // namespace

CalibrationWidget::CalibrationWidget(double pixelLength, const QList<CalibrateData> &calibrations,
                                     QWidget *parent)
    : QDialog(parent)
    , m_pixelLength(pixelLength)
    , m_calibrations(calibrations)
{
    buildForm();

    auto *lengthValidator = new QDoubleValidator(0, std::numeric_limits<double>::max(), 2, m_length);
    lengthValidator->setLocale(QLocale::c());
    m_length->setValidator(lengthValidator);
    m_pixels->setText(QString::number(m_pixelLength, 'g', 6) + QStringLiteral(" pixel"));

    for (int id = FirstUnitId; id <= LastUnitId; ++id)
        m_unit->addItem(UnitConverter::instance()->unitName(id));
    QVariant stored;
    int unitIndex = DefaultUnitIndex;
    if (SettingIni::instance()->getCalibrateProperty(CalibrateProperty::CalibrateUnit, stored)) {
        bool ok = false;
        const int index = stored.toInt(&ok);
        if (ok && index >= 0 && index < m_unit->count())
            unitIndex = index;
    }
    m_unit->setCurrentIndex(unitIndex);

    QStringList magnifications{"4X", "10X", "20X", "40X", "100X"};
    for (const CalibrateData &data : qAsConst(m_calibrations)) {
        if (!data.magnification.isEmpty() && !magnifications.contains(data.magnification))
            magnifications << data.magnification;
    }
    m_magnification->addItems(magnifications);
    m_magnification->setCurrentIndex(0);
    m_magnification->setEditable(true);
    m_magnification->setInsertPolicy(QComboBox::NoInsert);
    auto *magnificationValidator =
        new QDoubleValidator(0, std::numeric_limits<double>::max(), 1, m_magnification);
    magnificationValidator->setNotation(QDoubleValidator::StandardNotation);
    magnificationValidator->setLocale(QLocale::c());
    m_magnification->lineEdit()->setValidator(magnificationValidator);
    connect(m_magnification->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &typed) {
        // The entry follows the typed magnification; the field keeps what
        // the user typed and where the cursor is.
        QLineEdit *edit = m_magnification->lineEdit();
        const int cursor = edit->cursorPosition();
        QString text = typed;
        text.remove(QLatin1Char('X'));
        m_magnification->setItemText(m_magnification->currentIndex(), text + QLatin1Char('X'));
        edit->setText(typed);
        edit->setCursorPosition(cursor);
    });

    QMetaObject::connectSlotsByName(this);
    refreshRuler();
}

void CalibrationWidget::buildForm()
{
    setObjectName(QStringLiteral("CalibrationWidget"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(452, 263);
    QFont dialogFont = font();
    dialogFont.setPointSize(9);
    setFont(dialogFont);
    setWindowTitle(translated("id_calibrate"));
    auto *grid = new QGridLayout(this);
    QFont captionFont = dialogFont;
    captionFont.setPointSize(11);
    auto caption = [this, grid, &captionFont](const char *name, const QString &text, int row, bool large) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        if (large)
            label->setFont(captionFont);
        grid->addWidget(label, row, 0);
        return label;
    };
    caption("label", translated("id_name"), 0, true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEdit"));
    m_name->setMinimumHeight(24);
    grid->addWidget(m_name, 0, 1);

    caption("magnification_lab", translated("id_magnification"), 1, false);
    m_magnification = new QComboBox(this);
    m_magnification->setObjectName(QStringLiteral("magnification_comboBox"));
    m_magnification->setMinimumSize(48, 24);
    grid->addWidget(m_magnification, 1, 1);

    m_lengthLabel = caption("length_lab", translated("id_length"), 2, true);
    m_length = new QLineEdit(this);
    m_length->setObjectName(QStringLiteral("lineEdit_2"));
    m_length->setMinimumHeight(24);
    grid->addWidget(m_length, 2, 1);

    caption("label_3", translated("id_unit"), 3, true);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("comboBox"));
    m_unit->setMinimumSize(48, 24);
    m_unit->setView(new QListView(m_unit));
    grid->addWidget(m_unit, 3, 1);

    caption("label_4", translated("id_real_pixel"), 4, true);
    m_pixels = new QLabel(this);
    m_pixels->setObjectName(QStringLiteral("label_6"));
    m_pixels->setStyleSheet(QStringLiteral("color: red;"));
    grid->addWidget(m_pixels, 4, 1);

    caption("label_5", translated("id_real_ruler"), 5, true);
    m_ruler = new QLabel(this);
    m_ruler->setObjectName(QStringLiteral("label_7"));
    m_ruler->setStyleSheet(QStringLiteral("color: red;"));
    grid->addWidget(m_ruler, 5, 1);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("label_8"));
    m_error->setStyleSheet(QStringLiteral("color: red;"));
    m_error->hide();
    grid->addWidget(m_error, 6, 0, 1, 2);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 7, 0, 1, 2);

    auto *tip = new QLabel(QStringLiteral("ⓘ ") + translated("id_zoom_focus_calibration_tip"), this);
    tip->setObjectName(QStringLiteral("zoomFocusTip_lab"));
    tip->setWordWrap(true);
    grid->addWidget(tip, 8, 0, 1, 2);

    auto *ok = new QPushButton(translated("id_ok"), this);
    ok->setObjectName(QStringLiteral("pushButton"));
    ok->setMinimumSize(80, 24);
    grid->addWidget(ok, 9, 0, 1, 2, Qt::AlignRight);
}

void CalibrationWidget::applyZoomMagnification(const CameraInfo &info)
{
    if (info.zoom.supported && !m_magnificationText.isEmpty())
        m_magnification->setCurrentText(m_magnificationText);
}

void CalibrationWidget::setDrawType(int drawType)
{
    if (drawType == LineDrawType)
        m_lengthLabel->setText(translated("id_length"));
    else if (drawType == CircleDrawType)
        m_lengthLabel->setText(translated("id_diameter"));
}

void CalibrationWidget::setMagnificationText(const QString &text, bool enabled)
{
    m_magnification->setEditText(text);
    m_magnification->setEnabled(enabled);
}

void CalibrationWidget::setNameText(const QString &text, bool enabled)
{
    m_name->setText(text);
    m_name->setEnabled(enabled);
}

void CalibrationWidget::on_lineEdit_2_textChanged(const QString &)
{
    refreshRuler();
}

void CalibrationWidget::on_comboBox_currentIndexChanged(const QString &)
{
    refreshRuler();
}

void CalibrationWidget::refreshRuler()
{
    const double length = m_length->text().toDouble();
    m_ruler->setText(QString::number(length / m_pixelLength, 'g', 6)
                     + QStringLiteral("%1/pixel").arg(m_unit->currentText()));
}

QString CalibrationWidget::magnificationWithX() const
{
    QString text = m_magnification->currentText();
    if (!text.endsWith(QLatin1Char('X')))
        text += QLatin1Char('X');
    return text;
}

void CalibrationWidget::showError(const char *textId)
{
    m_error->setText(translated(textId));
    m_error->show();
}

void CalibrationWidget::on_pushButton_clicked()
{
    const QString name = m_name->text();
    const double length = m_length->text().toDouble();
    const QString unit = m_unit->currentText();
    const QString magnification = magnificationWithX();
    // A shape without length would give an infinite micrometres per pixel.
    if (name.isEmpty() || length == 0.0 || !(m_pixelLength > 0.0) || !std::isfinite(m_pixelLength)) {
        showError("id_calibration_empty_error");
        return;
    }
    if (magnification == QLatin1String("0X")) {
        QMessageBox box(QMessageBox::Information, translated("id_info"), translated("id_magnification_zero_error"));
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
        return;
    }
    for (const CalibrateData &data : qAsConst(m_calibrations)) {
        if (data.name == name && data.length == length && data.unit == unit
            && data.magnification == magnification) {
            showError("id_calibration_exist");
            return;
        }
    }
    SettingIni::instance()->setCalibrateProperty(CalibrateProperty::CalibrateUnit, m_unit->currentIndex());
    accept();
}

CalibrateData CalibrationWidget::calibrateData() const
{
    CalibrateData data;
    data.name = m_name->text();
    data.magnification = magnificationWithX();
    data.length = m_length->text().toDouble();
    data.unit = m_unit->currentText();
    data.pixel = m_pixelLength;
    UnitConverter *units = UnitConverter::instance();
    units->setCalibrationUnit(data.unit);
    data.real = units->toPixels(data.length, units->unitId(data.unit), 1.0, data.pixel, 1.0);
    data.resolution = m_resolution;
    data.scaleCurrentLength = QString::number(data.length, 'g', 6) + data.unit;
    return data;
}

#include "moc_CalibrationWidget.cpp"
