# horalto_build_time_header(<target> <header> DEPENDS <files...>)
#
# Gives <target> the header that build_time.cmake writes, stamped again
# whenever one of the files changed, and also when the compiler or the flags
# that <target> is compiled with changed: a build that recompiled everything
# with other flags or another compiler is a new build and shows its own time.
# A build without a change keeps the stamp and rebuilds nothing.

set(HORALTO_BUILD_TIME_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build_time.cmake)

function(horalto_build_time_header target header)
    cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
    get_filename_component(folder ${header} DIRECTORY)
    # Written when the build files are generated, and only when its text
    # changed, so the stamp's rule sees a compiler or flag change as a changed
    # input while a plain reconfigure leaves it alone.
    set(compiler_file ${folder}/build_time_compiler.txt)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    file(GENERATE OUTPUT ${compiler_file} CONTENT
"compiler: ${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}
flags: ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}
options: $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>
definitions: $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>
")
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${header} -P ${HORALTO_BUILD_TIME_SCRIPT}
        DEPENDS ${HORALTO_BUILD_TIME_SCRIPT} ${compiler_file} ${arg_DEPENDS}
        COMMENT "Stamping the build time"
        VERBATIM)
    target_sources(${target} PRIVATE ${header})
endfunction()
