// The measurement page: construction, tool buttons and drawing modes, the
// common tools, edge snapping, the default line and text style and the
// page's texts.
#include "measure/MeasureWidget.h"

#include "constants/DrawType.h"
#include "foundation/FormHelpers.h"

#include "calibration/ComboBox.h"
#include "calibration/SObjectiveButton.h"
#include "calibration/UnitConverter.h"
#include "dialogs/CommonToolSetDialog.h"
#include "dialogs/DrawSetWidget.h"
#include "dialogs/EdgeDetectSettingsDialog.h"
#include "dialogs/LineStyleCombobox.h"
#include "dialogs/MeasureSetDialog.h"
#include "foundation/DisplayNames.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "measure/MeasureItemController.h"
#include "constants/MeasureWidgetTools.h"
#include "measure/MeasureWidgetUi.h"
#include "propertybrowser/QtTreePropertyBrowser.h"
#include "shapes/GraphicsItemBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

using FormHelpers::swatchStyle;

// A property missing from the settings map comes back as an invalid QVariant, so toBool() on the
// result gives false and toInt() gives 0.
QVariant edgeSetting(EdgeDetectProperty property)
{
    return SettingIni::instance()->getEdgeDetectProperties().value(static_cast<int>(property));
}

// The stored mode; 0 when missing or not a number.
int storedEdgeMode()
{
    bool ok = false;
    const int mode = edgeSetting(EdgeDetectProperty::Mode).toInt(&ok);
    return ok ? mode : 0;
}

QVariant drawSetting(DrawProperty property)
{
    // Starts invalid: if the settings leave it unwritten, callers get a variant that reads as 0 or
    // as an empty text, and colorOf() turns it into an invalid colour.
    QVariant value;
    SettingIni::instance()->getDrawProperty(property, value);
    return value;
}

QColor colorOf(const QVariant &value) { return value.canConvert<QColor>() ? value.value<QColor>() : QColor(); }

} // namespace

// The form is not built here. ui stays null until ensureForm() runs, so slots that can be called
// earlier test it and otherwise only keep state for later. The timer has this page as its context
// object, so it does not fire if the page is destroyed first.
MeasureWidget::MeasureWidget(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    initFormlessState();
    // Not while the main window is being built: after it is shown.
    QTimer::singleShot(0, this, [this] { edgeDialog(); });
    connect(SettingIni::instance(), &SettingIni::calibrateDataPropertyChanged, this,
            &MeasureWidget::onCalibrateDataPropertyChanged);
    // A tab's "show last" box stores its choice; the page announces it.
    connect(SettingIni::instance(), &SettingIni::drawPropertyChanged, this,
            [this](DrawProperty property, const QVariant &value) {
                if (property == DrawProperty::OtherSetShowLastOnly)
                    emit signalShowLastOnlyState(value.toBool());
            });
    // Tools chosen before the form exists show their panel once it does.
    connect(this, &MeasureWidget::signalSetDrawMode, this, &MeasureWidget::showToolPanel);
    // Remembered because the calibration box connects itself to this signal only in initTools(). A
    // change announced before that is handed to the box from this member.
    connect(this, &MeasureWidget::advWdigetUnlockStateChanged, this,
            [this](bool unlocked) { m_calibrationUnlocked = unlocked; });
}

// Defined here rather than in the header because destroying the unique_ptr members needs the
// complete dialog and controller types.
MeasureWidget::~MeasureWidget() = default;

// Creates the dialog on first use and returns the same one afterwards, so the mode signal is
// connected only once. The first use is the constructor's timer or an earlier click on the
// settings button.
EdgeDetectSettingsDialog *MeasureWidget::edgeDialog()
{
    if (!m_edgeDialog) {
        // No Qt parent, so the unique_ptr is the only owner and the dialog cannot be deleted
        // twice.
        m_edgeDialog = std::make_unique<EdgeDetectSettingsDialog>(nullptr);
        connect(m_edgeDialog.get(), &EdgeDetectSettingsDialog::edgeDetectModeChanged, this,
                &MeasureWidget::onEdgeDetectModeChanged);
    }
    return m_edgeDialog.get();
}

