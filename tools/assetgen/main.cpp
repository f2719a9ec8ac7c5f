// assetgen: regenerates every picture, sound and the font map under assets/, plus the
// machine-readable manifests and docs/resources.md. Same bytes on every run.
//
//   usage · JSON and file helpers · pictures · sounds · fonts · resource list · main

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app_icon.h"
#include "bike_side.h"
#include "pictures.h"
#include "sounds.h"
#include "widgets.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// DejaVu faces by absolute path. The bold and regular files are opened by main, which stops with
// exit code 1 when either fails to load; the mono face is only named in kFonts, so its path goes
// into the font map and the resource list without being opened here.
const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kMonoBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// Writes to stderr, apart from the closing summary on stdout. The same text serves --help, which
// exits with 0, and a bad or missing option, which exits with 2.
void usage() {
  std::fprintf(
      stderr,
      "usage: assetgen --out ASSET_DIR [--docs FILE] [--only PREFIX]\n"
      "  --out   the assets/ folder to write textures/, sounds/ and fonts/ into\n"
      "  --docs  where to write the resource list (default: ASSET_DIR/../docs/resources.md)\n"
      "  --only  regenerate only resources whose name starts with PREFIX (manifests are not rewritten)\n");
}

// ---- JSON and file helpers ----

std::string json(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // A quote or backslash gets a backslash in front and then falls through to the normal append
    // below, so a"b becomes a\"b.
    if (c == '"' || c == '\\') out += '\\';
    // The cast matters where char is signed: the bytes of a UTF-8 character such as × are 0x80 or
    // above, would read as negative, and would be taken for control characters. With it they pass
    // through unchanged.
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

bool writeText(const fs::path& path, const std::string& text, std::string* error) {
  std::error_code ec;
  // The result in ec is not looked at: if the folder cannot be made, opening the file fails too
  // and the stream test below reports it.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing before the test flushes the buffer, so a write that fails only at the flush, for
  // example on a full disk, still sets the stream's error state and is reported.
  out.close();
  if (!out) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Markdown table cells must not hold a bare '|'.
std::string cell(std::string s) {
  // After each replacement i stands on the new backslash, so the step of 2 moves past the bar as
  // well. With a smaller step the search would find the same bar again and never end. For a|b the
  // bar is at 1, the text becomes a\|b and the search goes on from 3.
  for (size_t i = 0; (i = s.find('|', i)) != std::string::npos; i += 2) s.replace(i, 1, "\\|");
  return s;
}

// ---- pictures ----

bool writePictures(const fs::path& out, const std::vector<Picture>& pics, const Fonts& fonts,
                   const std::string& only) {
  // A failed file clears ok but does not end the loop, so one run reports each picture that could
  // not be written.
  bool ok = true;
  for (const Picture& p : pics) {
    // rfind with position 0 can only match at the start, which makes this a prefix test: hud/
    // selects hud/brake, and an empty prefix selects everything.
    if (p.name.rfind(only, 0) != 0) continue;
    fs::path file = out / "textures" / (p.name + ".png");
    std::error_code ec;
    // Picture names can hold folders, as in Details/BD01, so the parent folder is made for each
    // file and not just textures/ once.
    fs::create_directories(file.parent_path(), ec);
    Image img(p.width, p.height);
    p.draw(img, fonts);
    std::string error;
    if (!writePng(file.string(), img, p.opaque, &error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      ok = false;
    }
  }
  return ok;
}

// Built from the list alone, without reading the PNG files back. JSON allows no comma after the
// last element, hence the i + 1 test on each row.
std::string pictureManifest(const std::vector<Picture>& pics) {
  std::ostringstream o;
  o << "{\n  \"textures\": [\n";
  for (size_t i = 0; i < pics.size(); ++i) {
    const Picture& p = pics[i];
    o << "    {\"name\": " << json(p.name) << ", \"width\": " << p.width << ", \"height\": " << p.height
      << ", \"shows\": " << json(p.shows) << ", \"usedBy\": " << json(p.usedBy) << "}"
      << (i + 1 < pics.size() ? "," : "") << "\n";
  }
  o << "  ]\n}\n";
  return o.str();
}

// ---- sounds ----

bool writeSounds(const fs::path& out, const std::vector<Sound>& sounds, std::vector<double>& seconds,
                 const std::string& only) {
  bool ok = true;
  for (const Sound& s : sounds) {
    // Each sound is synthesised even when --only leaves it out, because its length has to be
    // known. The push_back therefore stands before the prefix test: seconds must have one entry
    // for each sound, in list order, as the manifest and the resource list look lengths up by
    // index.
    std::vector<float> samples = s.make(s.rate);
    // Loops keep their tail as made, because a fade there would be heard as a dip at each repeat.
    if (!s.loop) fadeTail(samples, s.rate);
    seconds.push_back(double(samples.size()) / s.rate);
    if (s.name.rfind(only, 0) != 0) continue;
    fs::path file = out / "sounds" / (s.name + ".wav");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::string error;
    if (!writeWav(file.string(), samples, s.rate, &error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      ok = false;
    }
  }
  return ok;
}

// Needs seconds to run parallel to sounds, as writeSounds fills it. Channels and bits are fixed
// text and not fields of Sound, so they have to be changed here by hand if the file format
// changes.
std::string soundManifest(const std::vector<Sound>& sounds, const std::vector<double>& seconds) {
  std::ostringstream o;
  o << "{\n  \"sounds\": [\n";
  for (size_t i = 0; i < sounds.size(); ++i) {
    const Sound& s = sounds[i];
    char len[32];
    std::snprintf(len, sizeof len, "%.3f", seconds[i]);
    o << "    {\"name\": " << json(s.name) << ", \"rate\": " << s.rate
      << ", \"channels\": 1, \"bits\": 16, \"seconds\": " << len
      << ", \"loop\": " << (s.loop ? "true" : "false") << ", \"what\": " << json(s.what)
      << ", \"usedBy\": " << json(s.usedBy) << "}" << (i + 1 < sounds.size() ? "," : "") << "\n";
  }
  o << "  ]\n}\n";
  return o.str();
}

// ---- fonts ----

struct FontEntry {
  // The name is the key the font is loaded by and path the file it maps to; use appears only in
  // the resource list. Two names may share one file, as bold and score do.
  const char* name;
  const char* path;
  const char* use;
};
const FontEntry kFonts[] = {
    {"default", kRegularFont, "body text, log-style labels"},
    {"bold", kBoldFont, "titles, scores, button-like GUI text"},
    {"timer", kMonoBoldFont, "the level timer (`camer.myFont`): fixed-width digits do not jitter"},
    {"score", kBoldFont,
     "results labels (`LevelComplete.myFont`, `gameWin.myFont`) and `MenuPage.totalscore`"},
};

std::string fontMap() {
  std::ostringstream o;
  o << "{\n";
  for (size_t i = 0; i < std::size(kFonts); ++i)
    o << "  " << json(kFonts[i].name) << ": " << json(kFonts[i].path)
      << (i + 1 < std::size(kFonts) ? "," : "") << "\n";
  o << "}\n";
  return o.str();
}

// ---- resource list ----

std::string resourceList(const std::vector<Picture>& pics, const std::vector<Sound>& sounds,
                         const std::vector<double>& seconds) {
  // The long texts are literals, including names, counts and colours in them, so a change to the
  // picture list reaches the tables below but not this prose.
  std::ostringstream o;
  o << "# Resources\n\n"
       "Every picture, sound and font the game loads by name. All of them are drawn or\n"
       "synthesised by `tools/assetgen` (this file included): edit the generator, never the\n"
       "files, then run\n\n"
       "    cmake --build <build-dir> --target assetgen\n"
       "    <build-dir>/tools/assetgen/assetgen --out assets\n\n"
       "The output is the same byte for byte on every run. `assets/textures/manifest.json` and\n"
       "`assets/sounds/manifest.json` hold the same lists in machine-readable form; a test checks\n"
       "that every listed file exists with the listed size and format.\n\n"
       "The bike cards `Details/BD01`…`BD08` draw the bikes themselves, side on, from\n"
       "`assets/prefabs/Playerbike1.json`…`Playerbike8.json`, with bars for the figures in\n"
       "`docs/bikes.md`: after a change to a bike run `tools/levelgen/levelgen.py`, then\n"
       "`tools/bike_table.py`, then assetgen.\n\n"
       "## Look\n\n"
       "One palette: deep navy panels (#15284A, #0B1528), warm orange accents (#FF8A1F),\n"
       "off-white text (#F7F2E4), green for go / unlocked (#2FBF71), grey for locked (#8C95A5),\n"
       "red for brake / close (#E5484D), gold stars (#FFC93C). Buttons are raised, glossy rounded\n"
       "shapes with their word drawn in DejaVu Sans Bold; edges are anti-aliased (4 × 4 samples),\n"
       "and every non-background picture is RGBA with a soft shadow. Sizes are authored for a\n"
       "1280-pixel-wide reference page: the width-scaled sizing rule draws a picture at\n"
       "(w × W / 1280, h × W / 1280), so a picture keeps its proportions when its scene object\n"
       "is sized that way. On a screen wider than 16:9 the menu and the results screens scale by\n"
       "H / 720 instead, and a picture authored 1280 wide still spans the screen's width. HUD\n"
       "buttons are translucent so they read on a bright sky.\n\n"
       "## Textures\n\n"
       "Name → file `assets/textures/<name>.png`. Names hold folders and spaces exactly as the\n"
       "code loads them (\"Details/SHARE ON FB UNLK\"). The names `bg`, `commonbg`, `upgradebg`,\n"
       "`Dots/dot1`…`dot5`, `LEVELS/02`…`15`, `LEVELS/LOCK2`…`LOCK15`, `Details/BD01`…`BD08` and\n"
       "the seven unlock hints (`Details/SHARE ON FB UNLK`, `Details/5th LEVEL UNLOCk` …\n"
       "`Details/13thLEVEL UNLOCK`, odd spellings included) are loaded by name at run time and\n"
       "must not be renamed; `LEVELS/01` is the scene's own picture for level 1. The others are\n"
       "free choices for the scene files.\n\n"
       "The bike-2 hint \"Details/SHARE ON FB UNLK\" says COMPLETE LEVEL 2 TO UNLOCK: bike 2 unlocks\n"
       "when level 2 is completed, and the game has no share action, so a share request would\n"
       "promise something that cannot happen.\n\n"
       "| Name | Size | Shows | Used by |\n|---|---|---|---|\n";
  // All three text fields go through cell, since a bare bar in a description would start a new
  // column and shift the rest of the row.
  for (const Picture& p : pics)
    o << "| `" << cell(p.name) << "` | " << p.width << " × " << p.height << " | " << cell(p.shows) << " | "
      << cell(p.usedBy) << " |\n";
  o << "\n## Sounds\n\n"
       "Name → file `assets/sounds/<name>.wav`: 16-bit PCM, mono. Loops are made seamless (every\n"
       "note tail wraps to the start and the length is a whole number of beats), so they can\n"
       "play with looping on and no fade.\n\n"
       "| Name | Rate | Length | Loop | What | Used by |\n|---|---|---|---|---|---|\n";
  for (size_t i = 0; i < sounds.size(); ++i) {
    char len[32];
    // Two decimals for readers, against three in the manifest: 1.234 seconds shows as 1.23 s here.
    std::snprintf(len, sizeof len, "%.2f s", seconds[i]);
    o << "| `" << sounds[i].name << "` | " << sounds[i].rate << " Hz | " << len << " | "
      << (sounds[i].loop ? "yes" : "no") << " | " << cell(sounds[i].what) << " | " << cell(sounds[i].usedBy)
      << " |\n";
  }
  o << "\n## Fonts\n\n"
       "No font file is copied into the repository. `assets/fonts/fonts.json` maps each font\n"
       "resource name to a DejaVu file of the Debian package fonts-dejavu-core (listed in\n"
       "tools/packages.txt); the renderer loads the font by name through this map.\n\n"
       "| Name | File | Use |\n|---|---|---|\n";
  for (const FontEntry& f : kFonts)
    o << "| `" << f.name << "` | `" << f.path << "` | " << cell(f.use) << " |\n";
  return o.str();
}

}  // namespace

// ---- main ----

int main(int argc, char** argv) {
  fs::path out, docs;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that takes a value matches only if another argument follows. A trailing --out
    // therefore drops to the last branch and is reported as incomplete.
    if ((a == "--out" || a == "--docs" || a == "--only") && i + 1 < argc) {
      std::string value = argv[++i];
      if (a == "--out") out = value;
      if (a == "--docs") docs = value;
      if (a == "--only") only = value;
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "assetgen: unknown or incomplete option '%s'\n", a.c_str());
      usage();
      return 2;
    }
  }
  if (out.empty()) {
    usage();
    return 2;
  }
  // With --out assets the list goes to assets/../docs/resources.md. The folder of this path is
  // also where bikes.md is read from below, so --docs /tmp/list.md makes the run look for
  // /tmp/bikes.md.
  if (docs.empty()) docs = out / ".." / "docs" / "resources.md";

  Fonts fonts;
  std::string error;
  if (!fonts.bold.load(kBoldFont, &error) || !fonts.regular.load(kRegularFont, &error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }

  // The bike cards draw the shipped bikes and their measured figures.
  if (!loadBikeSheets(out, docs.parent_path() / "bikes.md", &error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }

  std::vector<Picture> pics = allPictures();
  for (Picture& icon : appIconPictures()) pics.push_back(std::move(icon));
  std::vector<Sound> sounds = allSounds();
  // One set serves both lists; the t: and s: prefixes let a picture and a sound share a name, as
  // they go to different folders. The check runs before the first file is written, so a duplicate
  // stops the run with the assets untouched.
  std::set<std::string> seen;
  for (const Picture& p : pics)
    if (!seen.insert("t:" + p.name).second) {
      std::fprintf(stderr, "assetgen: picture '%s' is listed twice\n", p.name.c_str());
      return 1;
    }
  for (const Sound& s : sounds)
    if (!seen.insert("s:" + s.name).second) {
      std::fprintf(stderr, "assetgen: sound '%s' is listed twice\n", s.name.c_str());
      return 1;
    }

  bool ok = writePictures(out, pics, fonts, only);
  std::vector<double> seconds;
  // writeSounds stands left of && so that it runs even after a picture has failed. The other way
  // round it would be skipped, seconds would stay empty, and the manifest code would index past
  // its end.
  ok = writeSounds(out, sounds, seconds, only) && ok;
  if (only.empty()) {
    // Reports a failure and carries on, so the remaining lists are still tried; ok then turns the
    // exit code into 1.
    auto write = [&](const fs::path& p, const std::string& text) {
      if (!writeText(p, text, &error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        ok = false;
      }
    };
    write(out / "textures" / "manifest.json", pictureManifest(pics));
    write(out / "sounds" / "manifest.json", soundManifest(sounds, seconds));
    write(out / "fonts" / "fonts.json", fontMap());
    write(out / "textures" / "icons" / "stuntbike.svg", appIconSvg());
    write(docs, resourceList(pics, sounds, seconds));
  }
  if (!ok) return 1;
  std::printf("assetgen: %zu pictures, %zu sounds, %zu fonts written under %s\n", pics.size(), sounds.size(),
              std::size(kFonts), out.string().c_str());
  return 0;
}
