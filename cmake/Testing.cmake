# How tests are declared. Each is named and labelled after its folder below tests/.

enable_testing()

find_package(GTest CONFIG)
varnoth_require(GTest_FOUND libgtest-dev)

execute_process(COMMAND ${Python3_EXECUTABLE} -c "import pytest; print(True)"
    OUTPUT_VARIABLE pytest_found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
varnoth_require(pytest_found python3-pytest)

function(varnoth_add_test name)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${folder}/${name} COMMAND ${ARGN})
    set_tests_properties(${folder}/${name} PROPERTIES LABELS ${folder})
endfunction()

# Adds one test for each test_*.py in the current folder.
function(varnoth_pytests)
    set(environment VARNOTH_BUILD_DIR=${PROJECT_BINARY_DIR})
    if(VARNOTH_SANITIZE)
        # The interpreter is not instrumented, so the runtimes must be loaded ahead of it. It keeps
        # memory until exit by design, so leaks are found by reference counts instead.
        list(APPEND environment VARNOTH_SANITIZE=1 PYTHONMALLOC=malloc LD_PRELOAD=libasan.so.8:libstdc++.so.6
            ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:abort_on_error=1)
    endif()
    file(GLOB files CONFIGURE_DEPENDS test_*.py)
    foreach(file IN LISTS files)
        cmake_path(GET file STEM name)
        varnoth_add_test(${name} ${CMAKE_COMMAND} -E env ${environment} ${Python3_EXECUTABLE} -B -m pytest ${file})
    endforeach()
endfunction()

# varnoth_gtest(<target> SOURCES <file>... [LIBRARIES <library>...])
function(varnoth_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE GTest::gtest_main ${arg_LIBRARIES})
    varnoth_add_test(${target} $<TARGET_FILE:${target}> --gtest_brief=1)
endfunction()
