#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#   scripts/test.sh              the plain build in build/ (what CI runs)
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer
#                                build in build-sanitize/, then the whole suite
#   scripts/test.sh --tsan       ThreadSanitizer build in build-tsan/ of the
#                                core library and the threaded recording,
#                                playback, stitching and fusion tests, then
#                                those tests
# JOBS sets the parallel compile and test jobs of the sanitizer runs (default
# 4: they are heavy on memory).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
supp="$here/scripts/sanitize"

# Configures build folder $1 with sanitizer $2 (the -fsanitize= value);
# further arguments go to cmake.
configure_sanitized() {
  local build="$1" sanitizer="$2"
  shift 2
  local flags="-fsanitize=$sanitizer -fno-omit-frame-pointer"
  # -O1 with line tables only: readable reports at a fraction of the
  # compile time of full debug information. Instrumented code runs several
  # times slower: a longer limit per test (ctest), from which the limit per
  # Qt Test function follows (cmake/OrvantTesting.cmake).
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizer" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=$sanitizer" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=$sanitizer" -DORVANT_TEST_TIMEOUT=900 "$@" >/dev/null
}

if [ "${1:-}" = "--sanitize" ]; then
  "$here/scripts/setup.sh" --no-build
  jobs="${JOBS:-4}"
  build="$here/build-sanitize"
  configure_sanitized "$build" address,undefined -DORVANT_SANITIZER_RUN=ON
  # strict_string_checks stays off: it flags legal strndup calls inside
  # libxkbcommon when Qt starts under Xvfb.
  # Every finding fails its test; only the third-party leaks listed (and
  # explained) in the suppression files are let through.
  # alloc_dealloc_mismatch is off: OpenCV 4.6's EdgeDrawing (libopencv_ximgproc,
  # used by the ellipse search) frees arrays it allocated with new[] through
  # plain delete, and GCC 12's AddressSanitizer cannot suppress that check by
  # library. Every other heap error is still reported.
  # intercept_tls_get_addr is off: GCC 12's runtime takes a thread's dynamic
  # TLS block that happens to start 16 bytes past a page boundary for one
  # with an old glibc's header and reads the words before it as its bounds;
  # LeakSanitizer's tracer then crashes at exit ("Tracer caught signal 11")
  # and a test whose every function passed fails, now and then, the more
  # often the more threads (Mesa's llvmpipe starts one per core).
  export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=2:abort_on_error=0:halt_on_error=1:alloc_dealloc_mismatch=0:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  # Set before the build too: the help document's pictures are taken by a
  # test program that the build runs.
  cmake --build "$build" -j"$jobs"
  cd "$build"
  ctest --output-on-failure -j"$jobs"
  exit
fi

if [ "${1:-}" = "--tsan" ]; then
  "$here/scripts/setup.sh" --no-build
  jobs="${JOBS:-4}"
  build="$here/build-tsan"
  # The tests whose code runs on several threads at once: recording and
  # playback (encoder, decoder, pacing, player), the camera library's frames
  # shared between decoder, caller and encoder, the stitching and focus
  # fusion engines, the first calls into libraries opened on first use, and
  # the audit plug-in's database set-up beside the window's first passes,
  # the still file read on a
  # worker while the window builds its shapes, the paint recordings
  # replayed on workers (a zoom's redraw drawn in bands), the label texts
  # laid out ahead of a pan on a thread of their own, the still picture
  # stretched in two halves at once, a thumbnail row's picture decoded
  # on a worker, camera frames corrected and watermarked for the recorder on
  # its thread, the input limits read by thumbnail workers while the
  # settings file changes, a barcode's inverted pass beside the normal one,
  # a network camera connecting on its control thread while the panel
  # gives up the open (a close or a switch meanwhile), and a first start's
  # settings files written on a worker while the store answers from them.
  tests=(
    ktcam_test_recording ktcam_test_frame_sharing lazy_libraries_test_first_call
    tracebook_test_plugin_host mainwindow_test_gui_main_window_plugins files_test_gui_image_list_row
    video_test_video_recorder video_test_video_decoding video_test_playback_pacing
    view_test_gui_video_player view_test_gui_recording_end_to_end
    render_test_gui_layer_every_kind view_test_gui_shape_file_open
    render_test_gui_paint_recording render_test_gui_pan_layer shapes_test_label_caches
    video_test_gui_picture_render_widget
    Smart_test_picture_stitch Smart_test_focus_fusion_methods Smart_test_static_focus_fusion
    Smart_test_live_focus_fusion
    video_test_gui_recording_feed foundation_test_input_limits Smart_test_barcode_scanner
    camera_test_gui_hostile_network_camera foundation_test_settings_first_start
  )
  # ORVANT_TSAN_RUN links scripts/sanitize/TsanQtSync.cpp into each test: it
  # shows ThreadSanitizer the ordering made by Qt's locks, wait conditions,
  # semaphores, posted events, blocking queued calls and futures' results;
  # TsanOpenCvSync.cpp (tests of app/) that of OpenCV's parallel loops on TBB.
  # Under ThreadSanitizer the image engines run many times slower still:
  # twice the limits of the AddressSanitizer run.
  configure_sanitized "$build" thread -DORVANT_OPENMP=OFF -DORVANT_TSAN_RUN=ON -DORVANT_TEST_TIMEOUT=1800
  cmake --build "$build" -j"$jobs" --target orvant_core "${tests[@]}"
  # Qt, OpenCV, libgomp, Mesa and the other system libraries are not
  # instrumented. ignore_noninstrumented_modules: the memory calls they make
  # (malloc, free, memcpy, memcmp, ...) are not checked, while their thread,
  # mutex and condition calls still order ours. Only reports wholly inside
  # them are suppressed (each entry of tsan.supp says why). A report with our
  # code on a racing access fails its test.
  # Qt's own event dispatcher instead of GLib's: Debian's GLib has no
  # symbols, so its reports could not be named in tsan.supp.
  export QT_NO_GLIB=1
  # history_size: enough of each thread's past accesses is kept to restore
  # the stack of an earlier access (a suppression can only match a stack it
  # has).
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:history_size=4:suppressions=$supp/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
  cd "$build"
  ctest --output-on-failure -j"$jobs" -R "^($(IFS='|'; echo "${tests[*]}"))\$"
  exit
fi

"$here/scripts/setup.sh"
# The benchmarks are not run here, but they must keep building.
cmake --build "$here/build" -j"$(nproc)" --target benchmarks
cd "$here/build"
ctest --output-on-failure -j"$(nproc)"
