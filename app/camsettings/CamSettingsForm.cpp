// CamSettingsForm: builds the panel's widget tree from its table and sets
// the form's own source texts.
#include "camsettings/CamSettingsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "calibration/SObjectiveButton.h"
#include "dialogs/RoundButton.h"
#include "dialogs/SColorCurveChartView.h"
#include "foundation/DoubleSpinBoxIgnoreScroll.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"

namespace {

// Sizes the table's flags do not carry: name, minimum width and height,
// maximum width and height (0: not set; equal minimum and maximum: fixed).
struct Size
{
    const char *name;
    int minWidth, minHeight, maxWidth, maxHeight;
};

const Size kSizes[] = {
    {"focusOnce_widget", 89, 0, 0, 0},
    {"focusRegionArea_comboBox", 89, 25, 0, 0},
    {"focusRegionX_spinBox", 0, 20, 0, 0},
    {"focusRegionY_spinBox", 0, 20, 0, 0},
    {"displaylWBRegion_label", 75, 0, 0, 0},
    {"nosepieceSetting_tBtn", 30, 30, 0, 0},
    {"presetSettings_btn", 32, 30, 32, 30},
    {"led_widget", 0, 160, 0, 0},
    {"chooseRoi_widget", 90, 90, 0, 0},
    {"histogram_customPlot", 0, 300, 0, 0},
    {"histogramLeft_spinBox", 50, 0, 0, 0},
    {"histogramRight_spinBox", 50, 0, 0, 0},
    {"histogramChannel_comboBox", 100, 0, 0, 0},
    {"histogramDisplayMode_comboBox", 100, 0, 0, 0},
    {"gamma_graphicsView", 0, 158, 0, 0},
    {"funcReset_btn", 0, 0, 75, 0},
};

// Icon sizes other than the 26 of the small icon buttons.
const std::pair<const char *, int> kIconSizes[] = {
    {"nosepieceSetting_tBtn", 20},
    {"presetSettings_btn", 25},
};

constexpr const char *kIconFolder = ":/qss/blackIcon/";

} // namespace

QWidget *CamSettingsForm::create(const Item &item, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (item.kind) {
    case Tab:
    case Widget:
        w = new QWidget(parent);
        break;
    case RoundButton:
        w = new ::RoundButton(parent);
        break;
    case CurveView:
        w = new SColorCurveChartView(parent);
        break;
    case ScrollArea: {
        auto *area = new QScrollArea(parent);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        w = area;
        break;
    }
    case Line: {
        auto *line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        w = line;
        break;
    }
    case Header: {
        auto *header = new QPushButton(parent);
        QFont font = header->font();
        font.setPointSize(12);
        font.setBold(true);
        header->setFont(font);
        header->setIcon(QIcon(QLatin1String(kIconFolder) + QLatin1String("cc_arrow_down.svg")));
        header->setMinimumHeight(30);
        w = header;
        break;
    }
    case Label:
        w = new QLabel(parent);
        break;
    case PushButton:
        w = new QPushButton(parent);
        break;
    case ToolButton:
        w = new QToolButton(parent);
        break;
    case RadioButton:
        w = new QRadioButton(parent);
        break;
    case CheckBox:
        w = new QCheckBox(parent);
        break;
    case ComboBox:
        w = new QComboBox(parent);
        break;
    case ProgressBar: {
        auto *bar = new QProgressBar(parent);
        bar->setValue(24);
        w = bar;
        break;
    }
    case Slider: {
        auto *slider = new SliderIgnoreScroll(parent);
        slider->setOrientation(Qt::Horizontal);
        slider->setTracking(item.flags & TrackingOn);
        w = slider;
        break;
    }
    case SpinBox:
        w = new SpinBoxIgnoreScroll(parent);
        break;
    case PlainSpinBox:
        w = new QSpinBox(parent);
        break;
    case DoubleSpinBox: {
        auto *spin = new DoubleSpinBoxIgnoreScroll(parent);
        if (item.flags & OneDecimal) {
            spin->setDecimals(1);
            spin->setSingleStep(0.1);
        }
        w = spin;
        break;
    }
    case Plot:
        w = new ECustomPlot(parent);
        break;
    case Objective:
        w = new SObjectiveButton(parent);
        break;
    }
    w->setObjectName(QLatin1String(item.name));

    if (item.flags & (Grid | HBox | VBox)) {
        QLayout *layout = nullptr;
        if (item.flags & Grid)
            layout = new QGridLayout(w);
        else if (item.flags & HBox)
            layout = new QHBoxLayout(w);
        else
            layout = new QVBoxLayout(w);
        if (item.flags & NoMargins) {
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        } else if (item.flags & NoSideMargins) {
            const QMargins m = layout->contentsMargins();
            layout->setContentsMargins(0, m.top(), 0, m.bottom());
        }
    }
    if (item.flags & MinHeight30)
        w->setMinimumHeight(30);
    if (item.flags & StrongFocus)
        w->setFocusPolicy(Qt::StrongFocus);
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (item.flags & Checkable)
            button->setCheckable(true);
        if (item.flags & Checked)
            button->setChecked(true);
        if (item.icon) {
            button->setIcon(QIcon(QLatin1String(kIconFolder) + QLatin1String(item.icon)));
            button->setIconSize(QSize(26, 26));
        }
        if (item.flags & IconButton)
            button->setMaximumSize(32, 32);
    }
    if (auto *radio = qobject_cast<QRadioButton *>(w); radio && (item.flags & NotAutoExclusive))
        radio->setAutoExclusive(false);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w); spin && (item.flags & NoStepButtons))
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    if (auto *bar = qobject_cast<QProgressBar *>(w); bar && (item.flags & TextHidden))
        bar->setTextVisible(false);
    if (auto *label = qobject_cast<QLabel *>(w); label && (item.flags & RightAligned))
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return w;
}

