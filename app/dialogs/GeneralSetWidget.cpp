// GeneralSetWidget: form, loading and collecting the batch values, colour
// choice and the select-all rule.
#include "dialogs/GeneralSetWidget.h"

#include "constants/MeasureWidgetTools.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

#include "foundation/Logger.h"

namespace {

struct ToolRow
{
    const char *stem; // "<stem>_btn" and "<stem>_checkBox"
    int row;
    int column;
    const char *tipId;
    const char *icon;
    const char *panelClass;
};

// The tool rows in form order: the order of the collected tool list.
const ToolRow kToolRows[] = {
#define TOOL_GENERAL(kind, stem, row, column, tipId, panel) {stem, row, column, tipId, toolIconOf(Draw##kind), #panel},
#include "constants/ToolButtons.def"
};

// The guide-line modes in combo box order.
const char *const kGuideModes[] = {"id_hide", "id_show_on_select", "id_always_show", "id_show_on_draw"};
constexpr int kGuideModeCount = 4;
// What the store writes for a new file; a stored mode outside the list
// reads as this.
constexpr int kDefaultGuideMode = 1;

int key(DrawProperty p) { return static_cast<int>(p); }

QColor colourOf(const QVariant &value)
{
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return QColor();
}

} // namespace

GeneralSetWidget::GeneralSetWidget(QWidget *parent)
    : QWidget(parent)
    , m_lineColor(255, 0, 0)
    , m_textColor(255, 0, 0)
{
    setupForm();
    QMetaObject::connectSlotsByName(this);
    for (QPushButton *button : findChildren<QPushButton *>()) {
        const QString name = button->objectName();
        if (!name.startsWith(QLatin1String("draw")) || !name.endsWith(QLatin1String("_btn")))
            continue;
        // Decoration only: clicks pass through to the row.
        button->setEnabled(true);
        button->setCheckable(false);
        button->setChecked(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;padding:0px;}"));
    }
    for (int i = 0; i < m_toolBoxes.size(); ++i)
        m_toolBoxes.at(i)->setProperty("DrawWidget", QString::fromLatin1(kToolRows[i].panelClass));
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::clicked, this, &GeneralSetWidget::slotAllCheckBoxClicked);
    auto changed = [this] { emit signalDrawPropertyChange(); };
    connect(m_lineWidth, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(m_textSize, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(m_guideMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    connect(m_referenceGuide, &QCheckBox::stateChanged, this, changed);
    connect(m_mergeGuide, &QCheckBox::stateChanged, this, changed);
    loadDrawProperties(SettingIni::instance()->getDrawProperties());
    retranslateTexts();
    // Still loaded, collected and applied; the operator cannot change it.
    m_referenceGuide->hide();
}

GeneralSetWidget::~GeneralSetWidget() = default;

void GeneralSetWidget::setupForm()
{
    setObjectName(QStringLiteral("GeneralSetWidget"));
    resize(613, 811);
    setLayoutDirection(Qt::LeftToRight);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    outer->addWidget(body);
    auto *grid = new QGridLayout(body);
    grid->setObjectName(QStringLiteral("gridLayout_2"));

    auto label = [body](const char *name, int minWidth) {
        auto *l = new QLabel(body);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumSize(minWidth, 30);
        return l;
    };
    auto colourButton = [body](const char *name) {
        auto *b = new QToolButton(body);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(30);
        return b;
    };
    auto spin = [body](const char *name, int low, int high) {
        auto *s = new QSpinBox(body);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setMinimumSize(50, 30);
        return s;
    };
    m_lineColorButton = colourButton("lineColor_tBtn");
    m_textColorButton = colourButton("textColor_tBtn");
    m_lineWidth = spin("lineWidth_spinBox", 1, 9);
    m_textSize = spin("textSize_spinBox", 13, 72);
    grid->addWidget(label("label_8", 0), 0, 0);
    grid->addWidget(m_lineColorButton, 0, 1);
    grid->addWidget(label("label_4", 60), 1, 0);
    grid->addWidget(m_lineWidth, 1, 1);
    grid->addWidget(label("label_3", 0), 2, 0);
    grid->addWidget(m_textColorButton, 2, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    grid->addWidget(label("label_10", 60), 3, 0);
    grid->addWidget(m_textSize, 3, 1);
    auto *line = new QFrame(body);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMaximumHeight(1);
    grid->addWidget(line, 5, 0, 1, 3);
    auto *modify = new QLabel(body);
    modify->setObjectName(QStringLiteral("modifySelectedGraphics_lab"));
    grid->addWidget(modify, 6, 0);

    auto *tools = new QWidget(body);
    tools->setObjectName(QStringLiteral("widget_13"));
    tools->setStyleSheet(QStringLiteral("#widget_13{border:0px solid rgb(77,77,77);}"));
    auto *toolGrid = new QGridLayout(tools);
    toolGrid->setObjectName(QStringLiteral("gridLayout"));
    m_selectAll = new QCheckBox(tools);
    m_selectAll->setObjectName(QStringLiteral("selectAll_checkBox"));
    m_selectAll->setChecked(true);
    toolGrid->addWidget(m_selectAll, 0, 0);
    for (const ToolRow &row : kToolRows) {
        auto *cell = new QWidget(tools);
        auto *h = new QHBoxLayout(cell);
        h->setSpacing(6);
        h->setContentsMargins(0, 0, 0, 0);
        const QString stem = QString::fromLatin1(row.stem);
        auto *icon = new QPushButton(cell);
        icon->setObjectName(stem + QStringLiteral("_btn"));
        icon->setFixedSize(32, 32);
        icon->setIcon(QIcon(ThemeIconPath + QString::fromLatin1(row.icon)));
        icon->setIconSize(QSize(26, 26));
        icon->setProperty("tipId", QString::fromLatin1(row.tipId));
        auto *box = new QCheckBox(cell);
        box->setObjectName(stem + QStringLiteral("_checkBox"));
        box->setChecked(true);
        h->addWidget(icon);
        h->addWidget(box);
        toolGrid->addWidget(cell, row.row, row.column);
        m_toolBoxes << box;
    }
    grid->addWidget(tools, 7, 0, 1, 3);

    auto *guide = new QWidget(body);
    guide->setObjectName(QStringLiteral("guideLineSettings_widget"));
    guide->setMinimumHeight(120);
    guide->setStyleSheet(QStringLiteral("#guideLineSettings_widget{border:0px solid rgb(77,77,77);}"));
    auto *v = new QVBoxLayout(guide);
    v->setObjectName(QStringLiteral("verticalLayout_guideLineSettings"));
    v->setSpacing(8);
    v->setContentsMargins(9, 10, 9, 10);
    auto *guideTitle = new QLabel(guide);
    guideTitle->setObjectName(QStringLiteral("guideLineSettings_label"));
    guideTitle->setMinimumHeight(20);
    v->addWidget(guideTitle);
    auto *modeRow = new QHBoxLayout;
    modeRow->setObjectName(QStringLiteral("horizontalLayout_guideLineSettings"));
    modeRow->setSpacing(12);
    modeRow->setContentsMargins(9, 0, 0, 0);
    auto *modeLabel = new QLabel(guide);
    modeLabel->setObjectName(QStringLiteral("paintGuideLine_label"));
    modeLabel->setMinimumSize(101, 21);
    m_guideMode = new QComboBox(guide);
    m_guideMode->setObjectName(QStringLiteral("paintGuideLine_combox"));
    for (int i = 0; i < kGuideModeCount; ++i)
        m_guideMode->addItem(QString());
    modeRow->addWidget(modeLabel);
    modeRow->addWidget(m_guideMode);
    modeRow->addStretch();
    v->addLayout(modeRow);
    auto *boxes = new QVBoxLayout;
    boxes->setObjectName(QStringLiteral("verticalLayout_31"));
    boxes->setContentsMargins(9, 0, 0, 0);
    m_referenceGuide = new QCheckBox(guide);
    m_referenceGuide->setObjectName(QStringLiteral("referenceGuideLine_checkBox"));
    m_mergeGuide = new QCheckBox(guide);
    m_mergeGuide->setObjectName(QStringLiteral("mergeuideLine_checkBox"));
    boxes->addWidget(m_referenceGuide);
    boxes->addWidget(m_mergeGuide);
    v->addLayout(boxes);
    grid->addWidget(guide, 8, 0, 1, 3);
    grid->addItem(new QSpacerItem(10, 0), 9, 0, 1, 3);
}

void GeneralSetWidget::retranslateTexts()
{
    const auto text = [this](const char *name, const char *id) {
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name)))
            l->setText(translated(id));
    };
    text("label_8", "id_line_color");
    text("label_4", "id_line_width1");
    text("label_3", "id_text_color");
    text("label_10", "id_text_size");
    text("modifySelectedGraphics_lab", "id_modify_selected_graphics");
    text("guideLineSettings_label", "id_guide_line_settings");
    text("paintGuideLine_label", "id_paint_guide_line");
    m_selectAll->setText(translated("id_select_all"));
    m_referenceGuide->setText(translated("id_reference_guide_line"));
    m_mergeGuide->setText(translated("id_merge_guide_line"));
    for (int i = 0; i < kGuideModeCount; ++i)
        m_guideMode->setItemText(i, translated(kGuideModes[i]));
    for (QPushButton *button : findChildren<QPushButton *>()) {
        const QString id = button->property("tipId").toString();
        if (!id.isEmpty())
            button->setToolTip(translated(id));
    }
}

