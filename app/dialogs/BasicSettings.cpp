// The preferences dialog's interface towards the main window.
#include "dialogs/BasicSettings.h"

#include "foundation/TranslationManager.h"

#include <QHBoxLayout>
#include <QListWidget>

#include <iterator>

namespace {
const char *const PageIds[] = {"id_appearance", "id_page_edit", "id_hotkey", "id_watermark", "id_other"};
}

BasicSettings::BasicSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BasicSettings"));
    m_pageList = new QListWidget(this);
    m_pageList->setObjectName(QStringLiteral("page_listWidget"));
    for (std::size_t i = 0; i < std::size(PageIds); ++i)
        m_pageList->addItem(QString());
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_pageList);
    retranslateTexts();
}

void BasicSettings::showPageEditOptions()
{
    m_pageEditVisible = true;
    m_pageList->item(1)->setHidden(false);
}

void BasicSettings::hidePageEditOptions()
{
    m_pageEditVisible = false;
    m_pageList->item(1)->setHidden(true);
}

void BasicSettings::loadPageEditSettings() {}
void BasicSettings::loadWatermarkSettings() {}

void BasicSettings::retranslateTexts()
{
    TranslationManager *tr = TranslationManager::instance();
    setWindowTitle(tr->translate(QStringLiteral("id_preferences")));
    for (int row = 0; row < m_pageList->count(); ++row)
        m_pageList->item(row)->setText(tr->translate(QLatin1String(PageIds[row])));
}

void BasicSettings::onRecvCameraAllInfo(CameraInfo) {}

#include "moc_BasicSettings.cpp"
