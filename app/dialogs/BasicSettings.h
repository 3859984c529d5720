// BasicSettings: the preferences dialog. Five pages (appearance, page edit,
// hot keys, watermark, miscellaneous) beside a list of their names; edits
// stay in the controls until OK or Apply, each edited control carries the
// "changed" mark and each edited page its flag, and only marked controls
// are written. One signal per saved page tells the main window; a theme or
// scaling change is announced once, when the dialog is next closed.
#pragma once

#include <QDialog>
#include <QVariant>

#include "camera/CameraInfo.h"
#include "foundation/BaseProperty.h"

class AppearancePage;
class HotkeysPage;
class MiscPage;
class PageEditPage;
class PreferencesPage;
class QAbstractButton;
class QDialogButtonBox;
class QListWidget;
class QStackedWidget;
class WatermarkPage;

class BasicSettings : public QDialog
{
    Q_OBJECT

public:
    enum Page : int { Appearance = 0, PageEdit = 1, Hotkeys = 2, Watermark = 3, Misc = 4, PageCount = 5 };

    explicit BasicSettings(QWidget *parent = nullptr);
    ~BasicSettings() override;

    void showWatermarkPage();
    void showPageEditOptions();
    void hidePageEditOptions();

    void loadAppearanceSettings();
    void loadPageEditSettings();
    void loadHotkeysSettings();
    void loadWatermarkSettings();
    void loadMiscSettings();

    // Asks whether to save the edits; false keeps the dialog open.
    bool askSaveChanges();
    void retranslateTexts();

    QListWidget *pageList() const { return m_pageList; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }
    PreferencesPage *page(Page page) const;
    HotkeysPage *hotkeysPage() const { return m_hotkeys; }
    bool isPageChanged(Page page) const { return m_changed[page]; }

public Q_SLOTS:
    void onRecvCameraAllInfo(const CameraInfo &info);
    void on_buttonBox_clicked(QAbstractButton *button);
    void onAppearanceSettingsChanged();
    void onPageEditSettingsChanged();
    void onHotkeysSettingsChanged();
    void onWatermarkSettingsChanged();
    void onMiscSettingsChanged();
    void onBasePropertyChanged(BaseProperty property, const QVariant &value);

Q_SIGNALS:
    void appearanceSettingsChanged();
    void pageEditSettingsChanged();
    void hotkeySettingsChanged();
    void watermarkSettingsChanged();
    void miscSettingsChanged();
    void needRestartToTakeEffect();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void watchPage(Page page);
    void markChanged(Page page);
    void loadPage(Page page);
    void savePage(Page page);
    void clearChangeMarks();
    void saveChangedPages();
    void reloadChangedPages();
    // True (after the warning) when two commands share a key.
    bool refuseSharedHotkeys();

    QListWidget *m_pageList = nullptr;
    QStackedWidget *m_stack = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    AppearancePage *m_appearance = nullptr;
    PageEditPage *m_pageEdit = nullptr;
    HotkeysPage *m_hotkeys = nullptr;
    WatermarkPage *m_watermark = nullptr;
    MiscPage *m_misc = nullptr;
    PreferencesPage *m_pages[PageCount] = {};
    bool m_loading = false;
    bool m_changed[PageCount] = {};
    CameraInfo m_camInfo;
    bool m_needRestart = false;
    bool m_pageEditVisible = true;
};
