/*
 * Draws one tile of a list and reports presses on it. ButtonClick opens the tile and passes
 * codeObject to onPick; the tile knows nothing of its neighbours, so closing them falls to the
 * handler. SetState and SetIcon only change the look and leave `opened` alone.
 */
#include "game/progression/ChangeImageClick.h"

#include "engine/core/World.h"
#include "game/i18n/AllLanguages.h"

namespace tz {

TZ_REFLECT(ChangeImageClick) {
  t.Field("codeObject", &ChangeImageClick::codeObject)
      .Field("imageFront", &ChangeImageClick::imageFront)
      .Field("imageBack", &ChangeImageClick::imageBack)
      .Field("textName", &ChangeImageClick::textName)
      .Field("textState", &ChangeImageClick::textState)
      .Field("iconLock", &ChangeImageClick::iconLock)
      .Field("swatch", &ChangeImageClick::swatch)
      .Field("icon", &ChangeImageClick::icon)
      .Field("opened", &ChangeImageClick::opened)
      .Method("ButtonClick", &ChangeImageClick::ButtonClick)
      .Method("OpenImageFront", &ChangeImageClick::OpenImageFront)
      .Method("CloseImageFront", &ChangeImageClick::CloseImageFront);
}

void ChangeImageClick::ButtonClick() {
  OpenImageFront();
  // The tile is already open when the handler runs, so a handler that closes tiles must spare this
  // one. The test matters because calling an empty std::function throws.
  if (onPick) onPick(codeObject);
}

void ChangeImageClick::OpenImageFront() {
  opened = true;
  if (imageFront) imageFront->SetActive(true);
}

void ChangeImageClick::CloseImageFront() {
  opened = false;
  if (imageFront) imageFront->SetActive(false);
}

void ChangeImageClick::SetState(int state, int price) {
  // Locked tiles are greyed, the one in use green, unlocked ones their plain face.
  static const Vec4 kLooks[] = {
      {0.55f, 0.55f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.55f, 1.0f, 0.55f, 1.0f}};
  // An unknown state falls back to locked, which also keeps the index within kLooks: SetState(5,
  // 300) gives a grey tile with the lock and "300".
  if (state < 0 || state > 2) state = 0;
  if (imageBack) imageBack->color = kLooks[state];
  if (iconLock) iconLock->gameObject()->SetActive(state == 0);
  // The price is used only for state 0; the other states clear the text, so no old price stays
  // behind.
  AllLanguages::SetLabelText(textState, state == 0 ? std::to_string(price) : std::string(),
                             LangFont::A);
}

void ChangeImageClick::SetIcon(Sprite* picture) {
  if (!icon) return;
  icon->sprite = picture;
  // A null picture hides the whole icon object, and a later call with a picture shows it again.
  icon->gameObject()->SetActive(picture != nullptr);
}

}  // namespace tz
