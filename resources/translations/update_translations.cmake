# Refreshes the translation sources from the code with lupdate.
#   cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<project root> [-DTS_DIR=<folder>] -P update_translations.cmake
# TS_DIR defaults to resources/translations; the tests point it at copies.
#
# The include paths let lupdate see the qv:: class declarations behind each
# tr(); without them it files texts under a context without the namespace and
# marks the existing translations obsolete. -locations none keeps the files
# free of line numbers, so a run changes only what really changed.
if(NOT LUPDATE OR NOT SOURCE_DIR)
    message(FATAL_ERROR "update_translations.cmake needs LUPDATE and SOURCE_DIR")
endif()
if(NOT TS_DIR)
    set(TS_DIR ${SOURCE_DIR}/resources/translations)
endif()
set(options -silent -locations none -no-ui-lines -I ${SOURCE_DIR}/qv_toolkit -I ${SOURCE_DIR}/app)

# The application's texts: every translation context of app/.
execute_process(COMMAND ${LUPDATE} ${options} ${SOURCE_DIR}/app -ts ${TS_DIR}/de.ts
                RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "lupdate failed on app/: ${result}")
endif()

# The toolkit's texts.
execute_process(COMMAND ${LUPDATE} ${options}
                        ${SOURCE_DIR}/qv_toolkit
                        -ts ${TS_DIR}/toolkit_de.ts ${TS_DIR}/toolkit_es.ts ${TS_DIR}/toolkit_fr.ts ${TS_DIR}/toolkit_it.ts
                RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "lupdate failed on qv_toolkit/: ${result}")
endif()
