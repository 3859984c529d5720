// The background half of the thumbnail browser: turning one file into its
// thumbnail picture (an image scaled into a transparent canvas, or a dark
// tile with a play symbol and the running time for a video), and the
// process-wide cache of finished image thumbnails. Everything here is free
// of browser state and safe to call from worker threads.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Whether the path names a video: it ends with ".mp4" or ".avi", any case.
bool isVideoFile(const QString &path);

// The cache key of a thumbnail: "thumb|<path>|<width>x<height>".
QString thumbnailCacheKey(const QString &path, const QSize &size);

// The thumbnail of path at size; a null image when the path is empty, the
// size invalid or the picture cannot be read. iconFolder is the theme's
// icon folder (with its trailing "/"), read by the caller in the GUI thread.
// Image thumbnails are taken from and put into the thumbnail cache; video
// tiles are never cached.
QImage createThumbnail(const QString &path, const QSize &size, const QString &iconFolder);

// The picture of an image file decoded straight at the size that fits into
// box (small pictures enlarged), upright as its orientation tag says; null
// when it cannot be read. The one place where thumbnails decode pictures.
QImage decodeScaledImage(const QString &path, const QSize &box);

// "mm:ss" of a video container's duration (minutes not limited to 59);
// empty when the file cannot be opened or its duration is unknown. Reads
// the container only, decodes no frame.
QString videoDurationText(const QString &path);

// Why the file cannot be played as a video: empty when its container opens
// and holds a video stream; else the reader's reason. A still picture (read
// by an image demuxer) is not a video.
QString videoReadProblem(const QString &path);

// The same text for a duration in microseconds; empty for a negative one.
QString durationText(qint64 microseconds);

// The thumbnail cache, shared by all threads. Entries are removed from the
// GUI thread when a file is overwritten.
namespace ThumbnailCache {
bool find(const QString &key, QImage *image);
void insert(const QString &key, const QImage &image);
void remove(const QString &key);
void clear();
} // namespace ThumbnailCache
