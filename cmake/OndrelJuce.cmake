# The JUCE modules, each compiled into a static library of its own:
#
#   OndrelJuce         the modules of the plug-in, without plug-in hosting; the
#                      plug-in's code, its tools, unit tests and benchmarks
#                      link it.
#   OndrelJuceHosting  juce_audio_processors with VST3 and LV2 hosting, for the
#                      programs that load the built binaries (the host tests,
#                      the peer benchmark) and link none of our code.
#
# JUCE_PLUGINHOST_VST3/LV2 compile hosting code into juce_audio_processors, so
# one compile of the modules cannot serve both; no program links both
# libraries.
#
# The module targets add the modules' sources to whatever links them, so each
# library links its modules privately and hands its users only the modules'
# include folders and definitions: a program linking a library compiles no
# module again.

# Compiler flags for every target of ours, with or without JUCE.
add_library (OndrelCompileFlags INTERFACE)
target_link_libraries (OndrelCompileFlags INTERFACE
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# Settings for every compile of the modules and of code that includes them.
add_library (OndrelJuceSettings INTERFACE)
target_compile_definitions (OndrelJuceSettings INTERFACE
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
target_link_libraries (OndrelJuceSettings INTERFACE OndrelCompileFlags)

# A static library NAME of the MODULES (with their dependencies), compiled
# with the extra DEFINITIONS, which its users see too.
function (ondrel_add_juce_library name)
    cmake_parse_arguments (ARG "" "" "MODULES;DEFINITIONS" ${ARGN})

    set (modules ${name}Modules)
    add_library (${modules} INTERFACE)
    target_link_libraries (${modules} INTERFACE ${ARG_MODULES})

    add_library (${name} STATIC)
    target_link_libraries (${name}
        PRIVATE ${modules}
        PUBLIC OndrelJuceSettings PkgConfig::ONDREL_CODECS)
    target_compile_definitions (${name} PUBLIC ${ARG_DEFINITIONS})
    target_include_directories (${name} INTERFACE $<TARGET_PROPERTY:${modules},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions (${name} INTERFACE $<TARGET_PROPERTY:${modules},INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_features (${name} PUBLIC cxx_std_17)

    # As in the plug-in's shared code: a plug-in binary exports its entry
    # points only.
    set_target_properties (${name} PROPERTIES
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN TRUE)
endfunction()

ondrel_add_juce_library (OndrelJuce
    MODULES
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_gui_extra)

# The modules are compiled as they would be inside the plug-in's shared code,
# with the identity and format switches juce_add_plugin gave it (the window,
# accessibility and host-type code read them). Read from the property itself:
# evaluating the shared code's definitions with their usage requirements here
# would pass through this library's own.
get_target_property (ondrel_plugin_definitions OndrelQX2718 COMPILE_DEFINITIONS)
list (FILTER ondrel_plugin_definitions INCLUDE REGEX "^(JucePlugin_|JUCE_SHARED_CODE=|JUCE_STANDALONE_APPLICATION=)")
target_compile_definitions (OndrelJuce PRIVATE ${ondrel_plugin_definitions})

if (ONDREL_BUILD_TESTS OR ONDREL_BUILD_BENCHMARKS)
    ondrel_add_juce_library (OndrelJuceHosting
        MODULES
            juce::juce_audio_processors
        DEFINITIONS
            JUCE_PLUGINHOST_VST3=1
            JUCE_PLUGINHOST_LV2=1)
endif()
