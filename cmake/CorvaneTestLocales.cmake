# The tests that check numbers ignore the locale need a decimal-comma locale. The system's locale
# archive is no place to rely on: Debian's locale-gen deletes it and builds it again from
# /etc/locale.gen whenever the locales package is set up again (an upgrade of the C library, an
# unattended upgrade), so a locale made there for the tests can vanish before they run. The build
# compiles its own copy from the sources of the locales package, and every test finds it through
# LOCPATH (glibc then reads no archive; C.UTF-8 stays available).
#
# Sets CORVANE_TEST_LOCPATH to the folder when the locale was made, else leaves it empty: the
# tests then skip the decimal-comma checks, and fail them under CI.

set(CORVANE_TEST_LOCPATH "")
find_program(CORVANE_LOCALEDEF localedef)
set(_corvane_locales "${CMAKE_BINARY_DIR}/test-locales")
# The name glibc looks for first: the code set lowered and without its dash.
set(_corvane_decimal_comma "${_corvane_locales}/de_DE.utf8")
if(NOT EXISTS "${_corvane_decimal_comma}/LC_NUMERIC" AND CORVANE_LOCALEDEF)
    file(MAKE_DIRECTORY "${_corvane_locales}")
    # localedef says 1 for warnings with the locale written, more when it wrote none.
    execute_process(COMMAND "${CORVANE_LOCALEDEF}" -i de_DE -f UTF-8 "${_corvane_decimal_comma}"
                    RESULT_VARIABLE _corvane_result OUTPUT_VARIABLE _corvane_output ERROR_VARIABLE _corvane_output)
    if(NOT _corvane_result MATCHES "^[01]$")
        file(REMOVE_RECURSE "${_corvane_decimal_comma}")
        string(STRIP "${_corvane_output}" _corvane_output)
        message(STATUS "No test locale de_DE.UTF-8 (localedef: ${_corvane_output}); install the package locales")
    endif()
endif()
if(EXISTS "${_corvane_decimal_comma}/LC_NUMERIC")
    set(CORVANE_TEST_LOCPATH "${_corvane_locales}")
endif()
