#pragma once
// Player secrets: random tokens made here, kept only as their SHA-256.

#include <string>
#include <string_view>

namespace server {

/// 32 random bytes from the kernel as 64 lower-case hex digits; throws when the kernel gives none.
std::string newSecret();
/// SHA-256 of the bytes as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);
/// Equal strings, compared in time that does not depend on where they differ.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace server
