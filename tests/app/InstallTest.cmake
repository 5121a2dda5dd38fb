# Installs the build into a fresh prefix and plays the installed game headless from an unrelated working
# directory: it must find its own data (not the source tree's), keep its stored values in the user's data
# folder unless told otherwise, and ship its desktop entry and icon.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallTest.cmake
foreach(var BUILD_DIR WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

set(data ${prefix}/share/sprintway)
foreach(file bin/sprintway share/sprintway/settings.json share/sprintway/scenes/Preload.json
             share/sprintway/resources/Texts/English.txt share/applications/sprintway.desktop
             share/icons/hicolor/scalable/apps/sprintway.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
file(READ ${prefix}/share/applications/sprintway.desktop desktop)
foreach(line "[Desktop Entry]" "Exec=sprintway" "Icon=sprintway" "Type=Application")
  string(FIND "${desktop}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()

# A scene that only the installed copy has: the game loads it only if it reads its installed data.
file(WRITE ${data}/scenes/InstalledOnly.json "{\"objects\": [{\"name\": \"Probe\"}]}\n")

function(run_game name)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${elsewhere}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: the installed game exited with ${rc}\n${err}")
  endif()
endfunction()

set(game ${prefix}/bin/sprintway)
set(xdg ${WORK_DIR}/xdg)
run_game("installed data" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${xdg} SDL_AUDIODRIVER=dummy
  ${game} --headless --scene InstalledOnly --frames 5)
# The whole game from its start-up scene, with its stored values in the user's data folder.
run_game("start-up to a run" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${xdg} SDL_AUDIODRIVER=dummy
  ${game} --headless --scene Game_Runner --bot --frames 900)
if(NOT EXISTS ${xdg}/sprintway/stored-values.db)
  message(FATAL_ERROR "the installed game kept no stored values in the user's data folder")
endif()
# --data-dir and --assets still win.
run_game("data dir" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${xdg}/unused SDL_AUDIODRIVER=dummy
  ${game} --headless --scene Preload --frames 120 --data-dir ${WORK_DIR}/data --assets ${data})
if(NOT EXISTS ${WORK_DIR}/data/stored-values.db OR EXISTS ${xdg}/unused/sprintway/stored-values.db)
  message(FATAL_ERROR "--data-dir did not take the stored values")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
