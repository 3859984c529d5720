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
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QVBoxLayout>

#include "calibration/SObjectiveButton.h"
#include "camera/ControlRange.h"
#include "dialogs/RoundButton.h"
#include "dialogs/SColorCurveChartView.h"
#include "foundation/DoubleSpinBoxIgnoreScroll.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/SvgIcon.h"
#include "foundation/Theme.h"

namespace {

// Sizes the table's flags do not carry: name, minimum width and height,
// maximum width and height (0: not set; equal minimum and maximum: fixed).
struct Size
{
    // Must equal the item's object name; applyDetails skips a name it does not find in its scope.
    const char *name;
    int minWidth, minHeight, maxWidth, maxHeight;
};

// Applied by applyDetails after create, so a row here wins over a size set by a flag. For instance
// presetSettings_btn ends up fixed at 32 by 30.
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

// A tab page that makes its contents just before it is first shown.
class DeferredPage : public QWidget
{
public:
    DeferredPage(QWidget *parent, std::function<void()> beforeShow)
        : QWidget(parent)
        , m_beforeShow(std::move(beforeShow))
    {
    }

    // show() and the tab widget both go through this virtual call, so the contents exist before
    // the page is laid out on screen. The callback runs at every showing and must therefore bear
    // being repeated; buildPage returns at once when the page is already made.
    void setVisible(bool visible) override
    {
        if (visible && m_beforeShow)
            m_beforeShow();
        QWidget::setVisible(visible);
    }

private:
    std::function<void()> m_beforeShow;
};

} // namespace

QIcon CamSettingsForm::icon(const QString &file)
{
    // Never freed: an icon engine must not outlive its plug-in at exit.
    static auto *icons = new QHash<QString, QIcon>;
    // One cache serves every form: a file is loaded on its first request, and later requests get a
    // cheap shared copy of the same icon.
    auto it = icons->constFind(file);
    if (it == icons->constEnd())
        it = icons->insert(file, SvgIcon::fromFile(file));
    return *it;
}

