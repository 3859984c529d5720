// DrawSetWidget: the records, the settings read, the property map and the
// control slots of a tool property panel.
#include "dialogs/DrawSetWidget.h"

#include "dialogs/DrawGraphicsWidget.h"
#include "dialogs/DrawSetWidgetUi.h"
#include "dialogs/LineStyleCombobox.h"
#include "dialogs/QArrowTypeCombobox.h"
#include "foundation/SettingIni.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace {

using Info = DrawGraphicsInfo;

// Keeps a tool panel's record and its controls in step. initSetWidgets picks the options,
// setupPanel then loads their values and binds each one to a control found by name, and from there
// the slots write user changes into m_info. Each stored change ends in refreshPreview, which
// recomputes the sample, hands the record to the preview and emits the change signal. m_savedInfo
// holds the state that revertChanges returns to. initSetWidgets has to run before setupPanel,
// because only enabled options are bound.
const QString RowNames[4] = {QStringLiteral("drawSet1_widget"), QStringLiteral("drawSet2_widget"),
                             QStringLiteral("drawSet3_widget"), QStringLiteral("drawSet4_widget")};
// Parallel to RowNames: entry n is the caption that setupPanel shows together with row n.
const char *const RowLabels[4] = {"show_label", "lineSet_label", "textSet_label", "fill_label"};

// The labels shown with an option's control.
QStringList optionLabels(int option)
{
    switch (option) {
    case Info::Color: return {QStringLiteral("lineColor_label")};
    case Info::Width: return {QStringLiteral("lineWidth_label")};
    case Info::Style: return {QStringLiteral("lineType_label")};
    case Info::PointShapeOption: return {QStringLiteral("arrowType_label")};
    case Info::AuxiliaryLineLength: return {QStringLiteral("auxiliaryLineLength_label")};
    case Info::ShowPaintGuideLine: return {QStringLiteral("paintGuideLine_label")};
    case Info::TextColor: return {QStringLiteral("textColor_label")};
    case Info::TextSize: return {QStringLiteral("textSize_label")};
    case Info::FillColor: return {QStringLiteral("fillColor_label")};
    case Info::FillTransparency: return {QStringLiteral("transparency_label"), QStringLiteral("transparencyVal_label")};
    default: return {};
    }
}

// Whether control is of the class bound to option.
bool isControlOf(QWidget *control, int option)
{
    // setupPanel finds controls by object name alone, so this check keeps an option from being
    // bound to a widget whose signals and value type do not fit it.
    switch (option) {
    case Info::TextUnderline:
    case Info::TextBold:
    case Info::TextItalics: return qobject_cast<QPushButton *>(control);
    case Info::Color:
    case Info::TextColor:
    case Info::FillColor:
    case Info::TextBackgroundColor: return qobject_cast<QToolButton *>(control);
    case Info::Style:
    case Info::TextBorderStyle: return qobject_cast<LineStyleCombobox *>(control);
    case Info::PointShapeOption: return qobject_cast<QArrowTypeCombobox *>(control);
    case Info::Width:
    case Info::TextSize: return qobject_cast<QSpinBox *>(control);
    case Info::AuxiliaryLineLength:
    case Info::ShowPaintGuideLine:
        // A cast to QComboBox also accepts subclasses, so the two pickers are excluded by name;
        // the options here store a plain item index.
        return qobject_cast<QComboBox *>(control) && !qobject_cast<LineStyleCombobox *>(control)
               && !qobject_cast<QArrowTypeCombobox *>(control);
    case Info::FillTransparency: return qobject_cast<QSlider *>(control);
    // What remains are the boolean options other than bold, italics and underline.
    default: return qobject_cast<QCheckBox *>(control);
    }
}

// The settings key of an option. Five tools store their underline under
// tool + "TextUnder" + tool ("ArcTextUnderArc"); the key table has no
// tool + "TextUnderline" for them, so that choice would never be kept.
QString settingsKey(const QString &tool, int option)
{
    const QString key = tool + Info::keyName(option);
    if (option != Info::TextUnderline)
        return key;
    // Only the key matters in this probe; a non-empty result means the key table knows it. When
    // neither spelling is known, the plain key is returned.
    const QMap<QString, QVariant> probe = {{key, QVariant()}};
    if (!SettingIni::drawPropertiesFromKeys(probe).isEmpty())
        return key;
    const QString spelled = tool + QStringLiteral("TextUnder") + tool;
    const QMap<QString, QVariant> other = {{spelled, QVariant()}};
    return SettingIni::drawPropertiesFromKeys(other).isEmpty() ? key : spelled;
}

