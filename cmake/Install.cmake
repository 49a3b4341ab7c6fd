# Install rules and the Debian package. The program folder is installed whole
# into lib/kelmora (the program reads its files from beside its executable);
# bin/kelmora links to it. Each user's marks then live in their own data folder.
include(GNUInstallDirs)

set(install_program_dir lib/kelmora)
set(staging_dir ${CMAKE_BINARY_DIR}/install-staging)

# A fresh, empty user database: the build's own program folder holds the
# developer's marks, which never go into a package.
add_custom_command(OUTPUT ${staging_dir}/VAZADOROREVA.FDB
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staging_dir}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${staging_dir}/VAZADOROREVA.FDB
    COMMAND kelmora-builddb --client-dir ${KELMORA_PROGRAM_DIR} user ${staging_dir}/VAZADOROREVA.FDB
    DEPENDS kelmora-builddb ${KELMORA_PROGRAM_DIR}/libfbclient.so.2 ${CMAKE_SOURCE_DIR}/db/user.sql
    COMMENT "Building the empty user database for installing")
# The embedded engine checks no password: the account name is all it needs,
# so the installed settings hold no secret and every user may read them.
file(WRITE ${staging_dir}/connection.conf "[Connection]\nUser=SYSDBA\n")
file(CREATE_LINK ../${install_program_dir}/Kelmora ${staging_dir}/kelmora SYMBOLIC)
add_custom_command(OUTPUT ${staging_dir}/kelmora.1.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/resources/man/kelmora.1 > ${staging_dir}/kelmora.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/man/kelmora.1
    COMMENT "Compressing the manual page")
add_custom_target(install_staging ALL DEPENDS ${staging_dir}/VAZADOROREVA.FDB ${staging_dir}/kelmora.1.gz)

install(TARGETS Kelmora RUNTIME DESTINATION ${install_program_dir})
# Everything the build lays out beside the program, less what belongs to the
# developer who ran it: their marks and their backups, their passage file,
# the account settings.
install(DIRECTORY ${KELMORA_PROGRAM_DIR}/ DESTINATION ${install_program_dir}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    REGEX "/Kelmora/Kelmora$" EXCLUDE
    PATTERN VAZADOROREVA.FDB EXCLUDE
    PATTERN VAZADOROREVA.*.FDB EXCLUDE
    PATTERN backups EXCLUDE
    PATTERN connection.conf EXCLUDE
    PATTERN tmpfocus.html EXCLUDE
    PATTERN *.part EXCLUDE
    PATTERN *.damaged EXCLUDE)
install(FILES ${staging_dir}/VAZADOROREVA.FDB ${staging_dir}/connection.conf DESTINATION ${install_program_dir})
install(FILES ${staging_dir}/kelmora DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/org.brekkan.Kelmora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/org.brekkan.Kelmora.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/org.brekkan.Kelmora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${staging_dir}/kelmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# For the administrator of a study group's marks server.
install(FILES ${CMAKE_SOURCE_DIR}/db/marks-server.sql DESTINATION ${CMAKE_INSTALL_DATADIR}/kelmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmora)
set(CPACK_PACKAGE_VENDOR Brekkan)
set(CPACK_PACKAGE_CONTACT "Brekkan <kelmora@brekkan.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader of the Vinaya in Pali and Vietnamese")
set(CPACK_PACKAGE_DESCRIPTION "Kelmora is a desktop reader of the Vinaya, the monastic-discipline collection\n\
of the Pali canon, for Vietnamese readers: a tree of books, chapters and units,\n\
each unit in Pali, Vietnamese or a bilingual layout; dictionary look-up;\n\
search across all units; personal marks that lead back to the text.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the database client
# and its embedded engine, the web engine's helper process, the icons' image
# plugin and the fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, firebird3.0-server-core, libqt6webenginecore6-bin, libqt6svg6, fonts-noto-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
