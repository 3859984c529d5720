// Free geometry helpers of the drawing scene. The rotation pair maps points
// and rectangles between a picture and the same picture turned in quarter
// turns, as the camera-region code does when the video is rotated.
#pragma once

#include <QList>
#include <QPointF>
#include <QRect>

// Each point turned by angle degrees (90, 180, 270 and their negatives)
// within a width x height frame; coordinates below 0 become 0; any other
// angle leaves the points in place.
QList<QPointF> rotatePoints(int angle, const QList<QPointF> &points, int width, int height);

// Bounding rectangle of the rectangle's corners turned by rotatePoints; for
// quarter turns the frame size is passed swapped.
QRect rotateRect(int x, int y, int width, int height, int angle, int frameWidth, int frameHeight);
