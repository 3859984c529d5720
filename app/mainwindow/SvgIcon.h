// SvgIcon: an icon of an SVG file, read once. QIcon(file) has the SVG icon
// plug-in make its engine with the file and then hands it the same file
// again, so each SVG is parsed twice; the window's many button icons are made
// before it is first shown. The engine and the pictures are the same.
#pragma once

#include <QIcon>
#include <QString>

class SvgIcon
{
public:
    // As QIcon(path) for an SVG file (any other file is handed to QIcon).
    static QIcon fromFile(const QString &path);
    // Loads the SVG icon plug-in now rather than at the first icon.
    static void loadPlugin();
};
