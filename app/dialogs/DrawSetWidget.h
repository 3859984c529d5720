// DrawSetWidget: the base of the per-tool property panels. A panel lets the
// user choose what a drawing tool's shapes show and how their line, text
// and fill look, with a live preview above four rows of controls. The base
// owns the form and its controls (built from tables), the edited and the
// last accepted record, the settings read, the property map and the change
// signal; a tool panel chooses its options (initSetWidgets) and draws its
// preview (setDrawGraphicsInfo). A panel stores nothing itself: its owner
// stores drawProperties().
// Implementation: DrawSetWidget.cpp (records, settings, slots),
// DrawSetWidgetControls.cpp (form and control tables),
// DrawSetWidgetTexts.cpp (label rule, retranslation, path builders).
#pragma once

#include <QMap>
#include <QPainterPath>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "dialogs/DrawData.h"
#include "dialogs/DrawGraphicsInfo.h"

class DrawGraphicsWidget;
class QFontMetrics;

namespace Ui {
class DrawSetWidget;
}

// One control of the panel form; its object name's suffix selects its class.
struct ControlSpec
{
    QString objectName;
    QStringList texts;
    int minimum = 0;
    int maximum = 0;
    QList<Qt::PenStyle> penStyles;
    QList<PointShape> pointShapes;
    int minimumWidth = 0;
    int minimumHeight = 0;
};

class DrawSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DrawSetWidget(QWidget *parent = nullptr);
    ~DrawSetWidget() override;

    // Chooses the tool's options and rows (every tool panel overrides it).
    virtual void initSetWidgets();
    // The enabled options as "draw" property number -> value.
    virtual QMap<int, QVariant> drawProperties();
    // Recomputes the preview's content from the current record.
    virtual void setDrawGraphicsInfo();

    void saveInfo(DrawGraphicsInfo &info) const { info = m_info; }
    // Sets the current and the saved record; controls and preview untouched.
    void setInfo(const DrawGraphicsInfo &info);
    void acceptChanges() { m_savedInfo = m_info; }
    void revertChanges();
    void applyInfoToWidgets();
    void refreshPreview();
    // Shows the tool's rows and controls, reads its values from the
    // settings, binds and fills the controls, refreshes the preview.
    void setupPanel();
    DrawGraphicsWidget *graphicsWidget() const { return m_graphicsWidget; }
    const DrawGraphicsInfo &info() const { return m_info; }
    const DrawGraphicsInfo &savedInfo() const { return m_savedInfo; }
    // The settings key prefix: the class name without "DrawSetWidget"
    // (empty when the name lacks it).
    QString toolName() const;

    // Filters a preview label by the display options of the current record.
    void applyLabelOptions(QString &text) const;
    static void removeLabelLines(QStringList &lines, const QString &name);
    // Puts the captions of the created controls into the current language.
    void retranslateTexts();

    // Path builders of the previews (widget coordinates).
    static QPainterPath endTicksPath(const QPointF &a, const QPointF &b);
    static QPainterPath previewArrowPath(const QPointF &from, const QPointF &tip, bool closed);
    static QPainterPath crossMarkPath(const QPointF &c);
    static int widestLineWidth(const QString &text, const QFontMetrics &metrics);

signals:
    void signalDrawPropertyChange();

protected slots:
    void onToolBtnCliclk();
    void onPushBtnCliclk(bool checked);
    void onCheckBoxCliclk(bool checked);
    void onLineStyleComboBoxIndexChanged(Qt::PenStyle index);
    void onPointShapeComboBoxIndexChanged(PointShape shape);
    void onSliderValueChanged(int value);
    void onComboBoxIndexChanged(int index);
    void onSpinBoxValueChanged(int value);

protected:
    void createControls();
    QWidget *createControl(const ControlSpec &spec);
    void hideAllControls();
    void applyValueToWidget(QWidget *control, const QVariant &value);
    // The font the preview paints labels with.
    QFont labelFont(const DrawGraphicsInfo &info) const;
    // Hands computed content to the preview and repaints it.
    void showPreview(const DrawData &data);
    // Enables options (and for a fill tool the fill options and row 4) on
    // top of the base set, clearing the removed ones; used by the tool
    // panels' initSetWidgets.
    void enableToolOptions(const QList<int> &options, bool fill, const QList<int> &removed = {});

    Ui::DrawSetWidget *ui;
    DrawGraphicsInfo m_info;
    DrawGraphicsInfo m_savedInfo;
    DrawGraphicsWidget *m_graphicsWidget = nullptr;
    QMap<int, QString> m_propertyNames;
    QMap<QWidget *, QStringList> m_controlTexts;
    QMap<QString, QVariant> m_drawSettings;

private:
    // Stores value in the first option among candidates bound to the sender.
    void storeFromSender(const QList<int> &candidates, const QVariant &value);
};
