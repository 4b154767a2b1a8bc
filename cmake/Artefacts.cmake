# How a program, a plug-in or a Python module is declared, and where it is built and installed.

# Our names are also those of system programs and modules, so whatever the prefix, everything is
# installed below a folder of our own.
set(VARNOTH_INSTALL_DIR varnoth)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set_property(CACHE CMAKE_INSTALL_PREFIX PROPERTY VALUE /opt)
endif()

add_custom_target(python-modules)

# Builds TARGET into FOLDER of the build tree, and installs it into the folder of the same name.
function(varnoth_place target folder)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder}
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
    install(TARGETS ${target} DESTINATION ${VARNOTH_INSTALL_DIR}/${folder})
endfunction()

# varnoth_program(<target> NAME <file name> [STATIC_RUNTIME] SOURCES <file>... [LIBRARIES <library>...])
#
# STATIC_RUNTIME is for programs so short-lived that loading the C++ runtime would be most of their run.
function(varnoth_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg STATIC_RUNTIME NAME "SOURCES;LIBRARIES")
    add_executable(${target} ${arg_SOURCES})
    # The file's name becomes a Ninja target too, and "test" and "install" are taken: hence the prefix.
    set_target_properties(${target} PROPERTIES PREFIX ../bin/ OUTPUT_NAME ${arg_NAME})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    if(arg_STATIC_RUNTIME AND NOT VARNOTH_SANITIZE)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
    varnoth_place(${target} bin)
endfunction()

# varnoth_loadable(<name> FOLDER <folder> SOURCES <file>... [LIBRARIES <library>...]
#                  {EXPORTS <symbol>... | VERSION_SCRIPT <file>})
#
# A shared object for dlopen. Hidden visibility does not cover instances of the standard library's
# templates, so the linker is told the exports as well.
function(varnoth_loadable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;VERSION_SCRIPT" "SOURCES;LIBRARIES;EXPORTS")
    if(NOT arg_VERSION_SCRIPT)
        set(arg_VERSION_SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
        file(CONFIGURE OUTPUT ${arg_VERSION_SCRIPT} CONTENT "{ global: ${arg_EXPORTS}; local: *; };\n")
    endif()
    cmake_path(ABSOLUTE_PATH arg_VERSION_SCRIPT)

    add_library(${name} MODULE ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX "" LINK_DEPENDS ${arg_VERSION_SCRIPT})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_link_options(${name} PRIVATE LINKER:--version-script=${arg_VERSION_SCRIPT})
    varnoth_place(${name} ${arg_FOLDER})
endfunction()

# Takes the arguments of varnoth_loadable. The module's initialiser is exported without being listed.
function(varnoth_python_module name)
    varnoth_loadable(${name} ${ARGN} EXPORTS PyInit_${name} LIBRARIES pyapi)
    add_dependencies(python-modules ${name})
endfunction()