// The controller is created in initTools(), as part of building the form. Asking for it therefore
// builds the form when there is none yet; slotItemPropertyMove() reads the member directly to
// avoid that.
MeasureItemController *MeasureWidget::itemController()
{
    ensureForm();
    return m_itemController.get();
}

// Tags widgets with dynamic properties that style sheet selectors can match. The strings are
// compared literally, and Qt does not restyle a widget by itself when such a property changes, so
// they should be set before the widget is first styled.
void MeasureWidget::initStyleProperties()
{
    // Hidden, but still used from code: checking it stands for "no tool chosen", as in
    // slotClearDrawType() and applyCommonTools().
    ui->clear_btn->hide();
    for (QLabel *l : {ui->mode_lab, ui->drawCommonTool_lab, ui->calibrationTool_lab, ui->measureResult_lab,
                      ui->measureTool_lab, ui->line_lab, ui->font_lab})
        l->setProperty("flag", QStringLiteral("Title"));
    // The casts give the braced list a single element type; the boxes concerned are subclasses of
    // QComboBox.
    for (QComboBox *c : {static_cast<QComboBox *>(ui->calibrate_comboBox), ui->unit_comboBox, ui->lineSize_comboBox,
                         ui->fontSize_comboBox, static_cast<QComboBox *>(ui->font_comboBox),
                         static_cast<QComboBox *>(ui->lineStylePic_comboBox)})
        c->setProperty("flag", QStringLiteral("Combox"));
    ui->edge_btn->setProperty("flag", QStringLiteral("LinearGradient"));
    QList<QAbstractButton *> icons = {ui->nosepieceSetting_tBtn,  ui->edgeDetectSettings_btn, ui->commonSetBtn_btn,
                                      ui->calibrationSetBtn_btn,  ui->calibrationPropertySet_btn,
                                      ui->measureSetBtn_btn,      ui->graphicsDelAll_btn,
                                      ui->exportCSV_btn,          ui->exportTemplate_btn,
                                      ui->importTemplate_btn};
    for (QAbstractButton *b : ui->buttonGroup->buttons()) {
        if (b != ui->clear_btn)
            icons << b;
    }
    for (QAbstractButton *b : icons)
        b->setProperty("themeID", QStringLiteral("iconButton"));
}

// Tool buttons ask for their drawing mode; the common buttons stand for a
// measuring tool.
void MeasureWidget::connectToolButtons()
{
    // Generic, so that each tool table can be passed whatever its own type or length. A row with a
    // negative drawType has no drawing mode and is skipped; every other row must carry the object
    // name of a QPushButton on the form.
    auto connectTable = [this](const auto &table) {
        for (const MeasureToolButton &row : table) {
            if (row.drawType < 0)
                continue;
            auto *b = findChild<QPushButton *>(QLatin1String(row.name));
            const auto mode = static_cast<DrawType>(row.drawType);
            // For these two modes a click that leaves the button unchecked asks for nothing. The
            // other buttons ask for their mode on every click, checked or not.
            const bool onlyWhenChecked = row.drawType == DrawLCali || row.drawType == DrawCCali;
            connect(b, &QPushButton::clicked, this, [this, b, mode, onlyWhenChecked] {
                if (!onlyWhenChecked || b->isChecked())
                    emit signalSetDrawMode(mode);
            });
        }
    };
    connectTable(MeasureToolButtons);
    connectTable(MeasureEdgeToolButtons);
    connectTable(EdgeCommonToolButtons);
    connectTable(CalibrationToolButtons);
    for (const MeasureToolButton &row : CommonToolButtons) {
        // Common buttons get no fixed mode, because the tool behind them can change.
        // onCommonButtonClicked() looks it up in m_commonTools at the moment of the click.
        QPushButton *b = commonButton(QLatin1String(row.name));
        connect(b, &QPushButton::clicked, this, [this, b] { onCommonButtonClicked(b); });
    }
}

// Searches only below the common-tool page, so a button with the same name elsewhere on the form
// is not found. Returns null when the page has no such button.
QPushButton *MeasureWidget::commonButton(const QString &name) const
{
    return ui->commToolPage_widget->findChild<QPushButton *>(name);
}

