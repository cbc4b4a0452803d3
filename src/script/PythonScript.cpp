#include "PythonScript.h"

#include <pybind11/embed.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <dirent.h>

namespace py = pybind11;

namespace {

// ---------------------------------------------------------------------------
// One run of a script: what the Python objects reach through the thread that
// runs it. The objects handed to the script carry the run's serial number,
// so that one kept beyond its run (in a module, in builtins) finds no run and
// raises instead of reaching an array that is gone.

// A watched index variable the view paints: `pointer("role")` in Python.
struct PointerSlot
{
    Relaxed<uint64_t> bits{~uint64_t(0)}; // no index: paints nothing
    int64_t value = 0;
    bool set = false;
};

struct ScriptRun
{
    SortArray* array = nullptr;
    uint64_t serial = 0;
    std::vector<std::unique_ptr<PointerSlot>> pointers;
    // Set when the run was told to stop (its pacer threw SortAbort, or the
    // stop watcher raised Stopped in it). Both happen with the GIL held.
    std::atomic<bool> stopped{false};
    // Set, with the GIL held, once the script's code has returned: the stop
    // watcher raises nothing in the thread after that.
    std::atomic<bool> finished{false};
};

thread_local ScriptRun* t_run = nullptr;
std::atomic<uint64_t> g_serials{0};

// Raised in a script that is stopped. Derived from BaseException, as
// KeyboardInterrupt is, so that `except Exception:` does not swallow it.
PyObject* g_stopped = nullptr;

struct ArrayHandle
{
    uint64_t serial;
};

struct PointerHandle
{
    uint64_t serial;
    size_t slot;
};

ScriptRun& RunOf(uint64_t serial)
{
    if (!t_run || t_run->serial != serial)
        throw py::value_error("this array belongs to a run that has ended; use the one sort(a) receives");
    return *t_run;
}

// Items are compared and read in the thread's run only.
void NeedRun()
{
    if (!t_run) throw py::value_error("items can be compared and read only while sort(a) runs");
}

// The line of the script that makes the array access being made: the
// innermost Python frame's, the run's line register for the code pane and
// the trace (0 if it has none).
uint16_t ScriptLine()
{
    PyFrameObject* frame = PyEval_GetFrame(); // borrowed
    if (!frame) return 0;
    const int line = PyFrame_GetLineNumber(frame);
    return line > 0 && line <= UINT16_MAX ? static_cast<uint16_t>(line) : 0;
}

// Calls an operation of the array; a stop request arriving at its pacing
// becomes the Stopped exception in the script.
template <typename F>
auto Guarded(F&& op) -> decltype(op())
{
    try {
        return op();
    }
    catch (const SortAbort&) {
        if (t_run) t_run->stopped = true;
        PyErr_SetString(g_stopped, "the run was stopped");
        throw py::error_already_set();
    }
}

std::string TypeName(py::handle h)
{
    return py::str(py::type::handle_of(h).attr("__name__"));
}

// An int as a message shows it: its digits, or for one too long to read (or
// to convert at all: Python limits the digits it converts) its size in bits.
std::string IntText(py::handle value)
{
    const size_t bits = py::int_(value.attr("bit_length")()).cast<size_t>();
    if (bits <= 128) return py::str(value);
    return "a " + std::to_string(bits) + "-bit int";
}

// An index of the array: an int from 0 to len(a) - 1.
size_t Index(ScriptRun& run, py::handle index)
{
    if (PySlice_Check(index.ptr()))
        throw py::type_error("the array takes no slices: read the items one by one (a[i]), each read is "
                             "counted; copy them into a list for scratch space");
    if (!PyLong_Check(index.ptr()))
        throw py::type_error("an array index is an int, not " + TypeName(index));
    int overflow = 0;
    const long long i = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    const size_t n = run.array->size();
    if (overflow < 0 || (overflow == 0 && i < 0))
        throw py::index_error("negative index " + IntText(index) +
                              ": the array counts from 0 to len(a) - 1 (" + std::to_string(n - 1) +
                              "), never from the end");
    if (overflow > 0 || static_cast<unsigned long long>(i) >= n)
        throw py::index_error("index " + IntText(index) + " is out of range: the array has " +
                              std::to_string(n) + " items, 0 to " + std::to_string(n - 1));
    return static_cast<size_t>(i);
}

SortItem ItemFrom(size_t i, py::handle value)
{
    if (py::isinstance<SortItem>(value)) return value.cast<SortItem>();
    if (PyLong_Check(value.ptr())) {
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
        if (overflow != 0 || v < INT32_MIN || v > INT32_MAX)
            throw py::value_error("a[" + std::to_string(i) + "] = " + IntText(value) +
                                  ": a value must fit in 32 bits (-2147483648 to 2147483647)");
        return SortItem(static_cast<int32_t>(v));
    }
    throw py::type_error("a[" + std::to_string(i) + "] = ...: the array holds items and ints, not " +
                         TypeName(value));
}

// The roles a mark or a pointer can take, by name: the view's colour roles.
struct RoleName
{
    const char* name;
    uint8_t colour;
};
const RoleName ROLES[] = {
    {"access", COLOUR_ACCESS},
    {"sorted", COLOUR_SORTED},
    {"pivot", COLOUR_PIVOT},
    {"confirmed", COLOUR_CONFIRMED},
    {"key", COLOUR_KEY},
    {"range_end", COLOUR_RANGE_END},
    {"pointer", COLOUR_POINTER},
    {"boundary", COLOUR_BOUNDARY},
    {"equal_to_pivot", COLOUR_EQUAL_TO_PIVOT},
    {"touch", COLOUR_TOUCH},
    {"cycle_start", COLOUR_CYCLE_START},
};
constexpr int HEAP_LEVELS = COLOUR_HEAP_LEVEL_LAST - COLOUR_HEAP_LEVEL_BASE + 1;

uint8_t RoleColour(const std::string& role)
{
    for (const RoleName& r : ROLES)
        if (role == r.name) return r.colour;
    const std::string heap = "heap_level_";
    if (role.compare(0, heap.size(), heap) == 0) {
        const std::string level = role.substr(heap.size());
        if (!level.empty() && level.size() <= 2 && level.find_first_not_of("0123456789") == std::string::npos) {
            const int k = std::atoi(level.c_str());
            if (k < HEAP_LEVELS) return static_cast<uint8_t>(COLOUR_HEAP_LEVEL_BASE + k);
        }
    }
    std::string names;
    for (const RoleName& r : ROLES) names += std::string(names.empty() ? "" : ", ") + "'" + r.name + "'";
    throw py::value_error("unknown role '" + role + "'; the roles are " + names + " and 'heap_level_0' to 'heap_level_" +
                          std::to_string(HEAP_LEVELS - 1) + "'");
}

} // namespace

