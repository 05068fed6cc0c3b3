# Install rules and the Debian package.
#
#   cmake --install BUILD [--prefix DIR]      the programs, their desktop integration and manuals
#   cd BUILD && cpack -G DEB                  two packages, installing under /usr:
#       lumivox-tools_VERSION_ARCH.deb   lumivox-cli and lumivox-agent, without the window's
#                                        libraries (Qt Widgets), for a site box or a server
#       lumivox_VERSION_ARCH.deb         the window and lumivox-sim; depends on lumivox-tools
#
# Every rule is tied to its program's target, so the tree packages whatever programs it builds.
# Each file belongs to one of two install components, `tools` and `window`.

include(GNUInstallDirs)
# Debian keeps a package's documents under its package name; GNUInstallDirs' DOCDIR would take
# the project's ("Lumivox").
set(LUMIVOX_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumivox)

# The desktop entry, its icon and the AppStream component share one reverse-DNS name; the
# package's owners set it, and the two web addresses, when they publish under their own domain.
set(LUMIVOX_APP_ID "org.lumivox.Lumivox" CACHE STRING "Desktop entry and AppStream component id")
set(LUMIVOX_HOMEPAGE_URL "https://example.org/lumivox" CACHE STRING "Homepage in the AppStream metadata")
set(LUMIVOX_SCREENSHOT_URL "https://example.org/lumivox/screenshots/main-window.png"
    CACHE STRING "Screenshot of the main window in the AppStream metadata")
set(LUMIVOX_MIME_TYPE "application/x-lumivox-program")
# SOURCE_DATE_EPOCH, when set, makes the date reproducible.
string(TIMESTAMP LUMIVOX_RELEASE_DATE "%Y-%m-%d" UTC)

set(data_dir ${PROJECT_SOURCE_DIR}/data)
set(gen_dir ${PROJECT_BINARY_DIR}/data)
configure_file(${data_dir}/lumivox.desktop.in ${gen_dir}/${LUMIVOX_APP_ID}.desktop @ONLY)
configure_file(${data_dir}/lumivox.metainfo.xml.in ${gen_dir}/${LUMIVOX_APP_ID}.metainfo.xml @ONLY)

set(component_lumivox window)
set(component_lumivox-sim window)
set(component_lumivox-cli tools)
set(component_lumivox-agent tools)
set(programs)
foreach(program lumivox lumivox-cli lumivox-sim lumivox-agent)
  if(TARGET ${program})
    list(APPEND programs ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT ${component_${program}})
  endif()
endforeach()

# The file type is useful to file managers even without the window (lumivox-cli reads it too).
install(FILES ${data_dir}/lumivox-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME lumivox.xml COMPONENT tools)
string(REPLACE "/" "-" mime_icon ${LUMIVOX_MIME_TYPE})
set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(kind_and_name "apps;${LUMIVOX_APP_ID}" "mimetypes;${mime_icon}")
  list(GET kind_and_name 0 kind)
  list(GET kind_and_name 1 name)
  install(FILES ${data_dir}/icons/lumivox.svg DESTINATION ${icon_dir}/scalable/${kind} RENAME ${name}.svg
          COMPONENT tools)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${data_dir}/icons/png/lumivox-${size}.png DESTINATION ${icon_dir}/${size}x${size}/${kind}
            RENAME ${name}.png COMPONENT tools)
  endforeach()
endforeach()

