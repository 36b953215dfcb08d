// The code page of the compiled manual: CHM viewers read Russian help as Windows-1251.
#include <iconv.h>

#include <cstdio>
#include <regex>

#include "HelpDirectives.h"

// Converts one character at a time, so that one without a Windows-1251 form can be replaced or
// named by itself. The descriptor has no owner object: each throw inside the loop must come after
// iconv_close.
std::string ToWindows1251(std::string_view utf8, bool entities) {
    const iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == iconv_t(-1)) throw THelpError("no UTF-8 to CP1251 conversion on this system");
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The top bits of the first byte give the length: 110 means 2, 1110 means 3, 11110 means
        // 4. A stray continuation byte or a value from 0xF8 up gives 0 and is refused.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        // The length is compared with what is left first, so a sequence cut off at the end is not
        // read past it.
        bool malformed = length == 0 || i + length > utf8.size();
        for (std::size_t j = 1; !malformed && j < length; ++j)
            malformed = (static_cast<unsigned char>(utf8[i + j]) & 0xC0) != 0x80;
        if (malformed) {
            iconv_close(cd);
            throw THelpError("malformed UTF-8 at byte " + std::to_string(i));
        }
        if (length == 1) {
            out += utf8[i++];
            continue;
        }
        std::string in(utf8.substr(i, length));
        char converted[8];
        char* inPtr = in.data();
        char* outPtr = converted;
        std::size_t inLeft = in.size(), outLeft = sizeof converted;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && inLeft == 0) {
            out.append(converted, std::size_t(outPtr - converted));
        } else {
            // Null buffers return the descriptor to its initial state after the failure, ready for
            // the next character.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // The mask removes the length bits: 0x0F for three bytes. E2 89 88 gives 2, then 0x89,
            // then 0x2248, which is written as reference 8776.
            unsigned code = lead & (0x7F >> length);
            for (std::size_t j = 1; j < length; ++j)
                code = code << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
            if (!entities) {
                iconv_close(cd);
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", code);
                throw THelpError("character " + std::string(hex) + " has no Windows-1251 form");
            }
            out += "&#" + std::to_string(code) + ";";
        }
        i += length;
    }
    iconv_close(cd);
    // The optional quote is captured and put back, so both spellings of the declaration survive.
    static const std::regex charset("charset=(\"?)utf-8", std::regex::icase);
    return std::regex_replace(out, charset, "charset=$1windows-1251");
}
