# Turns an 8x8 console font (PSF1 or PSF2, as the console-data package installs it,
# gzip-compressed) into a C++ source that defines zentrik::consoleFont8x8: 256 glyphs
# of eight bytes, top row first, leftmost pixel in the most significant bit.
#
#   cmake -DFONT=<font.psf.gz> -DWORK=<decompressed.psf> -DOUTPUT=<font.cpp> -P EmbedConsoleFont.cmake

foreach(var FONT WORK OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedConsoleFont: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND gzip -dc ${FONT} OUTPUT_FILE ${WORK} RESULT_VARIABLE gzipResult)
if(NOT gzipResult EQUAL 0)
  message(FATAL_ERROR "EmbedConsoleFont: gzip -dc ${FONT} failed (${gzipResult})")
endif()

file(READ ${WORK} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")

# The value of `count` bytes at `offset`, little-endian.
function(read_le offset count outVar)
  set(value 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${i}) * 2")
    string(SUBSTRING "${hex}" ${at} 2 byteHex)
    math(EXPR value "${value} * 256 + 0x${byteHex}")
  endforeach()
  set(${outVar} ${value} PARENT_SCOPE)
endfunction()

if(byteCount LESS 4)
  message(FATAL_ERROR "EmbedConsoleFont: ${FONT} is too short to be a PSF font")
endif()
string(SUBSTRING "${hex}" 0 4 magic1)
string(SUBSTRING "${hex}" 0 8 magic2)
if(magic1 STREQUAL "3604")
  read_le(3 1 glyphBytes)
  set(headerSize 4)
  set(glyphHeight ${glyphBytes})
  set(glyphWidth 8)
  read_le(2 1 mode)
  math(EXPR glyphCount "256 + 256 * (${mode} & 1)")  # mode bit 0: 512 glyphs
elseif(magic2 STREQUAL "72b54a86")
  read_le(8 4 headerSize)
  read_le(16 4 glyphCount)
  read_le(20 4 glyphBytes)
  read_le(24 4 glyphHeight)
  read_le(28 4 glyphWidth)
else()
  message(FATAL_ERROR "EmbedConsoleFont: ${FONT} is not a PSF1 or PSF2 font")
endif()

if(NOT glyphWidth EQUAL 8 OR NOT glyphHeight EQUAL 8 OR NOT glyphBytes EQUAL 8)
  message(FATAL_ERROR "EmbedConsoleFont: ${FONT} is ${glyphWidth}x${glyphHeight}, not an 8x8 font")
endif()
if(glyphCount LESS 256)
  message(FATAL_ERROR "EmbedConsoleFont: ${FONT} has only ${glyphCount} glyphs")
endif()
math(EXPR needed "${headerSize} + 256 * 8")
if(byteCount LESS needed)
  message(FATAL_ERROR "EmbedConsoleFont: ${FONT} is cut short (${byteCount} of ${needed} bytes)")
endif()

math(EXPR start "${headerSize} * 2")
string(SUBSTRING "${hex}" ${start} 4096 glyphHex)
# One glyph (eight bytes) per line, with its byte value as a comment.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphBytesText "${glyphHex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" glyphLines "${glyphBytesText}")

file(WRITE ${OUTPUT}.tmp
"// Generated at build time from ${FONT}; do not edit.\n"
"#include <array>\n#include <cstdint>\n\n"
"namespace zentrik {\n\n"
"extern const std::array<std::uint8_t, 256 * 8> consoleFont8x8;\n"
"const std::array<std::uint8_t, 256 * 8> consoleFont8x8 = {\n"
"${glyphLines}"
"};\n\n"
"}  // namespace zentrik\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
