// VideoWidget: the layer document as a file of its own (export and import),
// written and read like the result table's exports.
#include "view/VideoWidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/TranslationManager.h"
#include "view/ResultTableController.h"

bool VideoWidget::exportLayersJson(const QString &path)
{
    // Written now, the file would keep only the shapes in so far.
    if (isLoadingShapes()) {
        qWarning().noquote() << "Layer export refused while the shapes load:" << path;
        return false;
    }
    if (QFileInfo::exists(path)) {
        QMessageBox box(QMessageBox::Question, translated("id_notice_title"), translated("id_file_exists_overwrite"),
                        QMessageBox::NoButton, this);
        QPushButton *yes = box.addButton(translated("id_yes"), QMessageBox::YesRole);
        box.addButton(translated("id_no"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        if (box.clickedButton() != yes)
            return false;
    }
    QByteArray document;
    layersToJson(document);
    const QString text = QString::fromUtf8(document) + QLatin1Char('\n');
    return ResultTableController::writeTextFile(this, path, text);
}

bool VideoWidget::importLayersFile(const QString &path)
{
    const QString text = ResultTableController::readTextFile(path);
    if (text.trimmed().isEmpty())
        return false;
    // The file is checked before anything of the tab is cleared: a file
    // that does not parse changes nothing.
    const LayerDocumentLoader::Document document = LayerDocumentLoader::parse(text);
    if (!document.usable) {
        qWarning().noquote() << "Layer file could not be read:" << path;
        QMessageBox box(QMessageBox::Warning, translated("id_warning"), translated("id_import_failure"),
                        QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    if (!confirmClearLayers())
        return false;
    stopShapeLoad();
    LayerDocumentLoader::runAtOnce(document, layerDocumentSteps());
    return true;
}