// Makes one widget from its table row and applies the row's flags; placing it in the parent's
// layout is left to createItems. A new kind needs a case in the switch, because w is used right
// after it without a null check.
QWidget *CamSettingsForm::create(const Item &item, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (item.kind) {
    case Tab:
        if (lazyPages().contains(QLatin1String(item.name))) {
            const QString page = QLatin1String(item.name);
            // The page name is captured by value, since the callback outlives this call. Until
            // setupUi sets m_pagesOnShow at its end, showing the page builds nothing, so adding
            // tabs and changing the current one do not defeat the deferral.
            w = new DeferredPage(parent, [this, page] {
                if (m_pagesOnShow)
                    buildPage(page);
            });
            break;
        }
        w = new QWidget(parent);
        break;
    case Widget:
        w = new QWidget(parent);
        break;
    case RoundButton:
        // The leading :: is needed: inside this class the plain name means the item kind, not the
        // widget type.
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
        header->setIcon(icon(ThemeIconPath + QLatin1String("cc_arrow_down.svg")));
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
        // Without the flag a dragged slider reports its value only on release, so the camera is
        // not sent each position on the way.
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

    // A layout made with w as its parent installs itself on w; createItems later finds it through
    // parent->layout() to place the children.
    if (item.flags & (Grid | HBox | VBox)) {
        QLayout *layout = nullptr;
        if (item.flags & Grid)
            layout = new QGridLayout(w);
        else if (item.flags & HBox)
            layout = new QHBoxLayout(w);
        else
            layout = new QVBoxLayout(w);
        // NoMargins also removes the spacing between children, while NoSideMargins keeps the
        // style's top and bottom margins and its spacing.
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
    // Covers push, tool, radio and check buttons alike. Checkable has to be set first, because
    // setChecked is ignored by a button that is not checkable.
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (item.flags & Checkable)
            button->setCheckable(true);
        if (item.flags & Checked)
            button->setChecked(true);
        if (item.icon) {
            button->setIcon(icon(ThemeIconPath + QLatin1String(item.icon)));
            // The default icon size; applyDetails replaces it for the buttons listed in
            // kIconSizes.
            button->setIconSize(QSize(26, 26));
        }
        if (item.flags & IconButton)
            button->setMaximumSize(32, 32);
    }
    // Radio buttons under one parent exclude each other by default; the flag lets several of them
    // be checked at once or leaves the exclusion to a button group.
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

// Names of the section bodies whose contents are made later. The body itself is made with its
// surroundings, empty, so it can be placed, shown or hidden before its controls exist. The order
// counts too: buildNextSection takes the names from the front.
const QStringList &CamSettingsForm::lazySections()
{
    // The region-of-interest section stays built: the panel's start resets
    // its region from those controls.
    static const QStringList bodies = {
        QStringLiteral("nosepiece_widget"), QStringLiteral("focusSettings_widget"),
        QStringLiteral("zoomSettings_widget"), QStringLiteral("expSettings_widget"),
        QStringLiteral("generalWBSettings_widget"), QStringLiteral("bBSettings_widget"),
        QStringLiteral("wBSettings_widget"), QStringLiteral("led_widget"),
        QStringLiteral("histogram_widget"), QStringLiteral("ffc_widget"),
        QStringLiteral("rotate_widget"), QStringLiteral("func_widget"),
        QStringLiteral("gamma_widget"),
    };
    return bodies;
}

const QStringList &CamSettingsForm::lazyPages()
{
    static const QStringList pages = {QStringLiteral("advancedSettings_tab")};
    return pages;
}

// True only strictly below scope, never for scope itself. So led_widget's own minimum height of
// 160 is applied in the pass that makes led_widget, not again when its contents are built.
bool CamSettingsForm::inScope(const QWidget *w, const QWidget *scope)
{
    return w && scope && w != scope && scope->isAncestorOf(w);
}

// Reads the table directly, so unlike widget() it never triggers a build; the passes over a fresh
// scope depend on that, or they would build the remaining sections too.
QWidget *CamSettingsForm::scoped(const char *name, const QWidget *scope) const
{
    QWidget *w = m_widgets.value(QLatin1String(name));
    return inScope(w, scope) ? w : nullptr;
}

// Finds a widget by name, first building the section or page that owns it. The const_cast lets
// const readers set off that build. An unknown name has an empty owner, builds nothing and gives
// null.
QWidget *CamSettingsForm::widget(const QString &name) const
{
    const QString owner = m_owner.value(name);
    auto *form = const_cast<CamSettingsForm *>(this);
    if (m_pending.contains(owner))
        form->buildSection(owner);
    else if (m_pendingPages.contains(owner))
        form->buildPage(owner);
    return m_widgets.value(name);
}

const char *CamSettingsForm::objectName(Ctl id)
{
// The names are expanded from the control list, and the id is used as the index, so the list's
// order has to match the values of Ctl. An id out of range gives an empty name rather than a null
// pointer.
#define CAMSETTINGS_CONTROL_NAME(Type, name) #name,
    static const char *const names[] = {CAMSETTINGS_CONTROLS(CAMSETTINGS_CONTROL_NAME)};
#undef CAMSETTINGS_CONTROL_NAME
    const int index = int(id);
    return index >= 0 && index < int(Ctl::Count) ? names[index] : "";
}

QWidget *CamSettingsForm::control(Ctl id) const
{
    if (id == Ctl::None)
        return nullptr;
    // The slot remembers the widget, so the lookup by name happens once per control. A null result
    // is not remembered as final: the next call looks again.
    QWidget *&slot = m_resolved[size_t(id)];
    if (!slot)
        slot = widget(QLatin1String(objectName(id)));
    return slot;
}

// Like control(), but never builds: null means the control has not been made yet. Use it for
// questions that must not cost a section, and control() where the widget is really needed.
QWidget *CamSettingsForm::existing(Ctl id) const
{
    if (id == Ctl::None)
        return nullptr;
    QWidget *w = m_resolved[size_t(id)];
    return w ? w : m_widgets.value(QLatin1String(objectName(id)));
}

QWidget *CamSettingsForm::scoped(Ctl id, const QWidget *scope) const
{
    QWidget *w = existing(id);
    return inScope(w, scope) ? w : nullptr;
}

// control() builds the sections of the listed ids, so this creates what it hides;
// setControlVisible only notes the wish for a control not made yet.
void CamSettingsForm::hideControls(std::initializer_list<Ctl> ids)
{
    for (Ctl id : ids)
        control(id)->hide();
}

// Derives, once, the label, slider and spin box that belong together from their table rows. The
// result holds pointers into items(), so that table must stay in place and unchanged afterwards.
const std::vector<CamSettingsForm::PlainControl> &CamSettingsForm::plainControls()
{
    static const std::vector<PlainControl> rows = [] {
        std::vector<PlainControl> list;
        const std::vector<Item> &all = items();
        for (const Item &slider : all) {
            // Only a slider tied to both a camera control and an option starts a row; a negative
            // number in either field means it has none.
            if (slider.control < 0 || slider.option < 0 || slider.kind != Slider)
                continue;
            PlainControl row{slider.control, slider.option};
            row.slider = &slider;
            for (const Item &item : all) {
                if (qstrcmp(item.parent, slider.parent) != 0)
                    continue;
                // The label carries no control number, so it is recognised by its place: same
                // parent, same grid row, column 0. It is put in front, whatever its position in
                // the table.
                if (item.kind == Label && item.row == slider.row && item.column == 0) {
                    row.label = &item;
                    row.widgets.insert(row.widgets.begin(), &item);
                } else if (item.control == slider.control) {
                    // This branch also meets the slider itself, which has the same control number,
                    // so row.widgets holds everything that has to be hidden together.
                    if (item.kind == SpinBox || item.kind == PlainSpinBox)
                        row.spin = &item;
                    row.widgets.push_back(&item);
                }
            }
            list.push_back(std::move(row));
        }
        return list;
    }();
    return rows;
}

namespace {

void fillSlider(QAbstractSlider *slider, QSpinBox *spin, const ControlRange &range, bool setValue)
{
    // A record whose bounds are crossed gets an empty range at its minimum,
    // so nothing outside what the camera declared is ever sent back.
    const int minimum = range.min;
    // For example, minimum 100, maximum 50 and value 80 give the range 100 to 100 and the value
    // 100.
    const int maximum = qMax(range.min, range.max);
    const int value = qBound(minimum, range.value, maximum);
    {
        // setRange may move the slider to the new minimum, and that passing value must not reach
        // the camera. Going from 0 to the range 10 to 100 with value 40, the move to 10 is silent
        // and setValue(40) signals once. With value 10 the move to 10 is already the final one,
        // and setValue would find nothing to change, so its signal is let through.
        const bool block = minimum != value;
        const bool was = slider->blockSignals(block);
        slider->setRange(minimum, maximum);
        if (spin)
            spin->setRange(minimum, maximum);
        slider->blockSignals(was);
    }
    // Without setValue the slider keeps its present value, moved only as far as the new range
    // demands.
    if (setValue)
        slider->setValue(value);
}

} // namespace

// Does not look at range.supported; a caller with an optional control has to test that itself.
void CamSettingsForm::fillRange(Ctl sliderId, Ctl spinId, const ControlRange &range, bool setValue)
{
    fillSlider(control<QAbstractSlider>(sliderId), control<QSpinBox>(spinId), range, setValue);
}

void CamSettingsForm::fillRange(const PlainControl &row, const ControlRange &range, bool setValue)
{
    // An unsupported control loses its label, slider and spin box together, and its range is left
    // alone. A supported one is not shown here, so a row hidden earlier stays hidden.
    if (!range.supported) {
        for (const Item *item : row.widgets)
            control(*item)->hide();
        return;
    }
    fillSlider(qobject_cast<QAbstractSlider *>(control(*row.slider)),
               row.spin ? qobject_cast<QSpinBox *>(control(*row.spin)) : nullptr, range, setValue);
}

// Never builds a section. For a control not made yet the wish is kept by name, and a later call
// replaces an earlier one, so the last wish counts once the control exists.
void CamSettingsForm::setControlVisible(Ctl id, bool visible)
{
    if (QWidget *w = existing(id))
        w->setVisible(visible);
    else if (id != Ctl::None)
        m_pendingVisible.insert(QLatin1String(objectName(id)), visible);
}

void CamSettingsForm::setControlVisible(const Item &item, bool visible)
{
    if (QWidget *w = existing(item))
        w->setVisible(visible);
    else
        m_pendingVisible.insert(QLatin1String(item.name), visible);
}

// The caller supplies the answer for a button not made yet, so asking does not build its section.
// A control that is no button gives the same answer.
bool CamSettingsForm::isChecked(Ctl id, bool unmade) const
{
    const auto *button = qobject_cast<QAbstractButton *>(existing(id));
    return button ? button->isChecked() : unmade;
}

// Carries out the wishes kept by setControlVisible for widgets now inside scope and drops each one
// as it is applied; the rest wait for their own section.
void CamSettingsForm::applyPendingVisibility(QWidget *scope)
{
    for (auto it = m_pendingVisible.begin(); it != m_pendingVisible.end();) {
        // erase returns the next entry, so the iterator moves on by hand only when nothing was
        // removed.
        if (QWidget *w = inScope(existing(it.key()), scope) ? existing(it.key()) : nullptr) {
            w->setVisible(it.value());
            it = m_pendingVisible.erase(it);
        } else {
            ++it;
        }
    }
}

// Defines one typed accessor per listed control. Each goes through control(), so a first call may
// build a whole section, and a type in the list that does not fit the widget gives null.
#define CAMSETTINGS_CONTROL_DEFINITION(Type, name) \
    Type *CamSettingsForm::name() const { return qobject_cast<Type *>(control(Ctl::name)); }
CAMSETTINGS_CONTROLS(CAMSETTINGS_CONTROL_DEFINITION)
#undef CAMSETTINGS_CONTROL_DEFINITION

const QHash<QString, QWidget *> &CamSettingsForm::widgets() const
{
    // The caller expects the complete table, so everything still pending is built first. What it
    // gets is a reference to the live table, not a copy.
    const_cast<CamSettingsForm *>(this)->buildAllSections();
    return m_widgets;
}

// Makes the items of one owner in table order; an empty owner means those built with the panel. A
// parent must come before its children in the table, or the lookup of the parent below finds
// nothing.
void CamSettingsForm::createItems(const QString &owner)
{
    for (const Item &item : items()) {
        const QString name = QLatin1String(item.name);
        if (m_owner.value(name) != owner)
            continue;
        const QString parentName = QLatin1String(item.parent);
        QWidget *parent = parentName.isEmpty() ? m_panel : m_widgets.value(parentName);
        Q_ASSERT(parent);
        QWidget *w = create(item, parent);
        m_widgets.insert(w->objectName(), w);
        // The parent decides the placement: a tab is added without text, which retranslateUi sets
        // later; a scroll area takes the item as its single content; a grid uses the row's cell
        // numbers; a box appends, so there the table order is the order on screen.
        if (item.kind == Tab) {
            m_panel->addTab(w, QString());
        } else if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            area->setWidget(w);
        } else if (auto *grid = qobject_cast<QGridLayout *>(parent->layout())) {
            grid->addWidget(w, item.row, item.column, item.rowSpan, item.columnSpan);
        } else if (auto *box = qobject_cast<QBoxLayout *>(parent->layout())) {
            box->addWidget(w);
        }
    }
}

// Runs once for each scope, right after its items are made. A second run over the same scope would
// add the spacers, the stretch and the list entries again.
void CamSettingsForm::applyDetails(QWidget *scope)
{
    for (const Size &s : kSizes) {
        QWidget *w = scoped(s.name, scope);
        if (!w)
            continue;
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
        if (auto *button = qobject_cast<QAbstractButton *>(scoped(icon.first, scope)))
            button->setIconSize(QSize(icon.second, icon.second));

    // Containers made in this scope (a section's own body is made with its page or the panel).
    const auto layoutIn = [this, scope](const char *name) {
        // Null when the container lies outside this scope, so each block below acts only in the
        // pass that made its container.
        QWidget *w = scoped(name, scope);
        return w ? w->layout() : nullptr;
    };
    if (auto *basic = qobject_cast<QGridLayout *>(layoutIn("scrollAreaWidgetContents"))) {
        // The gaps that keep the sections at the top and the header row apart.
        basic->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
        basic->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), basic->rowCount(), 0);
    }
    if (auto *advanced = qobject_cast<QBoxLayout *>(layoutIn("scrollAreaWidgetContents_2")))
        advanced->addStretch();
    // These bodies may still be empty here, as their controls come later; a grid keeps a column's
    // stretch even before the column has widgets.
    for (const char *name : {"expSettings_widget", "generalWBSettings_widget", "bBSettings_widget", "wBSettings_widget"}) {
        if (auto *grid = qobject_cast<QGridLayout *>(layoutIn(name))) {
            grid->setColumnStretch(1, 1);
            grid->setColumnStretch(2, 1);
        }
    }
    if (auto *func = qobject_cast<QGridLayout *>(layoutIn("func_widget")))
        func->setColumnStretch(0, 1);
    if (auto *led = qobject_cast<QGridLayout *>(layoutIn("led_widget"))) {
        led->setSpacing(6);
        led->setContentsMargins(9, 0, 0, 0);
    }
    if (QWidget *ring = scoped("ledControls_roundBtn", scope))
        ring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Set before the slots are connected, so these starting values do not run a handler.
    if (auto *ffcCount = qobject_cast<QSpinBox *>(scoped("ffcNum_spinbox", scope))) {
        ffcCount->setRange(1, 99);
        ffcCount->setValue(5);
    }
    // Five empty entries, whose texts retranslateItems fills in by position; the two counts have
    // to agree.
    if (auto *roiSizes = qobject_cast<QComboBox *>(scoped("roiRegion_ComboBox", scope)))
        for (int i = 0; i < 5; ++i)
            roiSizes->addItem(QString());

    // Made in the first pass and owned by the panel, so it outlives any single pass; the rotation
    // buttons join the same group when their section is built.
    if (!buttonGroup) {
        buttonGroup = new QButtonGroup(m_panel);
        buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
        buttonGroup->setExclusive(true);
    }
    for (const char *name : {"rotate1_rbtn", "rotate2_rbtn", "rotate3_rbtn", "rotate4_rbtn"})
        if (auto *button = qobject_cast<QAbstractButton *>(scoped(name, scope)))
            buttonGroup->addButton(button);
}