if(TARGET lumivox)
  install(FILES ${gen_dir}/${LUMIVOX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT window)
  install(FILES ${gen_dir}/${LUMIVOX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          COMPONENT window)
endif()

if(TARGET lumivox-cli)
  install(FILES ${data_dir}/completion/lumivox-cli.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lumivox-cli
          COMPONENT tools)
endif()

# The site agent: its completion, and a systemd unit template (one instance per site, configured
# in /etc/lumivox/agent-SITE.conf).
if(TARGET lumivox-agent)
  install(FILES ${data_dir}/completion/lumivox-agent.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lumivox-agent
          COMPONENT tools)
  # The unit runs the agent where this tree installs it.
  set(LUMIVOX_AGENT_PATH ${CMAKE_INSTALL_FULL_BINDIR}/lumivox-agent)
  configure_file(${data_dir}/lumivox-agent@.service.in ${gen_dir}/lumivox-agent@.service @ONLY)
  install(FILES ${gen_dir}/lumivox-agent@.service DESTINATION lib/systemd/system COMPONENT tools)
endif()

# Manual pages. Those of the command-line programs are made from their --help at build time, so
# they follow every new command or option; --version-string spares help2man a --version call.
find_program(HELP2MAN_EXECUTABLE help2man)
find_program(GZIP_EXECUTABLE gzip)
set(man_dir ${PROJECT_BINARY_DIR}/man)
set(man_pages)
if(HELP2MAN_EXECUTABLE AND GZIP_EXECUTABLE)
  set(man_lumivox-cli_name "compose program files for LED message signs and talk to their controllers")
  set(man_lumivox-sim_name "a simulated controller card for LED message signs")
  set(man_lumivox-agent_name "send a site's program to its LED signs, taken from an MQTT broker")
  foreach(program lumivox-cli lumivox-sim lumivox-agent)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${man_dir}/${program}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
      # The program may be a sanitizer build; a leak report would only add noise here.
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
              ${HELP2MAN_EXECUTABLE} --no-info --section=1 "--name=${man_${program}_name}"
              --version-string=${PROJECT_VERSION} --include=${data_dir}/man/${program}.h2m
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP_EXECUTABLE} -9nf ${page}
      DEPENDS ${program} ${data_dir}/man/${program}.h2m
      COMMENT "Writing the manual page of ${program}"
      VERBATIM)
    list(APPEND man_pages ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component_${program}})
  endforeach()
elseif(lumivox-cli IN_LIST programs)
  message(WARNING "help2man or gzip is missing: no manual pages for lumivox-cli and lumivox-sim")
endif()
# The window's page is written by hand: starting the window to ask for its help would open its
# start-up connection.
if(TARGET lumivox AND GZIP_EXECUTABLE)
  add_custom_command(
    OUTPUT ${man_dir}/lumivox.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${data_dir}/man/lumivox.1 ${man_dir}/lumivox.1
    COMMAND ${GZIP_EXECUTABLE} -9nf ${man_dir}/lumivox.1
    DEPENDS ${data_dir}/man/lumivox.1
    COMMENT "Compressing the manual page of lumivox"
    VERBATIM)
  list(APPEND man_pages ${man_dir}/lumivox.1.gz)
  install(FILES ${man_dir}/lumivox.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT window)
endif()
if(man_pages)
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${LUMIVOX_INSTALL_DOCDIR} COMPONENT tools)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumivox)
set(CPACK_PACKAGE_VENDOR "The Lumivox developers")
set(CPACK_PACKAGE_CONTACT "The Lumivox developers <lumivox@example.org>" CACHE STRING
    "Maintainer of the Debian package")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compose and load the content of LED message signs")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lumivox keeps a document of LED message signs, each with its zones and\n"
    "pages (text, rich text, pictures, GIF animations, tables, clocks,\n"
    "count-downs, temperature and spoken captions), and loads it into the\n"
    "signs' controller cards over RS-232 or TCP, or writes it to an SD-card\n"
    "file.\n"
    ".\n"
    "This package holds the desktop program lumivox and lumivox-sim, a\n"
    "simulated controller card; lumivox-tools holds lumivox-cli for scripts\n"
    "and lumivox-agent for sites that take their programs from an MQTT broker.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMIVOX_HOMEPAGE_URL})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENTS_ALL tools)
if(TARGET lumivox OR TARGET lumivox-sim)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_COMPONENT_WINDOW_DEPENDS tools)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME lumivox)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME lumivox-tools)
set(CPACK_DEBIAN_WINDOW_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_TOOLS_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "lumivox-cli keeps program files of LED message signs and loads them into\n"
    "the signs' controller cards from scripts and scheduled jobs; lumivox-agent\n"
    "loads the signs of a site with the programs published to it through an\n"
    "MQTT broker. Neither needs a display or the window's libraries.")
string(REPLACE ";" "" CPACK_DEBIAN_TOOLS_DESCRIPTION "${CPACK_DEBIAN_TOOLS_DESCRIPTION}")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "${CPACK_DEBIAN_TOOLS_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The Qt libraries (and whatever else the programs link) become the dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The character grid (the preview, the virtual sign, lumivox-cli render) is drawn in this bitmap
# font, whose glyphs fill the sign's 8 x 16 and 16 x 16 cells. The window's icons are SVG, drawn
# by Qt's SVG icon engine (a plug-in nothing links to).
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "fonts-unifont")
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "fonts-unifont, libqt6svg6")
# Chinese texts of the controllers' messages need a CJK font.
# Qt's own buttons and dialogs follow the window's language with Qt's translations.
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
