# The host names of the program's servers and of the game maker's image host: settings of the
# build, handed to one generated header that only core/net/server_hosts.cpp sees. The defaults
# are Corvane Zovor's own servers; a build for another server sets them.
set(CORVANE_REPORT_HOST "reports.corvane-zovor.org" CACHE STRING "Host name of the report server")
set(CORVANE_PRICE_HOST "prices.corvane-zovor.org" CACHE STRING "Host name of the price server")
set(CORVANE_INSTALL_COUNT_HOST "count.corvane-zovor.org" CACHE STRING "Host name of the install-count server")
set(CORVANE_ICON_HOST "render.worldofwarcraft.com" CACHE STRING
    "Host name of the game maker's image host for item icons (its first label takes a regional '-xx')")

# Lower-case DNS names of two labels or more whose last label starts with a letter: the address
# rule compares hosts byte for byte with what Qt sends (it lowers letters), and a number as the
# last label would make an IP address, loopback ones included.
foreach(setting CORVANE_REPORT_HOST CORVANE_PRICE_HOST CORVANE_INSTALL_COUNT_HOST CORVANE_ICON_HOST)
    set(label "[a-z0-9]([a-z0-9-]*[a-z0-9])?")
    if(NOT ${setting} MATCHES "^(${label}\\.)+[a-z]([a-z0-9-]*[a-z0-9])?$")
        message(FATAL_ERROR "${setting} must be a lower-case host name such as reports.example.com, not '${${setting}}'")
    endif()
    string(LENGTH "${${setting}}" host_length)
    if(host_length GREATER 253)
        message(FATAL_ERROR "${setting} is longer than a host name can be")
    endif()
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/server_hosts_setting.h.in
               ${CMAKE_BINARY_DIR}/server_hosts/server_hosts_setting.h @ONLY)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/core/net/server_hosts.cpp TARGET_DIRECTORY corvane_core APPEND
             PROPERTY INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/server_hosts)