// Builds the panel without its lazy parts. The order matters: owners before items, items before
// details and texts, and the slots last, so that setting up does not set off the handlers.
void CamSettingsForm::setupUi(QTabWidget *panel)
{
    m_panel = panel;
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("CamSettings"));
    panel->resize(480, 1984);

    // Which lazy section or page each item belongs to (parents come first).
    for (const Item &item : items()) {
        // Only the direct parent is tested; deeper items inherit. A child of gamma_widget is owned
        // by gamma_widget, and so is that child's own child. The body gamma_widget itself takes
        // its parent's owner, so it exists before its contents do.
        const QString parent = QLatin1String(item.parent);
        const bool lazy = lazySections().contains(parent) || lazyPages().contains(parent);
        m_owner.insert(QLatin1String(item.name), lazy ? parent : m_owner.value(parent));
    }
    // Filled before retranslateUi, because widget() consults both lists to decide whether it has
    // to build.
    m_pending = lazySections();
    m_pendingPages = lazyPages();

    createItems(QString());
    applyDetails(panel);

    retranslateUi(panel);
    panel->setCurrentIndex(1);
    // The panel comes first, so if a child bears the same name, the slots are connected to the
    // panel.
    QList<QObject *> senders{panel};
    for (QObject *child : panel->findChildren<QObject *>())
        senders << child;
    connectSlotsByName(panel, senders);
    // Only from here on does showing a deferred page build its contents.
    m_pagesOnShow = true;
}

