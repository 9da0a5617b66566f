// The language tables the saved progress needs, from modules above the registry (the
// languages and the country table). The composition registers the implementation before any
// progress is loaded; without one the progress keeps the language index it has and stores no
// language choice.
#pragma once
#include <string>
#include <string_view>

namespace tz {

class LanguageSource {
 public:
  virtual ~LanguageSource() = default;

  // Index of the language whose short code is `code` ("EN"), or -1.
  virtual int IndexOfCode(std::string_view code) const = 0;
  // Whether the language at `index` is offered (false for an index out of range).
  virtual bool Offered(int index) const = 0;
  // The short code stored for the language at `index` ("" for an index out of range).
  virtual std::string Code(int index) const = 0;
  // The placeholder name of a player who is not logged in, in that language (an index out of
  // range: the first language's).
  virtual std::string NoName(int index) const = 0;
  // The short code the device's language (as the platform names it) detects, or "".
  virtual std::string CodeOfSystemLanguage(std::string_view systemLanguage) const = 0;

  // The registered source (null until one is set); the caller keeps it alive.
  static const LanguageSource* Get();
  static void Set(const LanguageSource* source);
};

}  // namespace tz
