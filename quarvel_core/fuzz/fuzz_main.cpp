// quarvel_fuzz: the robustness harness, run on demand under the sanitizers.
//
//   cmake -S quarvel_core -B target/fuzz -G Ninja -DQUARVEL_SANITIZE=ON
//   cmake --build target/fuzz --target quarvel_fuzz -j8
//   target/fuzz/quarvel_fuzz [--inputs N] [--seed S] [--timeout SECONDS]
//                            [--stack KB] [--only I] [FILE.rs ...]
//
// Input number I of seed S is made by mutating one corpus entry (the
// built-in option types, samples/inputs/*.rs and the FILEs given), and is
// checked as check.h says. A fault is reported with the input's number and
// its text is written to quarvel-fuzz-I.rs; `--only I` runs that input
// alone again. A crash (from the sanitizers or a signal) or an input that
// runs past the time limit stops the run with the same report. With
// `--stack KB` each input runs on a thread with that much stack, to check
// that the nesting limit keeps the engine within a given stack.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "fuzz/harness.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using quarvel::fuzz::Input;

// The input being run, for the crash and time-limit reports. The harness
// runs one input at a time on one thread.
std::string g_current_text;
std::string g_current_name;
std::string g_current_file;  // g_current_name + ".rs"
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
  write_all(2, "\n", 1);
  const int fd = open(g_current_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    write_all(fd, g_current_text.data(), g_current_text.size());
    close(fd);
  }
}

void on_alarm(int) {
  report_current("quarvel_fuzz: time limit exceeded on ");
  _exit(3);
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
// report a stack overflow.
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

// Runs the input on a thread with `stack_kb` of stack, or on this thread.
std::string run_with_stack(const Input& in, size_t stack_kb) {
  Job job{&in, ""};
  if (stack_kb == 0) {
    run_job(&job);
    return job.fault;
  }
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stack_kb * 1024);
  pthread_t thread;
  if (pthread_create(&thread, &attr, run_job, &job) != 0) return "cannot start a thread with that stack";
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return job.fault;
}

bool read_file(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int usage() {
  std::fprintf(
      stderr,
      "usage: quarvel_fuzz [--inputs N] [--seed S] [--timeout SECONDS] [--stack KB] [--only I] [FILE.rs ...]\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t inputs = 100000, seed = 1, only = 0;
  bool have_only = false;
  unsigned timeout = 10;
  size_t stack_kb = 0;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--inputs" && has_value) {
      inputs = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && has_value) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--timeout" && has_value) {
      timeout = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--stack" && has_value) {
      stack_kb = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--only" && has_value) {
      only = std::strtoull(argv[++i], nullptr, 10);
      have_only = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      files.emplace_back(arg);
    }
  }
#ifdef QUARVEL_REPO_DIR
  const std::filesystem::path samples = std::filesystem::path(QUARVEL_REPO_DIR) / "samples" / "inputs";
  if (std::filesystem::is_directory(samples)) {
    for (const auto& entry : std::filesystem::directory_iterator(samples))
      if (entry.path().extension() == ".rs") files.push_back(entry.path());
  }
#endif

  std::vector<std::string> corpus(std::begin(quarvel::fuzz::kBuiltinSeeds), std::end(quarvel::fuzz::kBuiltinSeeds));
  for (const auto& path : files) {
    std::string text;
    if (!read_file(path, text)) {
      std::fprintf(stderr, "quarvel_fuzz: cannot read %s\n", path.c_str());
      return 64;
    }
    corpus.push_back(std::move(text));
  }
  for (const std::string& entry : corpus) {
    // A seed that does not lex cannot be mutated at the token level.
    if (auto lexed = quarvel::syntax::lex(entry); !lexed) {
      std::fprintf(stderr, "quarvel_fuzz: a seed does not lex (%s):\n%s\n", lexed.error().message.c_str(),
                   entry.c_str());
      return 64;
    }
  }

  std::signal(SIGALRM, on_alarm);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(on_sanitizer_death);
#else
  // A stack overflow leaves no stack for the handler: it runs on its own.
  struct sigaction sa {};
  sa.sa_handler = on_crash;
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &sa, nullptr);
#endif

  const uint64_t first = have_only ? only : 0;
  const uint64_t last = have_only ? only + 1 : inputs;
  uint64_t faults = 0;
  for (uint64_t i = first; i < last; ++i) {
    const Input in = quarvel::fuzz::make_input(corpus, seed, i);
    g_current_text = quarvel::fuzz::describe(in);
    g_current_name = "quarvel-fuzz-" + std::to_string(seed) + "-" + std::to_string(i);
    g_current_file = g_current_name + ".rs";
    if (have_only) std::printf("%s\n", g_current_text.c_str());
    alarm(timeout);
    const std::string fault = run_with_stack(in, stack_kb);
    alarm(0);
    if (!fault.empty()) {
      ++faults;
      std::fprintf(stderr, "quarvel_fuzz: %s (--seed %llu --only %llu): %s\n", g_current_name.c_str(),
                   static_cast<unsigned long long>(seed), static_cast<unsigned long long>(i), fault.c_str());
      report_current("quarvel_fuzz: input written for ");
      g_reporting = 0;
    }
    if (!have_only && (i + 1) % 10000 == 0) {
      std::fprintf(stderr, "quarvel_fuzz: %llu inputs, %llu faults\n", static_cast<unsigned long long>(i + 1),
                   static_cast<unsigned long long>(faults));
    }
  }
  std::fprintf(stderr, "quarvel_fuzz: %llu inputs, %llu faults\n", static_cast<unsigned long long>(last - first),
               static_cast<unsigned long long>(faults));
  return faults == 0 ? 0 : 1;
}
