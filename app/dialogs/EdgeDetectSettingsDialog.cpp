// EdgeDetectSettingsDialog: form, loading from the store, the slots that
// store each change and the reset.
#include "dialogs/EdgeDetectSettingsDialog.h"

#include "foundation/SettingIni.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/TranslationManager.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

struct ModeEntry
{
    const char *textId;
    EdgeDetectMode mode;
};

// Mode box entries in order; the store's default 1 has no entry of its own.
const ModeEntry kModes[] = {
    {"id_edge_detection", SnapShape},
    {"id_roi_shape", RegionShape},
    {"id_edgeDetectSettings_line", LineSpot},
};

// What the reset button sets (the mode stays).
constexpr int kResetRange = 10;
constexpr int kResetInterval = 10;
constexpr int kResetGrade = 3;

EdgeDetectMode modeOf(const QVariant &value)
{
    bool ok = false;
    const int mode = value.toInt(&ok);
    return static_cast<EdgeDetectMode>(ok ? mode : 0);
}

void store(EdgeDetectProperty property, int value)
{
    SettingIni::instance()->setEdgeDetectProperty(property, value);
}

} // namespace

int EdgeDetectSettingsDialog::firstMode()
{
    return int(kModes[0].mode);
}

EdgeDetectSettingsDialog::EdgeDetectSettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const std::pair<SliderIgnoreScroll *, SpinBoxIgnoreScroll *> pairs[] = {
        {m_range, m_rangeSpin}, {m_interval, m_intervalSpin}, {m_grade, m_gradeSpin}};
    for (const auto &pair : pairs) {
        connect(pair.first, &QSlider::valueChanged, pair.second, &QSpinBox::setValue);
        connect(pair.second, QOverload<int>::of(&QSpinBox::valueChanged), pair.first, &QSlider::setValue);
    }
    const QMap<int, QVariant> stored = SettingIni::instance()->getEdgeDetectProperties();
    const auto value = [&stored](EdgeDetectProperty p) { return stored.value(static_cast<int>(p)); };

    // A mode without an entry (the store's default 1 among them) selects
    // the first entry, which is then stored.
    const int found = m_mode->findData(int(modeOf(value(EdgeDetectProperty::Mode))));
    const int index = found >= 0 ? found : 0;
    m_mode->setCurrentIndex(index);
    on_edgeDetectMode_comboBox_currentIndexChanged(index);

    m_range->setValue(value(EdgeDetectProperty::Range).toInt());
    m_interval->setValue(value(EdgeDetectProperty::MinInterval).toInt());
    m_grade->setValue(value(EdgeDetectProperty::ColorDiffGrade).toInt());
    // A stored value outside a range is stored clamped, also when the
    // slider did not move (the store ignores values it already holds).
    on_edgeDetectRange_horizontalSlider_valueChanged(m_range->value());
    on_lineMinInterval_horizontalSlider_valueChanged(m_interval->value());
    on_lineColorDiffGrade_horizontalSlider_valueChanged(m_grade->value());

    auto *methods = new QButtonGroup(this);
    methods->setExclusive(true);
    methods->addButton(m_spotLine);
    methods->addButton(m_spotEdge);
    if (value(EdgeDetectProperty::LineSpotMethod).toInt() == 0)
        m_spotLine->setChecked(true);
    else
        m_spotEdge->setChecked(true);
    retranslateTexts();
}

EdgeDetectSettingsDialog::~EdgeDetectSettingsDialog() = default;

