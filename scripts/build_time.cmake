# Writes the header that carries the time the program was built.
#
#   cmake -DOUTPUT=<header> -P build_time.cmake
#
# The build runs it (see build_time_rule.cmake) whenever a source of the
# program, a component revision, the compiler or one of the compile and link
# flags that rule lists changed, not on every build: an unchanged tree then recompiles and relinks nothing, and a
# build that changed anything shows its own time beside its own revisions.
# The text has the form of __DATE__ and __TIME__ in local time,
# "Jul  9 2025 12:25:11"; SOURCE_DATE_EPOCH, when set, stands for the
# current time, as reproducible builds expect.

# One reading, so the date and the time cannot straddle midnight.
string(TIMESTAMP now "%m %d %Y %H:%M:%S %s")
string(REPLACE " " ";" parts "${now}")
list(GET parts 0 month)
list(GET parts 1 day)
list(GET parts 2 year)
list(GET parts 3 clock)
list(GET parts 4 seconds)

# Month names fixed in English, whatever the locale of the build.
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${month} - 1")
list(GET month_names ${month_index} month_name)
string(REGEX REPLACE "^0" " " day "${day}")

set(text "#pragma once\n\n// Written at build time by scripts/build_time.cmake; do not edit.\n")
string(APPEND text "#define HORALTO_BUILD_TIME \"${month_name} ${day} ${year} ${clock}\"\n")
string(APPEND text "#define HORALTO_BUILD_TIME_T ${seconds}\n")
file(WRITE "${OUTPUT}" "${text}")
