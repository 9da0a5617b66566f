// Parses an application/x-www-form-urlencoded body into name/value pairs, strictly: the
// outside input of the score service goes through here first.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tz::server {

struct FormLimits {
  size_t maxFields = 32;
  size_t maxNameBytes = 64;
  size_t maxValueBytes = 1024;  // after decoding
};

struct ParsedForm {
  std::vector<std::pair<std::string, std::string>> fields;  // in body order
  // The value of `name`; none when absent.
  std::optional<std::string_view> Get(std::string_view name) const;
};

struct FormResult {
  std::optional<ParsedForm> form;
  std::string error;  // why the body was refused; empty on success
};

// '+' is a space and %XX a byte; every other byte stands for itself. Refused: a '%' not
// followed by two hex digits, a field without '=', an empty name, a name given twice (so
// no two readers can disagree on which one counts), more fields than the limits allow or
// a name or value longer than they allow. Empty pieces between '&' are skipped. Decoded
// values are bytes: checking their encoding is the caller's business.
FormResult ParseForm(std::string_view body, const FormLimits& limits = {});

// Decodes one %XX / '+' text; none when it is malformed.
std::optional<std::string> DecodeFormText(std::string_view text);

}  // namespace tz::server
