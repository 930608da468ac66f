# The Debian package, built by `make package` (cpack -G DEB in the build
# folder): everything the install rules put under /usr, with the shared
# libraries it needs found by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vorlix Project")
set(CPACK_PACKAGE_CONTACT "Vorlix Project <maintainers@vorlix.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching simulation of cumulative selection")
set(CPACK_PACKAGE_DESCRIPTION
    "A random string of 28 letters and blanks evolves, generation by generation,\n\
towards the phrase \"METHINKS IT IS LIKE A VORLIX\": each generation breeds\n\
offspring from the current fittest string with random mutations and keeps the\n\
best of them. The window shows the target, the random start and the current\n\
fittest string as rows of letter tiles, logs every generation, and lets the\n\
user run, step, pause and reset the simulation and change its settings. Its\n\
Experiments window and the vorlix-experiment program run many whole runs on\n\
every core and summarise how many generations they needed.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vorlix_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vorlix.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help button hands the help document to the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)

include(CPack)
