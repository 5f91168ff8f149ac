// quarvel_fuzz: the robustness harness, run on demand under the sanitizers.
//
//   cmake -S quarvel_core -B target/fuzz -G Ninja -DQUARVEL_SANITIZE=ON
//   cmake --build target/fuzz --target quarvel_fuzz -j8
//   target/fuzz/quarvel_fuzz [--inputs N] [--seed S] [--timeout SECONDS]
//                            [--seconds S] [--jobs N] [--stack KB]
//                            [--out DIR] [--only I] [--as-is] [FILE.rs ...]
//
// Input number I of seed S is made by mutating one corpus entry (the
// built-in option types, samples/inputs/*.rs and the FILEs given), and is
// checked as check.h says. A fault is reported with the input's number and
// its text is written to DIR/quarvel-fuzz-S-I.rs (DIR is target/fuzz-repro
// of the checkout unless --out says otherwise); `--only I` runs that input
// alone again. A crash (from the sanitizers or a signal) or an input that
// runs past the time limit (--timeout SECONDS of CPU time for each 64 KB
// of its text) is reported the same way.
//
// Each input runs on a thread with KB of stack (2048 by default, the stack
// the engine is built to fit in; 0 runs on the main thread), so that
// an input the nesting limit lets through but the stack does not hold is a
// crash. Under AddressSanitizer the thread gets kAsanStackScale times as
// much, for its larger frames. The deepest stack any input used is
// reported at the end.
//
// `--jobs N` runs N worker processes, input I in worker I mod N; a worker
// that crashes or hangs is reported and started again after that input,
// so a long run goes on. With one job the first crash or hang ends the run.
// `--seconds S` ends the run after S seconds (each worker stops between
// inputs). `--as-is` runs the FILEs as they are, unmutated, one input each,
// and prints the stack each one used: a measurement of the engine's stack
// on chosen inputs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fuzz/harness.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using quarvel::fuzz::Input;
using Clock = std::chrono::steady_clock;

// AddressSanitizer surrounds every local with redzones: the engine's
// deepest inputs take up to twice the stack of the plain unoptimised build
// (at the nesting limit, GCC 12: generic arguments holding references 1627
// KB plain and 2768 KB sanitized, `Box<dyn Fn() -> ..>` 1130 KB and 2050
// KB), so the thread gets twice the stack asked for, keeping about the
// same margin.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kAsanStackScale = 2;
#else
constexpr size_t kAsanStackScale = 1;
#endif

// The exit status of a worker whose input ran past the time limit.
constexpr int kHangStatus = 3;

// The input being run, for the crash and time-limit reports. A process
// runs one input at a time.
std::string g_current_text;
std::string g_current_name;
std::string g_current_file;  // DIR/g_current_name.rs
volatile sig_atomic_t g_reporting = 0;

