// Arrays read from a text file: separators, lines, limits, and one line naming
// the file, the line and the problem for every bad file.
#include <gtest/gtest.h>

#include <sstream>

#include "InputFile.h"

namespace {

using Arrays = std::vector<std::vector<int32_t>>;

bool Read(const std::string& text, const InputFileLimits& limits, Arrays& arrays, std::string& error)
{
    std::istringstream in(text);
    return ReadInputArrays(in, "'in.txt'", limits, arrays, error);
}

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
    ASSERT_TRUE(Read("3 1 2\n\n  \n5,4,, 6\t7\r\n0 2147483647 000000000000042", Limits(10, 10), arrays, error))
        << error;
    EXPECT_EQ(arrays, (Arrays{{3, 1, 2}, {5, 4, 6, 7}, {0, 2147483647, 42}}));
    EXPECT_EQ(error, "");

    // the first array only: what follows it is not read, bad or not
    InputFileLimits first = Limits(10, 1);
    first.first_only = true;
    ASSERT_TRUE(Read("\n9 8\n7 x\n", first, arrays, error)) << error;
    EXPECT_EQ(arrays, (Arrays{{9, 8}}));
}

TEST(InputFile, EveryBadFileGetsOneLineNamingTheFileTheLineAndTheProblem)
{
    const struct {
        const char* text;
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
        {"1234567890123456789012345678", 10, 10, "line 1: '123456789012345678901234...' is not a whole number"},
        {"1 2 3 4", 3, 10, "input file 'in.txt', line 1: the line is too long: more than 3 values; "
                           "an array holds 1 to 3 here"},
        {"1\n2\n3", 10, 2, "input file 'in.txt', line 3: more than 2 arrays"},
    };
    for (const auto& c : cases) {
        Arrays arrays;
        std::string error;
        EXPECT_FALSE(Read(c.text, Limits(c.max_size, c.max_arrays), arrays, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(InputFile, AFileThatCannotBeReadIsNamed)
{
    Arrays arrays;
    std::string error;
    EXPECT_FALSE(ReadInputFile("/nonexistent/values.txt", InputFileLimits(), arrays, error));
    EXPECT_EQ(error, "cannot read input file '/nonexistent/values.txt': No such file or directory");
    EXPECT_FALSE(ReadInputFile("/tmp", InputFileLimits(), arrays, error));
    EXPECT_EQ(error, "cannot read input file '/tmp': it is a directory");
}

} // namespace
