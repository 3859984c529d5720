# Unity builds of the libraries: their sources are compiled a batch at a
# time (CMake's UNITY_BUILD), so that the precompiled Qt headers, the
# project's own headers and the inline code they share are read and compiled
# once a batch instead of once a source. An edit of one source recompiles its
# batch. ORVANT_UNITY_BUILD=OFF compiles every source on its own again.
#
#   orvant_unity_build(target)
#
# A source goes into a batch unless it is listed below. One is left out when
# being compiled after another source of its batch could break it or change
# what it means: a file-local name (anonymous namespace, static) that
# another source of the same library also defines, or that names a free
# function of a header that the sources after it could call (an overload of
# it could win there), a `using namespace` at file scope or a macro left defined
# (either would reach the sources after it), or an implementation compiled
# in once on purpose.
option(ORVANT_UNITY_BUILD "Compile the libraries' sources in batches (unity build)" ON)
set(ORVANT_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")

set(ORVANT_UNITY_OUTSIDE
  # A file-local name another source of its library defines too.
  app/camera/NetCameraInfo.cpp app/camera/NewNetCameraCommands.cpp app/camera/UvcCamera.cpp
  app/camera/UvcCameraControls.cpp app/camera/models/B547NetShared.cpp app/camera/models/B547UShared.cpp
  app/camera/models/D874Camera.cpp app/camera/models/Qe971NetCamera.cpp app/camera/models/E544UFamily.cpp
  app/camera/models/T481Family.cpp app/camera/models/V878Family.cpp app/camera/models/V878NetFamily.cpp
  app/camera/models/Y471CameraInfo.cpp app/camera/models/C674WNetCamera.cpp
  app/scene/EdgeDetectorContours.cpp app/scene/EdgeDetectorLineSpot.cpp app/scene/EdgeDetectorLines.cpp
  app/scene/EdgeDetectorShapes.cpp app/scene/MainSceneProperties.cpp app/scene/MainSceneRegions.cpp
  app/shapes/GraphicsAnyParItem.cpp app/shapes/GraphicsAnyVerLineItem.cpp app/shapes/GraphicsMarkAnyLineItem.cpp
  app/shapes/GraphicsItemBaseAnnotations.cpp app/shapes/MeasurementLineParts.cpp
  app/dialogs/DrawGraphicsInfo.cpp app/dialogs/DrawSetWidget.cpp app/dialogs/DrawSetWidgetTexts.cpp
  app/dialogs/IpSetting.cpp app/dialogs/LicenseDialog.cpp app/dialogs/LinePropertySetDialog.cpp
  app/dialogs/MeasureSetDialogApply.cpp app/dialogs/OtherSetWidget.cpp app/dialogs/ProduceTestDialog.cpp
  app/dialogs/UpgradeDialog.cpp app/dialogs/WifiPasswordManagerDialog.cpp
  app/measure/ExpandableTableWidgetStatistics.cpp
  app/Smart/automaticcounter/AutomaticCounterMask.cpp app/files/PhotoSettings.cpp app/files/RecordSettings.cpp
  app/processing/CapturePageStitch.cpp app/reports/OoxmlWordDocument.cpp app/reports/OoxmlWorkbook.cpp
  app/reports/ReportEditorFile.cpp app/reports/ReportWidgetForm.cpp app/reports/ReportWidgetLists.cpp
  app/reports/TablePagination.cpp
  app/mainwindow/MainWindow2Snap.cpp
  app/Smart/ScanEstimator.cpp
  tracebook/User.cpp tracebook/UserService.cpp tracebook/UserMangerWidget.cpp
  tracebook/UserMangerWidgetAccount.cpp tracebook/UserMangerWidgetRecords.cpp
  # A file-local function named as a header's free function that is global
  # or that another source of the library brings in by a using-declaration.
  app/foundation/DisplayNames.cpp app/camera/GenericCamera.cpp app/dialogs/AboutDialog.cpp
  app/Smart/CCSelectColorDialog.cpp
  # A `using namespace` at file scope.
  app/camera/GenericNetCamera.cpp app/camera/GenericNetCameraControls.cpp app/camera/NetCameraCommands.cpp
  app/camera/NetCameraNetwork.cpp app/camera/NewNetCamera.cpp app/camera/models/C074WFamily.cpp
  app/camera/models/E544NetFamily.cpp app/camera/models/T545Family.cpp app/camera/models/TNetFamily.cpp
  app/camera/models/V848Family.cpp app/camera/models/Y276Camera.cpp app/camera/models/Y471Family.cpp
  app/camera/models/Y571Family.cpp
  app/render/PaintRecording.cpp app/render/PaintRecordingReplay.cpp
  app/mainwindow/MainWindow2Tabs.cpp app/Smart/PanoramaLibrary.cpp tracebook/TracebookPlugin.cpp
  # A macro left defined.
  app/foundation/SettingIni.cpp app/foundation/SettingIniCalibration.cpp app/foundation/SettingIniGroups.cpp
  app/camera/NetCameraSlots.cpp app/camera/models/B545NetFamily.cpp
  app/scene/EdgeDetectTool.cpp app/scene/EdgeDetector.cpp app/scene/MainScene.cpp app/scene/MainSceneEdgeSnap.cpp
  app/scene/ToolRegistry.cpp app/shapes/GraphicsItemFactory.cpp
  app/render/GlyphCompositor.cpp
  app/dialogs/CommonToolSetDialog.cpp app/dialogs/GeneralSetWidget.cpp app/dialogs/MeasureFlowPanel.cpp
  app/dialogs/MeasureSetDialog.cpp app/dialogs/ToolDrawSetWidgets.cpp
  app/measure/MeasureItemController.cpp
  app/processing/CapturePageForm.cpp app/processing/CapturePageInit.cpp
  app/vision/BarcodeDecoder.cpp
  # An implementation compiled in once (stb's image writer, spdlog's library).
  ktcam/src/FrameSaver.cpp ktcam/src/SpdlogLibrary.cpp)
list(TRANSFORM ORVANT_UNITY_OUTSIDE PREPEND ${PROJECT_SOURCE_DIR}/)

function(orvant_unity_build target)
  if(NOT ORVANT_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVANT_UNITY_BATCH_SIZE})
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(outside "")
  set(paths "")
  foreach(s ${sources})
    cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND paths ${path})
    if(path IN_LIST ORVANT_UNITY_OUTSIDE)
      list(APPEND outside ${s})
    endif()
  endforeach()
  # For the check of the list above (orvant_unity_check).
  set_property(GLOBAL APPEND_STRING PROPERTY ORVANT_UNITY_SOURCES "${target}\t${paths}\n")
  if(outside)
    set_source_files_properties(${outside} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# Writes each unity-built library's sources to unity-sources.txt and adds the
# test "unity_outside": the sources that must stay out of the batches
# (bench/build/unity_outside.py) are all in the list above. Called once,
# after every library is declared.
function(orvant_unity_check)
  if(NOT ORVANT_UNITY_BUILD)
    return()
  endif()
  get_property(listing GLOBAL PROPERTY ORVANT_UNITY_SOURCES)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/unity-sources.txt CONTENT "${listing}")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME unity_outside COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/bench/build/unity_outside.py
                                      ${CMAKE_BINARY_DIR}/unity-sources.txt ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
endfunction()
