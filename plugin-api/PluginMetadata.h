// Descriptive record a plug-in gives about itself (name, version, ...);
// copied by value between the program and the plug-in.
#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct PluginMetadata
{
    QString name;
    QString version;
    QString description;
    QString author;
    QString category;
    QStringList dependencies; // plug-ins that must be loaded first
    QJsonObject config;
};

Q_DECLARE_METATYPE(PluginMetadata)