void CamSettingsForm::buildPage(const QString &page)
{
    // Taken off the list before any work, so a request that arrives while the page is being made
    // returns here instead of making its items twice.
    if (!m_pendingPages.removeOne(page))
        return;
    createItems(page);
    QWidget *scope = m_widgets.value(page);
    applyDetails(scope);
    retranslateItems(scope);
    // Made at construction, the page was styled and laid out by the form's
    // tab changes, before the panel set it up and changed texts: styled
    // now, with the same texts, its combo boxes keep the same smallest size.
    for (QWidget *child : scope->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->ensurePolished();
    for (QComboBox *combo : scope->findChildren<QComboBox *>())
        combo->minimumSizeHint();
    connectBuilt(scope);
}

// Builds a single section per call and tells whether more are left, so a caller can spread the
// work over several turns of the event loop.
bool CamSettingsForm::buildNextSection()
{
    if (m_pending.isEmpty())
        return false;
    buildSection(m_pending.first());
    return !m_pending.isEmpty();
}

void CamSettingsForm::buildSection(const QString &body)
{
    if (!m_pending.contains(body))
        return;
    // A section of a page not made yet comes with its page.
    buildPage(m_owner.value(body));
    // Checked again, because building the page runs m_builtHandler, which may already have asked
    // for this section.
    if (!m_pending.removeOne(body))
        return;
    createItems(body);
    QWidget *scope = m_widgets.value(body);
    applyDetails(scope);
    retranslateItems(scope);
    // At construction the form's tab changes lay every control out before
    // the panel fills the combo boxes, and a combo box keeps the smallest
    // size it reported then (the width of seven letters): asked for now, a
    // section made later is laid out the same.
    for (QComboBox *combo : scope->findChildren<QComboBox *>())
        combo->minimumSizeHint();
    connectBuilt(scope);
}

// Only the new scope's children are offered as senders, so controls connected earlier do not get
// their slots twice. The handler comes last and finds the controls complete and connected.
void CamSettingsForm::connectBuilt(QWidget *scope)
{
    QList<QObject *> senders;
    for (QObject *child : scope->findChildren<QObject *>())
        senders << child;
    connectSlotsByName(m_panel, senders);
    if (m_builtHandler)
        m_builtHandler(scope);
}

void CamSettingsForm::buildAllSections()
{
    // The loops run over copies, since each build removes its name from the member list. Pages go
    // first, because a section may lie on one; the list of sections is copied only after that,
    // without those the pages have already brought along.
    const QStringList pages = m_pendingPages;
    for (const QString &page : pages)
        buildPage(page);
    const QStringList pending = m_pending;
    for (const QString &body : pending)
        buildSection(body);
}

// Connects slots by Qt's naming rule, but only to the given senders, which lets a section made
// later be connected alone.
void CamSettingsForm::connectSlotsByName(QObject *receiver, const QList<QObject *> &senders)
{
    QHash<QByteArray, QObject *> byName;
    // The first object with a given name wins; objects without a name are left out.
    for (QObject *sender : senders)
        if (!sender->objectName().isEmpty() && !byName.contains(sender->objectName().toLatin1()))
            byName.insert(sender->objectName().toLatin1(), sender);
    const QMetaObject *mo = receiver->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod slot = mo->method(i);
        const QByteArray signature = slot.methodSignature();
        if (!signature.startsWith("on_"))
            continue;
        // on_<object name>_<signal>: the object name may hold underscores.
        const int open = signature.indexOf('(');
        // Each underscore is tried as the end of the name, shortest first. For
        // on_focusAdd_btn_clicked(), focusAdd is no sender, while focusAdd_btn is one and leaves
        // clicked() as the signal. Stopping at the bracket keeps underscores in the parameter
        // types out of it.
        for (int cut = signature.indexOf('_', 3); cut > 0 && cut < open; cut = signature.indexOf('_', cut + 1)) {
            QObject *sender = byName.value(signature.mid(3, cut - 3));
            if (!sender)
                continue;
            const QByteArray wanted = signature.mid(cut + 1);
            const QMetaObject *smo = sender->metaObject();
            // The exact signature is tried first; only if it is missing does the search by name
            // below accept a signal whose leading arguments suit the slot.
            int index = smo->indexOfSignal(wanted.constData());
            if (index < 0) {
                // A signal of the same name with more arguments than the slot takes.
                const QByteArray signalName = wanted.left(wanted.indexOf('('));
                for (int j = 0; j < smo->methodCount() && index < 0; ++j) {
                    const QMetaMethod signal = smo->method(j);
                    if (signal.methodType() == QMetaMethod::Signal && signal.name() == signalName
                        && QMetaObject::checkConnectArgs(signal, slot))
                        index = j;
                }
            }
            // One connection per slot is enough. If none comes about, a longer object name is
            // tried.
            if (index >= 0 && QMetaObject::connect(sender, index, receiver, i))
                break;
        }
    }
}

