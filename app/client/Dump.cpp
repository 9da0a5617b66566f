// Registry dumps: one JSON object per line with the time, the frame, a label, every scalar
// field of the registry, the saved progress as stored, in headless runs the sounds played
// since the previous dump, and the sections the game's modules write about themselves
// (engine/core/ScriptHooks.h: the hero, the track, the bot, the head-up display...).
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ClientApp.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"

namespace tz::client {

void ClientApp::WriteDump(const std::string& label) {
  if (!dump_) return;
  SettleUiLayout();
  nlohmann::ordered_json line;
  line["t"] = now_;
  line["frame"] = frame_;
  line["label"] = label;
  line["scene"] = SceneManager::Of(*world_).activeScene();
  line["Modules"] = Modules::DumpScalars();
  // What the world holds: a run that keeps making objects or tasks shows it here.
  line["world"] = {{"objects", world_->liveObjectCount()}, {"tasks", world_->taskCount()}};
  // The client's own sections sit between the game's, at their place in the order.
  auto writeOwn = [&] {
    // Every stored key, the scrambled copies too: texts as texts, plain integers as numbers.
    // The store's keys are unique and in order already: each is appended, not looked up (an
    // ordered object's lookup is a linear search, which made a large store's dump quadratic).
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    auto& entries = prefs.get_ref<nlohmann::ordered_json::object_t&>();
    if (const Preferences* store = game::SaveLoadData::GetPreferences()) {
      entries.reserve(store->Values().size());
      for (const auto& [key, value] : store->Values())
        std::visit([&, &k = key](const auto& v) { entries.emplace_back(k, v); }, value);
    }
    line["prefs"] = prefs;
    // Headless runs: the sounds played since the previous dump, in order, as the silent
    // backend recorded them (clip, unscaled time, volume after the clip's own level, pitch,
    // loop).
    if (auto* audio = world_->GetSystem<AudioSystem>())
      if (auto* silent = dynamic_cast<NullAudioBackend*>(&audio->backend())) {
        nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
        for (const NullAudioBackend::Played& p : silent->PlayedSince(soundsDumped_))
          sounds.push_back({{"clip", p.clip},
                            {"at", p.at},
                            {"volume", p.volume},
                            {"pitch", p.pitch},
                            {"loop", p.loop}});
        soundsDumped_ = silent->playsMade();
        line["sounds"] = sounds;
      }
  };
  // Sections that write themselves as text are kept aside with the number of keys before
  // them, and put in their place when the line is written. The buffers are kept from one
  // dump to the next: a main-scene line is about 150 kB.
  struct TextSection {
    size_t keysBefore;
    const std::string* name;
    std::string value;
  };
  static std::vector<TextSection> texts;
  size_t textCount = 0;
  bool ownWritten = false;
  for (const ScriptHooks::Section& s : ScriptHooks::Sections()) {
    if (!ownWritten && s.order > ScriptHooks::kSounds) {
      writeOwn();
      ownWritten = true;
    }
    if (s.writeText) {
      if (textCount == texts.size()) texts.emplace_back();
      TextSection& t = texts[textCount];
      t.value.clear();
      if (!s.writeText(*world_, t.value)) continue;
      t.keysBefore = line.size();
      t.name = &s.name;
      ++textCount;
    } else {
      s.write(*world_, line);
    }
  }
  if (!ownWritten) writeOwn();
  // The line as one JSON object, key by key (a stored text may hold any bytes: ones that are
  // not UTF-8 are replaced, not thrown on).
  static std::string out;
  out.clear();
  out += '{';
  auto putKey = [&](const std::string& key) {
    if (out.size() > 1) out += ',';
    out += ScriptHooks::Text(key);
    out += ':';
  };
  size_t keys = 0, next = 0;
  auto putTexts = [&](size_t upTo) {
    for (; next < textCount && texts[next].keysBefore <= upTo; ++next) {
      putKey(*texts[next].name);
      out += texts[next].value;
    }
  };
  for (auto it = line.begin(); it != line.end(); ++it, ++keys) {
    putTexts(keys);
    putKey(it.key());
    out += ScriptHooks::Text(it.value());
  }
  putTexts(keys);
  out += "}\n";
  dump_->write(out.data(), static_cast<std::streamsize>(out.size()));
  dump_->flush();
}

}  // namespace tz::client