void write_all(int fd, const char* data, size_t len) {
  while (len > 0) {
    const ssize_t n = write(fd, data, len);
    if (n <= 0) return;
    data += n;
    len -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: only open(2) and write(2) on buffers made beforehand.
void report_current(const char* what) {
  if (g_reporting) return;
  g_reporting = 1;
  write_all(2, what, std::strlen(what));
  write_all(2, g_current_name.data(), g_current_name.size());
  write_all(2, " (", 2);
  write_all(2, g_current_file.data(), g_current_file.size());
  write_all(2, ")\n", 2);
  const int fd = open(g_current_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    write_all(fd, g_current_text.data(), g_current_text.size());
    close(fd);
  }
}

void on_time_limit(int) {
  report_current("quarvel_fuzz: time limit exceeded on ");
  _exit(kHangStatus);
}

#if defined(__SANITIZE_ADDRESS__)
void on_sanitizer_death() { report_current("quarvel_fuzz: crash on "); }
#else
void on_crash(int sig) {
  report_current("quarvel_fuzz: crash on ");
  std::raise(sig);  // the default action, restored by SA_RESETHAND
}
#endif

// A signal stack for the calling thread, so that the crash handler can
// report a stack overflow. AddressSanitizer has its own.
void install_signal_stack() {
#if !defined(__SANITIZE_ADDRESS__)
  thread_local std::vector<char> alt_stack(1 << 16);
  stack_t ss{};
  ss.ss_sp = alt_stack.data();
  ss.ss_size = alt_stack.size();
  sigaltstack(&ss, nullptr);
#endif
}

struct Job {
  const Input* input;
  std::string fault;
};

void* run_job(void* arg) {
  install_signal_stack();
  auto* job = static_cast<Job*>(arg);
  job->fault = quarvel::fuzz::run_input(*job->input);
  return nullptr;
}

// A thread stack of our own, mapped once with a guard page below it and
// reused for every input. Its words are painted with a pattern; after an
// input the lowest word no longer painted is as deep as the thread went.
// The paint and the scan touch the stack below where any frame is, so the
// sanitizer's view of it is not consulted.
class PaintedStack {
 public:
  static constexpr uintptr_t kPaint = 0x5AFE5AFE5AFE5AFEull;

  // `bytes` rounded up to whole pages; false when it cannot be mapped.
  bool map(size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_ = (bytes + page - 1) / page * page;
    void* p = mmap(nullptr, size_ + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    mprotect(p, page, PROT_NONE);  // an overflow faults instead of writing past
    low_ = reinterpret_cast<uintptr_t*>(static_cast<char*>(p) + page);
    paint(0, size_ / sizeof(uintptr_t));
    baseline_ = 0;
    baseline_ = run_empty();
    return true;
  }

  size_t size() const { return size_; }

  // Runs the job on a thread on this stack; returns the bytes it used
  // beyond what a thread that does nothing uses (its descriptor and TLS
  // live at the top of the stack).
  size_t run(Job& job) {
    std::optional<size_t> used = run_thread(run_job, &job);
    if (!used) job.fault = "cannot start a thread with that stack";
    return used && *used > baseline_ ? *used - baseline_ : 0;
  }

 private:
  static void* nothing(void*) { return nullptr; }
  size_t run_empty() { return run_thread(nothing, nullptr).value_or(0); }

  // The bytes of stack a thread running `fn(arg)` used, painted again
  // afterwards; nothing when no thread could start.
  std::optional<size_t> run_thread(void* (*fn)(void*), void* arg) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstack(&attr, low_, size_);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attr, fn, arg) == 0;
    pthread_attr_destroy(&attr);
    if (!started) return std::nullopt;
    pthread_join(thread, nullptr);
    const size_t words = size_ / sizeof(uintptr_t);
    const size_t touched = first_touched(words);
    paint(touched, words);
    return (words - touched) * sizeof(uintptr_t);
  }

  __attribute__((no_sanitize("address"))) size_t first_touched(size_t words) const {
    size_t i = 0;
    while (i < words && low_[i] == kPaint) ++i;
    return i;
  }
  __attribute__((no_sanitize("address"))) void paint(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) low_[i] = kPaint;
  }

  uintptr_t* low_ = nullptr;
  size_t size_ = 0;
  size_t baseline_ = 0;
};

// What a process (the only one, or one worker) records as it goes; for
// workers it lives in memory the parent shares.
struct Tally {
  std::atomic<uint64_t> current{0};  // the input being run
  std::atomic<uint64_t> done{0};
  std::atomic<uint64_t> faults{0};
  std::atomic<uint64_t> deepest_stack{0};
  std::atomic<uint64_t> deepest_input{0};
};

struct Run {
  std::vector<std::string> corpus;
  std::vector<std::string> as_is;  // --as-is: the FILEs' texts
  uint64_t seed = 1;
  unsigned timeout = 10;
  PaintedStack* stack = nullptr;  // null: on the main thread
  std::filesystem::path out_dir;
  std::optional<Clock::time_point> deadline;
  bool print_input = false;  // --only prints the input
};

// The time limit of an input, in seconds of CPU time (wall time depends on
// what else the machine runs): `seconds` for each 64 KB of its text, at
// least `seconds`. The work is linear in the input (an input of 3,000
// fields writes 3,000 fields' code, which the checks print and lex again),
// and the sanitizer build without optimisation takes about 15 s for 100 KB
// of that, so a fixed limit would report large inputs as hangs; an input
// that takes quadratic time or never ends still runs past this one.
unsigned time_limit(unsigned seconds, size_t text_bytes) {
  const size_t units = 1 + text_bytes / (64 * 1024);
  return static_cast<unsigned>(std::min<size_t>(seconds * units, 3600));
}

// SIGPROF after `seconds` of the process's CPU time; 0 stops the timer.
void set_cpu_timer(unsigned seconds) {
  itimerval timer{};
  timer.it_value.tv_sec = seconds;
  setitimer(ITIMER_PROF, &timer, nullptr);
}

