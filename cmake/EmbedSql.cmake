# erp_embed_sql(OUTPUT <file.cpp> INPUTS <file.sql>... [HEADER <h> NAMESPACE <ns> FUNCTION <f>
#               TYPE <t>] [COMMENT <text>]): a generated source holding the texts of the SQL
# files (schema/embed_sql.cmake writes it), made again whenever one of them changes.
set(ERP_EMBED_SQL_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../src/platform/erpdb/schema/embed_sql.cmake)

function(erp_embed_sql)
  cmake_parse_arguments(E "" "OUTPUT;HEADER;NAMESPACE;FUNCTION;TYPE;COMMENT" "INPUTS" ${ARGN})
  list(JOIN E_INPUTS "|" inputs)
  set(options)
  foreach(name HEADER NAMESPACE FUNCTION TYPE)
    if(E_${name})
      list(APPEND options -D${name}=${E_${name}})
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${E_OUTPUT}
    COMMAND ${CMAKE_COMMAND} "-DINPUTS=${inputs}" -DOUTPUT=${E_OUTPUT} ${options} -P ${ERP_EMBED_SQL_SCRIPT}
    DEPENDS ${E_INPUTS} ${ERP_EMBED_SQL_SCRIPT}
    COMMENT "${E_COMMENT}"
    VERBATIM)
endfunction()
