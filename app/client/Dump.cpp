// Registry dumps: one JSON object per line with the time, the frame, a label, every scalar
// field of the registry and the hero's position and fields.
#include <nlohmann/json.hpp>

#include "ClientApp.h"
#include "engine/core/World.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace tz::client {

void ClientApp::WriteDump(const std::string& label) {
  if (!dump_) return;
  nlohmann::ordered_json line;
  line["t"] = now_;
  line["frame"] = frame_;
  line["label"] = label;
  line["Modules"] = Modules::DumpScalars();
  nlohmann::ordered_json hero = nlohmann::ordered_json::object();
  if (HeroController* h = Hero()) {
    Vec3 p = h->transform().position();
    hero["x"] = p.x;
    hero["y"] = p.y;
    hero["z"] = p.z;
    for (const FieldInfo* f : h->type()->AllFields()) hero[f->name] = f->get(*h);
  }
  line["hero"] = hero;
  (*dump_) << line.dump() << "\n";
  dump_->flush();
}

}  // namespace tz::client
