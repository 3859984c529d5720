// The annotation page: its form, the tool buttons, the cross and grid
// lines and their settings dialogs.
#include "mainwindow/LabelWidget.h"

#include "dialogs/GridlinesSetDialog.h"
#include "dialogs/MarkerPropertySetDialog.h"
#include "dialogs/MarkingSetDialog.h"
#include "dialogs/TextPropertySetDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Builds the annotation page in code and turns its clicks into signals that carry a draw mode or
// the draw settings. The constructor lays out the form first, then sets the check boxes from the
// stored settings, then fills in the texts. Clicks reach their slots through object names, so a
// widget's name and its slot's name must stay in step. SettingIni holds the lasting state, and
// most slots write to it before they emit. The page itself keeps the grid's row and column counts,
// which go out with the show and hide signals.
QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, int iconSize, bool checkable = false)
{
    auto *b = new QPushButton(parent);
    // connectSlotsByName matches on this name: "markSet_btn" leads to on_markSet_btn_clicked.
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(32, 32);
    b->setIcon(QIcon(ThemeIconPath + QLatin1String(icon)));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setCheckable(checkable);
    b->setProperty("themeID", QStringLiteral("iconButton"));
    return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The watermark label is the one title built with styled set to false, so it carries no "flag"
// property.
QLabel *titleLabel(QWidget *parent, const char *name, bool styled = true)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (styled)
        label->setProperty("flag", QStringLiteral("Title"));
    return label;
}
} // namespace

LabelWidget::LabelWidget(QWidget *parent)
    : QWidget(parent)
{
    // This must come first, since the lines below use the widgets it creates.
    setupForm();
    // The button is in no layout and is never shown; it exists for slotClearDrawType.
    m_clear->hide();

    const QMap<int, QVariant> settings = SettingIni::instance()->getDrawProperties();
    // A key missing from the settings gives an invalid QVariant, which reads as 0 or false.
    // Without a stored value the grid and the cross therefore start as hidden.
    auto value = [&settings](DrawProperty p) { return settings.value(int(p)); };
    m_gridRows = value(DrawProperty::DrawGridlinesHLines).toInt();
    m_gridColumns = value(DrawProperty::DrawGridlinesVLines).toInt();
    const bool gridShown = value(DrawProperty::DrawGridlinesShow).toBool();
    const bool crossShown = value(DrawProperty::DrawAuxiliaryMarkerShow).toBool();
    // setChecked doesn't emit clicked, so restoring the boxes neither writes settings nor sends
    // draw signals.
    m_showGrid->setChecked(gridShown);
    m_hideGrid->setChecked(!gridShown);
    m_showCross->setChecked(crossShown);
    m_hideCross->setChecked(!crossShown);

    updateTranslations();
}

