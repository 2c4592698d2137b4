# horalto_build_time_header(<target> <header> DEPENDS <files...>)
#
# Gives <target> the header that build_time.cmake writes, stamped again
# whenever one of the files changed, and also when, for <target> in the
# configuration being built, one of these changed:
#
#   - the C++ compiler: its path, kind and version;
#   - CMAKE_CXX_FLAGS and CMAKE_CXX_FLAGS_<CONFIG>;
#   - the target's COMPILE_OPTIONS and COMPILE_DEFINITIONS, with those that
#     the libraries it links pass on;
#   - the link: INTERPROCEDURAL_OPTIMIZATION and its _<CONFIG> form (which
#     CMAKE_INTERPROCEDURAL_OPTIMIZATION sets), the target's LINK_OPTIONS
#     with those its libraries pass on, and CMAKE_<KIND>_LINKER_FLAGS and
#     their _<CONFIG> form for the target's kind (EXE, SHARED, MODULE or
#     STATIC).
#
# A build that recompiled or relinked the target for one of these is a new
# build and shows its own time. Other changes to the command lines, such as
# include folders, the language standard or position-independent code, do
# not stamp again. A build without a change keeps the stamp and rebuilds
# nothing.
#
# With a multi-configuration generator (Ninja Multi-Config, Visual Studio;
# CMake 3.20 or later) every configuration has its own stamp: the header
# then lies in a folder named after the configuration beside <header>, which
# the function puts on the target's include path for that configuration;
# horalto_build_time_header_path gives its path.

set(HORALTO_BUILD_TIME_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build_time.cmake)

# horalto_build_time_header_path(<variable> <header>)
#
# Sets <variable> to where the header given as <header> is written: <header>
# itself, or with a multi-configuration generator, a path that holds
# $<CONFIG> (usable where generator expressions are).
function(horalto_build_time_header_path variable header)
    get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    if(multi_config)
        get_filename_component(folder ${header} DIRECTORY)
        get_filename_component(name ${header} NAME)
        set(${variable} ${folder}/$<CONFIG>/${name} PARENT_SCOPE)
    else()
        set(${variable} ${header} PARENT_SCOPE)
    endif()
endfunction()

# Writes what the stamp follows for one configuration into <file>, when the
# build files are generated and only when its text changed, so the stamp's
# rule sees a compiler or flag change as a changed input while a plain
# reconfigure leaves it alone. <condition> picks the configuration whose
# values are written.
function(horalto_build_time_compiler_file target kind file config condition)
    string(TOUPPER "${config}" upper)
    file(GENERATE OUTPUT ${file} CONTENT
"compiler: ${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}
flags: ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}}
options: $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>
definitions: $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>
link-time optimisation: $<TARGET_PROPERTY:${target},INTERPROCEDURAL_OPTIMIZATION> $<TARGET_PROPERTY:${target},INTERPROCEDURAL_OPTIMIZATION_${upper}>
link options: $<TARGET_PROPERTY:${target},LINK_OPTIONS>
linker flags: ${CMAKE_${kind}_LINKER_FLAGS} ${CMAKE_${kind}_LINKER_FLAGS_${upper}}
" CONDITION ${condition})
endfunction()

function(horalto_build_time_header target header)
    cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
    get_filename_component(folder ${header} DIRECTORY)
    get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)

    get_target_property(type ${target} TYPE)
    string(REGEX REPLACE "_LIBRARY$" "" kind "${type}")
    if(kind STREQUAL "EXECUTABLE")
        set(kind EXE)
    endif()

    if(multi_config)
        if(CMAKE_VERSION VERSION_LESS 3.20)
            message(FATAL_ERROR "A build with a multi-configuration generator needs CMake 3.20 or later "
                                "(one build-time stamp per configuration)")
        endif()
        set(compiler_file ${folder}/$<CONFIG>/build_time_compiler.txt)
        # Each configuration includes its own header.
        target_include_directories(${target} BEFORE PRIVATE ${folder}/$<CONFIG>)
        foreach(config IN LISTS CMAKE_CONFIGURATION_TYPES)
            horalto_build_time_compiler_file(${target} ${kind} ${folder}/${config}/build_time_compiler.txt
                                             "${config}" "$<CONFIG:${config}>")
        endforeach()
    else()
        set(compiler_file ${folder}/build_time_compiler.txt)
        horalto_build_time_compiler_file(${target} ${kind} ${compiler_file} "${CMAKE_BUILD_TYPE}" 1)
    endif()
    horalto_build_time_header_path(stamp ${header})

    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${stamp} -P ${HORALTO_BUILD_TIME_SCRIPT}
        DEPENDS ${HORALTO_BUILD_TIME_SCRIPT} ${compiler_file} ${arg_DEPENDS}
        COMMENT "Stamping the build time"
        VERBATIM)
    if(multi_config)
        # Built before the target, not as one of its sources: Qt's automatic
        # moc and uic read the sources without a configuration, and would
        # look for a header in no configuration's folder.
        add_custom_target(${target}_build_time DEPENDS ${stamp})
        add_dependencies(${target} ${target}_build_time)
    else()
        target_sources(${target} PRIVATE ${stamp})
    endif()
endfunction()
