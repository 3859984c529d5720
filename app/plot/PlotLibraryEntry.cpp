// The plot library's entry point (see foundation/PlotLibrary.h).
#include "foundation/PlotLibrary.h"
#include "plot/QcpCursorPlot.h"

namespace {
class QcpPlotLibrary : public PlotLibrary
{
public:
    PlotCanvas *makeCanvas(QWidget *parent) override { return new QcpCursorPlot(parent); }
};
} // namespace

extern "C" Q_DECL_EXPORT PlotLibrary *orvantPlotLibrary()
{
    static QcpPlotLibrary library;
    return &library;
}
