// TextPropertySetDialog: modal dialog for the look of the text annotation
// with a leader line (line colour, style and width; text colour, font and
// size; whether its point shows). It reads the drawing settings when built
// and stores its values itself on OK.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

#include <memory>

class TextPropertySetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextPropertySetDialog(QWidget *parent = nullptr);
    ~TextPropertySetDialog() override;

private slots:
    void on_lineColor_tBtn_clicked();
    void on_fontColor_tBtn_clicked();
    void onLineStylePic_Cbox_IndexChanged(Qt::PenStyle style) { m_lineStyle = style; }
    void on_OK_btn_clicked();
    void on_Cancel_btn_clicked() { reject(); }

private:
    struct Form;
    std::unique_ptr<Form> form;
    QColor m_fontColor;
    int m_fontSize = 13;
    QFont m_font;
    QColor m_lineColor;
    int m_lineStyle = Qt::SolidLine;
    // The index into the width list until OK, the width itself after.
    int m_lineWidth = 0;
};