void GeneralSetWidget::showColour(QToolButton *button, const QColor &colour)
{
    // An invalid colour shows as black; alpha is kept but not shown.
    const QColor shown = colour.isValid() ? colour : QColor(0, 0, 0);
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                              .arg(shown.red())
                              .arg(shown.green())
                              .arg(shown.blue()));
}

QMap<int, QVariant> GeneralSetWidget::collectDrawProperties()
{
    QMap<int, QVariant> map;
    map.insert(key(DrawProperty::GeneralLineWidth), m_lineWidth->value());
    map.insert(key(DrawProperty::GeneralLineColor), m_lineColor);
    map.insert(key(DrawProperty::GeneralTextSize), m_textSize->value());
    map.insert(key(DrawProperty::GeneralTextColor), m_textColor);
    m_checkedGraphics.clear();
    for (const QCheckBox *box : qAsConst(m_toolBoxes)) {
        if (box->isChecked())
            m_checkedGraphics << box->property("DrawWidget").toString();
    }
    map.insert(key(DrawProperty::GeneralCheckedGraphics), m_checkedGraphics);
    map.insert(key(DrawProperty::GeneralShowPaintGuide), m_guideMode->currentIndex());
    map.insert(key(DrawProperty::GeneralShowAuxiliary), m_referenceGuide->isChecked());
    map.insert(key(DrawProperty::GeneralMergePaintGuide), m_mergeGuide->isChecked());
    return map;
}