void LabelWidget::setupForm()
{
    setObjectName(QStringLiteral("LabelWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *grid = new QGridLayout(content);

    m_watermarkLabel = titleLabel(content, "watermarkSettings_lab", false);
    QPushButton *watermark = iconButton(content, "watermarkSettings_btn", "time_watermark.svg", 26);
    m_markingLabel = titleLabel(content, "markingTool_lab");
    m_markRect = iconButton(content, "drawMarkRect_btn", "markRect.svg", 26, true);
    m_markCircle = iconButton(content, "drawMarkCircle_btn", "markCircle.svg", 26, true);
    m_markArrow = iconButton(content, "drawMarkArrow_btn", "markArrow.svg", 26, true);
    m_markAnyLine = iconButton(content, "drawMarkAnyLine_btn", "markFreeLine.svg", 26, true);
    m_clear = new QPushButton(content);
    m_clear->setObjectName(QStringLiteral("clear_btn"));
    m_clear->setCheckable(true);
    QPushButton *markSet = iconButton(content, "markSet_btn", "set.svg", 25);
    m_textLabel = titleLabel(content, "textTool_lab");
    m_text = iconButton(content, "drawText_Btn", "drawText.svg", 26, true);
    QPushButton *textSet = iconButton(content, "textSet_btn", "set.svg", 25);
    m_auxiliaryLabel = titleLabel(content, "auxiliaryTool_lab");
    m_crossIcon = iconButton(content, "drawCross_Btn", "drawCrossLine.svg", 32);
    // Disabled, so it serves as a picture at the start of the row and can't be clicked. The grid's
    // icon below is treated the same way.
    m_crossIcon->setEnabled(false);
    m_showCross = checkBox(content, "showCross_checkBox");
    m_hideCross = checkBox(content, "hideCross_checkBox");
    QPushButton *crossReset = iconButton(content, "crossReset_btn", "auxiliaryLineReset.svg", 25);
    QPushButton *crossSet = iconButton(content, "crossLineSet_btn", "set.svg", 25);
    m_gridIcon = iconButton(content, "gridlinesSet_btn1", "drawGridlines.svg", 32);
    m_gridIcon->setEnabled(false);
    m_showGrid = checkBox(content, "showGridlines_checkBox");
    m_hideGrid = checkBox(content, "hideGridlines_checkBox");
    QPushButton *gridReset = iconButton(content, "gridReset_btn", "auxiliaryLineReset.svg", 25);
    QPushButton *gridSet = iconButton(content, "gridlinesSet_btn", "set.svg", 25);

    m_toolGroup = new QButtonGroup(this);
    // At most one tool is checked at a time, and the text tool shares the group with the marking
    // tools, so picking one releases the other. An exclusive group doesn't let the user uncheck
    // its checked button by clicking it, which is why m_clear is a member too.
    m_toolGroup->setExclusive(true);
    for (QPushButton *b : {m_markRect, m_markCircle, m_markArrow, m_markAnyLine, m_clear, m_text})
        m_toolGroup->addButton(b);
    // A QButtonGroup is exclusive by default, so the show and hide boxes act like radio buttons:
    // checking one unchecks the other.
    auto *crossPair = new QButtonGroup(this);
    crossPair->addButton(m_showCross);
    crossPair->addButton(m_hideCross);
    auto *gridPair = new QButtonGroup(this);
    gridPair->addButton(m_showGrid);
    gridPair->addButton(m_hideGrid);

    // Rows are counted as they are filled: the watermark takes 0 and 1, marking 2 and 3, text 4
    // and 5, the auxiliary title 6, the cross 7 and the grid 8. Titles span the five columns that
    // the longest rows use.
    int row = 0;
    grid->addWidget(m_watermarkLabel, row, 0, 1, 5);
    grid->addWidget(watermark, ++row, 0);
    grid->addWidget(m_markingLabel, ++row, 0, 1, 5);
    ++row;
    int column = 0;
    // The settings button sits in this row but was left out of the tool group, so opening its
    // dialog keeps the chosen tool checked.
    for (QPushButton *b : {m_markRect, m_markCircle, m_markArrow, m_markAnyLine, markSet})
        grid->addWidget(b, row, column++);
    grid->addWidget(m_textLabel, ++row, 0, 1, 5);
    grid->addWidget(m_text, ++row, 0);
    grid->addWidget(textSet, row, 1);
    grid->addWidget(m_auxiliaryLabel, ++row, 0, 1, 5);
    ++row;
    column = 0;
    // The casts give the braced list a single element type, which the loop needs because the row
    // mixes buttons and check boxes.
    for (QWidget *w : {static_cast<QWidget *>(m_crossIcon), static_cast<QWidget *>(m_showCross),
                       static_cast<QWidget *>(m_hideCross), static_cast<QWidget *>(crossReset),
                       static_cast<QWidget *>(crossSet)})
        grid->addWidget(w, row, column++);
    ++row;
    column = 0;
    for (QWidget *w : {static_cast<QWidget *>(m_gridIcon), static_cast<QWidget *>(m_showGrid),
                       static_cast<QWidget *>(m_hideGrid), static_cast<QWidget *>(gridReset),
                       static_cast<QWidget *>(gridSet)})
        grid->addWidget(w, row, column++);
    // The empty row after the last one, row 9 here, takes the spare height and keeps the form at
    // the top.
    grid->setRowStretch(row + 1, 1);

    // This has to follow the creation and naming of the widgets, because it searches the existing
    // children by object name. A renamed widget or slot still compiles, but its click is no longer
    // connected.
    QMetaObject::connectSlotsByName(this);
}

// Sets texts only and leaves the check states and settings alone, so it can be run again at any
// time after setupForm.
void LabelWidget::updateTranslations()
{
    m_markingLabel->setText(translated("id_marking_tool"));
    m_textLabel->setText(translated("id_text_tool"));
    m_watermarkLabel->setText(translated("id_watermark_settings"));
    m_auxiliaryLabel->setText(translated("id_auxiliary_tool"));
    for (QCheckBox *show : {m_showCross, m_showGrid})
        show->setText(translated("id_show"));
    for (QCheckBox *hide : {m_hideCross, m_hideGrid})
        hide->setText(translated("id_hide"));
    m_markRect->setToolTip(translated("id_rect"));
    m_markCircle->setToolTip(translated("id_circle_upper"));
    m_markArrow->setToolTip(translated("id_arrow"));
    m_markAnyLine->setToolTip(translated("id_any_line"));
    m_text->setToolTip(translated("id_text"));
    m_crossIcon->setToolTip(translated("id_cross"));
    m_gridIcon->setToolTip(translated("id_cross"));
}

// SettingIni keys its map by int while the signals use DrawProperty. Keys are cast without a
// check, so each entry is carried over, including numbers that have no enumerator.
QMap<DrawProperty, QVariant> LabelWidget::toDrawMap(const QMap<int, QVariant> &values)
{
    QMap<DrawProperty, QVariant> map;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        map.insert(DrawProperty(it.key()), it.value());
    return map;
}

QMap<DrawProperty, QVariant> LabelWidget::drawSettings()
{
    return toDrawMap(SettingIni::instance()->getDrawProperties());
}

// Checking the hidden button makes the exclusive group release whichever visible tool was checked.
// No clicked signal results, so no draw mode is sent.
void LabelWidget::slotClearDrawType() { m_clear->setChecked(true); }

// The mode is sent on each click, even when the tool is already checked and stays so.
void LabelWidget::on_drawMarkRect_btn_clicked() { Q_EMIT signalSetDrawMode(DrawType(41)); }
void LabelWidget::on_drawMarkCircle_btn_clicked() { Q_EMIT signalSetDrawMode(DrawType(42)); }
void LabelWidget::on_drawMarkArrow_btn_clicked() { Q_EMIT signalSetDrawMode(DrawType(43)); }
void LabelWidget::on_drawMarkAnyLine_btn_clicked() { Q_EMIT signalSetDrawMode(DrawType(44)); }
void LabelWidget::on_drawText_Btn_clicked() { Q_EMIT signalSetDrawMode(DrawType(34)); }

void LabelWidget::on_markSet_btn_clicked()
{
    MarkingSetDialog dialog(nullptr);
    // Nothing is read from the dialog object: after acceptance the settings are fetched afresh
    // from SettingIni and sent whole. Cancelling sends nothing.
    if (dialog.exec() == QDialog::Accepted)
        Q_EMIT signalDrawChange(drawSettings());
}

void LabelWidget::on_textSet_btn_clicked()
{
    TextPropertySetDialog dialog(nullptr);
    if (dialog.exec() == QDialog::Accepted)
        Q_EMIT signalDrawChange(drawSettings());
}

void LabelWidget::on_showCross_checkBox_clicked()
{
    // Stored before the signal, because drawSettings() reads the store again and must find the new
    // value.
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerShow, true);
    Q_EMIT signalDrawChange(drawSettings());
}

void LabelWidget::on_hideCross_checkBox_clicked()
{
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerShow, false);
    Q_EMIT signalDrawChange(drawSettings());
}

