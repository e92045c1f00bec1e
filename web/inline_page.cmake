# Puts the program's script (SCRIPT) into the page's shell (SHELL) where it says {{{ SCRIPT }}},
# writing OUTPUT: one file that needs nothing beside it.
file(READ ${SHELL} shell)
file(READ ${SCRIPT} script)
# A closing script tag inside the script would end it early.
string(REPLACE "</script" "<\\/script" script "${script}")
string(FIND "${shell}" "{{{ SCRIPT }}}" at)
if(at LESS 0)
  message(FATAL_ERROR "${SHELL} has no {{{ SCRIPT }}}")
endif()
string(REPLACE "{{{ SCRIPT }}}" "<script>\n${script}\n</script>" page "${shell}")
file(WRITE ${OUTPUT}.part "${page}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
