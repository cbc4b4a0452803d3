// The entry of a benchmark program that opens windows: the toolkit started
// on the display (xvfb-run -a) around the benchmarks that `run` runs.
#ifndef QUORVEX_BENCH_TOOLKITBENCH_H
#define QUORVEX_BENCH_TOOLKITBENCH_H

#include <functional>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

inline int RunWithToolkit(int argc, char** argv, const std::function<void()>& run)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1; // needs a display
    if (!wxTheApp->CallOnInit()) return 1;
    run();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

#endif
