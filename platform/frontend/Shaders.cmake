# The drawers' shaders, embedded into a generated header (platform/frontend/Shaders.h in the build's
# generated folder) that both front ends compile against.
set(SPRINTWAY_SHADER_FILES
  ${CMAKE_SOURCE_DIR}/platform/frontend/shaders/world.vert
  ${CMAKE_SOURCE_DIR}/platform/frontend/shaders/world.frag
  ${CMAKE_SOURCE_DIR}/platform/frontend/shaders/ui.vert
  ${CMAKE_SOURCE_DIR}/platform/frontend/shaders/ui.frag)
set(SPRINTWAY_SHADERS_INCLUDE ${CMAKE_BINARY_DIR}/generated/shaders)
set(SPRINTWAY_SHADERS_HEADER ${SPRINTWAY_SHADERS_INCLUDE}/platform/frontend/Shaders.h)
if(TARGET frontend_shaders)
  return()
endif()
add_custom_command(
  OUTPUT ${SPRINTWAY_SHADERS_HEADER}
  COMMAND ${CMAKE_COMMAND} "-DSHADERS=${SPRINTWAY_SHADER_FILES}" -DOUT=${SPRINTWAY_SHADERS_HEADER}
    -P ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
  DEPENDS ${SPRINTWAY_SHADER_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
  COMMENT "Embedding the drawers' shaders"
  VERBATIM)
add_custom_target(frontend_shaders DEPENDS ${SPRINTWAY_SHADERS_HEADER})