void LabelWidget::on_crossReset_btn_clicked()
{
    // The reset starts from the full stored map and overwrites nine entries, so the other
    // properties keep their values, including whether the cross is shown.
    QMap<int, QVariant> settings = SettingIni::instance()->getDrawProperties();
    const std::pair<DrawProperty, QVariant> reset[] = {
        {DrawProperty::DrawAuxiliaryMarkerInterfaceIndex, 0}, {DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT, 100},
        {DrawProperty::DrawAuxiliaryMarkerCorssHeightPCT, 100}, {DrawProperty::DrawAuxiliaryMarkerXOffsetPCT, 0},
        {DrawProperty::DrawAuxiliaryMarkerYOffsetPCT, 0},       {DrawProperty::DrawAuxiliaryMarkerRotate, 0},
        {DrawProperty::DrawAuxiliaryMarkerColor, QColor(255, 0, 0, 255)},
        {DrawProperty::DrawAuxiliaryMarkerWidth, 1},            {DrawProperty::DrawAuxiliaryMarkerStyle, 1}};
    for (const auto &entry : reset)
        settings.insert(int(entry.first), entry.second);
    SettingIni::instance()->setDrawProperties(settings);
    // The map just stored is sent directly, which saves reading it back.
    Q_EMIT signalDrawChange(toDrawMap(settings));
}