// The form's part of the tools; the state was read at construction.
void MeasureWidget::initTools()
{
    connect(ui->lineStylePic_comboBox, &LineStyleCombobox::SelectedItemChanged, this,
            &MeasureWidget::onLineStylePic_Cbox_IndexChanged);
    initCommonTools();
    ui->lineStylePic_comboBox->addPenStyles({Qt::SolidLine, Qt::DashLine, Qt::DotLine});
    if (ui->measureTool_stackedWidget->count() > 0)
        ui->measureTool_stackedWidget->setCurrentIndex(0);
    if (ui->commonTool_stackedWidget->count() > 0)
        ui->commonTool_stackedWidget->setCurrentIndex(0);
    // Replaces page 0, just set as a starting point, when the stored settings ask for the region
    // pages.
    updateToolPages();

    {
        // The entries and the selection kept so far.
        const QSignalBlocker block(ui->calibrate_comboBox);
        // A QComboBox normally makes its first added entry current by itself. With signals
        // blocked, neither that nor the restored index is announced as a choice made by the user.
        for (const CalibrationEntry &entry : qAsConst(m_calibrationEntries))
            ui->calibrate_comboBox->addEntry(entry.text, entry.value);
        ui->calibrate_comboBox->setCurrentIndex(m_calibrationIndex);
    }
    // From here on the box holds the entries; the list only bridged the time before the form
    // existed.
    m_calibrationEntries.clear();
    ui->calibrate_comboBox->setDeleteGuarded(true);
    // Catches up on the unlock state announced before the box existed. Later changes reach it
    // through the connection made below.
    ui->calibrate_comboBox->onUnlockStateChanged(m_calibrationUnlocked);
    updateCommonToolTips();
    connect(ui->calibrate_comboBox, &ComboBox::itemRemoved, this, &MeasureWidget::removeCalibrateData);
    connect(this, &MeasureWidget::advWdigetUnlockStateChanged, ui->calibrate_comboBox,
            &ComboBox::onUnlockStateChanged);

    // The panel's container replaces the form's (deleted) scroll content.
    m_itemController = std::make_unique<MeasureItemController>(ui->drawProperty_scrollArea);
    // QScrollArea deletes its previous widget when it is given a new one, so without this
    // assignment the ui pointer would dangle.
    ui->scrollAreaWidgetContents_5 = m_itemController->container();
    connect(m_itemController.get(), &MeasureItemController::signalDrawChangeFromController, this,
            &MeasureWidget::signalDrawChangeFromController);
    connect(m_itemController.get(), &MeasureItemController::signalSetMeasureScaleDefaultStyle, this,
            &MeasureWidget::signalSetMeasureScaleDefaultStyle);

    // Has to run after the form exists, since the slot returns at once while ui is null. It sets
    // the edge button's text and the visibility of the edge colour controls.
    onEdgeDetectModeChanged(static_cast<EdgeDetectMode>(storedEdgeMode()));
    {
        // Restoring the switches stores nothing and asks for no mode.
        const QSignalBlocker blockColor(ui->edgeColor_checkBox);
        const QSignalBlocker blockEdge(ui->edge_btn);
        ui->edgeColor_checkBox->setChecked(edgeSetting(EdgeDetectProperty::EnableEdgeColor).toBool());
        ui->selectEdgeColor_btn->setStyleSheet(swatchStyle(m_edgeColor));
        ui->edge_btn->setChecked(edgeSetting(EdgeDetectProperty::Enable).toBool());
    }
    // The blocked edge button did not reach on_edge_btn_toggled(), which normally switches the
    // pages, so they are brought in line here.
    updateToolPages();

    {
        // The converter counts units from 1 and the box from 0, so item 0 gets unitName(1). The
        // name goes into the user role because updateTranslations() replaces the visible text.
        // Signals are blocked so that restoring the index announces no unit change.
        const QSignalBlocker block(ui->unit_comboBox);
        for (int i = 0; i < ui->unit_comboBox->count(); ++i)
            ui->unit_comboBox->setItemData(i, UnitConverter::instance()->unitName(i + 1), Qt::UserRole);
        ui->unit_comboBox->setCurrentIndex(m_unitIndex);
    }
}

