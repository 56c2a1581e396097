# Writes a C++ source that holds a file's bytes, so the program carries the
# site's script without a copy of it in C++ text.
# cmake -DIN=file -DOUT=source.cpp -DSYMBOL=name -P embed_file.cmake
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n" bytes "${bytes}")
get_filename_component(leaf ${IN} NAME)
file(WRITE ${OUT}.tmp
  "// Generated from ${leaf} by embed_file.cmake at build time: edit that file.\n"
  "#include <cstddef>\n\nnamespace dorvan {\n\n"
  "extern const char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}Size;\n"
  "const char ${SYMBOL}[] = {\n${bytes}'\\0'};\n"
  "const std::size_t ${SYMBOL}Size = ${size};\n\n}  // namespace dorvan\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
