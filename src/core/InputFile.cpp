#include "InputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most characters of a token kept, and shown in a message: longer than
// any number in range written plainly. Digits beyond it still count.
const size_t MAX_TOKEN = 24;

const char* const ELLIPSIS = "\u2026";

bool IsSeparator(int c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the UTF-8 character at text[i] that is safe to show on a
// terminal, or 0: a control character (C0, DEL, C1), a byte-order mark, a
// direction override or isolate, or no valid UTF-8 at all.
size_t ShowableLength(const std::string& text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return 0;
    if (c < 0x80) return 1;
    const size_t length = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    uint32_t code = c & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xc0) != 0x80) return 0;
        code = code << 6 | (b & 0x3f);
    }
    const bool shortest = code >= (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u);
    const bool scalar = code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    const bool control = code < 0xa0 || code == 0xfeff || (code >= 0x202a && code <= 0x202e) ||
                         (code >= 0x2066 && code <= 0x2069);
    return shortest && scalar && !control ? length : 0;
}

// A file's bytes as a message may show them: what a terminal would act on
// or could not show becomes \xNN.
std::string Shown(const std::string& text)
{
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        const size_t length = ShowableLength(text, i);
        if (length > 0) {
            shown.append(text, i, length);
            i += length;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i]));
        shown += hex;
        ++i;
    }
    return shown;
}

class Reader
{
public:
    Reader(const std::string& name, const InputFileLimits& limits,
           std::vector<std::vector<int32_t>>& arrays, std::string& error)
        : m_name(name), m_limits(limits), m_arrays(arrays), m_error(error) {}

    // Takes the next character (or the end, EOF); false once a problem is found
    // or the arrays wanted are all read.
    bool Take(int c)
    {
        if (m_at_start) {
            m_at_start = false;
            // a byte-order mark before the first character is no part of the text
            if (c == 0xef) {
                m_bom = 1;
                return true;
            }
        }
        if (m_bom > 0) {
            static const int BOM[] = {0xef, 0xbb, 0xbf};
            if (m_bom < 3 && c == BOM[m_bom]) {
                if (++m_bom == 3) m_bom = 0;
                return true;
            }
            // not a mark after all: its bytes were the text's own
            const int taken = m_bom;
            m_bom = 0;
            for (int k = 0; k < taken; ++k)
                if (!Take(BOM[k])) return false;
        }
        if (c != EOF && c != '\n' && !IsSeparator(c)) return AddToToken(static_cast<char>(c));
        if (!EndToken()) return false;
        if (c == '\n' || c == EOF) {
            if (!m_line.empty()) {
                m_arrays.push_back(std::move(m_line));
                m_line.clear();
                if (m_limits.first_only) return false;
            }
            ++m_line_number;
        }
        return true;
    }

    bool Finish()
    {
        if (!m_error.empty()) return false;
        if (m_arrays.empty()) {
            m_error = "input file " + m_name + " holds no numbers";
            return false;
        }
        return true;
    }

private:
    // A token is kept up to MAX_TOKEN characters; beyond them only a number
    // goes on (a longer word is no number whatever follows), its leading
    // zeros dropped and its further digits counted.
    bool AddToToken(char c)
    {
        if (m_token.size() < MAX_TOKEN) {
            m_token += c;
            if (!IsDigit(c) && !(c == '-' && m_token.size() == 1)) m_number = false;
            return true;
        }
        if (!m_long) m_written = m_token;
        if (!m_number || !IsDigit(c)) return Fail("'" + Shown(m_written) + ELLIPSIS + "' is not a whole number");
        m_long = true;
        const size_t sign = m_token[0] == '-' ? 1 : 0;
        if (m_token.size() > sign && m_token[sign] == '0') {
            m_token.erase(sign, 1); // a leading zero
            m_token += c;
        }
        else {
            ++m_more_digits;
        }
        return true;
    }

