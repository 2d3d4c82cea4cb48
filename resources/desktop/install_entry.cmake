# Run by `cmake --install`: writes the menu entry with the full path of the installed program (a
# prefix such as ~/.local need not be on the desktop session's PATH) and installs it, so it is in
# install_manifest.txt with the rest. Needs CORVANE_ENTRY_TEMPLATE, CORVANE_ENTRY_STAGED,
# CORVANE_BINDIR and CORVANE_DATADIR.
set(program "${CMAKE_INSTALL_PREFIX}/${CORVANE_BINDIR}/corvane-hub")
# Inside the quotes of an Exec value these would need two layers of escaping; such a prefix gets
# the bare name, found on the PATH.
if(program MATCHES "[\"`$%\\\\\n\r\t]")
    message(WARNING "The menu entry names corvane-hub without its folder: ${program} cannot stand in an Exec line.")
    set(exec "corvane-hub")
else()
    set(exec "\"${program}\"")
endif()
file(READ "${CORVANE_ENTRY_TEMPLATE}" text)
string(REPLACE "@CORVANE_EXEC@" "${exec}" text "${text}")
file(WRITE "${CORVANE_ENTRY_STAGED}" "${text}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${CORVANE_DATADIR}/applications" TYPE FILE FILES
     "${CORVANE_ENTRY_STAGED}")
