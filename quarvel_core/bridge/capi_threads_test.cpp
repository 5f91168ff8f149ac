// rustc may call a derive from several threads at once: expansions that run
// together give each what it gives alone. Built with ThreadSanitizer
// (QUARVEL_SANITIZE=thread), the test also fails on any data race between
// them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bridge/capi.h"
#include "options/derive_table.h"
#include "syntax/lexer.h"

namespace {

using quarvel::tokens::Token;
using quarvel::tokens::TokenBuffer;

struct Job {
  uint32_t derive;
  const TokenBuffer* input;
};

// The status, the output's records as bytes, its text and the abandon
// message: everything an expansion hands back.
std::string expand(const Job& job) {
  qv_output out{};
  const std::vector<Token>& records = job.input->tokens();
  const int32_t rc =
      qv_expand(job.derive, records.data(), records.size(), job.input->text().data(), job.input->text().size(), &out);
  std::string result = std::to_string(rc) + ":";
  if (out.tokens) result.append(static_cast<const char*>(out.tokens), out.token_count * sizeof(Token));
  result += ":";
  if (out.text) result.append(out.text, out.text_len);
  result += ":";
  if (out.abandon) result.append(out.abandon, out.abandon_len);
  qv_free_output(&out);
  return result;
}

TEST(CApiThreads, ExpansionsAtOnceGiveWhatEachGivesAlone) {
  // Every sample input under every derive: outputs, compile errors and
  // abandoned expansions alike.
  const char* const kInputs[] = {"options",         "mode",         "derive_options",     "field_options",
                                 "variant_options", "attr_options", "type_param_options", "typos"};
  std::vector<TokenBuffer> inputs;
  for (const char* name : kInputs) {
    std::ifstream file(std::string(QUARVEL_REPO_DIR) + "/samples/inputs/" + name + ".rs", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    auto tokens = quarvel::syntax::lex(text.str());
    ASSERT_TRUE(tokens) << name;
    inputs.push_back(std::move(*tokens));
  }
  std::vector<Job> jobs;
  for (const TokenBuffer& input : inputs)
    for (const auto& row : quarvel::options::kDerives) jobs.push_back({static_cast<uint32_t>(row.id), &input});
  std::vector<std::string> alone;
  for (const Job& job : jobs) alone.push_back(expand(job));

  // Each thread runs every job, starting at a job of its own, so that
  // different derives and the same derive both run at once.
  constexpr size_t kThreads = 8;
  constexpr size_t kRounds = 3;
  std::vector<std::vector<std::string>> got(kThreads);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = 0; i < kRounds * jobs.size(); ++i) {
        const size_t j = (t + i) % jobs.size();
        std::string result = expand(jobs[j]);
        if (result != alone[j]) got[t].push_back("job " + std::to_string(j) + " differs");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t t = 0; t < kThreads; ++t) EXPECT_TRUE(got[t].empty()) << "thread " << t << ": " << got[t].front();
}

}  // namespace
