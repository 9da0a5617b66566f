/*
 * Cuts the body at '&', cuts each piece at its first '=', and only then decodes the two halves, so
 * an escaped %26 or %3D stays data and never splits a field. ParseForm stops at the first fault
 * and returns its reason without a form.
 */
#include "server/common/FormParser.h"

namespace tz::server {

namespace {

// Gives 0 to 15, or -1 for a character that is not a hex digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string_view> ParsedForm::Get(std::string_view name) const {
  for (const auto& [n, v] : fields)
    if (n == name) return std::string_view(v);
  return std::nullopt;
}

std::optional<std::string> DecodeFormText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both digits must lie inside the text: "%4" is refused here, while "%41" goes on and gives
      // 4 * 16 + 1 = 65, an 'A'.
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = HexValue(text[i + 1]);
      int lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

FormResult ParseForm(std::string_view body, const FormLimits& limits) {
  ParsedForm form;
  size_t pos = 0;
  while (pos <= body.size()) {
    size_t amp = body.find('&', pos);
    if (amp == std::string_view::npos) amp = body.size();
    std::string_view piece = body.substr(pos, amp - pos);
    pos = amp + 1;
    // An empty piece at the end of the body finishes the loop, so an empty body succeeds with no
    // fields.
    if (piece.empty()) {
      if (amp == body.size()) break;
      continue;
    }
    size_t eq = piece.find('=');
    if (eq == std::string_view::npos) return {std::nullopt, "a field without '='"};
    auto name = DecodeFormText(piece.substr(0, eq));
    auto value = DecodeFormText(piece.substr(eq + 1));
    if (!name || !value) return {std::nullopt, "a malformed %-escape"};
    if (name->empty()) return {std::nullopt, "a field without a name"};
    if (name->size() > limits.maxNameBytes) return {std::nullopt, "a field name too long"};
    if (value->size() > limits.maxValueBytes) return {std::nullopt, "a field value too long"};
    // Names are compared after decoding, so "a" and "%61" count as the same name.
    if (form.Get(*name)) return {std::nullopt, "a field given twice"};
    if (form.fields.size() >= limits.maxFields) return {std::nullopt, "too many fields"};
    form.fields.emplace_back(std::move(*name), std::move(*value));
    if (amp == body.size()) break;
  }
  return {std::move(form), {}};
}

}  // namespace tz::server
