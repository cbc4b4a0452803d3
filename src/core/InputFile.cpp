#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include <sys/stat.h>

namespace {

// Longer than any number in range: a token this long is rejected as it is read.
const size_t MAX_TOKEN = 24;

bool IsSeparator(int c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\f' || c == '\v';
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
        if (c != EOF && c != '\n' && !IsSeparator(c)) {
            if (m_token.size() >= MAX_TOKEN) return Fail("'" + m_token + "...' is not a whole number");
            m_token += static_cast<char>(c);
            return true;
        }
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
    bool EndToken()
    {
        if (m_token.empty()) return true;
        const std::string token = m_token;
        m_token.clear();
        if (token.find_first_not_of("0123456789") != std::string::npos) {
            if (token[0] == '-' && token.size() > 1 && token.find_first_not_of("0123456789", 1) == std::string::npos)
                return Fail(token + " is out of range; values run from 0 to " +
                            std::to_string(INPUT_FILE_MAX_VALUE));
            return Fail("'" + token + "' is not a whole number");
        }
        // ten significant digits at most: no overflow
        const size_t lead = token.find_first_not_of('0');
        const size_t digits = lead == std::string::npos ? 0 : token.size() - lead;
        const unsigned long long v = digits > 10 ? ~0ULL : std::stoull(token);
        if (v > static_cast<unsigned long long>(INPUT_FILE_MAX_VALUE))
            return Fail(token + " is out of range; values run from 0 to " + std::to_string(INPUT_FILE_MAX_VALUE));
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
    if (path == "-") return ReadInputArrays(std::cin, "'-' (standard input)", limits, arrays, error);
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