void CamSettingsForm::setupUi(QTabWidget *panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("CamSettings"));
    panel->resize(480, 1984);

    for (const Item &item : items()) {
        const QString parentName = QLatin1String(item.parent);
        QWidget *parent = parentName.isEmpty() ? panel : m_widgets.value(parentName);
        Q_ASSERT(parent);
        QWidget *w = create(item, parent);
        m_widgets.insert(w->objectName(), w);
        if (item.kind == Tab) {
            panel->addTab(w, QString());
        } else if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            area->setWidget(w);
        } else if (auto *grid = qobject_cast<QGridLayout *>(parent->layout())) {
            grid->addWidget(w, item.row, item.column, item.rowSpan, item.columnSpan);
        } else if (auto *box = qobject_cast<QBoxLayout *>(parent->layout())) {
            box->addWidget(w);
        }
    }

    for (const Size &s : kSizes) {
        QWidget *w = widget(QLatin1String(s.name));
        if (s.minWidth)
            w->setMinimumWidth(s.minWidth);
        if (s.minHeight)
            w->setMinimumHeight(s.minHeight);
        if (s.maxWidth)
            w->setMaximumWidth(s.maxWidth);
        if (s.maxHeight)
            w->setMaximumHeight(s.maxHeight);
    }
    for (const auto &icon : kIconSizes)
        get<QAbstractButton>(icon.first)->setIconSize(QSize(icon.second, icon.second));

    // The gaps that keep the sections at the top and the header row apart.
    auto *basic = qobject_cast<QGridLayout *>(widget(QStringLiteral("scrollAreaWidgetContents"))->layout());
    basic->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    basic->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), basic->rowCount(), 0);
    qobject_cast<QBoxLayout *>(widget(QStringLiteral("scrollAreaWidgetContents_2"))->layout())->addStretch();
    for (const char *name : {"expSettings_widget", "generalWBSettings_widget", "bBSettings_widget", "wBSettings_widget"}) {
        auto *grid = qobject_cast<QGridLayout *>(widget(QLatin1String(name))->layout());
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
    }
    qobject_cast<QGridLayout *>(widget(QStringLiteral("func_widget"))->layout())->setColumnStretch(0, 1);
    auto *led = qobject_cast<QGridLayout *>(widget(QStringLiteral("led_widget"))->layout());
    led->setSpacing(6);
    led->setContentsMargins(9, 0, 0, 0);
    get<QWidget>("ledControls_roundBtn")->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *ffcCount = get<QSpinBox>("ffcNum_spinbox");
    ffcCount->setRange(1, 99);
    ffcCount->setValue(5);
    auto *roiSizes = get<QComboBox>("roiRegion_ComboBox");
    for (int i = 0; i < 5; ++i)
        roiSizes->addItem(QString());

    buttonGroup = new QButtonGroup(panel);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    buttonGroup->setExclusive(true);
    for (const char *name : {"rotate1_rbtn", "rotate2_rbtn", "rotate3_rbtn", "rotate4_rbtn"})
        buttonGroup->addButton(get<QAbstractButton>(name));

    retranslateUi(panel);
    panel->setCurrentIndex(1);
    QMetaObject::connectSlotsByName(panel);
}

void CamSettingsForm::retranslateUi(QTabWidget *panel)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("CamSettings", text); };
    panel->setWindowTitle(tr("TabWidget"));
    for (const Item &item : items()) {
        if (!item.text)
            continue;
        QWidget *w = widget(QLatin1String(item.name));
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(tr(item.text));
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(tr(item.text));
    }
    auto *roiSizes = get<QComboBox>("roiRegion_ComboBox");
    const char *roiTexts[] = {"None", "1/2", "1/4", "1/8", "1/16"};
    for (int i = 0; i < 5 && i < roiSizes->count(); ++i)
        roiSizes->setItemText(i, tr(roiTexts[i]));
    panel->setTabText(panel->indexOf(widget(QStringLiteral("basicSettings_tab"))), tr("General Settings"));
    panel->setTabText(panel->indexOf(widget(QStringLiteral("advancedSettings_tab"))), tr("Advanced Settings"));
}
