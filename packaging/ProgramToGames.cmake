# Run by CPack on the staged files: Debian keeps games' programs in /usr/games (on every user's
# PATH there); `make install` keeps bin/. The assets are as far from either.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${usr}/bin/oreworks")
  message(FATAL_ERROR "no usr/bin/oreworks among the staged files in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/oreworks" "${usr}/games/oreworks")
file(GLOB left "${usr}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/bin")
endif()
