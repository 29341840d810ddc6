# Shared helpers: every source folder is one static library of the same shape,
# every test folder one GoogleTest executable.

# How long one check may run before CTest calls it hung.
set(PM_TEST_TIMEOUT 600)

set(PM_PCH_HEADERS <QString> <QByteArray> <QList> <QDateTime> <QObject> <optional> <functional> <memory>)

# One precompiled header serves every library and one every test program: each is built once per
# tree instead of once per target. GCC uses a precompiled header only where every macro is defined
# exactly as when it was built, so all targets share one set of definitions (CMakeLists.txt) and
# -Werror=invalid-pch makes a target that strays fail loudly instead of compiling slowly.
# pm_precompiled_headers(<donor target> <headers>...)
function(pm_precompiled_headers donor)
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${donor}.cpp" CONTENT "// The precompiled header's own unit.\n")
  add_library(${donor} OBJECT "${CMAKE_CURRENT_BINARY_DIR}/${donor}.cpp")
  target_precompile_headers(${donor} PRIVATE ${ARGN})
endfunction()

# pm_room_folders(<out> <folder> [room...]): the folder itself, or its rooms' sub-folders, checked
# to be all the sub-folders it has (tests keep their harness programs' sub-folders apart: KEEP).
function(pm_room_folders out folder)
  cmake_parse_arguments(ARG "" "" "KEEP" ${ARGN})
  set(rooms ${ARG_UNPARSED_ARGUMENTS})
  if(NOT rooms)
    set(${out} ${folder} PARENT_SCOPE)
    return()
  endif()
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  set(folders)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${folder}/${entry} AND NOT entry IN_LIST rooms AND NOT entry IN_LIST ARG_KEEP)
      message(FATAL_ERROR "${folder}/${entry} is not one of its rooms (${rooms})")
    elseif(NOT IS_DIRECTORY ${folder}/${entry})
      message(FATAL_ERROR "${folder}/${entry} lies outside the rooms (${rooms})")
    endif()
  endforeach()
  foreach(room IN LISTS rooms)
    list(APPEND folders ${folder}/${room})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# pm_folder_library(<target> <folder relative to src/> [ROOMS room...] [DEPS ...])