void EdgeDetectSettingsDialog::setupForm()
{
    setObjectName(QStringLiteral("EdgeDetectSettingsDialog"));
    resize(364, 198);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto slider = [this](const char *name) {
        auto *s = new SliderIgnoreScroll(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setOrientation(Qt::Horizontal);
        return s;
    };
    auto spin = [this](const char *name) {
        auto *s = new SpinBoxIgnoreScroll(this);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    m_modeLabel = label("label");
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("edgeDetectMode_comboBox"));
    grid->addWidget(m_modeLabel, 0, 0);
    grid->addWidget(m_mode, 0, 1, 1, 2);

    m_methodLabel = label("lineSpotMethod_label");
    m_spotLine = new QRadioButton(this);
    m_spotLine->setObjectName(QStringLiteral("lineSpotLine_rBtn"));
    m_spotEdge = new QRadioButton(this);
    m_spotEdge->setObjectName(QStringLiteral("lineSpotEdge_rBtn"));
    grid->addWidget(m_methodLabel, 1, 0);
    grid->addWidget(m_spotLine, 1, 1);
    grid->addWidget(m_spotEdge, 1, 2);

    m_rangeLabel = label("label_2");
    m_range = slider("edgeDetectRange_horizontalSlider");
    m_rangeSpin = spin("edgeDetectRange_spinBox");
    grid->addWidget(m_rangeLabel, 2, 0);
    grid->addWidget(m_range, 2, 1, 1, 2);
    grid->addWidget(m_rangeSpin, 2, 3);

    m_intervalLabel = label("lineMinInterval_label");
    m_interval = slider("lineMinInterval_horizontalSlider");
    m_intervalSpin = spin("lineMinInterval_spinBox");
    grid->addWidget(m_intervalLabel, 3, 0);
    grid->addWidget(m_interval, 3, 1, 1, 2);
    grid->addWidget(m_intervalSpin, 3, 3);

    m_gradeLabel = label("lineColorDiffGrade_label");
    m_grade = slider("lineColorDiffGrade_horizontalSlider");
    m_gradeSpin = spin("lineColorDiffGrade_spinBox");
    grid->addWidget(m_gradeLabel, 4, 0);
    grid->addWidget(m_grade, 4, 1, 1, 2);
    grid->addWidget(m_gradeSpin, 4, 3);

    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("reset_btn"));
    grid->addWidget(m_reset, 5, 3);

    // Entries and ranges are in place before the slots are connected, so
    // that filling the form stores no passing values (mode 2, range 5).
    for (const ModeEntry &entry : kModes)
        m_mode->addItem(QString(), int(entry.mode));
    const struct
    {
        SliderIgnoreScroll *slider;
        SpinBoxIgnoreScroll *spin;
        int low, high;
    } ranges[] = {{m_range, m_rangeSpin, 5, 20}, {m_interval, m_intervalSpin, 0, 20}, {m_grade, m_gradeSpin, 1, 5}};
    for (const auto &r : ranges) {
        r.slider->setTracking(false);
        r.slider->setRange(r.low, r.high);
        r.slider->setPageStep(1);
        r.spin->setRange(r.low, r.high);
    }
}

void EdgeDetectSettingsDialog::retranslateTexts()
{
    setWindowTitle(translated("id_edge_detection_settings"));
    m_modeLabel->setText(translated("id_mode"));
    m_rangeLabel->setText(translated("id_range"));
    for (int i = 0; i < m_mode->count(); ++i) {
        for (const ModeEntry &entry : kModes) {
            if (m_mode->itemData(i).toInt() == int(entry.mode))
                m_mode->setItemText(i, translated(entry.textId));
        }
    }
    m_methodLabel->setToolTip(translated("id_line_spot_method_tooltip"));
    m_intervalLabel->setText(translated("id_min_interval"));
    m_spotEdge->setText(translated("id_edge_edgeDetectSettingsDialog"));
    m_spotLine->setText(translated("id_line_upper"));
    m_methodLabel->setText(translated("id_method"));
    m_gradeLabel->setText(translated("id_color_diff_grade"));
    m_reset->setText(translated("id_reset"));
}

void EdgeDetectSettingsDialog::on_edgeDetectMode_comboBox_currentIndexChanged(int index)
{
    const EdgeDetectMode mode = modeOf(m_mode->itemData(index));
    const bool line = mode == LineSpot;
    for (QWidget *w : std::initializer_list<QWidget *>{m_intervalLabel, m_interval, m_intervalSpin, m_gradeLabel,
                                                       m_grade, m_gradeSpin, m_methodLabel, m_spotLine, m_spotEdge})
        w->setVisible(line);
    store(EdgeDetectProperty::Mode, int(mode));
    emit edgeDetectModeChanged(mode);
}

void EdgeDetectSettingsDialog::on_edgeDetectRange_horizontalSlider_valueChanged(int value)
{
    store(EdgeDetectProperty::Range, value);
}

void EdgeDetectSettingsDialog::on_lineMinInterval_horizontalSlider_valueChanged(int value)
{
    store(EdgeDetectProperty::MinInterval, value);
}

void EdgeDetectSettingsDialog::on_lineSpotLine_rBtn_toggled(bool checked)
{
    if (checked)
        store(EdgeDetectProperty::LineSpotMethod, 0);
}

void EdgeDetectSettingsDialog::on_lineSpotEdge_rBtn_toggled(bool checked)
{
    if (checked)
        store(EdgeDetectProperty::LineSpotMethod, 1);
}

void EdgeDetectSettingsDialog::on_lineColorDiffGrade_horizontalSlider_valueChanged(int value)
{
    store(EdgeDetectProperty::ColorDiffGrade, value);
}

void EdgeDetectSettingsDialog::on_reset_btn_clicked()
{
    m_spotEdge->setChecked(true);
    m_range->setValue(kResetRange);
    m_interval->setValue(kResetInterval);
    m_grade->setValue(kResetGrade);
}

#include "moc_EdgeDetectSettingsDialog.cpp"
