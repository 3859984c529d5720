# Test helpers shared by every folder.
#
# orvant_add_gtest(name SOURCES... LIBS...)   GoogleTest executable run by ctest
# orvant_add_qtest(name SOURCES... LIBS... [GUI])
#   Qt Test executable; GUI ones run under xvfb-run, others on the offscreen
#   platform.  Every test gets a private XDG home so that no test touches the
#   developer's settings; the home is emptied before each run.
find_program(XVFB_RUN xvfb-run)
# Set by scripts/test.sh --sanitize for its own build folder.
option(ORVANT_SANITIZER_RUN "Build for the AddressSanitizer run of scripts/test.sh" OFF)
# Set by scripts/test.sh --tsan for its own build folder.
option(ORVANT_TSAN_RUN "Build for the ThreadSanitizer run of scripts/test.sh" OFF)
# ctest's --timeout does not override a test's own limit: the sanitizer runs
# of scripts/test.sh raise this one instead (instrumented code is slower).
set(ORVANT_TEST_TIMEOUT 300 CACHE STRING "Time limit of one test in seconds")

# The tests' own code is glue around the code under test (which keeps -O2):
# -O1 compiles their large files markedly faster.
set(ORVANT_TEST_OPT $<$<CONFIG:RelWithDebInfo>:-O1>)
set(ORVANT_FRESH_HOME ${CMAKE_CURRENT_LIST_DIR}/FreshHome.sh)

function(_orvant_test_env name)
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  # GoogleTest's TempDir() follows TEST_TMPDIR: fixed file names below it
  # then never collide with another checkout's tests running at the same time.
  file(MAKE_DIRECTORY ${home}/tmp)
  # Qt Test's own limit per test function comes before ctest's: it names the
  # function that hung and dumps its stacks (gdb takes a while on a loaded
  # machine) instead of a bare kill.
  math(EXPR function_limit "(${ORVANT_TEST_TIMEOUT} - 60) * 1000")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;HOME=${home};QT_QPA_PLATFORM=offscreen;ORVANT_TEST_HOME=${home};TEST_TMPDIR=${home}/tmp;QTEST_FUNCTION_TIMEOUT=${function_limit}"
    TIMEOUT ${ORVANT_TEST_TIMEOUT})
endfunction()

function(orvant_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${ORVANT_TEST_OPT})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${ORVANT_FRESH_HOME} ${CMAKE_BINARY_DIR}/test-home/${name} $<TARGET_FILE:${name}>)
  _orvant_test_env(${name})
endfunction()

function(orvant_add_qtest name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${ORVANT_TEST_OPT})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt5::Test)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
  # Qt's drawing routines as the program has them.
  orvant_use_qt_drawing_routines(${name})
  if(T_GUI AND XVFB_RUN)
    add_test(NAME ${name} COMMAND ${ORVANT_FRESH_HOME} ${CMAKE_BINARY_DIR}/test-home/${name} ${XVFB_RUN} -a -s
                                   "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${ORVANT_FRESH_HOME} ${CMAKE_BINARY_DIR}/test-home/${name} $<TARGET_FILE:${name}>)
  endif()
  _orvant_test_env(${name})
  if(T_GUI)
    # see the file's comment: a modal nobody answers fails its test. Built
    # once; linked as objects, so that its start-up hook is kept.
    if(NOT TARGET orvant_unanswered_modal_watch)
      add_library(orvant_unanswered_modal_watch OBJECT ${CMAKE_SOURCE_DIR}/app/testsupport/UnansweredModalWatch.cpp)
      target_compile_options(orvant_unanswered_modal_watch PRIVATE ${ORVANT_TEST_OPT})
      target_link_libraries(orvant_unanswered_modal_watch PRIVATE Qt5::Widgets Qt5::Test)
    endif()
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:orvant_unanswered_modal_watch>)
    target_link_libraries(${name} PRIVATE Qt5::Widgets)
  endif()
  if(T_GUI AND ORVANT_SANITIZER_RUN)
    # see the file's comment: Mesa's driver stays mapped until LeakSanitizer runs
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/scripts/sanitize/KeepDriDriversLoaded.cpp)
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  endif()
  if(ORVANT_TSAN_RUN)
    # see the file's comment: Qt's locks and event queue made visible
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/scripts/sanitize/TsanQtSync.cpp)
    # see the file's comment: timed locks of std::timed_mutex made visible
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/scripts/sanitize/TsanClockLock.cpp)
    target_link_libraries(${name} PRIVATE Qt5::Core ${CMAKE_DL_LIBS})
    if(TARGET opencv_core)
      # see the file's comment: OpenCV's parallel loops made visible (the
      # tests of the folders that use OpenCV)
      target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/scripts/sanitize/TsanOpenCvSync.cpp)
      target_link_libraries(${name} PRIVATE opencv_core)
    endif()
  endif()
  if(T_GUI)
    # xvfb provides a real X display for these
    get_test_property(${name} ENVIRONMENT env)
    list(FILTER env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()