// Runs inputs first, first + step, ... below last, until the deadline.
void run_inputs(const Run& run, uint64_t first, uint64_t last, uint64_t step, Tally& tally) {
  for (uint64_t i = first; i < last; i += step) {
    if (run.deadline && Clock::now() >= *run.deadline) break;
    Input in;
    if (run.as_is.empty()) {
      in = quarvel::fuzz::make_input(run.corpus, run.seed, i);
    } else {
      in.mode = quarvel::fuzz::Mode::Text;
      in.text = run.as_is[i];
    }
    tally.current = i;
    g_current_text = quarvel::fuzz::describe(in);
    g_current_name = "quarvel-fuzz-" + std::to_string(run.seed) + "-" + std::to_string(i);
    g_current_file = (run.out_dir / (g_current_name + ".rs")).string();
    if (run.print_input) std::printf("%s\n", g_current_text.c_str());
    Job job{&in, ""};
    size_t used = 0;
    set_cpu_timer(time_limit(run.timeout, g_current_text.size()));
    if (run.stack) {
      used = run.stack->run(job);
    } else {
      run_job(&job);
    }
    set_cpu_timer(0);
    if (!run.as_is.empty())
      std::printf("input %llu: %zu KB of stack\n", static_cast<unsigned long long>(i), used / 1024);
    if (used > tally.deepest_stack) {
      tally.deepest_stack = used;
      tally.deepest_input = i;
    }
    if (!job.fault.empty()) {
      ++tally.faults;
      std::fprintf(stderr, "quarvel_fuzz: %s (--seed %llu --only %llu): %s\n", g_current_name.c_str(),
                   static_cast<unsigned long long>(run.seed), static_cast<unsigned long long>(i), job.fault.c_str());
      report_current("quarvel_fuzz: input written for ");
      g_reporting = 0;
    }
    ++tally.done;
    if (step == 1 && !run.print_input && tally.done % 10000 == 0) {
      std::fprintf(stderr, "quarvel_fuzz: %llu inputs, %llu faults\n",
                   static_cast<unsigned long long>(tally.done.load()),
                   static_cast<unsigned long long>(tally.faults.load()));
    }
  }
}

void install_crash_handlers() {
  std::signal(SIGPROF, on_time_limit);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(on_sanitizer_death);
#else
  // A stack overflow leaves no stack for the handler: it runs on its own.
  struct sigaction sa {};
  sa.sa_handler = on_crash;
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &sa, nullptr);
#endif
}

struct Totals {
  uint64_t inputs = 0, faults = 0, crashes = 0, hangs = 0, deepest_stack = 0, deepest_input = 0;

  void add(const Tally& t) {
    inputs += t.done;
    faults += t.faults;
    if (t.deepest_stack > deepest_stack) {
      deepest_stack = t.deepest_stack;
      deepest_input = t.deepest_input;
    }
  }
  void print(const char* prefix) const {
    std::fprintf(stderr,
                 "quarvel_fuzz: %s%llu inputs, %llu faults, %llu crashes, %llu hangs; deepest stack %llu KB (input "
                 "%llu)\n",
                 prefix, static_cast<unsigned long long>(inputs), static_cast<unsigned long long>(faults),
                 static_cast<unsigned long long>(crashes), static_cast<unsigned long long>(hangs),
                 static_cast<unsigned long long>(deepest_stack / 1024), static_cast<unsigned long long>(deepest_input));
  }
  bool clean() const { return faults == 0 && crashes == 0 && hangs == 0; }
};

// --jobs N: N workers over [first, last), each started again after an
// input it crashed or hung on.
Totals run_workers(const Run& run, uint64_t first, uint64_t last, unsigned jobs) {
  void* shared = mmap(nullptr, sizeof(Tally) * jobs, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("quarvel_fuzz: mmap");
    std::exit(70);
  }
  auto* tallies = static_cast<Tally*>(shared);
  for (unsigned k = 0; k < jobs; ++k) new (&tallies[k]) Tally;
  std::vector<pid_t> pids(jobs, 0);
  Totals totals;
  auto spawn = [&](unsigned k, uint64_t from) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      run_inputs(run, from, last, jobs, tallies[k]);
      std::fflush(nullptr);
      std::exit(0);  // through exit, so that LeakSanitizer checks the worker
    }
    pids[k] = pid;
  };
  for (unsigned k = 0; k < jobs; ++k) spawn(k, first + k);
  // Counts of workers that ended: a restarted worker's tally goes on.
  unsigned alive = jobs;
  auto last_progress = Clock::now();
  while (alive > 0) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid == 0) {
      sleep(1);
      if (Clock::now() - last_progress >= std::chrono::minutes(1)) {
        last_progress = Clock::now();
        Totals now = totals;
        for (unsigned k = 0; k < jobs; ++k) now.add(tallies[k]);
        now.print("");
      }
      continue;
    }
    if (pid < 0) break;
    const auto k = static_cast<unsigned>(std::find(pids.begin(), pids.end(), pid) - pids.begin());
    if (k == jobs) continue;
    pids[k] = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      --alive;
      continue;
    }
    const uint64_t at = tallies[k].current;
    const bool hang = WIFEXITED(status) && WEXITSTATUS(status) == kHangStatus;
    ++(hang ? totals.hangs : totals.crashes);
    ++tallies[k].done;
    std::fprintf(stderr, "quarvel_fuzz: worker %u %s on input %llu (--seed %llu --only %llu), %s %d\n", k,
                 hang ? "hung" : "crashed", static_cast<unsigned long long>(at),
                 static_cast<unsigned long long>(run.seed), static_cast<unsigned long long>(at),
                 WIFSIGNALED(status) ? "signal" : "status",
                 WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    const bool out_of_time = run.deadline && Clock::now() >= *run.deadline;
    if (at + jobs < last && !out_of_time) {
      spawn(k, at + jobs);
    } else {
      --alive;
    }
  }
  for (unsigned k = 0; k < jobs; ++k) totals.add(tallies[k]);
  return totals;
}

