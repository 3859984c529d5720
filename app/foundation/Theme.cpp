// Theme selection, style sheets and palettes of the black and white themes.
#include "foundation/Theme.h"

#include "foundation/SettingIni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

// Turns the stored interface settings into program-wide theme values, a palette and a style sheet
// for the application. applyTheme reads the settings, fills the globals and the "theme" search
// path, then hands the sheet's path to loadIconStyleSheet. That function picks the palette by
// CurrentThemeIndex, not by the path, so the index has to be set first. Both need an existing
// QApplication. screenDpiScale stands apart and looks only at the primary screen.
int CurrentThemeIndex = 0;
int CurrentScalingRule = 1;
QString ThemeStyleSheetPath = QStringLiteral(":/qss/black.qss");
QString ThemeTextColor = QStringLiteral("#000000");
QString ThemeIconPath = QStringLiteral(":/qss/blackIcon/");

namespace {

// One QPalette::setColor call held as data; applyPalette replays the rows in table order, so a
// later row for the same group and role wins.
struct PaletteRow
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QColor color;
};

// One table per theme; rows of QPalette::All are set first, then the
// disabled-group rows override them there.
const std::vector<PaletteRow> &blackPalette()
{
    // Built on the first call and kept, so the returned reference stays valid. A role without a
    // row, such as HighlightedText, keeps the colour the application's palette already has.
    static const std::vector<PaletteRow> rows = {
        {QPalette::All, QPalette::Window, QColor(69, 70, 82)},
        {QPalette::All, QPalette::WindowText, QColor(255, 254, 255)},
        {QPalette::All, QPalette::Base, QColor(69, 70, 82)},
        {QPalette::All, QPalette::AlternateBase, QColor(11, 10, 11)},
        {QPalette::All, QPalette::Text, QColor(255, 254, 255)},
        {QPalette::All, QPalette::Button, QColor(60, 64, 75)},
        {QPalette::All, QPalette::ButtonText, QColor(255, 254, 255)},
        {QPalette::All, QPalette::Highlight, QColor(42, 143, 211)},
        {QPalette::All, QPalette::PlaceholderText, QColor(181, 181, 181)},
        {QPalette::Disabled, QPalette::PlaceholderText, QColor(153, 153, 153)},
    };
    return rows;
}

const std::vector<PaletteRow> &whitePalette()
{
    // QPalette::All writes the disabled group too: Text becomes (20, 20, 20) everywhere, then its
    // Disabled row greys it to (150, 150, 150). With the rows swapped, the grey would be lost.
    static const std::vector<PaletteRow> rows = {
        {QPalette::All, QPalette::Window, QColor(235, 235, 235)},
        {QPalette::All, QPalette::WindowText, QColor(20, 20, 20)},
        {QPalette::All, QPalette::Base, QColor(255, 255, 255)},
        {QPalette::All, QPalette::AlternateBase, QColor(245, 245, 245)},
        {QPalette::All, QPalette::Text, QColor(20, 20, 20)},
        {QPalette::All, QPalette::Button, QColor(235, 235, 235)},
        {QPalette::All, QPalette::ButtonText, QColor(20, 20, 20)},
        {QPalette::All, QPalette::BrightText, QColor(255, 0, 0)},
        {QPalette::All, QPalette::Link, QColor(42, 143, 211)},
        {QPalette::All, QPalette::Highlight, QColor(42, 143, 211)},
        {QPalette::All, QPalette::HighlightedText, QColor(255, 255, 255)},
        {QPalette::All, QPalette::PlaceholderText, QColor(160, 160, 160)},
        {QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150)},
        {QPalette::Disabled, QPalette::Text, QColor(150, 150, 150)},
        {QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150)},
        {QPalette::Disabled, QPalette::Highlight, QColor(190, 190, 190)},
        {QPalette::Disabled, QPalette::HighlightedText, QColor(235, 235, 235)},
    };
    return rows;
}

void applyPalette(const std::vector<PaletteRow> &rows)
{
    QPalette palette = QApplication::palette();
    for (const PaletteRow &row : rows)
        palette.setColor(row.group, row.role, row.color);
    QApplication::setPalette(palette);
}

// A file that cannot be opened gives the same empty string as an empty file; loadIconStyleSheet
// relies on this to do without the icon sheet.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

void applyTheme()
{
    const QMap<int, QVariant> base = SettingIni::instance()->getBaseProperties();
    const int style = static_cast<int>(BaseProperty::InterfaceStyleProperty);
    const int scaling = static_cast<int>(BaseProperty::AppearanceScalingRules);
    // The contains test keeps a stored 0 apart from a missing entry, which matters for the scaling
    // rule, where a missing entry means 1.
    CurrentThemeIndex = base.contains(style) ? base.value(style).toInt() : 0;
    CurrentScalingRule = base.contains(scaling) ? base.value(scaling).toInt() : 1;

    if (CurrentThemeIndex == 1) {
        ThemeStyleSheetPath = QStringLiteral(":/qss/white.qss");
        ThemeTextColor = QStringLiteral("#000000");
        ThemeIconPath = QStringLiteral(":/qss/whiteIcon/");
        // Makes a name such as "theme:a.svg" resolve to ":/qss/whiteIcon/a.svg". It replaces the
        // earlier search list and comes before the sheet is loaded, so names in the sheet find the
        // right folder.
        QDir::setSearchPaths(QStringLiteral("theme"), {QStringLiteral(":/qss/whiteIcon")});
    } else {
        ThemeStyleSheetPath = QStringLiteral(":/qss/black.qss");
        ThemeTextColor = QStringLiteral("#FFFFFF");
        ThemeIconPath = QStringLiteral(":/qss/blackIcon/");
        QDir::setSearchPaths(QStringLiteral("theme"), {QStringLiteral(":/qss/blackIcon")});
    }
    loadIconStyleSheet(ThemeStyleSheetPath);
}

void loadIconStyleSheet(const QString &styleSheetPath)
{
    ThemeStyleSheetPath = styleSheetPath;
    const QString themeText = readText(styleSheetPath);
    const QString iconText = readText(QStringLiteral(":/qss/icons.qss"));
    // The theme text goes last because, between style sheet rules of equal specificity, the later
    // one wins; the theme can thus override the icon rules.
    const QString sheet = iconText.isEmpty() ? themeText : iconText + "\n" + themeText;

    if (CurrentThemeIndex == 0)
        applyPalette(blackPalette());
    else if (CurrentThemeIndex == 1)
        applyPalette(whitePalette());

    qApp->setStyleSheet(sheet);
}

double screenDpiScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    // The cast drops the fraction of the DPI before the division: 120.7 becomes 120 and gives
    // 1.25, and 96 gives 1.0.
    return static_cast<int>(screen->logicalDotsPerInch()) / 96.0;
}