// ---------------------------------------------------------------------------
// The module the scripts' objects come from (scripts need not import it).

PYBIND11_EMBEDDED_MODULE(quorvex, m)
{
    m.doc() = "Quorvex's instrumented array, as a script's sort(a) receives it.";
    g_stopped = PyErr_NewException("quorvex.Stopped", PyExc_BaseException, nullptr);
    m.add_object("Stopped", py::handle(g_stopped));

    py::class_<SortItem>(m, "Item", "One item of the array: its comparisons are counted and sounded.")
        .def("__lt__", [](const SortItem& a, const SortItem& b) { NeedRun(); return a < b; }, py::is_operator())
        .def("__le__", [](const SortItem& a, const SortItem& b) { NeedRun(); return a <= b; }, py::is_operator())
        .def("__gt__", [](const SortItem& a, const SortItem& b) { NeedRun(); return a > b; }, py::is_operator())
        .def("__ge__", [](const SortItem& a, const SortItem& b) { NeedRun(); return a >= b; }, py::is_operator())
        .def("__eq__", [](const SortItem& a, const SortItem& b) { NeedRun(); return a == b; }, py::is_operator())
        .def("__ne__", [](const SortItem& a, const SortItem& b) { NeedRun(); return a != b; }, py::is_operator())
        .def_property_readonly("value", [](const SortItem& a) { NeedRun(); return a.read(); },
                               "The item's number: sounded, not counted.")
        .def("__repr__", [](const SortItem& a) { return "Item(" + std::to_string(a.raw()) + ")"; })
        .attr("__hash__") = py::none();

    py::class_<PointerHandle>(m, "Pointer", "An index variable the view paints in its role's colour.")
        .def_property(
            "index",
            [](const PointerHandle& p) -> py::object {
                const PointerSlot& s = *RunOf(p.serial).pointers[p.slot];
                return s.set ? py::object(py::int_(s.value)) : py::object(py::none());
            },
            [](const PointerHandle& p, py::handle index) {
                PointerSlot& s = *RunOf(p.serial).pointers[p.slot];
                if (index.is_none()) {
                    s.set = false;
                    s.bits = PointerSlot().bits;
                    return;
                }
                if (!PyLong_Check(index.ptr()))
                    throw py::type_error("a pointer's index is an int or None, not " + TypeName(index));
                int overflow = 0;
                const long long v = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
                if (overflow != 0)
                    throw py::value_error("a pointer's index must fit in 64 bits, not " + IntText(index));
                s.value = v;
                s.set = true;
                // an index outside the array (-1, len(a)) paints nothing
                s.bits = static_cast<uint64_t>(v);
            });

    py::class_<ArrayHandle>(m, "Array", "The instrumented array: every access is counted, paced and shown.")
        .def("__len__", [](const ArrayHandle& a) { return RunOf(a.serial).array->size(); })
        .def("__getitem__",
             [](const ArrayHandle& a, py::handle index) {
                 ScriptRun& run = RunOf(a.serial);
                 const size_t i = Index(run, index);
                 run.array->line(ScriptLine());
                 return Guarded([&] { return SortItem((*run.array)[i]); });
             })
        .def("__setitem__",
             [](const ArrayHandle& a, py::handle index, py::handle value) {
                 ScriptRun& run = RunOf(a.serial);
                 const size_t i = Index(run, index);
                 const SortItem item = ItemFrom(i, value);
                 run.array->line(ScriptLine());
                 Guarded([&] { run.array->set(i, item); });
             })
        .def("swap",
             [](const ArrayHandle& a, py::handle i, py::handle j) {
                 ScriptRun& run = RunOf(a.serial);
                 const size_t x = Index(run, i), y = Index(run, j);
                 run.array->line(ScriptLine());
                 Guarded([&] { run.array->swap(x, y); });
             },
             py::arg("i"), py::arg("j"))
        .def("mark",
             [](const ArrayHandle& a, py::handle i, const std::string& role) {
                 ScriptRun& run = RunOf(a.serial);
                 run.array->mark(Index(run, i), RoleColour(role));
             },
             py::arg("i"), py::arg("role"))
        .def("unmark", [](const ArrayHandle& a, py::handle i) {
                 ScriptRun& run = RunOf(a.serial);
                 run.array->unmark(Index(run, i));
             },
             py::arg("i"))
        .def("unmark_all", [](const ArrayHandle& a) { RunOf(a.serial).array->unmark_all(); })
        .def("pointer",
             [](const ArrayHandle& a, const std::string& role) {
                 ScriptRun& run = RunOf(a.serial);
                 const uint8_t colour = RoleColour(role);
                 run.pointers.push_back(std::make_unique<PointerSlot>());
                 run.array->watch(&run.pointers.back()->bits, colour);
                 return PointerHandle{a.serial, run.pointers.size() - 1};
             },
             py::arg("role") = "pointer")
        .def("__repr__", [](const ArrayHandle& a) {
            return "<quorvex array of " + std::to_string(RunOf(a.serial).array->size()) + " items>";
        });
}