bool read_file(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: quarvel_fuzz [--inputs N] [--seed S] [--timeout SECONDS] [--seconds S] [--jobs N] [--stack KB]\n"
               "                    [--out DIR] [--only I] [--as-is] [FILE.rs ...]\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t inputs = 100000, only = 0, seconds = 0;
  bool have_only = false, as_is = false;
  unsigned jobs = 1;
  size_t stack_kb = 2048;
  Run run;
#ifdef QUARVEL_REPO_DIR
  run.out_dir = (std::filesystem::path(QUARVEL_REPO_DIR) / "target" / "fuzz-repro").lexically_normal();
#else
  run.out_dir = "fuzz-repro";
#endif
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--inputs" && has_value) {
      inputs = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && has_value) {
      run.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--timeout" && has_value) {
      run.timeout = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--seconds" && has_value) {
      seconds = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--jobs" && has_value) {
      jobs = static_cast<unsigned>(std::clamp<unsigned long>(std::strtoul(argv[++i], nullptr, 10), 1, 256));
    } else if (arg == "--stack" && has_value) {
      stack_kb = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--out" && has_value) {
      run.out_dir = argv[++i];
    } else if (arg == "--only" && has_value) {
      only = std::strtoull(argv[++i], nullptr, 10);
      have_only = true;
    } else if (arg == "--as-is") {
      as_is = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      files.emplace_back(arg);
    }
  }
  if (as_is && files.empty()) return usage();
  if (!as_is) {
#ifdef QUARVEL_REPO_DIR
    const std::filesystem::path samples = std::filesystem::path(QUARVEL_REPO_DIR) / "samples" / "inputs";
    if (std::filesystem::is_directory(samples)) {
      for (const auto& entry : std::filesystem::directory_iterator(samples))
        if (entry.path().extension() == ".rs") files.push_back(entry.path());
    }
#endif
    run.corpus.assign(std::begin(quarvel::fuzz::kBuiltinSeeds), std::end(quarvel::fuzz::kBuiltinSeeds));
  }
  for (const auto& path : files) {
    std::string text;
    if (!read_file(path, text)) {
      std::fprintf(stderr, "quarvel_fuzz: cannot read %s\n", path.c_str());
      return 64;
    }
    (as_is ? run.as_is : run.corpus).push_back(std::move(text));
  }
  for (const std::string& entry : run.corpus) {
    // A seed that does not lex cannot be mutated at the token level.
    if (auto lexed = quarvel::syntax::lex(entry); !lexed) {
      std::fprintf(stderr, "quarvel_fuzz: a seed does not lex (%s):\n%s\n", lexed.error().message.c_str(),
                   entry.c_str());
      return 64;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(run.out_dir, ec);
  if (ec) {
    std::fprintf(stderr, "quarvel_fuzz: cannot make %s: %s\n", run.out_dir.c_str(), ec.message().c_str());
    return 64;
  }

  PaintedStack stack;
  if (stack_kb > 0) {
    if (!stack.map(stack_kb * 1024 * kAsanStackScale)) {
      std::fprintf(stderr, "quarvel_fuzz: cannot map a stack of %zu KB\n", stack_kb * kAsanStackScale);
      return 64;
    }
    run.stack = &stack;
    std::fprintf(stderr, "quarvel_fuzz: each input on a thread with %zu KB of stack (%zu KB x %zu)\n",
                 stack.size() / 1024, stack_kb, kAsanStackScale);
  }
  if (seconds > 0) run.deadline = Clock::now() + std::chrono::seconds(seconds);
  install_crash_handlers();

  uint64_t first = have_only ? only : 0;
  uint64_t last = have_only ? only + 1 : inputs;
  if (as_is) {
    first = 0;
    last = run.as_is.size();
  }
  run.print_input = have_only;
  Totals totals;
  if (jobs > 1 && last - first > 1) {
    totals = run_workers(run, first, last, jobs);
  } else {
    Tally tally;
    run_inputs(run, first, last, 1, tally);
    totals.add(tally);
  }
  totals.print("");
  return totals.clean() ? 0 : 1;
}