// Alpha is dropped, so the button shows the opaque colour: red gives "background-color:
// rgb(255,0,0)". An invalid colour comes out as black.
QString swatch(const QColor &c)
{
    return QStringLiteral("background-color: rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

// The order matters: the rows must exist before createControls fills them, and the preview widget
// is created after hideAllControls so that it is not hidden with the rest. Options are not chosen
// here, since a virtual call from this constructor would not reach the tool panel's override.
DrawSetWidget::DrawSetWidget(QWidget *parent) : QWidget(parent), ui(new Ui::DrawSetWidget)
{
    ui->setupUi(this);
    setMinimumWidth(750);
    createControls();
    hideAllControls();
    for (int option = 0; option < Info::OptionCount; ++option)
        m_propertyNames.insert(Info::propertyIndex(option), Info::keyName(option));
    ui->drawGraphics_widget->setProperty("flag", QStringLiteral("Draw"));
    m_graphicsWidget = new DrawGraphicsWidget(this);
    m_graphicsWidget->setObjectName(QStringLiteral("drawGraphics_widget"));
    ui->drawGraphics_layout->addWidget(m_graphicsWidget, 0);
    ui->graphicsWidget = m_graphicsWidget;
}

DrawSetWidget::~DrawSetWidget()
{
    // Frees only the form structure; the widgets are children of the panel and are deleted by
    // QWidget.
    delete ui;
}

// Builds the set shared by the tools: line and text options, with the fill row hidden. The record
// starts fresh, so its control pointers are null until setupPanel binds them.
void DrawSetWidget::initSetWidgets()
{
    DrawGraphicsInfo info;
    for (int option : {Info::Color, Info::Width, Info::Style, Info::TextColor, Info::TextSize, Info::TextBold,
                       Info::TextItalics, Info::TextUnderline, Info::ShowTextBackground, Info::TextBackgroundColor,
                       Info::TextBorder, Info::TextBorderStyle})
        info.enabledAt(option) = true;
    info.groupVisible = {{RowNames[0], true}, {RowNames[1], true}, {RowNames[2], true}, {RowNames[3], false}};
    m_info = info;
    m_savedInfo = info;
}

void DrawSetWidget::enableToolOptions(const QList<int> &options, bool fill, const QList<int> &removed)
{
    // The qualified name is required. A virtual call would land in the tool panel's override,
    // which calls this method again, and would never end.
    DrawSetWidget::initSetWidgets();
    DrawGraphicsInfo info;
    saveInfo(info);
    for (int option : options)
        info.enabledAt(option) = true;
    // Removal comes after adding, so an option in both lists ends up disabled. The fill options
    // are enabled later still and cannot be removed this way.
    for (int option : removed)
        info.enabledAt(option) = false;
    if (fill) {
        info.fillColor.enabled = true;
        info.fillTransparency.enabled = true;
        info.groupVisible = {{RowNames[0], true}, {RowNames[1], true}, {RowNames[2], true}, {RowNames[3], true}};
    }
    setInfo(info);
}

void DrawSetWidget::setDrawGraphicsInfo()
{
    qDebug() << "DrawSetWidget::setDrawGraphicsInfo()";
}

void DrawSetWidget::setInfo(const DrawGraphicsInfo &info)
{
    m_info = info;
    m_savedInfo = info;
}

void DrawSetWidget::revertChanges()
{
    // The saved record also carries the control pointers, because setupPanel saves it after
    // binding; applyInfoToWidgets depends on them.
    m_info = m_savedInfo;
    applyInfoToWidgets();
    refreshPreview();
}

void DrawSetWidget::refreshPreview()
{
    // The content is computed before the record is copied, so the preview also gets any change the
    // override makes to m_info. update() only queues the painting, which therefore sees both.
    setDrawGraphicsInfo();
    m_graphicsWidget->m_drawInfo = m_info;
    m_graphicsWidget->update();
    emit signalDrawPropertyChange();
}

// metaObject() gives the most derived class that has Q_OBJECT. A class called ArcDrawSetWidget
// yields "Arc"; the base itself, or a subclass lacking the macro, yields an empty string, and then
// setupPanel and drawProperties do nothing.
QString DrawSetWidget::toolName() const
{
    QString name = QString::fromLatin1(metaObject()->className());
    if (!name.contains(QLatin1String("DrawSetWidget")))
        return QString();
    return name.remove(QLatin1String("DrawSetWidget"));
}

void DrawSetWidget::setupPanel()
{
    const QString tool = toolName();
    if (tool.isEmpty())
        return;
    m_drawSettings = SettingIni::instance()->getDrawPropertiesByKey();
    QStringList shown;
    for (int row = 0; row < 4; ++row) {
        if (m_info.groupVisible.value(RowNames[row], false)) {
            // Rows and controls are only ever shown here, never hidden; the hiding was done by
            // hideAllControls in the constructor.
            ui->drawSet[row]->setVisible(true);
            shown << QLatin1String(RowLabels[row]);
        }
    }
    for (int option = 0; option < Info::OptionCount; ++option) {
        if (!m_info.isEnabled(option))
            continue;
        QWidget *control = findChild<QWidget *>(Info::controlName(option));
        // An option skipped here stays enabled and keeps its record value, so drawProperties still
        // submits it, but no control can edit it.
        if (!control || !isControlOf(control, option))
            continue;
        m_info.setValueAt(option, m_drawSettings.value(settingsKey(tool, option), Info::readDefault(option)));
        m_info.widgetAt(option) = control;
        control->setVisible(true);
        shown << optionLabels(option);
    }
    // The captions are shown in a second pass, once the names for the visible rows and bound
    // options have been collected.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (shown.contains(w->objectName()))
            w->setVisible(true);
    }
    // Saved after loading and binding but before the controls are filled, so a later revert
    // returns to the values read from the settings.
    m_savedInfo = m_info;
    applyInfoToWidgets();
    refreshPreview();
}

// Uses the same settingsKey as the read in setupPanel, so a value goes back under the key it was
// loaded from.
QMap<int, QVariant> DrawSetWidget::drawProperties()
{
    const QString tool = toolName();
    if (tool.isEmpty())
        return {};
    QMap<QString, QVariant> byKey;
    for (int option = 0; option < Info::OptionCount; ++option) {
        if (m_info.isEnabled(option))
            byKey.insert(settingsKey(tool, option), m_info.valueAt(option));
    }
    return SettingIni::drawPropertiesFromKeys(byKey);
}

void DrawSetWidget::applyInfoToWidgets()
{
    for (int option = 0; option < Info::OptionCount; ++option) {
        if (QWidget *control = m_info.widgetAt(option))
            applyValueToWidget(control, m_info.valueAt(option));
    }
}

// setValue and setCurrentIndex emit their change signals, so the slots run and may refresh the
// preview once per moved control. setChecked does not emit clicked, so check boxes and push
// buttons stay silent. A spin box clamps to its range: a width of 12 moves it from 1 to 9, and its
// slot then stores 9 in m_info.
void DrawSetWidget::applyValueToWidget(QWidget *control, const QVariant &value)
{
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        box->setChecked(value.toBool());
    } else if (auto *slider = qobject_cast<QSlider *>(control)) {
        slider->setValue(value.toInt());
        // The value label reads the number also when the slider did not move.
        if (auto *label = findChild<QLabel *>(QStringLiteral("transparencyVal_label")))
            label->setText(QString::number(slider->value()));
    } else if (auto *button = qobject_cast<QToolButton *>(control)) {
        QColor c = value.canConvert<QColor>() ? value.value<QColor>() : QColor();
        button->setStyleSheet(swatch(c));
    } else if (auto *styles = qobject_cast<LineStyleCombobox *>(control)) {
        styles->setPenStyle(value.toInt());
    } else if (auto *shapes = qobject_cast<QArrowTypeCombobox *>(control)) {
        shapes->setPointShape(value.toInt());
    } else if (auto *push = qobject_cast<QPushButton *>(control)) {
        push->setChecked(value.toBool());
    } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        spin->setValue(value.toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Reached only when both picker casts have failed. The value is an item position: 2
        // selects "1/4" in the auxiliary length list.
        combo->setCurrentIndex(value.toInt());
    }
}

