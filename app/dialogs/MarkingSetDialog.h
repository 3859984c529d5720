// MarkingSetDialog: modal dialog for the appearance of the four marking
// shapes (rectangle, circle, arrow, free line). When accepted it has stored
// its values in the drawing settings itself; its controls arrive with the
// shape property dialogs.
#pragma once

#include <QDialog>

class MarkingSetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MarkingSetDialog(QWidget *parent = nullptr);
};
