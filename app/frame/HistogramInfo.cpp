// The histogram records cross threads by queued signals (camera settings
// panel, live pipeline, automatic counting); they are registered once, when
// the library loads, like the frames.
#include "frame/HistogramInfo.h"

namespace {
void registerHistogramMetaTypes()
{
    qRegisterMetaType<HistogramBoundaryInfo>("HistogramBoundaryInfo");
    qRegisterMetaType<HistogramBoundaryInfo>("HistogramBoundaryInfo&");
    qRegisterMetaType<std::vector<HistogramBoundaryInfo>>("std::vector<HistogramBoundaryInfo>");
    qRegisterMetaType<std::vector<HistogramBoundaryInfo>>("std::vector<HistogramBoundaryInfo>&");
    qRegisterMetaType<HistogramChannelInfo>("HistogramChannelInfo");
    qRegisterMetaType<HistogramChannelInfo>("HistogramChannelInfo&");
    qRegisterMetaType<std::vector<HistogramChannelInfo>>("std::vector<HistogramChannelInfo>");
    qRegisterMetaType<std::vector<HistogramChannelInfo>>("std::vector<HistogramChannelInfo>&");
    qRegisterMetaType<HistogramChannel>("HistogramChannel");
    qRegisterMetaType<HistogramDisplayMode>("HistogramDisplayMode");
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(registerHistogramMetaTypes)