# ROOMS: the folder's sources lie in these sub-folders, all of one library; a sub-folder left
# out fails the configuration instead of leaving its sources unbuilt.
function(pm_folder_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;ROOMS" ${ARGN})
  pm_room_folders(folders ${PROJECT_SOURCE_DIR}/src/${folder} ${ARG_ROOMS})
  set(sources)
  foreach(where IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS ${where}/*.cpp ${where}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC Qt6::Core Threads::Threads ${ARG_DEPS})
  target_precompile_headers(${target} REUSE_FROM LibraryHeaders)
endfunction()

# The isolated environment of every test: nothing reads the user's own files, and the fonts are
# tests/fonts.conf's alone, whatever else the machine has.
# Test executables make a fresh folder per process below PM_TEST_ROOT.
function(pm_test_environment out root)
  set(${out}
      "PM_TEST_ROOT=${root}"
      "QT_QPA_PLATFORM=offscreen"
      "LC_ALL=C.UTF-8"
      "TZ=Europe/Berlin"
      "HOME=${root}/home"
      "XDG_CONFIG_HOME=${root}/config"
      "XDG_DATA_HOME=${root}/data"
      "XDG_STATE_HOME=${root}/state"
      "XDG_CACHE_HOME=${root}/cache"
      "XDG_RUNTIME_DIR=${root}/runtime"
      "TMPDIR=${root}/tmp"
      "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/fonts.conf"
      "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/leak-suppressions.txt:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      PARENT_SCOPE)
endfunction()

# The exit code of a test program whose every test was skipped (a harness's service missing).
set(PM_TEST_SKIP_CODE 77)

# pm_gtest(<folder relative to tests/> DEPS ... [ROOMS room... [KEEP folder...]] [SERIAL])
# One CTest test per GoogleTest suite, listed once the program is linked (cmake/TestSuites.cmake).
# ROOMS: one program over those sub-folders; KEEP names the sub-folders that are programs of their own.
function(pm_gtest folder)
  cmake_parse_arguments(ARG "SERIAL" "" "DEPS;LABELS;ROOMS;KEEP" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  set(target tests_${name})
  pm_room_folders(folders ${PROJECT_SOURCE_DIR}/tests/${folder} ${ARG_ROOMS} KEEP ${ARG_KEEP})
  set(sources)
  foreach(where IN LISTS folders)
    file(GLOB found CONFIGURE_DEPENDS ${where}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE TestSupport ${ARG_DEPS})
  target_precompile_headers(${target} REUSE_FROM TestHeaders)
  # A position-dependent program starts without relocating its half a million addresses, a third
  # of a sanitized test program's start-up.
  target_link_options(${target} PRIVATE -no-pie)
  pm_test_environment(env "${PROJECT_BINARY_DIR}/testenv/${target}")
  set(serial OFF)
  if(ARG_SERIAL)
    set(serial ON)
  endif()
  set(settings "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_settings.cmake")
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  # A guard against hangs only: a heavy check on a machine loaded four times over its cores
  # takes minutes, and every check ends on its condition.
  string(CONCAT content
       "set(TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])\n"
       "set(TEST_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
       "set(CTEST_FILE [==[${suites}]==])\n"
       "set(TEST_ENVIRONMENT [==[${env}]==])\n"
       "set(TEST_TIMEOUT ${PM_TEST_TIMEOUT})\n"
       "set(TEST_LABELS [==[${ARG_LABELS}]==])\n"
       "set(TEST_SERIAL ${serial})\n"
       "set(TEST_SKIP_CODE ${PM_TEST_SKIP_CODE})\n")
  file(GENERATE OUTPUT "${settings}" CONTENT "${content}")
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P ${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake
                     VERBATIM)
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(WRITE "${include}"
       "if(EXISTS [==[${suites}]==])\n"
       "  include([==[${suites}]==])\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# pm_gtest_unprivileged(<folder relative to tests/> <gtest filter>...)
# Registers the chosen tests once more, run as "nobody" when CTest runs as root: checks that
# need a folder the user can't write. The executable is copied into a fresh folder under /tmp
# so that it works whatever the build tree's permissions; the test's own folder is given to
# that user. Run by an ordinary user, the tests simply run as that user.
set(PM_RUN_UNPRIVILEGED "${PROJECT_BINARY_DIR}/run-unprivileged.sh")
file(CONFIGURE OUTPUT "${PM_RUN_UNPRIVILEGED}" CONTENT [=[#!/bin/sh
set -eu
executable=$1
shift
if [ "$(id -u)" != 0 ]; then
  exec "$executable" "$@"
fi
folder=$(mktemp -d /tmp/parleyminder-unprivileged.XXXXXX)
trap 'rm -rf "$folder"' EXIT
chmod 755 "$folder"
cp "$executable" "$folder/test"
root=$folder/root
# The isolated folders move into the user's own root: the test's are root's. Test programs
# make their own below PM_TEST_ROOT; the program's self-checks use these.
for name in home config data state cache runtime tmp; do
  mkdir -p -m 700 "$root/$name"
done
chown -R 65534:65534 "$root"
# The tests' fonts, where that user can read them.
if [ -n "${FONTCONFIG_FILE:-}" ]; then
  cp "$FONTCONFIG_FILE" "$folder/fonts.conf"
  chmod 644 "$folder/fonts.conf"
  export FONTCONFIG_FILE=$folder/fonts.conf
fi
HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data XDG_STATE_HOME=$root/state \
XDG_CACHE_HOME=$root/cache XDG_RUNTIME_DIR=$root/runtime TMPDIR=$root/tmp PM_TEST_ROOT=$root \
  setpriv --reuid=65534 --regid=65534 --clear-groups "$folder/test" "$@"
]=] @ONLY)

function(pm_gtest_unprivileged folder)
  string(REPLACE "/" "_" name "${folder}")
  set(target tests_${name})
  pm_test_environment(env "${PROJECT_BINARY_DIR}/testenv/${target}")
  foreach(filter IN LISTS ARGN)
    set(test "${name}.unprivileged.${filter}")
    add_test(NAME "${test}" COMMAND sh "${PM_RUN_UNPRIVILEGED}" $<TARGET_FILE:${target}> "--gtest_filter=${filter}")
    set_tests_properties("${test}" PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${PM_TEST_TIMEOUT}
                         SKIP_RETURN_CODE ${PM_TEST_SKIP_CODE})
  endforeach()
endfunction()

# pm_selftest(<suite> [NAME name] [TIMEOUT seconds] [LABELS ...] [ARGS ...] [WORKING_DIRECTORY folder]
#             [SERIAL] [UNPRIVILEGED])
# The built program's own check suite as one CTest test "selftest-<name>" (the suite's name
# unless given): "parleyminder --self-test --<suite>" and the ARGS in the isolated environment,
# over a root folder of its own made afresh. UNPRIVILEGED registers it once more as
# "selftest-<name>.unprivileged", run as "nobody" when CTest runs as root (pm_gtest_unprivileged's
# script, which copies the application itself).
function(pm_selftest suite)
  cmake_parse_arguments(ARG "SERIAL;UNPRIVILEGED" "NAME;TIMEOUT;WORKING_DIRECTORY" "LABELS;ARGS" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${suite})
  endif()
  set(test selftest-${ARG_NAME})
  set(root "${PROJECT_BINARY_DIR}/testenv/${test}")
  pm_test_environment(env "${root}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${PM_TEST_TIMEOUT})
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY "${root}")
  endif()
  # The folders the environment names exist before the program starts, empty of an earlier run;
  # the program starts in the working folder (the root unless one is given).
  add_test(NAME ${test}
           COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" \"$HOME\" \"$TMPDIR\" \"$XDG_RUNTIME_DIR\" && chmod 700 \"$XDG_RUNTIME_DIR\" && cd \"$2\" && shift 2 && exec \"$@\""
                   sh "${root}" "${ARG_WORKING_DIRECTORY}" $<TARGET_FILE:parleyminder> --self-test --${suite} ${ARG_ARGS}
           WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(ARG_UNPRIVILEGED)
    set(unprivileged ${test}.unprivileged)
    set(unprivileged_root "${PROJECT_BINARY_DIR}/testenv/${unprivileged}")
    pm_test_environment(unprivileged_env "${unprivileged_root}")
    add_test(NAME ${unprivileged}
             COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" \"$HOME\" \"$TMPDIR\" \"$XDG_RUNTIME_DIR\" && chmod 700 \"$XDG_RUNTIME_DIR\" && cd \"$1\" && shift && exec sh \"$@\""
                     sh "${unprivileged_root}" "${PM_RUN_UNPRIVILEGED}" $<TARGET_FILE:parleyminder_application>
                     --self-test --${suite} ${ARG_ARGS}
             WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
    set_tests_properties(${unprivileged} PROPERTIES ENVIRONMENT "${unprivileged_env}" TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# pm_bench(<name> SOURCES ... DEPS ...)
function(pm_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()
