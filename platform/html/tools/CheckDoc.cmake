# cmake -DDOCGEN=... -DDOC=docs/supported-fo.md -DOUT=... -P CheckDoc.cmake:
# regenerates the document and fails when the committed one differs.
execute_process(COMMAND ${DOCGEN} OUTPUT_FILE ${OUT} ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fo2epub_docgen failed:\n${errors}")
endif()
file(READ ${OUT} generated)
if(EXISTS ${DOC})
  file(READ ${DOC} committed)
else()
  set(committed "")
endif()
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "docs/supported-fo.md is stale: run\n"
                      "  ${DOCGEN} > ${DOC}\n"
                      "and commit it (the generated text is in ${OUT}; compare with diff -u).")
endif()