// ---------------------------------------------------------------------------
// The interpreter

namespace {

// What the scripts' metadata and errors need, in Python: NAME and DESCRIPTION
// read from the syntax tree without running anything, and the line of an error.
const char* HELPERS = R"(
import ast

def metadata(source, path):
    try:
        tree = ast.parse(source, path)
    except (SyntaxError, ValueError, RecursionError, MemoryError):
        return {}
    found = {}
    for node in tree.body:
        if (isinstance(node, ast.Assign) and len(node.targets) == 1
                and isinstance(node.targets[0], ast.Name)
                and node.targets[0].id in ('NAME', 'DESCRIPTION')
                and isinstance(node.value, ast.Constant) and isinstance(node.value.value, str)):
            found[node.targets[0].id] = node.value.value
    return found

def error_line(exc, tb, path):
    if isinstance(exc, SyntaxError) and exc.filename == path:
        return exc.lineno or 0
    line = 0
    while tb is not None:
        if tb.tb_frame.f_code.co_filename == path:
            line = tb.tb_lineno
        tb = tb.tb_next
    return line
)";

py::object* g_helpers = nullptr; // a dict; lives as long as the interpreter

// The process's signals belong to the program: its Ctrl-C and SIGTERM end a
// render or a count, and the window's toolkit has its own. A script that
// tries to change them, through the signal module or the _signal module
// under it, gets an error instead.
const char* SIGNAL_GUARD = R"(
import _signal, signal