void GeneralSetWidget::loadDrawProperties(const QMap<int, QVariant> &properties)
{
    const auto value = [&properties](DrawProperty p, const QVariant &fallback) {
        return properties.value(key(p), fallback);
    };
    m_lineColor = colourOf(value(DrawProperty::GeneralLineColor, QColor(255, 0, 0)));
    showColour(m_lineColorButton, m_lineColor);
    m_lineWidth->setValue(value(DrawProperty::GeneralLineWidth, 1).toInt());
    m_textColor = colourOf(value(DrawProperty::GeneralTextColor, QColor(255, 0, 0)));
    showColour(m_textColorButton, m_textColor);
    m_textSize->setValue(value(DrawProperty::GeneralTextSize, 13).toInt());

    m_checkedGraphics.clear();
    if (!properties.contains(key(DrawProperty::GeneralCheckedGraphics))) {
        for (QCheckBox *box : qAsConst(m_toolBoxes))
            box->setChecked(true);
        m_selectAll->setChecked(true);
    } else {
        m_checkedGraphics = properties.value(key(DrawProperty::GeneralCheckedGraphics)).toStringList();
        bool all = true;
        for (QCheckBox *box : qAsConst(m_toolBoxes)) {
            box->setChecked(m_checkedGraphics.contains(box->property("DrawWidget").toString()));
            all = all && box->isChecked();
        }
        m_selectAll->setChecked(all);
    }

    bool ok = false;
    int mode = value(DrawProperty::GeneralShowPaintGuide, 0).toInt(&ok);
    if (!ok || mode < 0 || mode >= kGuideModeCount) {
        // Left as is, no entry would be current and -1 would be stored and
        // copied into every tool.
        Logger::instance()->logger()->warn("Stored guide-line mode {} is not a mode; using {}",
                                           value(DrawProperty::GeneralShowPaintGuide, 0).toString().toStdString(),
                                           kDefaultGuideMode);
        mode = kDefaultGuideMode;
    }
    m_guideMode->setCurrentIndex(mode);
    m_referenceGuide->setChecked(value(DrawProperty::GeneralShowAuxiliary, false).toBool());
    m_mergeGuide->setChecked(value(DrawProperty::GeneralMergePaintGuide, false).toBool());
}

void GeneralSetWidget::on_lineColor_tBtn_clicked()
{
    const QColor colour = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!colour.isValid())
        return;
    showColour(m_lineColorButton, colour);
    m_lineColor = colour;
    emit signalDrawPropertyChange();
}

void GeneralSetWidget::on_textColor_tBtn_clicked()
{
    const QColor colour = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!colour.isValid())
        return;
    showColour(m_textColorButton, colour);
    m_textColor = colour;
    emit signalDrawPropertyChange();
}

void GeneralSetWidget::on_selectAll_checkBox_clicked(bool checked)
{
    for (QCheckBox *box : qAsConst(m_toolBoxes))
        box->setChecked(checked);
    m_selectAll->setChecked(checked);
}

void GeneralSetWidget::slotAllCheckBoxClicked(bool)
{
    bool all = true;
    for (const QCheckBox *box : qAsConst(m_toolBoxes))
        all = all && box->isChecked();
    m_selectAll->setChecked(all);
    emit signalDrawPropertyChange();
}

#include "moc_GeneralSetWidget.cpp"
