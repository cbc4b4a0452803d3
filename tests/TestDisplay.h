// The display a window test runs on. The test command starts several virtual
// X servers and hands them out as CTest resources; CTest tells each test the
// one it got as CTEST_RESOURCE_GROUP_0_DISPLAYS="id:91,slots:1". Run by hand
// (under xvfb-run, say), a test keeps the DISPLAY it was started with.
#ifndef QUORVEX_TESTS_TESTDISPLAY_H
#define QUORVEX_TESTS_TESTDISPLAY_H

#include <cstdlib>
#include <cstring>
#include <string>

inline void UseDisplayGivenByCTest()
{
    const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (!given) return;
    const char* id = std::strstr(given, "id:");
    if (!id) return;
    const std::string display = ":" + std::string(id + 3, std::strcspn(id + 3, ","));
    setenv("DISPLAY", display.c_str(), 1);
}

#endif
