// Arrays read from a text file: separators, lines, limits, and one line naming
// the file, the line and the problem for every bad file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <sstream>

#include "InputFile.h"

namespace {

using Arrays = std::vector<std::vector<int32_t>>;

// Hands the text to ReadInputArrays through a string stream, with the file name already quoted;
// that is why every expected message reads input file 'in.txt'.
bool Read(const std::string& text, const InputFileLimits& limits, Arrays& arrays, std::string& error)
{
    std::istringstream in(text);
    return ReadInputArrays(in, "'in.txt'", limits, arrays, error);
}

// Starts from a default InputFileLimits and sets only the array length cap and the array count
// cap, so other fields such as first_only keep their defaults.
InputFileLimits Limits(size_t max_size, size_t max_arrays)
{
    InputFileLimits l;
    l.max_size = max_size;
    l.max_arrays = max_arrays;
    return l;
}

TEST(InputFile, SpacesCommasAndNewlinesSeparateAndEmptyLinesAreSkipped)
{
    Arrays arrays;
    std::string error;
    // Covers a blank line, a line of spaces, an empty field between two commas, a tab, a CRLF
    // ending and leading zeros; the three expected arrays show that none of them yields a value or
    // an array.
    ASSERT_TRUE(Read("3 1 2\n\n  \n5,4,, 6\t7\r\n0 2147483647 000000000000042", Limits(10, 10), arrays, error))
        << error;
    EXPECT_EQ(arrays, (Arrays{{3, 1, 2}, {5, 4, 6, 7}, {0, 2147483647, 42}}));
    EXPECT_EQ(error, "");

    // the first array only: what follows it is not read, bad or not
    InputFileLimits first = Limits(10, 1);
    // With first_only set, the read stops after {9, 8}; the bad token x on the next line is never
    // parsed, and the leading empty line is skipped.
    first.first_only = true;
    ASSERT_TRUE(Read("\n9 8\n7 x\n", first, arrays, error)) << error;
    // The arrays still hold the previous result when this read starts, so this passes only if a
    // read replaces them rather than appending.
    EXPECT_EQ(arrays, (Arrays{{9, 8}}));
}

TEST(InputFile, EveryBadFileGetsOneLineNamingTheFileTheLineAndTheProblem)
{
    // Each case gives a text, its two limits and a part of the message it must produce.
    const struct {
        std::string text;
        size_t max_size, max_arrays;
        const char* message;
    } cases[] = {
        {"", 10, 10, "input file 'in.txt' holds no numbers"},
        {" \n ,\n\n", 10, 10, "input file 'in.txt' holds no numbers"},
        {"1 2\n3 x4 5\n", 10, 10, "input file 'in.txt', line 2: 'x4' is not a whole number"},
        {"1.5", 10, 10, "input file 'in.txt', line 1: '1.5' is not a whole number"},
        {"1\n\n-3", 10, 10, "input file 'in.txt', line 3: -3 is out of range; values run from 0 to 2147483647"},
        {"2147483648", 10, 10, "input file 'in.txt', line 1: 2147483648 is out of range"},
        {"99999999999999999999", 10, 10, "input file 'in.txt', line 1: 99999999999999999999 is out of range"},
        {"1234567890123456789012345678x", 10, 10, "line 1: '123456789012345678901234\u2026' is not a whole number"},
        // numbers of any length are numbers
        {"1234567890123456789012345678", 10, 10, "line 1: 123456789012345678901234\u2026 is out of range; values run "
                                                 "from 0 to 2147483647"},
        {"-00000000000000000000000000001", 10, 10, "line 1: -00000000000000000000000\u2026 is out of range"},
        // bytes that are no text are shown escaped, never raw
        {std::string("1 2\n3\0 4", 8), 10, 10, "line 2: '3\\x00' is not a whole number"},
        {"\x1b]0;owned\x07 1", 10, 10, "line 1: '\\x1b]0;owned\\x07' is not a whole number"},
        {"\x1b[2J", 10, 10, "line 1: '\\x1b[2J' is not a whole number"},
        {"7\xff\xfe", 10, 10, "line 1: '7\\xff\\xfe' is not a whole number"},
        {"caf\xc3\xa9", 10, 10, "line 1: 'caf\xc3\xa9' is not a whole number"},
        {std::string(40, '\0'), 10, 10, "line 1: '\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
                                         "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\u2026' is not a whole number"},
        {"1 2 3 4", 3, 10, "input file 'in.txt', line 1: the line is too long: more than 3 values; "
                           "an array holds 1 to 3 here"},
        {"1\n2\n3", 10, 2, "input file 'in.txt', line 3: more than 2 arrays"},
    };
    for (const auto& c : cases) {
        Arrays arrays;
        std::string error;
        EXPECT_FALSE(Read(c.text, Limits(c.max_size, c.max_arrays), arrays, error)) << c.text;
        // The message is matched as a substring, so a case may leave off the file prefix.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // char may be signed, so bytes from 0x80 up are negative and pass this check; that lets
        // UTF-8 such as the é case come through unescaped, while bytes below 0x20 must appear
        // escaped.
        for (const char ch : error) EXPECT_FALSE(ch >= 0 && ch < 0x20) << "a control byte in: " << error;
    }
}

TEST(InputFile, ALongNumberIsReadAndAByteOrderMarkIsSkipped)
{
    Arrays arrays;
    std::string error;
    // The literal is split after the mark so that the hex escape does not run on into the digit 3;
    // padded numbers of any length are accepted while their value stays in range.
    ASSERT_TRUE(Read("\xef\xbb\xbf" "3 1\n00000000000000000000000000000000002147483647,0000000000000000000000000000",
                     Limits(10, 10), arrays, error))
        << error;
    EXPECT_EQ(arrays, (Arrays{{3, 1}, {2147483647, 0}}));
    // only at the start
    EXPECT_FALSE(Read("3 \xef\xbb\xbf" "1", Limits(10, 10), arrays, error));
    // Away from the start, the mark is just bytes glued to 1, reported escaped.
    EXPECT_NE(error.find("line 1: '\\xef\\xbb\\xbf1' is not a whole number"), std::string::npos) << error;
}

// Standard input as the file: closed, or a directory, is said so.
TEST(InputFile, StandardInputThatCannotBeReadIsNamed)
{
    // Keeps a copy of descriptor 0 so that standard input can be put back by dup2 after the test
    // closes and replaces it.
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    Arrays arrays;
    std::string error;

    close(0);
    EXPECT_FALSE(ReadInputFile("-", InputFileLimits(), arrays, error));
    EXPECT_EQ(error, "cannot read input file '-' (standard input): it is closed");

    // open takes the lowest free descriptor, which is 0 once it is closed, so the directory
    // becomes standard input.
    const int dir = open("/tmp", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(dir, 0);
    EXPECT_FALSE(ReadInputFile("-", InputFileLimits(), arrays, error));
    EXPECT_EQ(error, "cannot read input file '-' (standard input): it is a directory");

    dup2(saved, 0);
    close(saved);
    // Clears any error flags std::cin picked up while descriptor 0 was closed or a directory.
    std::cin.clear();
}

TEST(InputFile, AFileThatCannotBeReadIsNamed)
{
    Arrays arrays;
    std::string error;
    EXPECT_FALSE(ReadInputFile("/nonexistent/values.txt", InputFileLimits(), arrays, error));
    // For a missing file, the message ends with the system's error text.
    EXPECT_EQ(error, "cannot read input file '/nonexistent/values.txt': No such file or directory");
    EXPECT_FALSE(ReadInputFile("/tmp", InputFileLimits(), arrays, error));
    // A directory opens without error, so this case gets its own wording instead of a system
    // message.
    EXPECT_EQ(error, "cannot read input file '/tmp': it is a directory");
}

} // namespace
