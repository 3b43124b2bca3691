# cmake -DGROFF=... -DSOURCE=manual.ms -DOUTPUT=manual.pdf -P Typeset.cmake
#
# Typesets the manual with tables (tbl), the ms macros and pdf.tmac's title
# and bookmarks. Any groff warning (-ww turns all of them on) fails the
# build, so a mistyped macro or escape never reaches the PDF unnoticed.
get_filename_component (folder "${OUTPUT}" DIRECTORY)
file (MAKE_DIRECTORY "${folder}")

execute_process (COMMAND "${GROFF}" -t -ms -mpdf -Tpdf -ww "${SOURCE}"
    OUTPUT_FILE "${OUTPUT}.part"
    ERROR_VARIABLE messages
    RESULT_VARIABLE status)

if (NOT status EQUAL 0 OR NOT messages STREQUAL "")
    file (REMOVE "${OUTPUT}.part")
    message (FATAL_ERROR "groff could not typeset ${SOURCE} cleanly:\n${messages}")
endif()

file (RENAME "${OUTPUT}.part" "${OUTPUT}")