    bool EndToken()
    {
        if (m_token.empty()) return true;
        const std::string token = m_token;
        const bool number = m_number, cut = m_more_digits > 0, was_long = m_long;
        m_token.clear();
        m_number = true;
        m_long = false;
        m_more_digits = 0;
        // a long token shows as it begins
        const std::string shown = was_long ? Shown(m_written) + ELLIPSIS : Shown(token);
        const std::string out_of_range =
            " is out of range; values run from 0 to " + std::to_string(INPUT_FILE_MAX_VALUE);
        if (!number || token == "-") return Fail("'" + shown + "' is not a whole number");
        if (token[0] == '-') return Fail((was_long ? shown : token) + out_of_range);
        // ten significant digits at most: no overflow
        const size_t lead = token.find_first_not_of('0');
        const size_t digits = lead == std::string::npos ? 0 : token.size() - lead;
        const unsigned long long v = cut || digits > 10 ? ~0ULL : std::stoull(token);
        if (v > static_cast<unsigned long long>(INPUT_FILE_MAX_VALUE))
            return Fail((was_long ? shown : token) + out_of_range);
        if (m_line.empty() && m_arrays.size() >= m_limits.max_arrays)
            return Fail("more than " + std::to_string(m_limits.max_arrays) + " arrays; at most " +
                        std::to_string(m_limits.max_arrays) + " are taken");
        if (m_line.size() >= m_limits.max_size)
            return Fail("the line is too long: more than " + std::to_string(m_limits.max_size) +
                        " values; an array holds 1 to " + std::to_string(m_limits.max_size) + " here");
        if (++m_values > m_limits.max_values)
            return Fail("more than " + std::to_string(m_limits.max_values) + " values in all; the file is too large");
        m_line.push_back(static_cast<int32_t>(v));
        return true;
    }

    bool Fail(const std::string& problem)
    {
        m_error = "input file " + m_name + ", line " + std::to_string(m_line_number) + ": " + problem;
        return false;
    }

    const std::string& m_name;
    const InputFileLimits& m_limits;
    std::vector<std::vector<int32_t>>& m_arrays;
    std::string& m_error;
    std::string m_token;
    std::string m_written;     // a long token's first characters as written
    bool m_number = true;      // the token so far may be a number: digits, after a minus sign perhaps
    bool m_long = false;       // it went on beyond MAX_TOKEN characters
    size_t m_more_digits = 0;  // significant digits beyond those kept
    bool m_at_start = true;
    int m_bom = 0;             // bytes of a byte-order mark taken so far
    std::vector<int32_t> m_line;
    size_t m_line_number = 1;
    size_t m_values = 0;
};

} // namespace

bool ReadInputArrays(std::istream& in, const std::string& name, const InputFileLimits& limits,
                     std::vector<std::vector<int32_t>>& arrays, std::string& error)
{
    arrays.clear();
    error.clear();
    Reader reader(name, limits, arrays, error);
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        const bool more = reader.Take(c == std::char_traits<char>::eof() ? EOF : c);
        if (!more || c == std::char_traits<char>::eof()) break;
    }
    return reader.Finish();
}

bool ReadInputFile(const std::string& path, const InputFileLimits& limits,
                   std::vector<std::vector<int32_t>>& arrays, std::string& error)
{
    if (path == "-") {
        const std::string name = "'-' (standard input)";
        struct stat st;
        if (fstat(STDIN_FILENO, &st) != 0) {
            error = "cannot read input file " + name + ": " + (errno == EBADF ? "it is closed" : std::strerror(errno));
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            error = "cannot read input file " + name + ": it is a directory";
            return false;
        }
        return ReadInputArrays(std::cin, name, limits, arrays, error);
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "cannot read input file '" + path + "': it is a directory";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read input file '" + path + "': " + std::strerror(errno);
        return false;
    }
    return ReadInputArrays(file, "'" + path + "'", limits, arrays, error);
}
