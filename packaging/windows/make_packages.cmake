# Run by cpack's External generator once it has installed the game's folder, stripped, in
# CPACK_TEMPORARY_DIRECTORY: writes <name>.zip, the folder as "Quorvalen" inside it, and
# <name>-setup.exe, the installer (installer.nsi). Both are the same bytes at every build of the same
# sources: every time in them is SOURCE_DATE_EPOCH (cpack_checks.cmake), their files in one order.
find_program(QUORVALEN_ZIP zip)
find_program(QUORVALEN_MAKENSIS makensis)
if(NOT QUORVALEN_ZIP OR NOT QUORVALEN_MAKENSIS)
  message(FATAL_ERROR "the Windows packages need zip and makensis (packages zip and nsis): ./scripts/setup.sh windows")
endif()

set(work ${CPACK_TOPLEVEL_DIRECTORY}/windows_packages)
set(zip ${work}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(installer ${work}/${CPACK_PACKAGE_FILE_NAME}-setup.exe)
file(REMOVE_RECURSE ${work})
file(COPY ${CPACK_TEMPORARY_DIRECTORY}/ DESTINATION ${work}/Quorvalen)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${work}/Quorvalen ${work}/Quorvalen/*)
list(SORT files)

# The zip: names in one order, no owner or extra times (-X), no folder entries (-D), and every
# file's time and mode the same.
set(entries ${files})
list(TRANSFORM entries PREPEND Quorvalen/)
list(JOIN entries "\n" names)
file(WRITE ${work}/names.txt "${names}\n")
execute_process(COMMAND chmod 644 ${entries} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${entries} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${QUORVALEN_ZIP} -X -D -9 -q ${zip} -@
                INPUT_FILE ${work}/names.txt WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)

# The installer: each file installed, and removed again by the uninstaller, by name (the folder
# holds no folders).
set(install_lines "")
set(remove_lines "")
foreach(file ${files})
  string(APPEND install_lines "  File \"${work}/Quorvalen/${file}\"\n")
  string(APPEND remove_lines "  Delete \"$INSTDIR\\${file}\"\n")
endforeach()
file(WRITE ${work}/files.nsh "!macro INSTALL_FILES\n${install_lines}!macroend\n!macro REMOVE_FILES\n${remove_lines}!macroend\n")
execute_process(COMMAND ${QUORVALEN_MAKENSIS} -V2 -DVERSION=${CPACK_QUORVALEN_VERSION}
                        -DFILE_VERSION=${CPACK_QUORVALEN_FILE_VERSION} -DOUTFILE=${installer} -DFILES=${work}/files.nsh
                        ${CPACK_QUORVALEN_INSTALLER_SCRIPT}
                COMMAND_ERROR_IS_FATAL ANY)

set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip} ${installer})