// Sets the source texts, translated in the context CamSettings, for what exists below scope. Items
// not made yet are passed over without being built; they get their texts when their own section
// is.
void CamSettingsForm::retranslateItems(QWidget *scope)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("CamSettings", text); };
    for (const Item &item : items()) {
        if (!item.text)
            continue;
        // Null for an item outside the scope, in which case both casts give null and nothing is
        // set.
        QWidget *w = scoped(item.name, scope);
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(tr(item.text));
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(tr(item.text));
    }
    if (auto *roiSizes = qobject_cast<QComboBox *>(scoped("roiRegion_ComboBox", scope))) {
        const char *roiTexts[] = {"None", "1/2", "1/4", "1/8", "1/16"};
        // Bounded by the entries present as well, so a list with fewer entries is not written past
        // its end.
        for (int i = 0; i < 5 && i < roiSizes->count(); ++i)
            roiSizes->setItemText(i, tr(roiTexts[i]));
    }
}

void CamSettingsForm::retranslateUi(QTabWidget *panel)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("CamSettings", text); };
    panel->setWindowTitle(tr("TabWidget"));
    retranslateItems(panel);
    // The tabs are looked up by page rather than by number, so their order may change. A page does
    // not own itself, so this lookup does not build its deferred contents.
    panel->setTabText(panel->indexOf(widget(QStringLiteral("basicSettings_tab"))), tr("General Settings"));
    panel->setTabText(panel->indexOf(widget(QStringLiteral("advancedSettings_tab"))), tr("Advanced Settings"));
}
