# One interface target carries the language standard, the warnings and the common defines.
add_library(tarvendo_options INTERFACE)
target_compile_features(tarvendo_options INTERFACE cxx_std_23)
set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(MSVC)
  # Sources are UTF-8 (Arabic literals); __cplusplus tells the real standard.
  target_compile_options(tarvendo_options INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
else()
  target_compile_options(tarvendo_options INTERFACE -Wall -Wextra -Wpedantic)
endif()
if(MINGW)
  # Coroutine-heavy files exceed the default COFF section count.
  target_compile_options(tarvendo_options INTERFACE -Wa,-mbig-obj)
endif()
target_compile_definitions(tarvendo_options INTERFACE
  QT_NO_KEYWORDS
  QT_USE_QSTRINGBUILDER
  TARVENDO_VERSION="${PROJECT_VERSION}"
  TARVENDO_BACKOFFICE_URL="${TARVENDO_BACKOFFICE_URL}")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Adds every subdirectory of DIR that has a CMakeLists.txt, so that a new area
# needs no edit of its parent.
function(tarvendo_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true "${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# The rule "start a task in its own statement, then co_await it" (README,
# "Coroutine rules") exists because of a compiler fault; this says at configure
# time whether the compiler in use still has it. A cross build cannot run the
# check and keeps the rule.
if(NOT CMAKE_CROSSCOMPILING AND NOT DEFINED TARVENDO_CO_AWAIT_TEMPORARIES_OK)
  try_run(tarvendo_co_await_run tarvendo_co_await_compiled
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/checks/co_await_temporaries.cpp"
    CXX_STANDARD 20)
  if(tarvendo_co_await_compiled AND tarvendo_co_await_run EQUAL 0)
    set(TARVENDO_CO_AWAIT_TEMPORARIES_OK ON CACHE INTERNAL "")
  else()
    set(TARVENDO_CO_AWAIT_TEMPORARIES_OK OFF CACHE INTERNAL "")
  endif()
  if(TARVENDO_CO_AWAIT_TEMPORARIES_OK)
    message(STATUS "co_await temporaries: destroyed once by ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
  else()
    message(STATUS "co_await temporaries: destroyed twice by ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}; keep the coroutine rule")
  endif()
endif()
