# cmake --install: the programs, their plug-ins and the shared libraries they
# need, and the files that make the desktop know the program and its file
# types. Included at the end of the top-level CMakeLists.txt, once every
# target exists.
#
#   bin/talm, bin/VORN_TALM                          the programs
#   lib/VORN_TALM/lib*.so                            their shared libraries
#   lib/VORN_TALM/plugins/*.so                       the plug-ins
#   share/mime/packages/VORN_TALM.xml                the .TALM and .e2k file types
#   share/applications/VORN_TALM.desktop             the desktop entry
#   share/icons/hicolor/scalable/apps/VORN_TALM.svg  its icon
#
# The desktop program, its entry and its icon only when the program is built.
# Nothing inside names the prefix: the programs find their libraries through
# a RUNPATH relative to themselves and their plug-ins from their own folder
# (app/startup: plugin_folder), so the installed tree may be moved whole.
include(GNUInstallDirs)

set(VORN_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/VORN_TALM)
set(VORN_INSTALL_PLUGINDIR ${VORN_INSTALL_LIBDIR}/plugins)
# The same under the configured prefix, to take the paths between them.
set(vorn_full_bindir ${CMAKE_INSTALL_FULL_BINDIR})
set(vorn_full_libdir ${CMAKE_INSTALL_FULL_LIBDIR}/VORN_TALM)
set(vorn_full_plugindir ${vorn_full_libdir}/plugins)

# "$ORIGIN/<path from the folder from to the folder to>".
function(vorn_origin_path out from to)
  file(RELATIVE_PATH rel ${from} ${to})
  string(REGEX REPLACE "/$" "" rel "${rel}")
  if(rel STREQUAL "")
    set(${out} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${out} "$ORIGIN/${rel}" PARENT_SCOPE)
  endif()
endfunction()

# The targets of a folder and of the folders below it, without the tests and
# benchmarks (the tests make plug-ins of their own).
function(vorn_product_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${sub})
    if(rel MATCHES "^(tests|bench)(/|$)")
      continue()
    endif()
    vorn_product_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The project's shared libraries that the given targets link, directly or
# through others (static libraries pass theirs on); the system's are not ours
# to install.
function(vorn_linked_shared_libraries out)
  set(todo ${ARGN})
  set(seen)
  set(shared)
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(NOT TARGET "${t}")
      continue()
    endif()
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      set(t ${aliased})
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(t IN_LIST seen OR imported)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND shared ${t})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(deps ${t} ${property})
      if(deps)
        list(APPEND todo ${deps})
      endif()
    endforeach()
  endwhile()
  set(${out} ${shared} PARENT_SCOPE)
endfunction()

# The plug-ins: what the build puts in the plug-in folder.
vorn_product_targets(${PROJECT_SOURCE_DIR} vorn_targets)
set(vorn_plugins)
foreach(t IN LISTS vorn_targets)
  get_target_property(type ${t} TYPE)
  get_target_property(folder ${t} LIBRARY_OUTPUT_DIRECTORY)
  if(type MATCHES "^(MODULE|SHARED)_LIBRARY$" AND folder STREQUAL VORN_PLUGIN_DIR)
    list(APPEND vorn_plugins ${t})
  endif()
endforeach()

set(vorn_programs talm)
if(TARGET VORN_TALM)
  list(APPEND vorn_programs VORN_TALM)
endif()

vorn_linked_shared_libraries(vorn_libraries ${vorn_programs} ${vorn_plugins})
list(REMOVE_ITEM vorn_libraries ${vorn_plugins})

# Each looks in the library folder and the plug-in folder: some libraries of
# the plug-in folder (KTDLL_Column_RC) are linked as well as loaded.
vorn_origin_path(bin_to_lib ${vorn_full_bindir} ${vorn_full_libdir})
vorn_origin_path(bin_to_plugins ${vorn_full_bindir} ${vorn_full_plugindir})
vorn_origin_path(lib_to_lib ${vorn_full_libdir} ${vorn_full_libdir})
vorn_origin_path(lib_to_plugins ${vorn_full_libdir} ${vorn_full_plugindir})
vorn_origin_path(plugins_to_lib ${vorn_full_plugindir} ${vorn_full_libdir})
vorn_origin_path(plugins_to_plugins ${vorn_full_plugindir} ${vorn_full_plugindir})
set_target_properties(${vorn_programs} PROPERTIES INSTALL_RPATH "${bin_to_lib};${bin_to_plugins}")
set_target_properties(${vorn_libraries} PROPERTIES INSTALL_RPATH "${lib_to_lib};${lib_to_plugins}")
set_target_properties(${vorn_plugins} PROPERTIES INSTALL_RPATH "${plugins_to_lib};${plugins_to_plugins}")

# Where an installed program finds its plug-ins, relative to its own folder
# (public for the tests of the look-up).
file(RELATIVE_PATH vorn_bin_to_plugins ${vorn_full_bindir} ${vorn_full_plugindir})
target_compile_definitions(vorn_startup PUBLIC VORN_INSTALLED_PLUGIN_FOLDER="${vorn_bin_to_plugins}")

install(TARGETS ${vorn_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${vorn_libraries} LIBRARY DESTINATION ${VORN_INSTALL_LIBDIR})
install(TARGETS ${vorn_plugins} LIBRARY DESTINATION ${VORN_INSTALL_PLUGINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/VORN_TALM.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# The user manual, which the desktop's 說明 menu opens.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/VORN_TALM/manual)
if(TARGET VORN_TALM)
  install(CODE "set(VORN_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/app/desktop/VORN_TALM.desktop.in\")
                set(VORN_DESKTOP_FILE \"${CMAKE_BINARY_DIR}/VORN_TALM.desktop\")
                set(VORN_DESKTOP_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
                set(VORN_DESKTOP_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake)
  install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/VORN_TALM.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
