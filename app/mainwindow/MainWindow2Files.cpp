// Opening files into tabs: the one video player tab, the browse tab,
// renamed files and the report-editor tabs.
#include "mainwindow/MainWindow2.h"

#include "files/ImageThumbnailPreview.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"
#include "mainwindow/MainWindow2Ui.h"
#include "reports/ReportEditorTab.h"
#include "video/VideoPlayWidget.h"
#include "video/VideoWidget.h"

#include <QFileInfo>
#include <QTabWidget>

namespace {
QString tr(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}
} // namespace

void MainWindow2::on_openVideo_btn_clicked() { openVideos(); }

void MainWindow2::openVideos()
{
    const QString file =
        getOpenFileName(nullptr, tr("id_open_video"), m_lastVideoPath, QStringLiteral("Video (*.mp4 *.avi)"));
    if (file.isEmpty())
        return;
    m_lastVideoPath = QFileInfo(file).absolutePath();
    SettingIni::instance()->setBaseProperty(BaseProperty::LastOpenedVideoPath, m_lastVideoPath);

    QTabWidget *tabs = ui->video_tabWidget;
    VideoPlayWidget *player = nullptr;
    int index = -1;
    if (findVideoPlayerTab(file, index) && index >= 1) {
        tabs->setCurrentIndex(index);
        tabs->setTabText(index, QFileInfo(file).fileName());
        player = qobject_cast<VideoPlayWidget *>(tabs->widget(index));
        if (!player)
            return;
    } else {
        player = new VideoPlayWidget(tabs);
        if (!addViewTab(player, QFileInfo(file).fileName(), VideoPlayerTabKind)) {
            delete player;
            return;
        }
    }
    player->setProperty("filePath", file);
    player->openVideo(file);
}

void MainWindow2::onFolderSelected(const QString &)
{
    QTabWidget *tabs = ui->video_tabWidget;
    const int index = tabs->indexOf(m_thumbnailPreview);
    if (index >= 0) {
        tabs->setCurrentIndex(index);
        return;
    }
    tabs->setCurrentIndex(tabs->addTab(m_thumbnailPreview, tr("id_browse")));
}

void MainWindow2::onImageRenamed(const QString &oldPath, const QString &newPath)
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *view = qobject_cast<VideoWidget *>(tabs->widget(i));
        if (view && view->property("filePath").toString() == oldPath) {
            view->setProperty("filePath", newPath);
            tabs->setTabText(i, QFileInfo(newPath).fileName());
            return;
        }
    }
}

void MainWindow2::openReportEditorTab(const QString &path)
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *editor = qobject_cast<ReportEditorTab *>(tabs->widget(i));
        if (editor && editor->templatePath() == path) {
            tabs->setCurrentIndex(i);
            return;
        }
    }
    auto *editor = new ReportEditorTab(path, tabs);
    editor->setProperty("kt_template_path", path);
    tabs->setCurrentIndex(tabs->addTab(editor, QFileInfo(path).completeBaseName()));
    connect(editor, &ReportEditorTab::signalModifiedChanged, this, [tabs, editor](bool modified) {
        const int index = tabs->indexOf(editor);
        if (index < 0)
            return;
        QString title = tabs->tabText(index);
        if (modified && !title.endsWith(QLatin1Char('*')))
            tabs->setTabText(index, title + QLatin1Char('*'));
        else if (!modified && title.endsWith(QLatin1Char('*')))
            tabs->setTabText(index, title.left(title.size() - 1));
    });
}

void MainWindow2::closeReportEditorTab(const QString &path)
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = tabs->count() - 1; i >= 0; --i) {
        auto *editor = qobject_cast<ReportEditorTab *>(tabs->widget(i));
        if (editor && editor->templatePath() == path) {
            tabs->removeTab(i);
            editor->deleteLater();
            return;
        }
    }
}
