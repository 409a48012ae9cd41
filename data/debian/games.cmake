# Run by CPack on the staged package. Debian keeps games in /usr/games, which
# is on every user's PATH, while an install under any other prefix keeps bin/;
# and it strips programs of their symbols and of the compiler's notes.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/kippfeld4" "${usr}/games/kippfeld4")
file(REMOVE_RECURSE "${usr}/bin")
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded
                        "${usr}/games/kippfeld4" COMMAND_ERROR_IS_FATAL ANY)
