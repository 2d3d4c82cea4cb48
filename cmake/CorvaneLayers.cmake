# Every target and library in a target's whole link closure, walked at configure time.
function(corvane_link_closure target out)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(TARGET ${item})
            get_target_property(aliased ${item} ALIASED_TARGET)
            if(aliased)
                list(APPEND queue ${aliased})
            endif()
            get_target_property(type ${item} TYPE)
            set(deps "")
            if(NOT type STREQUAL "INTERFACE_LIBRARY")
                get_target_property(direct ${item} LINK_LIBRARIES)
                if(direct)
                    list(APPEND deps ${direct})
                endif()
            endif()
            get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
            if(iface)
                list(APPEND deps ${iface})
            endif()
            foreach(dep IN LISTS deps)
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
                list(APPEND queue ${dep})
            endforeach()
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The core library must stay free of Qt: it must build where Qt is absent. The configure step
# stops when anything from Qt turns up in a target's link closure.
function(corvane_forbid_qt target)
    corvane_link_closure(${target} closure)
    foreach(item IN LISTS closure)
        if(item MATCHES "^Qt[0-9]*::" OR item MATCHES "(^|/)libQt[0-9]")
            message(FATAL_ERROR "${target} must not link Qt, but its link closure holds ${item}")
        endif()
    endforeach()
endfunction()

# The network adapters may link Qt Core and Qt Network, never the widgets (nor the GUI module they
# stand on): only the window layer draws. The configure step stops when either turns up.
function(corvane_forbid_qt_widgets target)
    corvane_link_closure(${target} closure)
    foreach(item IN LISTS closure)
        if(item MATCHES "^Qt[0-9]*::(Widgets|Gui)$" OR item MATCHES "(^|/)libQt[0-9](Widgets|Gui)")
            message(FATAL_ERROR "${target} must not link Qt Widgets, but its link closure holds ${item}")
        endif()
    endforeach()
endfunction()

# Includes point one way: core/base <- core <- install <- hub. A build step reads every source of
# a folder (again whenever one changes) and stops the build when one includes a header from a
# folder it must not see. A header named without a folder is a generated one beside its source.
function(corvane_check_includes folder)
    string(JOIN "," allowed ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    string(MAKE_C_IDENTIFIER ${folder} name)
    set(stamp ${CMAKE_BINARY_DIR}/layers/includes_${name}.stamp)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder} -DALLOWED=${allowed} -P
                ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
        COMMENT "Checking that ${folder}/ includes only ${allowed}"
        VERBATIM)
    add_custom_target(check_includes_${name} ALL DEPENDS ${stamp})
endfunction()

# The plain-function base module is all the login helper links, so it must stand alone: no
# library in its link closure (Qt or ours), checked when the build is configured, and every one of
# its objects links with nothing but the run-time libraries: a small program, built with
# everything else, takes in the whole library. (Its includes are checked with the other layers'.)
function(corvane_require_standalone target)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(deps ${target} ${property})
        if(deps)
            message(FATAL_ERROR "${target} must link nothing but itself, but its ${property} holds ${deps}")
        endif()
    endforeach()
    add_executable(${target}_alone ${PROJECT_SOURCE_DIR}/cmake/link_alone.cpp)
    target_link_libraries(${target}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()