// The form's common buttons follow the chosen tools: icons, and hidden
// where a stored entry is empty.
void MeasureWidget::initCommonTools()
{
    // constFind() keeps two cases apart: a button with no entry in the map is left as the form
    // made it, while a button whose entry is empty is hidden.
    for (QPushButton *b : ui->commToolPage_widget->findChildren<QPushButton *>()) {
        const auto it = m_commonTools.constFind(b->objectName());
        if (it == m_commonTools.cend())
            continue;
        if (it.value().isEmpty())
            b->hide();
        else
            setCommonButtonIcon(b);
    }
}

void MeasureWidget::initScaleOptions()
{
    // setChecked() does not emit clicked(), so on_showScale_checkBox_clicked() does not run and no
    // scale change is announced. That is why the magnification box has to be enabled or disabled
    // here as well.
    ui->showMagnification_checkBox->setChecked(m_magnificationShown);
    ui->showScale_checkBox->setChecked(m_scaleShown);
    ui->showMagnification_checkBox->setEnabled(m_scaleShown);
}

// Runs for user clicks only. Switching the scale off disables the magnification box but leaves its
// check mark, so the choice is still there when the scale is switched on again.
void MeasureWidget::on_showScale_checkBox_clicked(bool checked)
{
    ui->showMagnification_checkBox->setEnabled(checked);
    emit signalSetMeasureScaleInfo();
}

// Finds the measuring button by name and clicks it, so the mode is requested through that button's
// own connection. A stored tool "drawX", for example, leads to the button "drawX_btn". Comparing
// with common keeps a button from clicking itself again and again.
void MeasureWidget::onCommonButtonClicked(QPushButton *common)
{
    const QString target = m_commonTools.value(common->objectName()) + QStringLiteral("_btn");
    if (auto *tool = findChild<QPushButton *>(target); tool && tool != common) {
        tool->click();
        tool->setChecked(false);
    }
    // click() may have checked the measuring button; the mark belongs on the common button the
    // user pressed.
    common->setChecked(true);
}

// The dialog reports a choice through applyCommonTools(), which changes m_commonTools while exec()
// is still running. The map is stored afterwards in either case; without a choice it holds the
// same tools as before.
void MeasureWidget::on_commonSetBtn_btn_clicked()
{
    CommonToolSetDialog dialog(nullptr);
    connect(&dialog, &CommonToolSetDialog::sendCommonBtn, this, &MeasureWidget::applyCommonTools);
    dialog.setCurrentTools(m_commonTools);
    dialog.exec();
    updateCommonToolTips();
    QMap<QString, QVariant> stored;
    for (auto it = m_commonTools.cbegin(); it != m_commonTools.cend(); ++it)
        stored.insert(it.key(), it.value());
    // The common button behind the current mode may now stand for another tool or be hidden, so
    // drawing goes back to selection.
    emit signalSetDrawMode(DrawSelect);
    SettingIni::instance()->setCommonTools(stored);
}

// The chosen tools go to the common buttons in button order; buttons
// beyond the choice are emptied and hidden.
void MeasureWidget::applyCommonTools(const QStringList &tools)
{
    // Button order is the map's key order, that is, the object names sorted as strings. With three
    // buttons and two tools, the first two get tools 0 and 1 and the third is emptied and hidden.
    // Tools beyond the number of buttons are ignored.
    int i = 0;
    for (auto it = m_commonTools.begin(); it != m_commonTools.end(); ++it, ++i) {
        // Each key of m_commonTools has to name a button on the common page, because b is shown or
        // hidden directly.
        QPushButton *b = commonButton(it.key());
        if (i < tools.size()) {
            // Must be assigned before the icon is set: setCommonButtonIcon() reads the tool back
            // from the map.
            it.value() = tools.at(i);
            setCommonButtonIcon(b);
            b->show();
        } else {
            // The entry is emptied, not removed. Its key keeps the button available for a longer
            // choice later, and initCommonTools() hides the button when it finds the empty entry.
            it.value().clear();
            b->hide();
        }
    }
    ui->clear_btn->setChecked(true);
}

// The icon file is named after the tool, not the button: the entry "drawX" loads "drawX.svg" from
// the theme's icon path.
void MeasureWidget::setCommonButtonIcon(QPushButton *button)
{
    if (!button)
        return;
    button->setIcon(QIcon(ThemeIconPath + m_commonTools.value(button->objectName()) + QStringLiteral(".svg")));
}

