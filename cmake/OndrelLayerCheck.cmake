# What each layer of source/ may include. Dependencies run one way,
# dsp -> circuits -> shell -> editor: a layer includes from its own folder and
# the folders below it ("dsp/...", "circuits/..."), and only the JUCE modules
# listed for it (ALL: any). JuceHeader.h counts as every module.
#
# Included by the top-level CMakeLists.txt, this file checks each layer when
# the project is configured (a violation fails the configuration) and adds a
# build step that checks again whenever a file of the layer changes. Run as a
# script (cmake -D LAYER=dsp -D SOURCE_DIR=... [-D STAMP=...] -P this file),
# it checks the layer's folder.

if (CMAKE_SCRIPT_MODE_FILE)
    cmake_policy (VERSION 3.22)
endif()

set (ONDREL_LAYERS dsp circuits shell editor)
set (ONDREL_LAYER_JUCE_dsp "")
set (ONDREL_LAYER_JUCE_circuits juce_core juce_events)
set (ONDREL_LAYER_JUCE_shell ALL)
set (ONDREL_LAYER_JUCE_editor ALL)

set (ONDREL_LAYER_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# Sets out_var to one "file: include line" entry per forbidden include in the
# files (ARGN) of a layer.
function (ondrel_layer_include_violations layer out_var)
    list (FIND ONDREL_LAYERS ${layer} rank)
    if (rank LESS 0)
        message (FATAL_ERROR "Unknown layer ${layer}")
    endif()

    set (allowed_modules ${ONDREL_LAYER_JUCE_${layer}})
    set (violations)

    foreach (file IN LISTS ARGN)
        file (STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")

        foreach (line IN LISTS includes)
            string (REGEX MATCH "[<\"]([^>\"]+)[>\"]" ignored "${line}")
            set (path "${CMAKE_MATCH_1}")
            set (refused FALSE)

            if (path MATCHES "^([A-Za-z_]+)/")
                list (FIND ONDREL_LAYERS "${CMAKE_MATCH_1}" included_rank)
                if (included_rank GREATER rank)
                    set (refused TRUE)
                endif()
            endif()

            if (NOT allowed_modules STREQUAL "ALL")
                if (path MATCHES "^(juce_[A-Za-z0-9_]+)/")
                    if (NOT CMAKE_MATCH_1 IN_LIST allowed_modules)
                        set (refused TRUE)
                    endif()
                elseif (path MATCHES "(^|/)JuceHeader\\.h$")
                    set (refused TRUE)
                endif()
            endif()

            if (refused)
                file (RELATIVE_PATH shown "${CMAKE_CURRENT_LIST_DIR}/.." "${file}")
                string (STRIP "${line}" line)
                list (APPEND violations "${shown}: ${line}")
            endif()
        endforeach()
    endforeach()

    set (${out_var} ${violations} PARENT_SCOPE)
endfunction()

# Fails (configuration, or the script run) when a file of the layer includes
# what the layer may not.
function (ondrel_check_layer_includes layer)
    ondrel_layer_include_violations (${layer} violations ${ARGN})

    if (violations)
        set (allowed_layers)
        foreach (candidate IN LISTS ONDREL_LAYERS)
            list (APPEND allowed_layers "${candidate}/")
            if (candidate STREQUAL layer)
                break()
            endif()
        endforeach()

        set (allowed_modules "${ONDREL_LAYER_JUCE_${layer}}")
        if (NOT allowed_modules)
            set (allowed_modules "no JUCE module")
        elseif (allowed_modules STREQUAL "ALL")
            set (allowed_modules "any JUCE module")
        else()
            list (JOIN allowed_modules ", " allowed_modules)
            set (allowed_modules "the JUCE modules ${allowed_modules}")
        endif()

        list (JOIN violations "\n  " listed)
        list (JOIN allowed_layers ", " allowed_layers)
        message (FATAL_ERROR "source/${layer} may include ${allowed_layers} and ${allowed_modules}; refused:\n  ${listed}")
    endif()
endfunction()

# Checks a layer's files again at build time, before TARGET is compiled, when
# one of them (or these rules) has changed since the last check.
function (ondrel_add_layer_check_step target layer)
    set (stamp "${CMAKE_BINARY_DIR}/layer-check/${layer}.stamp")
    add_custom_command (OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" "-DLAYER=${layer}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}/source" "-DSTAMP=${stamp}"
                -P "${ONDREL_LAYER_CHECK_SCRIPT}"
        DEPENDS ${ARGN} "${ONDREL_LAYER_CHECK_SCRIPT}"
        COMMENT "Checking the includes of source/${layer}"
        VERBATIM)
    add_custom_target (ondrel-layer-check-${layer} DEPENDS "${stamp}")
    add_dependencies (${target} ondrel-layer-check-${layer})
endfunction()

if (CMAKE_SCRIPT_MODE_FILE AND LAYER)
    file (GLOB_RECURSE layer_files "${SOURCE_DIR}/${LAYER}/*.cpp" "${SOURCE_DIR}/${LAYER}/*.h")
    ondrel_check_layer_includes (${LAYER} ${layer_files})
    if (STAMP)
        get_filename_component (stamp_folder "${STAMP}" DIRECTORY)
        file (MAKE_DIRECTORY "${stamp_folder}")
        file (TOUCH "${STAMP}")
    endif()
endif()
