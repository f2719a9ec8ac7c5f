#pragma once
// The catalogue of every sound the game plays, synthesised in code.

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Sound {
  std::string name;                                  ///< resource name, the file is assets/sounds/<name>.wav
  int rate;                                          ///< samples per second
  bool loop;                                         ///< made to loop without a click
  std::string what;                                  ///< one line for the resource list
  std::string usedBy;                                ///< component field or role
  std::function<std::vector<float>(int rate)> make;  ///< mono samples in −1..1
};

/// Every sound, in the order of the resource list.
std::vector<Sound> allSounds();

/// Fades the last few milliseconds to silence, so a one-shot sound never ends on a click.
void fadeTail(std::vector<float>& samples, int rate);

/// Writes 16-bit mono PCM; false with *error set on failure.
bool writeWav(const std::string& path, const std::vector<float>& samples, int rate, std::string* error);

}  // namespace assetgen