void MeasureWidget::updateCommonToolTips()
{
    // Works on a copy, so the map keeps the full tool name that the icon and button lookups need.
    // remove() takes out every "draw" in the copy, and the rest is translated in place.
    for (auto it = m_commonTools.cbegin(); it != m_commonTools.cend(); ++it) {
        QString name = it.value();
        name.remove(QStringLiteral("draw"));
        translateDisplayName(name);
        if (QPushButton *b = commonButton(it.key()))
            b->setToolTip(name);
    }
}

// Edge-snapping pages: shown for the region mode while snapping is on.
void MeasureWidget::updateToolPages()
{
    // Reads the stored settings rather than the controls or a parameter, so a caller has to store
    // its change before calling. Page 1 needs both the region mode and snapping switched on; any
    // other combination gives page 0.
    const int mode = storedEdgeMode();
    const bool enabled = edgeSetting(EdgeDetectProperty::Enable).toBool();
    const int page = (mode == RegionShape && enabled) ? 1 : 0;
    QStackedWidget *measure = ui->measureTool_stackedWidget;
    // A stack without the wanted page is left alone; otherwise page 0 could be hidden with nothing
    // to take its place.
    if (measure->count() > page) {
        measure->setCurrentIndex(page);
        if (page == 1) {
            ui->measureToolPage_widget->hide();
            // A stacked widget takes its size hint from its largest page, whichever is showing.
            // The height is therefore fixed for each page: 200 here, and the tool page's own hint
            // in the other branch.
            measure->setFixedHeight(200);
        } else {
            ui->measureToolPage_widget->show();
            measure->setFixedHeight(ui->measureToolPage_widget->sizeHint().height());
        }
    }
    if (ui->commonTool_stackedWidget->count() > page)
        ui->commonTool_stackedWidget->setCurrentIndex(page);
}

void MeasureWidget::onEdgeDetectModeChanged(EdgeDetectMode mode)
{
    // The form reads the stored mode when it is built.
    if (!ui)
        return;
    // The three edge colour controls apply to this mode only and are hidden in all others.
    const bool lineSpot = mode == LineSpot;
    ui->edgeColor_checkBox->setVisible(lineSpot);
    ui->selectEdgeColor_btn->setVisible(lineSpot);
    ui->edgePickColor_btn->setVisible(lineSpot);
    if (mode == SnapPoint || mode == SnapShape)
        ui->edge_btn->setText(translated("id_edge_detection"));
    else if (mode == RegionShape)
        ui->edge_btn->setText(translated("id_roi_shape"));
    else if (mode == LineSpot)
        ui->edge_btn->setText(translated("id_edgeDetectSettings_line"));
    updateToolPages();
}

// The setting is stored first because updateToolPages() reads it back. Either direction of the
// switch drops the current tool, returning to selection and ending a pending colour pick.
void MeasureWidget::on_edge_btn_toggled(bool checked)
{
    SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::Enable, checked);
    emit signalSetDrawMode(DrawSelect);
    ui->clear_btn->setChecked(true);
    ui->edgePickColor_btn->setChecked(false);
    updateToolPages();
}

void MeasureWidget::on_edgeColor_checkBox_toggled(bool checked)
{
    SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::EnableEdgeColor, checked);
}

// Also works before the form is built: the colour is kept and stored, and initTools() paints the
// swatch from m_edgeColor later.
void MeasureWidget::setEdgeColor(const QColor &color)
{
    m_edgeColor = color;
    if (ui)
        ui->selectEdgeColor_btn->setStyleSheet(swatchStyle(color));
    SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::EdgeColor, color);
}

void MeasureWidget::on_selectEdgeColor_btn_clicked()
{
    // A cancelled dialog returns an invalid colour, in which case the current edge colour stays.
    const QColor color = QColorDialog::getColor(m_edgeColor, nullptr, QString());
    if (color.isValid())
        setEdgeColor(color);
}

// Reacts to toggled(), so unchecking from code arrives here too; only checking asks for the
// picking mode. In both directions the measuring tools are left without a mark.
void MeasureWidget::on_edgePickColor_btn_toggled(bool checked)
{
    if (checked)
        emit signalSetDrawMode(DrawColorSelection);
    ui->clear_btn->setChecked(true);
}

