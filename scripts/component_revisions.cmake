# Writes the header that carries each component's source revision.
#
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT=<header> [-DGIT=<git>] -P component_revisions.cmake
#
# Run on every build: the header is rewritten only when a revision changed, so
# a commit reaches the next build while an unchanged tree recompiles nothing.
# A revision is the first seven digits of the last commit that touched the
# component's folders, with "-dirty" when they hold uncommitted changes.

set(fallback "unknown (no git checkout)")

function(component_revision out)
    set(revision "${fallback}")
    if(tree_is_checkout)
        execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%H -- ${ARGN}
                        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND commit MATCHES "^[0-9a-f]+$")
            string(SUBSTRING "${commit}" 0 7 revision)
            execute_process(COMMAND ${GIT} --no-optional-locks -C ${SOURCE_DIR} status --porcelain -- ${ARGN}
                            OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE
                            RESULT_VARIABLE failed ERROR_QUIET)
            if(NOT failed AND NOT changes STREQUAL "")
                string(APPEND revision "-dirty")
            endif()
        endif()
    endif()
    set(${out} "${revision}" PARENT_SCOPE)
endfunction()

# Only a checkout whose top level is this very tree counts: a source archive
# unpacked inside some other repository must not take that repository's history.
set(tree_is_checkout FALSE)
if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed)
        get_filename_component(top "${top}" REALPATH)
        get_filename_component(here "${SOURCE_DIR}" REALPATH)
        if(top STREQUAL here)
            set(tree_is_checkout TRUE)
        endif()
    endif()
endif()

component_revision(application app resources)
component_revision(qv_toolkit qv_toolkit)
# The build files: every CMakeLists.txt, wherever it lies, and the Makefile.
component_revision(qv_infrastructure ":(glob)**/CMakeLists.txt" Makefile scripts .ci)

set(text "#pragma once\n\n// Written at build time by scripts/component_revisions.cmake; do not edit.\n")
string(APPEND text "#define HORALTO_REVISION_APPLICATION \"${application}\"\n")
string(APPEND text "#define HORALTO_REVISION_QV_INFRASTRUCTURE \"${qv_infrastructure}\"\n")
string(APPEND text "#define HORALTO_REVISION_QV_TOOLKIT \"${qv_toolkit}\"\n")
string(APPEND text "#define HORALTO_REVISION_FALLBACK \"${fallback}\"\n")

set(old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
