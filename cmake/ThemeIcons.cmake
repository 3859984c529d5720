# Icons of both themes from one table (app/resources/theme-icons.txt): Breeze
# theme icons and our own drawings, recoloured per theme.
#
# Included: orvant_theme_icon_rows() reads the table.
# Run as a script (cmake -DTABLE=... -DTOOL_TABLE=... -DBREEZE_DIR=...
# -DDRAWN_DIR=... -DOUT_DIR=... -P ThemeIcons.cmake): writes OUT_DIR/qss/{blackIcon,whiteIcon}/.

# Sets <names> and <sources> to the table's resource names and sources
# ("breeze:<folder>/<icon>" or "drawn:<file>"), row by row; then, given the
# tool-button table (app/constants/ToolButtons.def), the icon of each
# measuring tool row, "<stem>.svg" drawn as resources/icons/<stem>.svg,
# unless the table names it.
function(orvant_theme_icon_rows table names sources)
  file(STRINGS "${table}" lines)
  set(n "")
  set(s "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([^ \t]+)[ \t]+((breeze|drawn):[^ \t]+)$")
      message(FATAL_ERROR "${table}: row not understood: ${line}")
    endif()
    list(APPEND n "${CMAKE_MATCH_1}")
    list(APPEND s "${CMAKE_MATCH_2}")
  endforeach()
  if(ARGC GREATER 3)
    file(STRINGS "${ARGV3}" tools REGEX "^TOOL_PAGE\\(")
    foreach(line IN LISTS tools)
      if(NOT line MATCHES "^TOOL_PAGE\\([A-Za-z0-9_]+, *\"([^\"]+)\"")
        message(FATAL_ERROR "${ARGV3}: row not understood: ${line}")
      endif()
      set(icon "${CMAKE_MATCH_1}.svg")
      list(FIND n "${icon}" at)
      if(at EQUAL -1)
        list(APPEND n "${icon}")
        list(APPEND s "drawn:${icon}")
      endif()
    endforeach()
  endif()
  set(${names} "${n}" PARENT_SCOPE)
  set(${sources} "${s}" PARENT_SCOPE)
endfunction()

# The text colour of the theme icons and of our drawings, and what each
# of our themes shows instead.
set(BREEZE_TEXT_COLOUR "#232629")
set(DRAWN_COLOUR "#141414")
set(WHITE_THEME_COLOUR "#141414")
set(BLACK_THEME_COLOUR "#FFFFFF")

function(orvant_recolour text from to out)
  string(TOLOWER "${from}" lower)
  string(TOUPPER "${from}" upper)
  string(REPLACE "${lower}" "${to}" text "${text}")
  string(REPLACE "${upper}" "${to}" text "${text}")
  # Breeze paints through the CSS colour; spell it out for every renderer.
  string(REPLACE "currentColor" "${to}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(var TABLE TOOL_TABLE BREEZE_DIR DRAWN_DIR OUT_DIR)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "ThemeIcons.cmake: ${var} not given")
    endif()
  endforeach()
  orvant_theme_icon_rows("${TABLE}" names sources "${TOOL_TABLE}")
  list(LENGTH names count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET names ${i} name)
    list(GET sources ${i} source)
    if(source MATCHES "^breeze:(.*)$")
      set(file "${BREEZE_DIR}/${CMAKE_MATCH_1}.svg")
      set(from "${BREEZE_TEXT_COLOUR}")
    else()
      string(REGEX REPLACE "^drawn:" "" file "${source}")
      set(file "${DRAWN_DIR}/${file}")
      set(from "${DRAWN_COLOUR}")
    endif()
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "Icon ${name}: ${file} not found (is breeze-icon-theme installed?)")
    endif()
    if(name MATCHES "\\.svg$")
      file(READ "${file}" text)
      orvant_recolour("${text}" "${from}" "${WHITE_THEME_COLOUR}" white)
      orvant_recolour("${text}" "${from}" "${BLACK_THEME_COLOUR}" black)
      file(WRITE "${OUT_DIR}/qss/whiteIcon/${name}" "${white}")
      file(WRITE "${OUT_DIR}/qss/blackIcon/${name}" "${black}")
    else()
      # Pictures are the same in both themes.
      configure_file("${file}" "${OUT_DIR}/qss/whiteIcon/${name}" COPYONLY)
      configure_file("${file}" "${OUT_DIR}/qss/blackIcon/${name}" COPYONLY)
    endif()
  endforeach()
endif()