// A pick is good for one selection: the button is released even when the colour is invalid.
// Releasing it runs on_edgePickColor_btn_toggled(false), which asks for no mode. An invalid colour
// leaves the edge colour unchanged.
void MeasureWidget::onGetSelectionAvgColorForEdge(QColor color)
{
    if (ui)
        ui->edgePickColor_btn->setChecked(false);
    if (color.isValid())
        setEdgeColor(color);
}

void MeasureWidget::on_edgeDetectSettings_btn_clicked() { edgeDialog()->exec(); }

void MeasureWidget::on_measureSetBtn_btn_clicked()
{
    // Created on first use and owned by this page as its parent. Keeping it means one connection
    // only, and lets updateTranslations() reach it.
    if (!m_measureSetDialog) {
        m_measureSetDialog = new MeasureSetDialog(this);
        connect(m_measureSetDialog, &MeasureSetDialog::signalDrawChange, this,
                &MeasureWidget::emitStoredDrawProperties);
    }
    m_measureSetDialog->exec();
}

// Converts the settings' int keys to DrawProperty, the key type signalDrawChange carries.
QMap<DrawProperty, QVariant> MeasureWidget::storedDrawProperties()
{
    QMap<DrawProperty, QVariant> map;
    const QMap<int, QVariant> stored = SettingIni::instance()->getDrawProperties();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        map.insert(static_cast<DrawProperty>(it.key()), it.value());
    return map;
}

// Sends every stored property, not just the one edited, so a change must already be in the
// settings when this is called.
void MeasureWidget::emitStoredDrawProperties() { emit signalDrawChange(storedDrawProperties()); }

void MeasureWidget::on_lineColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    // Cancelling leaves both the swatch and the stored colour as they were.
    if (!color.isValid())
        return;
    ui->lineColor_tBtn->setStyleSheet(swatchStyle(color));
    SettingIni::instance()->setDrawProperty(DrawProperty::LineColor, color);
}

void MeasureWidget::on_fontColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!color.isValid())
        return;
    ui->fontColor_tBtn->setStyleSheet(swatchStyle(color));
    SettingIni::instance()->setDrawProperty(DrawProperty::TextColor, color);
}

void MeasureWidget::on_lineSize_comboBox_currentIndexChanged(int index)
{
    // Item 0 stands for width 1, so index 4 stores 5; loadStyleSettings() subtracts the 1 again.
    // An index of -1 means no item is chosen and stores nothing.
    if (index >= 0)
        SettingIni::instance()->setDrawProperty(DrawProperty::LineWidth, index + 1);
}

void MeasureWidget::onLineStylePic_Cbox_IndexChanged(Qt::PenStyle style)
{
    SettingIni::instance()->setDrawProperty(DrawProperty::LineStyle, int(style));
}

// The item's text is itself the size: "12" stores 12, and a text that is not a whole number is
// ignored.
void MeasureWidget::on_fontSize_comboBox_currentTextChanged(const QString &arg1)
{
    bool ok = false;
    const int size = arg1.toInt(&ok);
    if (ok)
        SettingIni::instance()->setDrawProperty(DrawProperty::TextSize, size);
}

void MeasureWidget::on_font_comboBox_currentFontChanged(const QFont &f)
{
    // Only the family is kept from the font; size and colour have settings of their own.
    SettingIni::instance()->setDrawProperty(DrawProperty::TextFont, f.family());
}

// Calibration and unit are restored at once, even without a form. The style controls need their
// widgets, so without a form a flag marks that part as pending.
void MeasureWidget::loadSettings()
{
    SettingIni *settings = SettingIni::instance();
    QVariant index;
    settings->getCalibrateProperty(CalibrateProperty::Index, index);
    selectCalibration(index.toInt());
    QVariant unit;
    settings->getCalibrateProperty(CalibrateProperty::Unit, unit);
    const int stored = unit.toInt();
    // A missing unit reads as 0. A stored -1, or an index at or beyond the size of UnitTextIds,
    // also falls back to the first unit.
    selectUnit(stored >= 0 && stored < int(std::size(UnitTextIds)) ? stored : 0);
    // Set explicitly because without a unit box there is no index change to run
    // on_unit_comboBox_currentIndexChanged().
    m_tabState.unitIndex = unitIndex();
    if (ui)
        loadStyleSettings();
    else
        m_styleSettingsPending = true;
}

