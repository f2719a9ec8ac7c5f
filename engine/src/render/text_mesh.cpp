#include "engine/text_mesh.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "render/component_list.h"

namespace engine {

namespace {
std::vector<TextMesh*>& texts() {
  static std::vector<TextMesh*> list;
  return list;
}
}  // namespace

TextAnchor TextMesh::anchorKind() const {
  std::optional<TextAnchor> a = parseTextAnchor(anchor);
  if (a) return *a;
  if (!warned_) {
    warned_ = true;
    Debug::LogWarning("TextMesh on \"" + gameObject()->name + "\": unknown anchor \"" + anchor +
                      "\"; drawn as UpperLeft");
  }
  return TextAnchor::UpperLeft;
}

float TextMesh::lineHeight() const {
  return characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) / 10;
}

const std::vector<TextMesh*>& TextMesh::all() { return texts(); }

void TextMesh::OnEnable() { listAdd(texts(), this); }
void TextMesh::OnDisable() { listRemove(texts(), this); }
TextMesh::~TextMesh() { listRemove(texts(), this); }

}  // namespace engine