void DrawSetWidget::storeFromSender(const QList<int> &candidates, const QVariant &value)
{
    for (int option : candidates) {
        // sender() is meaningful only while a slot is running, so call this from slots alone. With
        // no match nothing is stored, yet the preview is still refreshed.
        if (m_info.widgetAt(option) == sender()) {
            m_info.setValueAt(option, value);
            break;
        }
    }
    refreshPreview();
}

void DrawSetWidget::onCheckBoxCliclk(bool checked)
{
    if (!qobject_cast<QCheckBox *>(sender()))
        return;
    QList<int> options;
    // The boolean options occupy the indices below BoolCount; the three left out belong to push
    // buttons and are handled by onPushBtnCliclk.
    for (int option = 0; option < Info::BoolCount; ++option) {
        if (option != Info::TextBold && option != Info::TextItalics && option != Info::TextUnderline)
            options << option;
    }
    storeFromSender(options, checked);
}

void DrawSetWidget::onPushBtnCliclk(bool checked)
{
    if (qobject_cast<QPushButton *>(sender()))
        storeFromSender({Info::TextBold, Info::TextItalics, Info::TextUnderline}, checked);
}

void DrawSetWidget::onComboBoxIndexChanged(int index)
{
    if (qobject_cast<QComboBox *>(sender()))
        storeFromSender({Info::ShowPaintGuideLine, Info::AuxiliaryLineLength}, index);
}

