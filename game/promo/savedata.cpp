/*
 * Opens, measures and parses one XML asset, stopping with an error line at the first step that
 * fails. The edited document is local to Start, so the file on disk stays as it was.
 */
#include "game/promo/savedata.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/debug.h"
#include "engine/resources.h"
#include "engine/xml.h"

using namespace engine;

namespace {
constexpr std::streamoff kMaxBytes = 1 << 20;
}

void savedata::Start() {
  const auto path = Resources::assetDir() / "text" / "myxml.xml";
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Debug::LogError("savedata: cannot open the text resource \"myxml\" (" + path.string() + ")");
    return;
  }
  // The stream was opened at its end, so tellg gives the file size before anything is read.
  // Exactly 1048576 bytes still passes.
  if (in.tellg() > kMaxBytes) {
    Debug::LogError("savedata: " + path.string() + " is larger than 1 MiB");
    return;
  }
  in.seekg(0);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  auto doc = XmlDocument::Parse(text);
  if (!doc) {
    Debug::LogError("savedata: " + path.string() + ": " + doc.error());
    return;
  }
  for (XmlElement child : doc->root().children())
    if (child.firstChildIsText()) child.setText("none");
}
