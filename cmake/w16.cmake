# One function declares every deliverable, so the 51 of them read alike.
#
# w16_deliverable(NAME
#   KIND dll | program | dos | test-dll | test-program | test-dos
#   [FILE file-name]          file name in bin/ (default NAME.DLL, or NAME.EXE for programs)
#   SOURCES ...               the module's own sources
#   [ORDINALS file]           the module definition: name, ordinal table, entry points
#   [RESOURCES files...]      C++ tables of string tables, menus, dialogs, bitmaps
#   [IMPORTS targets...]      other deliverables it links against (ordinary dynamic links)
#   [LIBS libs...]            outside libraries it calls (libjpeg)
#   [TESTS files...]          GoogleTest sources, built into NAME_tests and run by CTest
#   [TEST_IMPORTS targets...] further deliverables or helpers the tests link against
#   [TEST_DEPENDS targets...] modules the tests load at run time, built before them
#   [TEST_LIBS libs...]       host libraries the tests link against
# )
#
# dll and program build as ELF shared objects named NAME.DLL / NAME.EXE with that SONAME and
# rpath $ORIGIN, carrying the module stub (local heap, registration, LibMain/WEP). dos builds
# a native executable with main. test-dll, test-program and test-dos go to test-bin/, never
# beside the deliverables.
function(w16_deliverable NAME)
  cmake_parse_arguments(D "" "KIND;FILE;ORDINALS"
    "SOURCES;RESOURCES;IMPORTS;LIBS;TESTS;TEST_IMPORTS;TEST_DEPENDS;TEST_LIBS" ${ARGN})
  if(NOT D_KIND)
    message(FATAL_ERROR "w16_deliverable(${NAME}): KIND is required")
  endif()
  set(outdir ${W16_BIN_DIR})
  if(D_KIND MATCHES "^test-")
    set(outdir ${W16_TEST_BIN_DIR})
  endif()
  if(NOT D_FILE)
    if(D_KIND MATCHES "dll$")
      set(D_FILE ${NAME}.DLL)
    else()
      set(D_FILE ${NAME}.EXE)
    endif()
  endif()

  if(D_KIND MATCHES "dos$")
    add_executable(${NAME} ${D_SOURCES})
    target_link_libraries(${NAME} PRIVATE w16 ${D_IMPORTS} ${D_LIBS})
  else()
    add_library(${NAME} SHARED ${D_SOURCES} ${D_ORDINALS} ${D_RESOURCES} $<TARGET_OBJECTS:w16stub>)
    target_link_libraries(${NAME} PRIVATE w16 ${D_IMPORTS} ${D_LIBS})
    target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR}/platform/module)
    set_target_properties(${NAME} PROPERTIES PREFIX "" SUFFIX "")
    # Symbols of one module never bind to another's: each keeps its own stub and helpers.
    target_link_options(${NAME} PRIVATE -Wl,-Bsymbolic)
    if(NOT W16_SANITIZE)
      target_link_options(${NAME} PRIVATE -Wl,-z,defs)
    endif()
  endif()
  target_include_directories(${NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${NAME} PROPERTIES
    OUTPUT_NAME ${D_FILE}
    LIBRARY_OUTPUT_DIRECTORY ${outdir}
    RUNTIME_OUTPUT_DIRECTORY ${outdir}
    BUILD_RPATH "$ORIGIN;${W16_BIN_DIR}"
    INSTALL_RPATH "$ORIGIN")
  set_property(GLOBAL APPEND PROPERTY W16_DELIVERABLES ${NAME})
  file(RELATIVE_PATH source_dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${NAME} PROPERTIES W16_KIND ${D_KIND} W16_FILE ${D_FILE}
    W16_SOURCE_DIR "${source_dir}" W16_IMPORTS "${D_IMPORTS}")

  if(D_TESTS)
    w16_test(${NAME}_tests
      SOURCES ${D_TESTS}
      IMPORTS ${NAME} ${D_TEST_IMPORTS}
      DEPENDS ${D_TEST_DEPENDS}
      LIBS ${D_TEST_LIBS})
  endif()
endfunction()

# w16_test(NAME SOURCES ... [IMPORTS ...] [DEPENDS ...] [LIBS ...])
# A GoogleTest executable that is itself a w16 module (it carries the stub), run by CTest
# inside a session of its own on a fresh C: drive.
function(w16_test NAME)
  cmake_parse_arguments(T "" "" "SOURCES;IMPORTS;DEPENDS;LIBS" ${ARGN})
  add_executable(${NAME} ${T_SOURCES} $<TARGET_OBJECTS:w16stub>)
  target_link_libraries(${NAME} PRIVATE w16testmain w16 ${T_IMPORTS} ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/platform/module)
  set_target_properties(${NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${W16_BIN_DIR};${W16_TEST_BIN_DIR}")
  if(T_DEPENDS)
    add_dependencies(${NAME} ${T_DEPENDS})
  endif()
  add_test(NAME ${NAME} COMMAND ${NAME})
  set_tests_properties(${NAME} PROPERTIES
    ENVIRONMENT "W16_BIN=${W16_BIN_DIR};W16_TEST_BIN=${W16_TEST_BIN_DIR};W16_SOURCE=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()

# The deliverables a target links against: its imports that are deliverables themselves, and
# those reached through the helper libraries it links (a static core, a header set).
function(w16_imports_of TARGET OUT)
  get_property(deliverables GLOBAL PROPERTY W16_DELIVERABLES)
  set(found)
  set(seen)
  get_target_property(todo ${TARGET} W16_IMPORTS)
  while(todo)
    list(POP_FRONT todo item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(item IN_LIST deliverables)
      list(APPEND found ${item})
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(more ${item} LINK_LIBRARIES)
    endif()
    if(more)
      list(APPEND todo ${more})
    endif()
  endwhile()
  set(${OUT} ${found} PARENT_SCOPE)
endfunction()

# w16_write_deliverables(FILE): the map of the build, written when it is configured: one line per
# deliverable (the test modules of test-bin left out), tab-separated: its name, its file's path
# in bin/, its source directory and the deliverables it imports ("-" for none).
function(w16_write_deliverables FILE)
  get_property(deliverables GLOBAL PROPERTY W16_DELIVERABLES)
  set(text "# deliverable\tfile\tsource directory\timports\n")
  foreach(d ${deliverables})
    get_target_property(kind ${d} W16_KIND)
    if(kind MATCHES "^test-")
      continue()
    endif()
    # The file as it lies in bin/, in a directory of its own there when it was put in one.
    get_target_property(file ${d} W16_FILE)
    if(kind STREQUAL "dos")
      get_target_property(out ${d} RUNTIME_OUTPUT_DIRECTORY)
    else()
      get_target_property(out ${d} LIBRARY_OUTPUT_DIRECTORY)
    endif()
    file(RELATIVE_PATH file ${W16_BIN_DIR} ${out}/${file})
    get_target_property(dir ${d} W16_SOURCE_DIR)
    w16_imports_of(${d} imports)
    list(JOIN imports " " imports)
    if(NOT imports)
      set(imports "-")
    endif()
    string(APPEND text "${d}\t${file}\t${dir}\t${imports}\n")
  endforeach()
  file(WRITE ${FILE} "${text}")
endfunction()