void DrawSetWidget::onLineStyleComboBoxIndexChanged(Qt::PenStyle index)
{
    if (qobject_cast<LineStyleCombobox *>(sender()))
        storeFromSender({Info::Style, Info::TextBorderStyle}, int(index));
}

void DrawSetWidget::onPointShapeComboBoxIndexChanged(PointShape shape)
{
    if (qobject_cast<QArrowTypeCombobox *>(sender()))
        storeFromSender({Info::PointShapeOption}, int(shape));
}

void DrawSetWidget::onSpinBoxValueChanged(int value)
{
    if (qobject_cast<QSpinBox *>(sender()))
        storeFromSender({Info::Width, Info::TextSize}, value);
}

void DrawSetWidget::onSliderValueChanged(int value)
{
    if (!qobject_cast<QSlider *>(sender()))
        return;
    // The readout is not part of the record, so it is updated here separately.
    if (auto *label = findChild<QLabel *>(QStringLiteral("transparencyVal_label")))
        label->setText(QString::number(value));
    storeFromSender({Info::FillTransparency}, value);
}

void DrawSetWidget::onToolBtnCliclk()
{
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!button)
        return;
    for (int option : {Info::Color, Info::TextColor, Info::TextBackgroundColor, Info::FillColor}) {
        if (m_info.widgetAt(option) != button)
            continue;
        // The dialog opens on white, not on the current colour. Cancelling returns an invalid
        // colour, and the early return then leaves record, swatch and preview untouched.
        const QColor chosen = QColorDialog::getColor(Qt::white, nullptr, QString());
        if (!chosen.isValid())
            return;
        button->setStyleSheet(swatch(chosen));
        m_info.setValueAt(option, chosen);
        break;
    }
    refreshPreview();
}

// Has to match the font set up in DrawGraphicsWidget::paintEvent; otherwise boxes measured with it
// would not fit the painted text.
QFont DrawSetWidget::labelFont(const DrawGraphicsInfo &info) const
{
    QFont f = font();
    f.setPixelSize(info.textSize.value);
    f.setWeight(info.textBold.value ? 75 : 50);
    f.setItalic(info.textItalics.value);
    f.setUnderline(info.textUnderline.value);
    return f;
}

// Neither calls refreshPreview nor emits the change signal, so setDrawGraphicsInfo can call it
// without recursion.
void DrawSetWidget::showPreview(const DrawData &data)
{
    m_graphicsWidget->setDrawData(data);
    m_graphicsWidget->update();
}

#include "moc_DrawSetWidget.cpp"
