// CameraTabConnections: the rows of the camera tab's connections.
#include "mainwindow/CameraTabConnections.h"

namespace CameraTabConnections {

// Rows join four parties by name: the camera panel, the view, the main window and the capture
// page. Much of the traffic runs in pairs. The view reports a region through a row such as
// roiRegionUpdate, and the panel's roiRegionStatusChanged carries the panel's state back to the
// view. The scan region makes the same round trip with the main window instead of the panel.
// Frames are fetched by request and answer: getVideoFrame goes to the view, and sendVideoFrame
// brings the picture back to the capture page. The names are plain strings, so the compiler
// doesn't check their spelling against the classes.
const Row kRows[] = {
    {Panel, "setFocusRegionUI", View, "onSetFocusRegionUI"},
    {Panel, "focusRegionChanged", View, "onSetClickFocus"},
    {Panel, "roiCropStatusChanged", View, "onCurRoiCropStatus"},
    {Panel, "videoRotateStatusChanged", View, "onCurRoiCropStatus"},
    {Panel, "signalResetRotateState", View, "onResetRotateState"},
    {Panel, "signalCurResolution", View, "onCurResolution"},
    {View, "clickFocusRegionChanged", Panel, "onSetFocusRegion"},
    {View, "increaseOrDecreaseZoomRelative", Panel, "onIncreaseOrDecreaseZoomRelative"},
    {View, "increaseOrDecreaseZoomSingleStep", Panel, "onIncreaseOrDecreaseZoomSingleStep"},
    {View, "focusRegionV2Update", Panel, "onFocusRegionV2Update"},
    {View, "expRegionUpdate", Panel, "onExpRegionUpdate"},
    {View, "wBRegionUpdate", Panel, "onWBRegionUpdate"},
    {View, "bBRegionUpdate", Panel, "onBBRegionUpdate"},
    {View, "roiRegionUpdate", Panel, "onRoiRegionUpdate"},
    {View, "scanRegionUpdate", Window, "onScanRegionUpdate"},
    {View, "changeFFCStatus", Panel, "onChangeFFCStatus"},
    {Panel, "focusRegionV2StatusChanged", View, "onFocusRegionV2ChangedFromCamSettings"},
    {Panel, "sendCameraFocusState", View, "sendCameraFocusState"},
    {Panel, "expRegionStatusChanged", View, "onExpRegionChangedFromCamSettings"},
    {Panel, "wBRegionStatusChanged", View, "onWBRegionChangedFromCamSettings"},
    {Panel, "bBRegionStatusChanged", View, "onBBRegionChangedFromCamSettings"},
    {Panel, "roiRegionStatusChanged", View, "onRoiRegionChangedFromCamSettings"},
    {Window, "scanRegionStatusChanged", View, "onScanRegionChangedFromMainWindow"},
    {View, "signalSetDrawMode", Window, "slotSetDrawMode"},
    {View, "signalExitFullScreen", Window, "onSetScreenState"},
    {Panel, "setBlackBalanceRedValue", View, "onSetVideoBlackBalanceR"},
    {Panel, "setBlackBalanceGreenValue", View, "onSetVideoBlackBalanceG"},
    {Panel, "setBlackBalanceBlueValue", View, "onSetVideoBlackBalanceB"},
    {Panel, "setNegativeStatus", View, "onSetVideoNegative"},
    {Panel, "setFFCAverageFrame", View, "onSetFFCAverageFrame"},
    {Window, "setFFCStatus", View, "onSetFFCStatus"},
    {Panel, "setHistogramStatus", View, "onSetHistogramStatus"},
    {Panel, "setHistogramBoundaries", View, "onSetHistogramBoundaries"},
    {Panel, "setDye", View, "onSetDye"},
    {Window, "startRecording", View, "onStartRecording"},
    {Window, "stopRecording", View, "onStopRecording"},
    {View, "recorderLackOfFreeSpace", Window, "onStopRecordingForLackOfSpace"},
    {Capture, "getVideoFrame", View, "getVideoFrame"},
    {View, "sendVideoFrame", Capture, "onRecvVideoFrame"},
    {Window, "getWatermarkFrame", View, "getWatermarkFrame"},
    {View, "sendWatermarkFrame", Window, "onRecvVideoFrame"},
    {Panel, "signalCurVideoRotate", View, "onlCurVideoRotate"},
    {Window, "updateWatermarkInfo", View, "updateWatermarkText"},
};

// The count has to be worked out here, because the header declares kRows without a size and sizeof
// can't be applied there. It follows the table by itself when a row is added: with 32-byte rows on
// a 64-bit build, 43 rows make 1376 / 32 = 43.
const std::size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

} // namespace CameraTabConnections
