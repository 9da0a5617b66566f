// The score service's form parser and field checks on arbitrary bodies: never a crash, and
// an accepted post never carries a list separator in what it stores.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/common/FormParser.h"
#include "server/score/RequestChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  auto parsed = tz::server::ParseForm(body);
  if (!parsed.form) return 0;
  auto checked = tz::score::CheckScorePost(*parsed.form, tz::score::FieldLimits{});
  if (auto* post = std::get_if<tz::score::ScorePost>(&checked)) {
    for (const std::string* s : {&post->name, &post->avatar, &post->idUser, &post->country})
      if (s->find_first_of(";\n\r") != std::string::npos) std::abort();
    if (post->score < 0 || post->win < 0) std::abort();
  }
  return 0;
}