def refuse(*args, **kwargs):
    raise PermissionError("a script cannot change the program's signal handling")

for module in (_signal, signal):
    for name in ('signal', 'siginterrupt', 'set_wakeup_fd', 'pthread_sigmask', 'setitimer', 'alarm'):
        if hasattr(module, name):
            setattr(module, name, refuse)
)";

} // namespace

void EnsurePython()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__SANITIZE_ADDRESS__)
        // Under AddressSanitizer, Python's objects come from malloc instead
        // of its own arenas (mapped pages the leak checker does not scan),
        // so that what the interpreter still holds at exit is seen as held.
        PyPreConfig preconfig;
        PyPreConfig_InitIsolatedConfig(&preconfig);
        preconfig.allocator = PYMEM_ALLOCATOR_MALLOC;
        const PyStatus status = Py_PreInitialize(&preconfig);
        ASSERT(!PyStatus_Exception(status));
#endif
        PyConfig config;
        // Isolated: no PYTHON* variables, no user site-packages, and nothing
        // from the current directory on sys.path. No signal handlers: Ctrl-C
        // stays the program's.
        PyConfig_InitIsolatedConfig(&config);
        config.install_signal_handlers = 0;
        py::initialize_interpreter(&config, 0, nullptr, false);
        {
            py::module_ sys = py::module_::import("sys");
            // print() in a script is the user's debugging: never mixed into a
            // command's results on stdout
            sys.attr("stdout") = sys.attr("stderr");
            sys.attr("dont_write_bytecode") = true;
            py::module_::import("quorvex");
            g_helpers = new py::object(py::dict());
            (*g_helpers)["__builtins__"] = py::module_::import("builtins");
            py::exec(HELPERS, *g_helpers);
            py::dict guard;
            guard["__builtins__"] = py::module_::import("builtins");
            py::exec(SIGNAL_GUARD, guard);
        }
        // the GIL goes to whichever thread runs Python next
        PyEval_SaveThread();
    });
}

namespace {

// The largest script read: far beyond any sort(a) written by hand, and a
// link to an endless device (/dev/zero) is refused at once.
constexpr size_t MAX_SCRIPT_BYTES = 1024 * 1024;

bool ReadFile(const std::string& path, std::string& text, std::string& error)
{
    const std::string cannot = path + ": cannot read the script: ";
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = cannot + "it is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = cannot + (errno ? std::strerror(errno) : "not a file");
        return false;
    }
    // one byte beyond the limit tells a file that is too large
    text.assign(MAX_SCRIPT_BYTES + 1, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = cannot + (errno ? std::strerror(errno) : "a read error");
        return false;
    }
    if (text.size() > MAX_SCRIPT_BYTES) {
        error = cannot + "it is larger than 1 MB (" + std::to_string(MAX_SCRIPT_BYTES) +
                " bytes), the most a script may hold";
        text.clear();
        return false;
    }
    return true;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > 3 && base.compare(base.size() - 3, 3, ".py") == 0) base.resize(base.size() - 3);
    return base;
}

// The text of line `line` of the script, trimmed; empty if there is none.
std::string SourceLine(const std::string& source, long line)
{
    if (line <= 0) return "";
    std::istringstream in(source);
    std::string text;
    for (long k = 1; std::getline(in, text); ++k)
        if (k == line) {
            const size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t\r");
            return b == std::string::npos ? "" : text.substr(b, e - b + 1);
        }
    return "";
}