// The hidden line and text style controls; their signals store the
// restored values again.
void MeasureWidget::loadStyleSettings()
{
    m_styleSettingsPending = false;
    ui->lineColor_tBtn->setStyleSheet(swatchStyle(colorOf(drawSetting(DrawProperty::LineColor))));
    ui->lineStylePic_comboBox->setCurrentStyle(drawSetting(DrawProperty::LineStyle).toInt());
    // Widths above the box's items keep the stored width (no item is chosen
    // that would overwrite it).
    const int width = drawSetting(DrawProperty::LineWidth).toInt();
    // Reverses the index + 1 used when storing: width 3 selects item 2. A missing width reads as
    // 0, and max() turns the resulting -1 into the first item.
    if (width <= ui->lineSize_comboBox->count())
        ui->lineSize_comboBox->setCurrentIndex(std::max(width - 1, 0));

    ui->fontColor_tBtn->setStyleSheet(swatchStyle(colorOf(drawSetting(DrawProperty::TextColor))));
    // A box that is not editable ignores a text it does not list and keeps its current item.
    ui->fontSize_comboBox->setCurrentText(drawSetting(DrawProperty::TextSize).toString());
    QFont font;
    font.setFamily(drawSetting(DrawProperty::TextFont).toString());
    ui->font_comboBox->setCurrentFont(font);
}

// Counterpart of the first half of loadSettings(). It asks the accessors rather than the boxes,
// which may not exist yet. The style values are not written here, as their controls store each
// change themselves.
void MeasureWidget::saveSettings()
{
    SettingIni::instance()->setCalibrateProperty(CalibrateProperty::Index, calibrationIndex());
    SettingIni::instance()->setCalibrateProperty(CalibrateProperty::Unit, unitIndex());
}

void MeasureWidget::on_unit_comboBox_currentIndexChanged(int)
{
    // Updated before the signal, so a receiver that looks at the tab state already finds the new
    // unit.
    m_tabState.unitIndex = unitIndex();
    emit signalUnitChange(unitName());
}

void MeasureWidget::requestNosepieceCalibration(double value, DrawType drawType)
{
    emit signaladdNosepieceCalibration(value, drawType);
}

void MeasureWidget::slotClearDrawType()
{
    // An unbuilt form has no tool checked.
    if (!ui)
        return;
    // setChecked() emits no clicked(), so the tool buttons' connections stay quiet and this slot
    // requests no drawing mode itself.
    ui->clear_btn->setChecked(true);
    ui->edgePickColor_btn->setChecked(false);
}

void MeasureWidget::slotItemPropertyClick(GraphicsItemBase *item)
{
    // No item yet: the form starts on its first tab with an empty panel.
    if (!ui && !item)
        return;
    // A real item builds the form if necessary, which also creates the controller used on the next
    // line. An item opens tab 1 with its properties; null empties the panel and returns to tab 0.
    ensureForm();
    m_itemController->setItem(item);
    ui->measure_tWid->setCurrentIndex(item ? 1 : 0);
}

void MeasureWidget::slotItemPropertyMove(GraphicsItemBase *item)
{
    // Without a controller no item can be on show, so a move does not build the form.
    if (m_itemController)
        m_itemController->refreshItem(item);
}

void MeasureWidget::resizeEvent(QResizeEvent *event)
{
    // Keeps the tab bar at least as wide as the page; width() already gives the new width inside a
    // resize event.
    if (ui)
        ui->measure_tWid->tabBar()->setMinimumWidth(width());
    QWidget::resizeEvent(event);
}

