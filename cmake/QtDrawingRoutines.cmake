# orvant_use_qt_drawing_routines(target): links app/early/QtDrawingRoutines.cpp
# into an executable (see the file: Qt's raster painter without its AVX2
# routines where the processor penalises them). Built once; linked as
# objects, so that its start-up hook is kept.
function(orvant_use_qt_drawing_routines target)
  if(NOT TARGET orvant_qt_drawing_routines)
    add_library(orvant_qt_drawing_routines OBJECT ${CMAKE_SOURCE_DIR}/app/early/QtDrawingRoutines.cpp)
    target_include_directories(orvant_qt_drawing_routines PRIVATE ${CMAKE_SOURCE_DIR}/app)
    target_link_libraries(orvant_qt_drawing_routines PRIVATE Qt5::Core)
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:orvant_qt_drawing_routines>)
  target_link_libraries(${target} PRIVATE Qt5::Core)
endfunction()
