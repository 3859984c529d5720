// Text form of the recording parameters for the log.
#include "video/VideoCodecInfo.h"

// Each arg call fills the lowest-numbered placeholder left, so the calls must keep the order of
// the format string; gop_size is not printed, and any type but 1 reads mjpeg.
QString VideoCodecInfo::toString() const
{
    return QStringLiteral("Video Codec: width=%1, height=%2, fps=%3, bit_rate=%4, qp=%5, qp_min=%6, qp_max=%7, "
                          "crf=%8, frame_drop=%9, type=%10")
        .arg(width)
        .arg(height)
        .arg(fps)
        .arg(bit_rate)
        .arg(qp)
        .arg(qp_min)
        .arg(qp_max)
        .arg(double(crf))
        .arg(frame_drop ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(type == 1 ? QStringLiteral("h264") : QStringLiteral("mjpeg"));
}