// "FILE:LINE: Exception: message", and the line's text on a second line.
std::string DescribeError(py::error_already_set& e, const std::string& path, const std::string& source)
{
    long line = 0;
    std::string type = "Error", message;
    try {
        type = py::str(e.type().attr("__name__"));
        py::object value = e.value();
        if (PyErr_GivenExceptionMatches(e.type().ptr(), PyExc_SyntaxError) && py::hasattr(value, "msg"))
            message = py::str(value.attr("msg"));
        else
            message = py::str(value);
        py::object trace = e.trace() ? e.trace() : py::none();
        line = (*g_helpers)["error_line"](value, trace, path).cast<long>();
    }
    catch (const std::exception&) {
        // an exception whose text cannot be taken: its type is enough
    }
    if (PyErr_GivenExceptionMatches(e.type().ptr(), PyExc_SystemExit))
        message = "sys.exit(" + message + ") was called; a script ends its run by returning from sort(a)";
    std::string text = path + ":" + std::to_string(line) + ": " + type;
    if (!message.empty()) text += ": " + message;
    const std::string code = SourceLine(source, line);
    if (!code.empty()) text += "\n    " + code;
    return text;
}

// Raises Stopped in the script's thread while its stop request is set, every
// few milliseconds, until the script's code has returned: a loop that never
// touches the array ends as soon as Python checks for asynchronous
// exceptions (every few bytecodes). While the run is paused it holds the
// interpreter: the script's thread waits for it, using no processor time,
// also in a loop that never touches the array.
class StopWatcher
{
public:
    StopWatcher(ScriptRun& run, const UserAlgorithm::StopQuery& stop, const SortRun& sort_run,
                unsigned long thread_id)
        : m_run(run), m_stop(stop), m_sort_run(sort_run), m_thread_id(thread_id)
    {
        if (m_stop) m_thread = std::thread([this] { Watch(); });
    }
    // Called with the GIL released.
    ~StopWatcher()
    {
        if (!m_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    // How often a stop request is looked for, and raised again if the script
    // caught it and went on.
    static constexpr std::chrono::milliseconds POLL{5};

    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_wake.wait_for(lock, POLL, [this] { return m_done; })) {
            if (m_sort_run.PauseRequested() && !m_stop()) {
                lock.unlock();
                Hold();
                lock.lock();
                continue;
            }
            if (!m_stop()) continue;
            lock.unlock();
            const PyGILState_STATE gil = PyGILState_Ensure();
            if (!m_run.finished) {
                m_run.stopped = true;
                PyThreadState_SetAsyncExc(m_thread_id, g_stopped);
            }
            PyGILState_Release(gil);
            lock.lock();
        }
    }

    // Holds the interpreter until the pause ends or a stop is requested.
    void Hold()
    {
        const PyGILState_STATE gil = PyGILState_Ensure();
        while (m_sort_run.PauseRequested() && !m_stop()) std::this_thread::sleep_for(POLL);
        PyGILState_Release(gil);
    }

    ScriptRun& m_run;
    const UserAlgorithm::StopQuery& m_stop;
    const SortRun& m_sort_run;
    unsigned long m_thread_id;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// While a script runs, the array's pacer is called with the GIL released:
// the pacer may sleep, wait for a step or sit in pause, and meanwhile the
// stop watcher and the window's thread can take the GIL.
class ReleasingPacer : public SortDelay
{
public:
    explicit ReleasingPacer(SortDelay* inner) : m_inner(inner) {}
    void Pace() override
    {
        py::gil_scoped_release unlocked;
        m_inner->Pace();
    }

protected:
    ~ReleasingPacer() = default;

private:
    SortDelay* m_inner;
};

class ScopedReleasingPacer : public ReleasingPacer
{
public:
    explicit ScopedReleasingPacer(SortRun& run) : ReleasingPacer(run.pacer), m_run(run), m_inner(run.pacer)
    {
        if (m_inner) m_run.pacer = this;
    }
    ~ScopedReleasingPacer() { m_run.pacer = m_inner; }

private:
    SortRun& m_run;
    SortDelay* m_inner;
};

} // namespace

bool PythonScript::Load(const std::string& file, std::string& error)
{
    std::string source;
    if (!ReadFile(file, source, error)) return false;
    path = file;
    entry.name = wxString::FromUTF8(BaseName(file));
    entry.func = nullptr;
    entry.size_limit = 0xFFFFFFFF;
    entry.inversion_limit = 512; // as the catalogue's entries that write with set
    entry.description = wxString();
    EnsurePython();
    py::gil_scoped_acquire gil;
    try {
        py::dict found = (*g_helpers)["metadata"](py::bytes(source), file);
        if (found.contains("NAME")) {
            const std::string name = py::str(found["NAME"]);
            if (!name.empty()) entry.name = wxString::FromUTF8(name);
        }
        if (found.contains("DESCRIPTION")) entry.description = wxString::FromUTF8(std::string(py::str(found["DESCRIPTION"])));
    }
    catch (py::error_already_set& e) {
        // unreadable metadata: the file's name serves, and the run reports the error
    }
    return true;
}

