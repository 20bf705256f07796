# The layers of src/, bottom up. telmora_layer(name SOURCES ... LAYERS ... LIBS ...) makes
# the static library telmora_<name> of the listed sources; it may use only the layers it
# names (and what they use) and the outside libraries in LIBS.
#
# Two checks keep the order: a shared twin of every layer is linked from the same objects
# with --no-undefined against the twins of its named layers only, so a call into a layer
# above fails to link; and the test "layer_includes" fails on an #include of a layer that
# is not below (a header can be used without a call).
option(TELMORA_LAYER_CHECK "Link every layer on its own to prove the layer order" ON)

function(telmora_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;LAYERS;LIBS" ${ARGN})
  add_library(telmora_${name} STATIC ${L_SOURCES})
  set_target_properties(telmora_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(telmora_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set(below)
  set(allowed ${name})
  foreach(layer IN LISTS L_LAYERS)
    list(APPEND below telmora_${layer})
    get_property(under GLOBAL PROPERTY TELMORA_LAYER_ALLOWED_${layer})
    list(APPEND allowed ${under})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TELMORA_LAYER_ALLOWED_${name} ${allowed})
  set_property(GLOBAL APPEND PROPERTY TELMORA_LAYERS ${name})
  target_link_libraries(telmora_${name} PUBLIC ${below} ${L_LIBS})

  if(TELMORA_LAYER_CHECK)
    set(twins)
    foreach(layer IN LISTS L_LAYERS)
      list(APPEND twins telmora_${layer}_layercheck)
    endforeach()
    add_library(telmora_${name}_layercheck SHARED $<TARGET_OBJECTS:telmora_${name}>)
    target_link_libraries(telmora_${name}_layercheck PRIVATE ${twins} ${L_LIBS})
    target_link_options(telmora_${name}_layercheck PRIVATE -Wl,--no-undefined)
    set_target_properties(telmora_${name}_layercheck PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layercheck)
  endif()
endfunction()

# Writes the allowed include folders of every layer for the include check.
function(telmora_write_layer_table file)
  get_property(layers GLOBAL PROPERTY TELMORA_LAYERS)
  set(text "")
  foreach(layer IN LISTS layers)
    get_property(allowed GLOBAL PROPERTY TELMORA_LAYER_ALLOWED_${layer})
    list(JOIN allowed "," joined)
    string(APPEND text "${layer}:${joined}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
