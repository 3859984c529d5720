// The stored picture and video file formats: "PhotoFormat" of the drawing
// settings holds an ImgFormat, "FileFormat" of the record settings a
// FileFormat; both travel as meta types of these names.
#pragma once

#include <QMetaType>

enum ImgFormat : int { ImgFormatJpg = 0, ImgFormatBmp = 1, ImgFormatTiff = 2, ImgFormatPng = 3 };
enum FileFormat : int { FileFormatMp4 = 0, FileFormatAvi = 1 };

Q_DECLARE_METATYPE(ImgFormat)
Q_DECLARE_METATYPE(FileFormat)
