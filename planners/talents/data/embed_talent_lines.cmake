# Turns the talent text into one raw string literal. The text is data only: a line may not hold
# the literal's closing delimiter, and the build stops when one does.
file(READ ${INPUT} text)
string(FIND "${text}" ")talent_lines\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} holds the text that would end the compiled-in literal")
endif()
string(FIND "${text}" "\r" carriage)
if(NOT carriage EQUAL -1)
    message(FATAL_ERROR "${INPUT} must have plain line ends (no carriage returns)")
endif()
file(WRITE ${OUTPUT}.tmp
"// Made at build time from planners/talents/data/talents-era.txt; edit that file, not this one.\n"
"#include \"planners/talents/talent_lines_text.h\"\n\n"
"namespace hub {\n\n"
"std::string_view talent_lines_text() {\n"
"    static constexpr char text[] = R\"talent_lines(${text})talent_lines\";\n"
"    return {text, sizeof(text) - 1};\n"
"}\n\n"
"} // namespace hub\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
