#include "engine/core/ContentJson.h"

#include <algorithm>
#include <vector>

namespace tz {

namespace {

// The engine's DOM builder with a record of the keys of each open object: the first key an
// object repeats is noted with the path to that object.
class DuplicateKeySax {
 public:
  explicit DuplicateKeySax(Json& root) : dom_(root, false) {}

  bool null() { return Element() && dom_.null(); }
  bool boolean(bool v) { return Element() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Element() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Element() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return Element() && dom_.number_float(v, s);
  }
  bool string(Json::string_t& v) { return Element() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Element() && dom_.binary(v); }
  bool start_object(std::size_t n) {
    Element();
    Push(false);
    return dom_.start_object(n);
  }
  bool key(Json::string_t& k) {
    Frame& f = frames_[depth_ - 1];
    if (!found && std::find(f.keys.begin(), f.keys.end(), k) != f.keys.end()) {
      found = true;
      duplicateKey = k;
      for (size_t i = 0; i + 1 < depth_; ++i)
        objectPath.push_back(frames_[i].array ? std::to_string(frames_[i].index)
                                              : frames_[i].keys.back());
    }
    f.keys.push_back(k);
    return dom_.key(k);
  }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    Element();
    Push(true);
    return dom_.start_array(n);
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    return dom_.parse_error(at, token, e);
  }
  bool errored() const { return dom_.is_errored(); }

  bool found = false;
  std::string duplicateKey;
  std::vector<std::string> objectPath;  // keys and array indexes from the root

 private:
  // An open array or object; the frames of closed ones are kept for the next ones at their
  // depth, so their key lists are not made anew for every object.
  struct Frame {
    bool array = false;
    long index = -1;                // the element of an array being read
    std::vector<std::string> keys;  // an object's keys so far, the one being read last
  };
  void Push(bool array) {
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& f = frames_[depth_++];
    f.array = array;
    f.index = -1;
    f.keys.clear();
  }
  // A value starts: in an array it is the next element.
  bool Element() {
    if (depth_ > 0 && frames_[depth_ - 1].array) ++frames_[depth_ - 1].index;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Frame> frames_;
  size_t depth_ = 0;
};

// Where the object at `path` stands in the file's tree of nodes: the names of the nodes on
// the way (objects with a "name" outside any component) and, inside a component, its type.
std::string PlaceOf(const Json& root, const std::vector<std::string>& path) {
  std::string nodes, component;
  const Json* at = &root;
  bool inComponents = false;
  auto visit = [&](const Json& j, bool isComponent) {
    if (!j.is_object()) return;
    if (isComponent) {
      auto t = j.find("type");
      component = t != j.end() && t->is_string() ? t->get<std::string>() : "?";
    } else if (auto n = j.find("name"); component.empty() && n != j.end() && n->is_string()) {
      nodes += (nodes.empty() ? "" : "/") + n->get<std::string>();
    }
  };
  visit(*at, false);
  for (const std::string& step : path) {
    bool componentList = at->is_object() && step == "components";
    if (at->is_object()) {
      auto it = at->find(step);
      if (it == at->end()) break;
      at = &*it;
    } else if (at->is_array()) {
      size_t i = std::stoul(step);
      if (i >= at->size()) break;
      at = &(*at)[i];
    } else {
      break;
    }
    if (at->is_object()) visit(*at, inComponents);
    inComponents = componentList;
  }
  std::string place = nodes.empty() ? "the top level" : "node \"" + nodes + "\"";
  if (!component.empty()) place += ", component \"" + component + "\"";
  return place;
}

}  // namespace

Json ParseContentJson(const std::string& text, std::string& error) {
  Json root;
  DuplicateKeySax sax(root);
  bool ok = Json::sax_parse(text, &sax, Json::input_format_t::json, true, true);
  if (!ok || sax.errored()) {
    error = "not valid JSON";
    return Json(Json::value_t::discarded);
  }
  if (sax.found) {
    error = PlaceOf(root, sax.objectPath) + ": the key \"" + sax.duplicateKey +
            "\" is written twice (only one of them would count)";
    return Json(Json::value_t::discarded);
  }
  return root;
}

}  // namespace tz