void LabelWidget::on_crossLineSet_btn_clicked()
{
    MarkerPropertySetDialog dialog(nullptr);
    // The dialog starts from the stored values.
    dialog.setDrawProperties(drawSettings());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QMap<DrawProperty, QVariant> settings = dialog.drawProperties();
    QMap<int, QVariant> plain;
    // The reverse of toDrawMap: the keys go back to int, the form SettingIni takes.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        plain.insert(int(it.key()), it.value());
    SettingIni::instance()->setDrawProperties(plain);
    Q_EMIT signalDrawChange(dialog.drawProperties());
}

void LabelWidget::on_showGridlines_checkBox_clicked()
{
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridlinesShow, true);
    // Unlike the cross, the grid has its own signal, which carries the counts and the new state
    // instead of the whole settings map. The counts come from the constructor or from the last
    // accepted grid dialog.
    Q_EMIT signalEnableGridlines(DrawType(38), m_gridRows, m_gridColumns, true);
}

void LabelWidget::on_hideGridlines_checkBox_clicked()
{
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridlinesShow, false);
    Q_EMIT signalEnableGridlines(DrawType(38), m_gridRows, m_gridColumns, false);
}

// Only passes the request on; unlike the cross reset, it changes neither the stored settings nor
// the counts kept here.
void LabelWidget::on_gridReset_btn_clicked() { Q_EMIT signalAuxiliaryLineReset(DrawType(38)); }

void LabelWidget::on_watermarkSettings_btn_clicked() { Q_EMIT showWatermarkSettings(); }

void LabelWidget::on_gridlinesSet_btn_clicked()
{
    const QMap<int, QVariant> settings = SettingIni::instance()->getDrawProperties();
    auto value = [&settings](DrawProperty p) { return settings.value(int(p)); };
    const QVariant colorValue = value(DrawProperty::DrawGridlinesColor);
    // A value that can't be read as a colour becomes an invalid QColor.
    const QColor color = colorValue.canConvert<QColor>() ? colorValue.value<QColor>() : QColor();
    const QString unit = value(DrawProperty::DrawGridSpacUnit).toString();

    GridlinesSetDialog dialog(nullptr);
    dialog.setColor(color);
    // The stored width counts from 1 and the dialog's index from 0, so width 3 selects index 2.
    dialog.setLineWidthIndex(value(DrawProperty::DrawGridlinesWidth).toInt() - 1);
    dialog.setLineStyle(value(DrawProperty::DrawGridlinesStyle).toInt());
    dialog.setHLineCount(value(DrawProperty::DrawGridlinesHLines).toInt());
    dialog.setVLineCount(value(DrawProperty::DrawGridlinesVLines).toInt());
    dialog.setHSpacing(value(DrawProperty::DrawGridHlinesSpac).toInt());
    dialog.setVSpacing(value(DrawProperty::DrawGridVlinesSpac).toInt());
    // With no stored unit the dialog keeps the suffix it already has.
    if (!unit.isEmpty())
        dialog.setSpacingSuffix(unit);
    dialog.updateColorButtons();
    if (dialog.exec() != QDialog::Accepted)
        return;

    // The counts are kept as members as well as stored, because the show and hide slots send them
    // without reading the settings again.
    m_gridRows = dialog.hLineCount();
    m_gridColumns = dialog.vLineCount();
    m_hSpacing = dialog.hSpacing();
    m_vSpacing = dialog.vSpacing();
    SettingIni *store = SettingIni::instance();
    store->setDrawProperty(DrawProperty::DrawGridlinesColor, dialog.color());
    store->setDrawProperty(DrawProperty::DrawGridlinesWidth, dialog.lineWidth());
    store->setDrawProperty(DrawProperty::DrawGridlinesStyle, dialog.lineStyle());
    store->setDrawProperty(DrawProperty::DrawGridlinesHLines, m_gridRows);
    store->setDrawProperty(DrawProperty::DrawGridlinesVLines, m_gridColumns);
    // The show states come from the check boxes, since the dialog's values don't supply them here.
    // This keeps the stored flags equal to what the page displays.
    store->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerShow, m_showCross->isChecked());
    store->setDrawProperty(DrawProperty::DrawGridlinesShow, m_showGrid->isChecked());
    store->setDrawProperty(DrawProperty::DrawGridHlinesSpac, m_hSpacing);
    store->setDrawProperty(DrawProperty::DrawGridVlinesSpac, m_vSpacing);
    // Sent after the last write, so the map read back holds all the new values at once.
    Q_EMIT signalDrawChange(drawSettings());
}

#include "moc_LabelWidget.cpp"
