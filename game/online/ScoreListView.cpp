/*
 * Turns a score service reply into rows on screen. Load sends the form, waits, and hands the reply
 * text to Build, which replaces the old list object with a filled copy of the template. Build
 * starts a separate download task for each picture it wants, so rows appear with the template
 * picture first and avatars arrive later. The cache made for a build is shared with that build's
 * downloads, which find their place in it by slot. Describe reads back what the built rows show.
 */
#include "game/online/ScoreListView.h"

#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/PictureDecoder.h"
#include "engine/ui/SpriteFromPicture.h"
#include "game/core/AvatarAddress.h"
#include "game/core/Modules.h"
#include "game/online/ScoreServiceClient.h"

namespace tz {

namespace {

// A picture larger than this on either side is refused from its header; JPEGs decode at a
// reduced scale down to the shown side.
constexpr int kAvatarLargestPicture = 1024;

// A null row, a missing child and a child without the component all give null, so callers need
// only one check.
template <class C>
C* ChildComponent(GameObject* row, std::string_view name) {
  GameObject* g = row ? row->FindChild(name) : nullptr;
  return g ? g->GetComponent<C>() : nullptr;
}

}  // namespace

Task ScoreListView::Load(World& world, std::string link, HttpForm form,
                         std::function<bool()> showing, std::string& state) {
  state = "loading";
  HttpRequest request = HttpClient::Of(world).PostForm(link, std::move(form));
  co_await WaitRequestStepped(world, request, Modules::requestTime, Modules::maxTime);
  // Build runs before ok() is looked at, so the request's status only chooses the word when no
  // list was built. `showing()` is asked after the wait; if it is false by then, the rows keep the
  // template picture.
  if (!Build(world, request.text(), showing())) {
    state = request.ok() ? "empty" : "failed";
    co_return;
  }
  state = "shown";
}

bool ScoreListView::Build(World& world, std::string_view reply, bool downloadAvatars) {
  // Parsed before anything on screen is touched, so a reply without rows leaves the old list
  // standing.
  std::vector<ScoreListLine> rows = ScoreServiceClient::ParseListReply(reply);
  if (rows.empty() || !listTemp) return false;
  auto cache = std::make_shared<ScoreAvatarCache>();
  // Each build gets a new cache numbered one above the last; the first build gets 1. Downloads of
  // an earlier build still hold their own older cache, so they cannot write into these slots.
  cache->generation = avatars->generation + 1;
  avatars = cache;
  if (instance) world.Destroy(instance);
  instance = world.Clone(listTemp, nullptr);
  instance->transform().setLocalPosition(Vec3(0.0f));
  GameObject* content = instance->FindChild("Content");
  GameObject* item = content ? content->FindChild("Item") : nullptr;
  if (!item) {
    world.Destroy(instance);
    instance = nullptr;
    return false;
  }
  for (size_t k = 0; k < rows.size(); ++k) {
    const ScoreListLine& line = rows[k];
    // The template row carries the first row shown, copies the others, so a skipped first
    // line leaves no blank row behind.
    GameObject* row = k == 0 ? item : world.Clone(item, content);
    if (line.index % 2 == 1)
      if (Image* back = row->GetComponent<Image>()) back->color = colorListLine;
    if (Text* name = ChildComponent<Text>(row, "Name")) name->text = line.name;
    // The cache has one slot per row added; the row's picture goes to its own slot.
    cache->slots.push_back(nullptr);
    Image* avatar = ChildComponent<Image>(row, "Avatar");
    if (downloadAvatars && avatar && IsAvatarAddress(line.avatar))
      world.StartTask(avatar, LoadAvatar(world, line.avatar, avatar, cache, k, cache->generation));
    if (Text* score = ChildComponent<Text>(row, "Score")) score->text = line.value;
    if (Text* index = ChildComponent<Text>(row, "Index"))
      index->text = std::to_string(line.index + 1);
  }
  instance->SetParent(parent, false);
  instance->transform().setLocalPosition(point);
  instance->SetActive(true);
  return true;
}

nlohmann::ordered_json ScoreListView::Describe() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  GameObject* content = instance ? instance->FindChild("Content") : nullptr;
  if (!content) return out;
  // An avatar is reported as present once its sprite differs from the template's own.
  Sprite* placeholder = nullptr;
  if (GameObject* t = listTemp ? listTemp->FindChild("Content") : nullptr)
    if (Image* a = ChildComponent<Image>(t->FindChild("Item"), "Avatar")) placeholder = a->sprite;
  for (GameObject* row : content->children()) {
    if (row->name() != "Item") continue;
    nlohmann::ordered_json r;
    Text* index = ChildComponent<Text>(row, "Index");
    r["index"] = index ? index->text : "";
    Text* name = ChildComponent<Text>(row, "Name");
    r["name"] = name ? name->text : "";
    Text* score = ChildComponent<Text>(row, "Score");
    r["score"] = score ? score->text : "";
    Image* back = row->GetComponent<Image>();
    r["odd"] = back && back->color == colorListLine;
    Image* avatar = ChildComponent<Image>(row, "Avatar");
    r["avatar"] = avatar && avatar->sprite && avatar->sprite != placeholder;
    out.push_back(r);
  }
  return out;
}

Task ScoreListView::LoadAvatar(World& world, std::string url, Image* target,
                               std::shared_ptr<ScoreAvatarCache> cache, size_t slot,
                               int generation) {
  if (!IsAvatarAddress(url)) co_return;
  HttpRequestOptions options;
  options.maxResponseBytes = kAvatarMaxBytes;
  HttpRequest request = HttpClient::Of(world).GetImage(url, options);
  // Every request ends, by its reply or by the client's time-out.
  while (!request.done()) co_await WaitForSeconds(world, 0.1f);
  if (!request.ok()) co_return;
  std::span<const uint8_t> bytes = request.bytes();
  // The decoder gets its own copy of the bytes, so the job does not depend on the request's
  // buffer.
  PictureJob job =
      PictureDecoder::Of(world).Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                       DecodeBounds{kAvatarLargestPicture, kAvatarShownSide});
  co_await WaitUntil([&job] { return job.done(); });
  if (!job.picture()) co_return;  // not a picture, or too large: the template picture stays
  // Tested after the last wait, since the cache is shared and may have changed while the task was
  // suspended.
  if (cache->generation != generation || slot >= cache->slots.size()) co_return;
  Sprite* sprite =
      SpriteFromPicture(world, "avatar:" + url, *job.picture(), kAvatarShownSide, Vec2(0.0f, 0.0f));
  if (!sprite) co_return;
  cache->slots[slot] = sprite;
  target->sprite = sprite;
}

}  // namespace tz
