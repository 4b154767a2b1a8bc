# What several folders need. A folder looks for the libraries that only it uses.

# Where scripts/setup unpacks the packages that it does not install.
set(VARNOTH_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/deps)

# Stops with the name of the Debian package unless the variable FOUND is true.
function(varnoth_require found package)
    if(NOT ${found})
        message(FATAL_ERROR "Missing dependency: ${package}. Run scripts/setup to get it.")
    endif()
endfunction()

find_package(PkgConfig)
varnoth_require(PKG_CONFIG_FOUND pkg-config)

set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter that the modules are built for")
find_package(Python3 3.11 COMPONENTS Interpreter Development.Module)
varnoth_require(Python3_FOUND python3-dev)
