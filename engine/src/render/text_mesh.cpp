/*
 * Resolves a text's anchor and line height, and keeps the list of live texts in step with
 * enabling, disabling and destruction.
 */
#include "engine/text_mesh.h"

#include "core/live_list.h"
#include "engine/debug.h"
#include "engine/game_object.h"

namespace engine {

TextAnchor TextMesh::anchorKind() const {
  std::optional<TextAnchor> a = parseTextAnchor(anchor);
  if (a) return *a;
  // Warns once: later calls fall back silently, even for a different bad anchor.
  if (!warned_) {
    warned_ = true;
    Debug::LogWarning("TextMesh on \"" + gameObject()->name + "\": unknown anchor \"" + anchor +
                      "\"; drawn as UpperLeft");
  }
  return TextAnchor::UpperLeft;
}

float TextMesh::lineHeight() const {
  // A fontSize of 0 or less counts as 13, so characterSize 1 gives 1.3.
  return characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) / 10;
}

const std::vector<TextMesh*>& TextMesh::all() { return liveList<TextMesh>().items(); }

void TextMesh::OnEnable() { joinLive(this); }
void TextMesh::OnDisable() { leaveLive(this); }
// Runs after OnDisable may already have left the list, so leaving twice must stay harmless.
TextMesh::~TextMesh() { leaveLive(this); }

}  // namespace engine
