# The program's layers, from the ground up: the one list that the build
# (app/CMakeLists.txt) and the include check (cmake/CheckLayers.cmake, run as
# the test "app_layers") read. A folder includes headers of its own layer and
# of the layers below, never of a layer above: each layer is built with the
# include roots of its own and the lower layers' folders only, so an upward
# include does not compile. Folders of one layer include each other one way
# only (the check fails on a pair that includes both ways).
set(ORVANT_LAYERS ground camera video scene render dialogs view pages shell)

# Settings, texts, log, theme and the small widgets every page uses; the
# program-wide constants and tables; the property browser; the frame types
# (buffers, conversions, the display corrections of a stream). They need
# only ktcam.h and each other.
set(ORVANT_LAYER_ground foundation constants propertybrowser frame)
# Cameras: USB and network cameras behind one interface; they produce frames.
set(ORVANT_LAYER_camera camera)
# The video core: capture thread, renderer, recorder, encoder, decoder and
# player. It knows no scene, table or dialog.
set(ORVANT_LAYER_video video)
# The calibration model, the shapes (which speak to their scene through
# ShapeHost) and the drawing scene with its tools and edge snapping.
set(ORVANT_LAYER_scene calibration shapes scene)
# The drawing engine: GraphicsView, the view of a tab's scene over its
# picture child, with the kept layer of drawn shapes, the index of their
# places, the recorded drawing replayed in bands and the glyph compositor.
set(ORVANT_LAYER_render render)
# Shape property panels, measurement and drawing preferences, camera
# auxiliary dialogs, preferences: opened by the view, the measure page and
# the pages above.
set(ORVANT_LAYER_dialogs dialogs)
# The measure page and the tab widget (VideoWidget with its undo commands
# and result table), the composite of video, scene and drawing engine.
set(ORVANT_LAYER_view measure view)
# Pages: camera settings, processing engines and their page, reports,
# image files.
set(ORVANT_LAYER_pages camsettings processing Smart reports files)
# The main window on top, and the program's start beside main.cpp (".").
set(ORVANT_LAYER_shell mainwindow .)

# Not in any layer: app/testsupport/, the header-only rigs the tests share
# (modal answers, pointer clicks, simulated cameras, camera threads, log
# catchers), and the watch over unanswered modals that every GUI test links
# (cmake/OrvantTesting.cmake). Tests (<folder>/tests/) may include every layer.
# Not in any layer either: app/vision/, the library of OpenCV's contrib
# functions and the barcode readers (liborvant_vision.so), which the core
# library opens on first use through foundation/VisionExtras.h; it may
# include every layer, and nothing in the layers includes it.
# Nor app/early/, the start-up hook linked into each executable that draws
# (cmake/QtDrawingRoutines.cmake), never into a library.
# Nor app/plot/, QCustomPlot's drawing of the histogram plots
# (liborvant_plot.so), opened when a plot is first shown through
# foundation/PlotLibrary.h.
# Nor app/print/, Qt's printers and print dialogs for the reports
# (liborvant_print.so), opened on first use through foundation/PrintLibrary.h.
# Nor app/audio/, the video player's sound output over Qt Multimedia
# (liborvant_audio.so), opened on first use through video/SoundOutputs.h in
# the same way.
# The files of Smart/ that make liborvant_panorama.so (PANORAMA_SOURCES in
# CMakeLists.txt: the static stitching run, its blender, seams and bundle
# adjuster over OpenCV's stitching modules) are checked as Smart/'s; the core
# library opens them on first use through Smart/PanoramaFunctions.h.
