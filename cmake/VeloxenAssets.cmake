# apt: fonts-inter fonts-jetbrains-mono fonts-dejavu-core python3
#
# Embedded assets of the editor as the static library `VeloxenAssets` (JUCE binary data, namespace
# VeloxenBinaryData, header VeloxenBinaryData.h). The fonts are read from the installed Debian
# packages, never from a copy in the repository; the SVG icons are hand-written files under
# assets/svg; the panel background PNG is drawn at configure time by assets/tools/make_backplate.py.
# Include this file after find_package(JUCE) and link `VeloxenAssets`.

get_filename_component(VELOXEN_ASSETS_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

function(veloxen_find_font out_var file_name package)
    find_file(${out_var} ${file_name}
        PATHS /usr/share/fonts/opentype /usr/share/fonts/truetype
        PATH_SUFFIXES inter jetbrains-mono dejavu
        NO_DEFAULT_PATH)

    if(NOT ${out_var})
        message(FATAL_ERROR "Font file ${file_name} not found: install the Debian package ${package}")
    endif()
endfunction()

# UI family "Inter" (Inter SemiBold), the monospaced display face, and the face for the sharp and
# flat signs (U+266F, U+266D), which the UI face lacks.
veloxen_find_font(VELOXEN_FONT_UI Inter-SemiBold.otf fonts-inter)
veloxen_find_font(VELOXEN_FONT_MONO JetBrainsMono-Medium.ttf fonts-jetbrains-mono)
veloxen_find_font(VELOXEN_FONT_ACCIDENTALS DejaVuSans.ttf fonts-dejavu-core)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VELOXEN_BACKPLATE_SCRIPT "${VELOXEN_ASSETS_ROOT}/assets/tools/make_backplate.py")
set(VELOXEN_BACKPLATE_PNG "${CMAKE_CURRENT_BINARY_DIR}/veloxen_assets/backplate.png")
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/veloxen_assets")

# Drawn at configure time because juce_add_binary_data wants every input to exist already.
execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${VELOXEN_BACKPLATE_SCRIPT}" "${VELOXEN_BACKPLATE_PNG}"
    RESULT_VARIABLE veloxen_backplate_result)

if(NOT veloxen_backplate_result EQUAL 0)
    message(FATAL_ERROR "Drawing the panel background failed (${veloxen_backplate_result})")
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VELOXEN_BACKPLATE_SCRIPT}")

file(GLOB VELOXEN_SVG_ASSETS CONFIGURE_DEPENDS "${VELOXEN_ASSETS_ROOT}/assets/svg/*.svg")
list(SORT VELOXEN_SVG_ASSETS)

set(VELOXEN_ASSET_FILES
    "${VELOXEN_FONT_UI}"
    "${VELOXEN_FONT_MONO}"
    "${VELOXEN_FONT_ACCIDENTALS}"
    "${VELOXEN_BACKPLATE_PNG}"
    ${VELOXEN_SVG_ASSETS})

juce_add_binary_data(VeloxenAssets
    HEADER_NAME VeloxenBinaryData.h
    NAMESPACE VeloxenBinaryData
    SOURCES ${VELOXEN_ASSET_FILES})

# JUCE's rule only depends on its list of file names; rebuild when an asset's content changes too.
get_target_property(veloxen_assets_sources VeloxenAssets SOURCES)
list(GET veloxen_assets_sources 0 veloxen_assets_first_output)
add_custom_command(OUTPUT "${veloxen_assets_first_output}" APPEND DEPENDS ${VELOXEN_ASSET_FILES})

set_target_properties(VeloxenAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)
