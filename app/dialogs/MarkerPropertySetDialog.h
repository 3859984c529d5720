// MarkerPropertySetDialog: modal dialog for the cross marker laid over the
// views (kind, sizes and offsets in percent, rotation, pen, ticks). It
// stores nothing itself: the caller hands in the whole drawing group and,
// after OK, takes the whole group back with the marker keys updated.
#pragma once

#include "foundation/DrawProperty.h"

#include <QColor>
#include <QDialog>
#include <QMap>
#include <QVariant>

#include <memory>

class MarkerPropertySetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MarkerPropertySetDialog(QWidget *parent = nullptr);
    ~MarkerPropertySetDialog() override;

    // Loads the whole drawing group into the form; called once before exec().
    void setDrawProperties(const QMap<DrawProperty, QVariant> &properties);
    // Collects the form into the working copy and returns all of it: every
    // key passed in, the marker keys updated. Gives the same map when called
    // again.
    QMap<DrawProperty, QVariant> drawProperties();

private slots:
    void on_lineColor_tBtn_clicked();
    void on_OK_btn_clicked() { accept(); }
    void on_Cancel_btn_clicked() { reject(); }
    void onLineStylePic_Cbox_IndexChanged(Qt::PenStyle style) { m_style = style; }
    void on_type_comboBox_currentIndexChanged(int index);

private:
    struct Form;
    void showKindControls(int kind);
    void setSizeControlsVisible(bool visible);
    void setSwatch(const QColor &color);

    std::unique_ptr<Form> form;
    QColor m_color;
    int m_width = 0;
    int m_style = 0;
    QMap<DrawProperty, QVariant> m_properties;
};