void MeasureWidget::updateTranslations()
{
    // The form reads the texts when it is built.
    if (!ui)
        return;
    // Comes first because it resets the form's own texts, which the more specific texts below then
    // replace.
    ui->retranslateUi(this);
    if (m_measureSetDialog)
        m_measureSetDialog->retranslateTexts();
    if (m_itemController)
        m_itemController->retranslate();
    for (DrawSetWidget *panel : qAsConst(m_toolPanels))
        panel->retranslateTexts();
    updateCommonToolTips();
    ui->measure_tWid->setTabText(ui->measure_tWid->indexOf(ui->tab), translated("id_measurement"));
    ui->measure_tWid->setTabText(ui->measure_tWid->indexOf(ui->tab_2), translated("id_property"));

    // The labels fetched by name are not checked by the compiler: renaming one in the form means
    // changing its string here, since the loop uses every pointer directly.
    const std::pair<QLabel *, const char *> labels[] = {
        {ui->mode_lab, "id_object_pattern"},
        {ui->drawCommonTool_lab, "id_common_tool"},
        {ui->calibrationTool_lab, "id_calibration_tool"},
        {ui->measureTool_lab, "id_measuring_tool"},
        {ui->measureResult_lab, "id_export_data"},
        {ui->line_lab, "id_line_upper"},
        {findChild<QLabel *>(QStringLiteral("label_10")), "id_size"},
        {findChild<QLabel *>(QStringLiteral("label_15")), "id_style"},
        {findChild<QLabel *>(QStringLiteral("label_16")), "id_color"},
        {findChild<QLabel *>(QStringLiteral("label_17")), "id_font"},
        {findChild<QLabel *>(QStringLiteral("label_18")), "id_color"},
        {ui->font_lab, "id_font"},
        {ui->nosepiece_lab, "id_nosepiece"},
        {findChild<QLabel *>(QStringLiteral("label_19")), "id_size"},
        {ui->label, "id_measure_scale"}};
    for (const auto &l : labels)
        l.first->setText(translated(l.second));
    // Stands only for a mode that onEdgeDetectModeChanged() does not name; for the four it knows,
    // the call further down replaces this text.
    ui->edge_btn->setText(translated("id_edge"));
    ui->nosepieceSetting_tBtn->setToolTip(translated("id_settings"));
    // Appends a colon to the translated text, so "Size" becomes "Size:". Every row must name an
    // existing label.
    for (const MeasureRowLabel &row : MeasureRowLabels)
        findChild<QLabel *>(QLatin1String(row.name))->setText(QStringLiteral("%1:").arg(translated(row.textId)));
    for (const MeasureRowLabel &row : MeasureEdgeRowLabels)
        findChild<QLabel *>(QLatin1String(row.name))->setText(QStringLiteral("%1:").arg(translated(row.textId)));
    // Only the visible texts change; the selection and the unit names in the user role stay as
    // they are.
    if (ui->unit_comboBox->count() >= 10) {
        for (int i = 0; i < 10; ++i)
            ui->unit_comboBox->setItemText(i, translated(UnitTextIds[i]));
    }
    onEdgeDetectModeChanged(static_cast<EdgeDetectMode>(storedEdgeMode()));

    ui->edgeColor_checkBox->setText(translated("id_edge_color"));
    ui->edgePickColor_btn->setText(translated("id_pick_color_from_selection"));
    // Rows without a tipId keep the tooltip they have. The common buttons are not among these
    // tables, because their tips depend on the chosen tools and come from updateCommonToolTips().
    auto setTips = [this](const auto &table) {
        for (const MeasureToolButton &row : table) {
            if (row.tipId)
                findChild<QPushButton *>(QLatin1String(row.name))->setToolTip(translated(row.tipId));
        }
    };
    setTips(EdgeCommonToolButtons);
    setTips(CalibrationToolButtons);
    setTips(MeasureEdgeToolButtons);
    setTips(MeasureToolButtons);
    ui->calibrationPropertySet_btn->setToolTip(translated("id_scale_setting"));
    ui->exportCSV_btn->setToolTip(translated("id_exportcsv"));
    ui->exportTemplate_btn->setToolTip(translated("id_export_template"));
    ui->importTemplate_btn->setToolTip(translated("id_import_template"));
    ui->showScale_checkBox->setText(translated("id_show_scale"));
    ui->showMagnification_checkBox->setText(translated("id_show_magnification"));
    ui->applyAllInterfaces_btn->setText(translated("id_apply_all_interfaces"));
    ui->measureScaleReset_btn->setToolTip(translated("id_reset"));
}

#include "moc_MeasureWidget.cpp"
