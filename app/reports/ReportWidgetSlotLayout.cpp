// The report page's dialog that chooses the grid of image slots to insert.
#include "reports/ReportWidget.h"

#include "foundation/TranslationManager.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One cell per slot of the chosen layout.
void rebuildPreview(QGridLayout *grid, QWidget *dialog, int rows, int columns)
{
    // takeAt() only detaches an item, so both the widget and the item are deleted here. The rest
    // move up, so index 0 is right until the grid is empty.
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QPalette palette = dialog->palette();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto *cell = new QLabel(translated("id_image"));
            cell->setAlignment(Qt::AlignCenter);
            cell->setMinimumSize(64, 22);
            cell->setFrameShape(QFrame::StyledPanel);
            cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            // The colours are copied into the style sheet as text, taken from the dialog's palette
            // at the time of the rebuild.
            cell->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                    .arg(palette.color(QPalette::Button).name(), palette.color(QPalette::Mid).name()));
            grid->addWidget(cell, r, c);
        }
    }
}

} // namespace

// Returns true only after the dialog was accepted. On cancel *rows and *columns keep their old
// values; on success both are written, so neither pointer may be null.
bool ReportWidget::selectImageSlotLayout(int *rows, int *columns)
{
    // Lives on the stack: the widgets and layouts placed in it are its children and go with it
    // when the function returns.
    QDialog dialog(this);
    dialog.setWindowTitle(translated("id_insert_image_placeholder"));
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(new QLabel(translated("id_select_image_slot_layout")));
    auto *choices = new QGridLayout;
    choices->setHorizontalSpacing(8);
    choices->setVerticalSpacing(8);
    auto *group = new QButtonGroup(&dialog);
    // In an exclusive group a click on the checked button does not uncheck it, so one choice stays
    // checked once the first is set.
    group->setExclusive(true);
    layout->addLayout(choices);
    layout->addWidget(new QLabel(translated("id_live")));
    auto *preview = new QFrame;
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setMinimumHeight(66);
    preview->setAutoFillBackground(true);
    preview->setBackgroundRole(QPalette::Base);
    auto *previewGrid = new QGridLayout(preview);
    previewGrid->setContentsMargins(8, 8, 8, 8);
    previewGrid->setSpacing(6);
    layout->addWidget(preview);
    // Offers 1x1 to 2x4, eight buttons. Sizes count from 1 but grid cells from 0, so "2x3" sits at
    // row 1, column 2.
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 4; ++c) {
            auto *button = new QPushButton(QStringLiteral("%1x%2").arg(r).arg(c));
            button->setCheckable(true);
            button->setMinimumSize(74, 32);
            // The size is kept on the button itself and read back from the checked one after the
            // dialog closes.
            button->setProperty("rows", r);
            button->setProperty("columns", c);
            group->addButton(button);
            choices->addWidget(button, r - 1, c - 1);
            // r and c are captured by value because the loop changes them. The references stay
            // valid since clicks arrive only while exec() below is running.
            connect(button, &QPushButton::clicked, &dialog, [previewGrid, &dialog, r, c] {
                rebuildPreview(previewGrid, &dialog, r, c);
            });
            if (r == 1 && c == 1)
                button->setChecked(true);
        }
    }
    // setChecked() does not emit clicked, so the preview for the preselected 1x1 has to be built
    // by hand.
    rebuildPreview(previewGrid, &dialog, 1, 1);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(translated("id_ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(translated("id_cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // exec() blocks until the dialog is closed, by a button or otherwise; anything but acceptance
    // counts as cancel.
    if (dialog.exec() != QDialog::Accepted || !group->checkedButton())
        return false;
    *rows = group->checkedButton()->property("rows").toInt();
    *columns = group->checkedButton()->property("columns").toInt();
    return true;
}