void PythonScript::Sort(SortArray& A, const StopQuery& stop)
{
    std::string source, error;
    if (!ReadFile(path, source, error)) throw SortFailure{error};
    EnsurePython();

    ScriptRun run;
    run.array = &A;
    run.serial = ++g_serials;
    std::string failure;
    ScopedReleasingPacer pacer(A.run());
    // Started before the GIL is taken and ended after it is given back: the
    // watcher takes the GIL to raise Stopped, and must never wait for it
    // while this thread waits for the watcher.
    StopWatcher watcher(run, stop, A.run(), PyThread_get_thread_ident());
    {
        py::gil_scoped_acquire gil;
        t_run = &run;
        try {
            py::module_ builtins = py::module_::import("builtins");
            // The script's random numbers follow the run's: the same seed
            // repeats a script that draws from Python's random module.
            py::module_::import("random").attr("seed")(A.run().Random());
            py::dict globals;
            globals["__builtins__"] = builtins;
            globals["__name__"] = "__quorvex__";
            globals["__file__"] = path;
            py::object code = builtins.attr("compile")(py::bytes(source), path, "exec");
            builtins.attr("exec")(code, globals);
            if (!globals.contains("sort"))
                failure = path + ": the script defines no function sort(a)";
            else if (!PyCallable_Check(py::object(globals["sort"]).ptr()))
                failure = path + ": sort is not a function: the script must define sort(a)";
            else
                globals["sort"](ArrayHandle{run.serial});
        }
        catch (py::error_already_set& e) {
            if (!run.stopped) failure = DescribeError(e, path, source);
        }
        catch (const std::exception& e) {
            // the interpreter's own failures (a value it could not convert)
            if (!run.stopped) failure = path + ": " + e.what();
        }
        run.finished = true;
        // a Stopped raised by the watcher that the script did not reach yet
        // must not fire in the next Python code of this thread
        PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), nullptr);
        PyErr_Clear();
        t_run = nullptr;
    }
    // the pointers' variables go with the run
    A.unwatch_all();
    if (run.stopped) throw SortAbort();
    if (!failure.empty()) throw SortFailure{failure};
}

// ---------------------------------------------------------------------------
// Where scripts come from

bool IsScriptPath(const std::string& text)
{
    return text.size() > 3 && text.compare(text.size() - 3, 3, ".py") == 0;
}

bool OpenUserAlgorithm(const std::string& path, size_t& position, std::string& error)
{
    char* real = realpath(path.c_str(), nullptr);
    const std::string canonical = real ? real : path;
    std::free(real);
    for (size_t p = g_algolist_size; p < AlgoCount(); ++p) {
        UserAlgorithm* user = UserAlgorithmAt(p);
        if (user->path != canonical) continue;
        auto again = std::make_unique<PythonScript>();
        if (!again->Load(canonical, error)) return false;
        user->entry.name = again->entry.name;
        user->entry.description = again->entry.description;
        position = p;
        return true;
    }
    auto script = std::make_unique<PythonScript>();
    if (!script->Load(canonical, error)) return false;
    position = AddUserAlgorithm(std::move(script));
    return true;
}

std::string UserAlgorithmFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/quorvex/algorithms";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/quorvex/algorithms";
}

std::vector<std::string> LoadUserAlgorithms()
{
    static std::once_flag once;
    std::vector<std::string> errors;
    std::call_once(once, [&] {
        const std::string folder = UserAlgorithmFolder();
        DIR* dir = opendir(folder.c_str());
        if (!dir) return;
        std::vector<std::string> files;
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name[0] != '.' && IsScriptPath(name)) files.push_back(folder + "/" + name);
        }
        closedir(dir);
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            size_t position = 0;
            std::string error;
            if (!OpenUserAlgorithm(f, position, error)) errors.push_back(error);
        }
    });
    return errors;
}
