// The unsaved-files dialog: form, rows and its three answers.
#include "dialogs/UnsavedFilesDialog.h"

#include "foundation/TranslationManager.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>


UnsavedFilesDialog::UnsavedFilesDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(456, 296);
    auto *grid = new QGridLayout(this);
    m_checkLabel = new QLabel(this);
    m_checkLabel->setObjectName(QStringLiteral("label_2"));
    m_tableView = new QTableView(this);
    m_tableView->setObjectName(QStringLiteral("unsavedFiles_tableView"));
    m_tipLabel = new QLabel(this);
    m_tipLabel->setObjectName(QStringLiteral("label"));
    m_saveBtn = new QPushButton(this);
    m_saveBtn->setObjectName(QStringLiteral("save_btn"));
    m_discardBtn = new QPushButton(this);
    m_discardBtn->setObjectName(QStringLiteral("discard_btn"));
    m_cancelBtn = new QPushButton(this);
    m_cancelBtn->setObjectName(QStringLiteral("cancel_btn"));
    grid->addWidget(m_checkLabel, 0, 0, 1, 3);
    grid->addWidget(m_tableView, 1, 0, 1, 3);
    grid->addWidget(m_tipLabel, 2, 0, 1, 3);
    grid->addWidget(m_saveBtn, 3, 0);
    grid->addWidget(m_discardBtn, 3, 1);
    grid->addWidget(m_cancelBtn, 3, 2);

    m_model = new QStandardItemModel(0, 3, this);
    m_tableView->setModel(m_model);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    QHeaderView *header = m_tableView->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
    // The check and name columns take their texts' width in any language;
    // the path gets the rest, elided in the middle when the screen is too
    // narrow for it (its tool tip holds all of it).
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setHighlightSections(false);
    m_tableView->setTextElideMode(Qt::ElideMiddle);
    m_checkLabel->setWordWrap(true);
    m_tipLabel->setWordWrap(true);
    m_tableView->verticalHeader()->hide();

    retranslateTexts();
    QMetaObject::connectSlotsByName(this);
}

void UnsavedFilesDialog::retranslateTexts()
{
    setWindowTitle(translated("id_unsaved_files"));
    m_checkLabel->setText(translated("id_check_file_to_save"));
    m_tipLabel->setText(translated("id_save_rewrite_tip"));
    m_saveBtn->setText(translated("id_save"));
    m_discardBtn->setText(translated("id_dont_save"));
    m_cancelBtn->setText(translated("id_cancel"));
    m_model->setHorizontalHeaderLabels({translated("id_check"), translated("id_name"), translated("id_path")});
}

void UnsavedFilesDialog::setFileInfos(const UnsavedFileInfos &infos)
{
    m_infos = infos;
    m_model->removeRows(0, m_model->rowCount());
    for (const UnsavedFileInfo &info : infos) {
        auto *check = new QStandardItem;
        check->setCheckable(true);
        check->setEditable(false);
        check->setCheckState(Qt::Checked);
        check->setData(info.tabIndex, Qt::UserRole + 1);
        auto *name = new QStandardItem(info.name);
        name->setToolTip(info.name);
        auto *path = new QStandardItem(info.path);
        path->setToolTip(info.path);
        m_model->appendRow({check, name, path});
    }
    fitWidthToRows();
}

void UnsavedFilesDialog::fitWidthToRows()
{
    // Wide enough for every name and path, within the screen: the columns'
    // contents against what the table shows at the present width.
    QHeaderView *header = m_tableView->horizontalHeader();
    // The path column measured like the others for a moment.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_tableView->resizeColumnsToContents();
    const int content = header->length();
    // Then the path takes what is left, down to eliding it.
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    header->resizeSection(2, header->minimumSectionSize());
    header->setStretchLastSection(true);
    layout()->activate();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tableView);
    const int shown = m_tableView->viewport()->width()
                      - (m_tableView->verticalScrollBar()->isVisible() ? 0 : scrollBar);
    const QScreen *screenNow = screen();
    const int limit = screenNow ? screenNow->availableGeometry().width() * 9 / 10 : width();
    const int wanted = std::min(width() + std::max(0, content - shown), std::max(limit, width()));
    if (wanted != width())
        resize(wanted, height());
}

void UnsavedFilesDialog::on_save_btn_clicked()
{
    UnsavedFileInfos chosen;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *check = m_model->item(row, 0);
        if (check->checkState() == Qt::Unchecked)
            continue;
        chosen.push_back({check->data(Qt::UserRole + 1).toInt(), m_model->item(row, 1)->text(),
                          m_model->item(row, 2)->text()});
    }
    accept();
    emit sendShouldSaveFileInfos(chosen);
}

void UnsavedFilesDialog::on_discard_btn_clicked()
{
    accept();
    emit sendShouldSaveFileInfos(UnsavedFileInfos());
}

void UnsavedFilesDialog::on_cancel_btn_clicked() { reject(); }

#include "moc_UnsavedFilesDialog.cpp"
